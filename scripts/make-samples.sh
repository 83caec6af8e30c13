#!/bin/sh
# Writes sample files to try the editors on, all made here with vantor-cli (and sqlite3 for
# the full one), in DIR (default /tmp/vantor-samples):
#   user.ssu  a small user database: Astra 19.2E, Hotbird 13E and Astra 28.2E with some of
#             their well-known public transponders and channels, an LNB, three DiSEqC
#             connections and a favourite list
#   bank.ssu  a share bank holding that database, with TV and radio logos, remote-control
#             key maps and system parameters
#   full.ssu  a user database filled to the 7-bank configuration's limits (199 DVB-S
#             networks, 3440 transponders, 5080 services, 32 LNBs, 87 connections)
# The files use their own application folder, DIR/app; open them with
#   build/vantor/gui/vantor --app-dir DIR/app DIR/user.ssu
# Usage: scripts/make-samples.sh [DIR]   (VANTOR_CLI names another vantor-cli)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
cli=${VANTOR_CLI:-$root/build/tools/vantor-cli/vantor-cli}
out=${1:-/tmp/vantor-samples}
[ -x "$cli" ] || { echo "no vantor-cli at $cli (build first, or set VANTOR_CLI)" >&2; exit 1; }
command -v sqlite3 >/dev/null || { echo "sqlite3 is needed (apt-get install sqlite3)" >&2; exit 1; }

