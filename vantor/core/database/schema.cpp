/*
 * Holds the working database's schema as two lists of SQL statements, each a function-local static
 * built on its first call and handed out by reference, so every caller shares that one list. The
 * first list creates the tables and the second creates indexes on some of them, so the table
 * statements have to run before the index statements. The tmp tables mirror columns of the Sat and
 * FavoriteListMember tables, often with TEXT where the main table has a numeric type, and
 * tmpManager, RCKeyMaps and tmpTest have no main-table counterpart here. Changing a column list
 * here changes every query and copy that names those columns.
 */
#include "schema.h"

namespace vantor {

// tmpFavorite below declares the same four columns as FavoriteListMember, in the same order. A
// change to either table needs the same change to the other, or the copy by SELECT * puts values
// into the wrong columns. Likewise, tmpConnect keeps SatConnect's column names but holds most of
// them as TEXT.
const QStringList &workingTableStatements() {
    // Column order matters: "INSERT INTO FavoriteListMember SELECT * FROM tmpFavorite".
    static const QStringList kStatements = {
        QStringLiteral("CREATE TABLE SatGroup(idx LONG, MaxConnect LONG,CurrGroupIdx "
                       "LONG,CurrUIGroupIdx LONG)"),
        QStringLiteral(
            "CREATE TABLE SatConnect(idx LONG, GroupIdx LONG, SatNo LONG, SatName TEXT, "
            "LNBIdx LONG,Used LONG, "
            "DiSEqCMode long,DiSEqCPort LONG,DiSEqCRepeat LONG,MotorPosition LONG,"
            "Tone22K long,LNBPower LONG,Uncommitted LONG,Toneburst LONG,Polarization LONG)"),
        QStringLiteral("CREATE TABLE SatLNB(idx LONG, LoFreq LONG,HiFreq LONG,ThresholdFreq "
                       "LONG,LNBType LONG,CircularLNBType LONG)"),
        QStringLiteral(
            "CREATE TABLE tmpConnect(idx LONG, GroupIdx LONG, SatNo LONG, SatName TEXT, "
            "LNBIdx TEXT,Used TEXT, "
            "DiSEqCMode TEXT,DiSEqCPort TEXT,DiSEqCRepeat TEXT,MotorPosition TEXT,"
            "Tone22K TEXT,LNBPower TEXT,Uncommitted TEXT,Toneburst TEXT,Polarization TEXT)"),
        QStringLiteral("CREATE TABLE tmpLNB(idx LONG, LoFreq long,HiFreq long,ThresholdFreq "
                       "long,LNBType TEXT,CircularLNBType TEXT)"),
        QStringLiteral("CREATE TABLE SatNetwork (ShowIdx long,SatNo LONG, SatName TEXT, Longitude "
                       "SINGLE,NimNo BYTE,SysType BYTE  "
                       ",IFChannelIdx long,IFFreqIdx long,TunerNo long )"),
        QStringLiteral("CREATE TABLE SatTransponder (TransportNo LONG, SatNo LONG, SatName TEXT, "
                       "Frequency LONG, SymbolRate LONG, "
                       "Polarization BYTE,isHD BYTE,"
                       "Priority BYTE,Const BYTE,HPCodeRate BYTE,LPCodeRate BYTE,GI BYTE,FFT "
                       "BYTE,Hierarchy BYTE,SignalQuality BYTE,"
                       "OrgNID LONG, TSID LONG,NID LONG,SysType BYTE )"),
        QStringLiteral(
            "CREATE TABLE SatService (ChannelNo SHORT,TransportNo SHORT,SatNo LONG,SatName TEXT, "
            "Longitude SHORT,  ServiceType BYTE,  "
            " ServiceName TEXT, ServiceID LONG, pmtPID SHORT, pcrPID SHORT, vidPID SHORT, audPID "
            "SHORT,OLCN LONG ,ttxPID SHORT, "
            " ParentLock BYTE, Scramble BYTE, Skip BYTE, AC3Flag BYTE, MultiAudio BYTE, HDTV BYTE, "
            "NumericSelect BYTE,srvHD BYTE,"
            "audio_mode BYTE, AudioVol BYTE, CASystemID SHORT, PCN SHORT, ServiceStatus "
            "SHORT,VisibleService LONG,LCN LONG,LCNGet LONG,"
            "LCNEnable LONG,Collison LONG,UserModify LONG,"
            "ADPid LONG,ADStreamType LONG,AudioPIDChanged LONG ,AudioLang TEXT,"
            "AudioStreamType LONG,VideoStreamType LONG,SysType BYTE,Temp TEXT,FLAG LONG)"),
        QStringLiteral("CREATE TABLE FavoriteList (ListNo BYTE, ListName TEXT)"),
        QStringLiteral("CREATE TABLE FavoriteListMember (ListNo BYTE, ServiceType BYTE, ChannelNo "
                       "SHORT, SysType BYTE)"),
        QStringLiteral("CREATE TABLE tmpNetwork (ShowIdx LONG,SatNo LONG,SatName TEXT,Longitude "
                       "SINGLE,NimNo BYTE,SysType BYTE"
                       ",TunerNo long)"),
        QStringLiteral("CREATE TABLE tmpTransport (TransportNo LONG, SatNo LONG,SatName TEXT, "
                       "Frequency LONG, SymbolRate LONG, "
                       "Polarization TEXT,isHD TEXT,"
                       "Priority TEXT,Const TEXT,HPCodeRate TEXT,LPCodeRate TEXT,GI TEXT,FFT "
                       "TEXT,Hierarchy TEXT,SignalQuality BYTE,"
                       " OrgNID LONG, TSID LONG,NID LONG,SysType BYTE )"),
        QStringLiteral(
            "CREATE TABLE tmpService (ChannelNo LONG,TransportNo LONG,SatNo LONG, SatName "
            "TEXT, ServiceName TEXT, ServiceID LONG, pmtPID LONG, pcrPID LONG, vidPID "
            "LONG, audPID LONG,"
            " ParentLock TEXT, Scramble TEXT, Skip TEXT, MultiAudio TEXT, NumericSelect "
            "TEXT , srvHD TEXT,audio_mode TEXT, AudioVol BYTE, CASystemID LONG,"
            "VisibleService TEXT,LCN LONG,LCNGet TEXT,LCNEnable TEXT,ServiceStatus "
            "TEXT,ServiceType BYTE,SysType BYTE)"),
        QStringLiteral("CREATE TABLE tmpFavorite (ListNo BYTE, ServiceType BYTE, ChannelNo "
                       "SHORT,SysType BYTE)"),
        QStringLiteral(
            "CREATE TABLE tmpManager (SystemType BYTE, ServiceType BYTE, ChannelNo LONG, "
            "ServiceName TEXT, ParentLock BYTE, Scramble BYTE, Skip BYTE,SysType BYTE)"),
        QStringLiteral(
            "CREATE TABLE RCKeyMaps (KeyCode BYTE,KeyName TEXT,KeyNameIdx BYTE,KeyKind BYTE)"),
        QStringLiteral("CREATE TABLE tmpTest (KeyName TEXT)"),
    };
    // Initialising a function-local static is guarded by the language, so concurrent first calls
    // still build the list only once.
    return kStatements;
}

// Each index matches a look-up key used elsewhere. For example, ixServiceChannel covers the
// (SysType, ServiceType, ChannelNo) triple that service edits filter and join on, and
// ixMemberChannel covers the same triple in FavoriteListMember.
const QStringList &workingIndexStatements() {
    // These are plain CREATE INDEX statements without IF NOT EXISTS, so they suit a freshly
    // created set of tables. Running them twice on the same database fails on the names already
    // present.
    static const QStringList kStatements = {
        QStringLiteral("CREATE INDEX ixNetworkSatNo ON SatNetwork (SatNo)"),
        QStringLiteral("CREATE INDEX ixNetworkShowIdx ON SatNetwork (SysType, ShowIdx)"),
        QStringLiteral("CREATE INDEX ixTransponderNo ON SatTransponder (TransportNo)"),
        QStringLiteral("CREATE INDEX ixTransponderSat ON SatTransponder (SatNo, TransportNo)"),
        QStringLiteral(
            "CREATE INDEX ixServiceChannel ON SatService (SysType, ServiceType, ChannelNo)"),
        QStringLiteral("CREATE INDEX ixServiceTransport ON SatService (TransportNo)"),
        // Removing and moving a network finds its services by SatNo.
        QStringLiteral("CREATE INDEX ixServiceSat ON SatService (SatNo)"),
        QStringLiteral("CREATE INDEX ixMemberChannel ON FavoriteListMember (SysType, ServiceType, "
                       "ChannelNo)"),
        QStringLiteral("CREATE INDEX ixConnectIdx ON SatConnect (idx)"),
        QStringLiteral("CREATE INDEX ixLnbIdx ON SatLNB (idx)"),
    };
    // This is the same shared static list as the table statements; callers read it but do not own
    // it.
    return kStatements;
}

} // namespace vantor