mkdir -p "$out"
out=$(cd "$out" && pwd)
app=$out/app
rm -f "$out/user.ssu" "$out/bank.ssu" "$out/full.ssu"
mkdir -p "$app/bin" "$app/Config"
# The default Config files and the logo tools, as an installed program seeds them (a build
# tree has no installed share folder).
for f in "$root"/packaging/config/*; do
    [ -e "$app/Config/$(basename "$f")" ] || cp "$f" "$app/Config/"
done
[ -e "$app/bin/mpeg2dec" ] || cp -R "$root/packaging/bin/." "$app/bin/"

v() { "$cli" --app-dir "$app" --yes "$@"; }
header="--vendor VANTOR --model VT5600 --chip VC3100 --version 2.10"

echo "user.ssu: a small user database"
v db new $header --banks 7 "$out/user.ssu" >/dev/null
# (An empty database says "Network total number = 0" on opening.)
v db open "$out/user.ssu" >/dev/null 2>&1
v db network add "Astra 19.2E" --longitude 19.2 --at 1 >/dev/null
v db network add "Hotbird 13E" --longitude 13.0 --at 2 >/dev/null
v db network add "Astra 28.2E" --longitude 28.2 --at 3 >/dev/null

# Transponders, network by network, so that their numbers follow in this order.
tp() { v db transponder add --net "$1" Frequency="$2" Polarization="$3" SymbolRate="$4" \
    OrgNID="$5" TSID="$6" >/dev/null; }
tp 1 11836 H 27500 1 1101   # 1: ARD
tp 1 11953 H 27500 1 1079   # 2: ZDFvision
tp 1 12188 H 27500 1 1089   # 3: RTL World
tp 1 12544 H 22000 1 1107   # 4: ProSiebenSat.1
tp 1 12265 H 27500 1 1093   # 5: ARD radio
tp 2 11766 V 27500 318 5400 # 6: RAI
tp 2 12597 V 29900 318 11400 # 7: BBC World News, Euronews
tp 3 10773 H 22000 2 2041   # 8: BBC
tp 3 11954 H 27500 2 2045   # 9: BBC radio

# TV channels: transponder, place, name, service ID, video and audio PIDs.
n=0
tv() { n=$((n + 1)); v db service add --tv --tp "$1" --at "$n" "$2" ServiceID="$3" \
    vidPID="$4" audPID="$5" pcrPID="$4" pmtPID="$6" >/dev/null; }
tv 1 "Das Erste" 28106 101 102 100
tv 1 "arte" 28109 401 402 400
tv 1 "phoenix" 28114 501 502 500
tv 2 "ZDF" 28006 110 120 100
tv 2 "3sat" 28007 210 220 200
tv 2 "KiKA" 28008 310 320 300
tv 3 "RTL Television" 12003 163 104 44
tv 3 "VOX" 12060 167 136 46
tv 3 "RTLZWEI" 12020 166 128 47
tv 4 "SAT.1" 17500 255 256 96
tv 4 "ProSieben" 17501 511 512 97
tv 4 "kabel eins" 17502 767 768 98
tv 6 "Rai 1" 3401 512 650 258
tv 6 "Rai 2" 3402 513 651 259
tv 6 "Rai 3" 3403 514 652 260
tv 7 "BBC World News" 11420 2311 2312 2310
tv 7 "euronews" 11421 2321 2322 2320
tv 8 "BBC One" 6301 5000 5001 258
tv 8 "BBC Two" 6302 5100 5101 259
tv 8 "BBC News" 6940 5500 5501 263

n=0
radio() { n=$((n + 1)); v db service add --radio --tp "$1" --at "$n" "$2" ServiceID="$3" \
    audPID="$4" pmtPID="$5" >/dev/null; }
radio 5 "Bayern 3" 28401 2011 2010
radio 5 "hr3" 28420 2031 2030
radio 5 "SWR3" 28431 2061 2060
radio 6 "Rai Radio 1" 3411 660 270
radio 6 "Rai Radio 2" 3412 661 271
radio 9 "BBC Radio 1" 6431 7011 7010
radio 9 "BBC Radio 2" 6432 7021 7020
radio 9 "BBC Radio 4" 6434 7041 7040

# One universal LNB behind a DiSEqC switch: a port per satellite.
v db lnb add LoFreq=9750 HiFreq=10600 ThresholdFreq=11700 LNBType=Uni-Ku >/dev/null
v db connect add --mode 1 "SatName=Astra 19.2E" LNBIdx=1 DiSEqCPort=1 Tone22K=ON >/dev/null
v db connect add --mode 1 "SatName=Hotbird 13E" LNBIdx=1 DiSEqCPort=2 Tone22K=ON >/dev/null
v db connect add --mode 1 "SatName=Astra 28.2E" LNBIdx=1 DiSEqCPort=3 Tone22K=ON >/dev/null
# Favourite list 1: the German public channels.
v db manager --page favourite --list 1 --add 1,2,3,4,5,6 >/dev/null
v db save "$out/user.ssu" >/dev/null

echo "bank.ssu: a share bank with that database, logos, key maps and parameters"
v file open "$out/user.ssu" >/dev/null
v file save-as --type 6 $header --size 0X80000 "$out/bank.ssu" >/dev/null

# Logos: plain pictures drawn here (24-bit BMP, 720 x 576).
pic() { # NAME R G B
    python3 - "$out/$1" "$2" "$3" "$4" <<'EOF'
import struct, sys
path, r, g, b = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
w, h = 720, 576
row = bytearray()
for x in range(w):
    k = x * 255 // (w - 1)
    row += bytes(((b * k) // 255, (g * k) // 255, (r * k) // 255))
data = bytes(row) * h
head = b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
open(path, "wb").write(head + info + data)
EOF
}
if command -v python3 >/dev/null && command -v ffmpeg >/dev/null; then
    pic tv.bmp 0 90 200
    pic radio.bmp 200 60 0
    v logo set "$out/bank.ssu" --tv "$out/tv.bmp" >/dev/null
    v logo set "$out/bank.ssu" --radio "$out/radio.bmp" >/dev/null
    rm -f "$out/tv.bmp" "$out/radio.bmp"
else
    echo "  (no logos: python3 and ffmpeg are needed for them)"
fi

# Remote-control maps: a 21-key IR remote (NEC-style customer code 0x00/0xBF) and a
# four-key front panel.
cat >"$out/ir.rc" <<'EOF'
[IRKEY]
RC_OK=RC_OK
KEYHEADER=0,191,4,1,21,VANTOR
KEYCODE=18,17,19,16,1,2,3,4,15,5,6,7,8,9,10,11,12,13,14,20,21
EOF
cat >"$out/fp.rc" <<'EOF'
[FPKEY]
RC_OK=RC_OK
KEYHEADER=4
KEYCODE=19,16,1,2
EOF
v keys import "$out/bank.ssu" --kind ir --map 0 "$out/ir.rc" >/dev/null
v keys import "$out/bank.ssu" --kind fp --map 0 "$out/fp.rc" >/dev/null
rm -f "$out/ir.rc" "$out/fp.rc"

# System parameters under the shipped definitions (Config/SysPara.cfg).
v params set "$out/bank.ssu" --use "Setting.Menu Language:=Deutsch" \
    "Setting.Time Zone:=GMT+1" "Setting.OSD Timeout:=5" "Setting.Parental PIN:=0000" \
    "UsrIf.BannerTimeout:=4" "UsrIf.FavGroup1:=Deutsch" \
    "Customize.Vendor Name:=VANTOR" "Customize.Model Name:=VT5600" \
    "Customize.Default Volume:=20" >/dev/null

echo "full.ssu: a user database at the 7-bank limits"
v db new $header --banks 7 "$out/full.ssu" >/dev/null
v db open "$out/full.ssu" >/dev/null 2>&1
sqlite3 "$app/Temp/vaz32.mdb" <<'EOF'
BEGIN;
DELETE FROM SatNetwork; DELETE FROM SatTransponder; DELETE FROM SatService;
DELETE FROM FavoriteListMember; DELETE FROM SatLNB; DELETE FROM SatConnect; DELETE FROM SatGroup;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 199)
INSERT INTO SatNetwork (ShowIdx, SatNo, SatName, Longitude, NimNo, SysType, IFChannelIdx,
                        IFFreqIdx, TunerNo)
SELECT i, i, printf('Sat %03d', i), ((i * 9) % 1800) / 10.0, 0, 0, 0, 0, 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3440)
INSERT INTO SatTransponder (TransportNo, SatNo, SatName, Frequency, SymbolRate, Polarization,
                            isHD, Priority, Const, HPCodeRate, LPCodeRate, GI, FFT, Hierarchy,
                            SignalQuality, OrgNID, TSID, NID, SysType)
SELECT i, (i - 1) / 18 + 1, printf('Sat %03d', (i - 1) / 18 + 1), 10700 + ((i - 1) % 18) * 100,
       27500, i % 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, i, 1, 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5080),
s AS (SELECT i, CASE WHEN i % 5 = 0 THEN 1 ELSE 0 END AS t, (i - 1) % 3440 + 1 AS tp FROM n)
INSERT INTO SatService (ChannelNo, TransportNo, SatNo, SatName, Longitude, ServiceType,
                        ServiceName, ServiceID, pmtPID, pcrPID, vidPID, audPID, OLCN, ttxPID,
                        ParentLock, Scramble, Skip, AC3Flag, MultiAudio, HDTV, NumericSelect,
                        srvHD, audio_mode, AudioVol, CASystemID, PCN, ServiceStatus,
                        VisibleService, LCN, LCNGet, LCNEnable, Collison, UserModify, ADPid,
                        ADStreamType, AudioPIDChanged, AudioLang, AudioStreamType,
                        VideoStreamType, SysType, Temp, FLAG)
SELECT ROW_NUMBER() OVER (PARTITION BY t ORDER BY i), tp, (tp - 1) / 18 + 1,
       printf('Sat %03d', (tp - 1) / 18 + 1), 0, t, printf('Service %04d', i), i, 100, 101,
       CASE t WHEN 0 THEN 101 ELSE 0 END, 102, 16383, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0,
       1, ROW_NUMBER() OVER (PARTITION BY t ORDER BY i), 0, 0, 0, 0, 0, 0, 0, 'eng', 0, 0, 0, '',
       0
FROM s;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32)
INSERT INTO SatLNB (idx, LoFreq, HiFreq, ThresholdFreq, LNBType, CircularLNBType)
SELECT i, 9750, 10600, 11700, 2, 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 87)
INSERT INTO SatConnect (idx, GroupIdx, SatNo, SatName, LNBIdx, Used, DiSEqCMode, DiSEqCPort,
                        DiSEqCRepeat, MotorPosition, Tone22K, LNBPower, Uncommitted, Toneburst,
                        Polarization)
SELECT i, (i - 1) / 10, i, printf('Sat %03d', i), (i - 1) % 32 + 1, 1, 1, (i - 1) % 4, 0, 0, 1, 1,
       0, 0, 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 8)
INSERT INTO SatGroup (idx, MaxConnect, CurrGroupIdx, CurrUIGroupIdx)
SELECT i, CASE WHEN i < 8 THEN 10 ELSE 7 END, 0, 0 FROM n;
COMMIT;
EOF
v db save "$out/full.ssu" >/dev/null

for f in user bank full; do
    v check "$out/$f.ssu" >/dev/null
done
echo "Written to $out: user.ssu, bank.ssu, full.ssu (application folder $app)"
