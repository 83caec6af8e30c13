/*
 * Drives SendOperation and ReceiveOperation end to end against a box started through the LinkTest
 * fixture, then checks the outcome flags, the prompter's messages, the box log and the bytes in
 * the box flash or in the received file. Send builds an application SSU file, writes it into the
 * test folder and runs a SendOperation on it. The fault cases pass --fault options to the box and
 * still expect success with the payload intact, while the failure cases expect a given last
 * message and a closed port. Receive seeds the flash with a known pattern in SetUp, so expectFile
 * can compare the received body with those same bytes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimer>

#include "dbcodec.h"
#include "link_fixture.h"
#include "receive_operation.h"
#include "send_operation.h"
#include "ssu_fixture.h"

using namespace vantor;

namespace {

// Deterministic filler where byte i is (i * 131 + seed + i / 1024) mod 256. The i >> 10 term
// shifts each 1024-byte block by one more, so the sequence does not simply repeat every 256 bytes,
// and different seeds give different contents.
ByteVec pattern(size_t n, unsigned seed) {
    ByteVec v(n);
    for (size_t i = 0; i < n; ++i) {
        v[i] = static_cast<unsigned char>((i * 131 + seed + (i >> 10)) & 0xFF);
    }
    return v;
}

// An application file for the default box: its identity, type 1, first application start.
ByteVec appFile(size_t payloadSize) {
    SsuFields f;
    f.vender = BoxDefaults::vendor;
    f.model = BoxDefaults::model;
    f.chip = BoxDefaults::chip;
    f.version = BoxDefaults::version;
    f.fileType = KRX_FILE_APPLICATION;
    f.startAddr = BoxDefaults::app1Start;
    // The payload uses seed 7, so its bytes differ from the seed-3 pattern that Receive puts in
    // the flash.
    return makeSsuFile(f, pattern(payloadSize, 7));
}

// Returns up to n bytes of the file from offset at. A file that cannot be opened or seeked yields
// an empty array, which never equals a non-empty payload.
QByteArray flashBytes(const QString &file, qint64 at, qint64 n) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(at)) {
        return {};
    }
    return f.read(n);
}

// Copies a ByteVec into a QByteArray so it can be compared with what flashBytes reads.
QByteArray asQt(const ByteVec &v) {
    return QByteArray(reinterpret_cast<const char *>(v.data()), static_cast<qsizetype>(v.size()));
}

class Send : public LinkTest {
  protected:
    // Sends a file of payloadSize bytes to a box started with options.
    void send(const QStringList &options, size_t payloadSize, int timeoutMs = 60000) {
        // The box must be started and connected before the operation runs; the file is written
        // after that, under the fixed name app.ssu.
        startBox(options);
        connectBox();
        file = appFile(payloadSize);
        writeBytes(path(QStringLiteral("app.ssu")).toStdString(), file);
        SendOperation op(app, prompter);
        // Reset first, so a run that fails its assertion and returns early leaves ok false.
        ok = false;
        // ASSERT_TRUE in this void helper returns from send on failure, and the result fields
        // below are then left unread.
        ASSERT_TRUE(run(
            op, [&] { op.start(path(QStringLiteral("app.ssu"))); }, timeoutMs));
        ok = op.succeeded();
        portOpen = op.portOpen();
        retries = op.totalRetries();
    }
    bool flashHoldsPayload() const {
        // Drops the 80-byte header and the 4-byte trailing CRC, leaving only the bytes that should
        // land in flash.
        const ByteVec payload(file.begin() + 80, file.end() - 4);
        // The payload must sit at the box's first application start address, the same address
        // appFile wrote into the header.
        return flashBytes(flashFile(), BoxDefaults::app1Start,
                          static_cast<qint64>(payload.size())) == asQt(payload);
    }
    ByteVec file;
    bool ok = false;
    // Starts true so that a send which never reached the end fails EXPECT_FALSE(portOpen).
    bool portOpen = true;
    int retries = 0;
};

TEST_F(Send, FileArrivesInTheBoxFlash) {
    send({}, 5000);
    // On failure, prints every prompter message joined by '|' to show what went wrong.
    EXPECT_TRUE(ok) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(portOpen);
    // Exactly one prompt on success, and no warning or other message before it.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Update Success!")});
    EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("Info"));
    EXPECT_TRUE(flashHoldsPayload());
}

// The parameter is one option string, split on spaces into separate box arguments.
class SendFaults : public Send, public ::testing::WithParamInterface<const char *> {};

TEST_P(SendFaults, RecoverWithTheSameBytes) {
    send(QString::fromLatin1(GetParam()).split(QLatin1Char(' ')), 9000);
    EXPECT_TRUE(ok) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(flashHoldsPayload());
    EXPECT_TRUE(boxLog().contains(QStringLiteral("fault "))) << boxLog().toStdString();
}

// Several --fault pairs can be combined in one string and are then all applied in the same run.
INSTANTIATE_TEST_SUITE_P(Link, SendFaults,
                         ::testing::Values("--fault corrupt@2", "--fault nak@3x2", "--fault drop@2",
                                           "--fault c@3", "--fault nak@send-request",
                                           "--fault corrupt@1 --fault c@4 --fault nak@2",
                                           "--fault answers-together"));

// name becomes the test-name suffix through the generator lambda, options are the box arguments,
// and message is the expected last prompt.
struct SendFailure {
    const char *name;
    const char *options;
    const char *message;
};

class SendFailures : public Send, public ::testing::WithParamInterface<SendFailure> {};

TEST_P(SendFailures, EndCleanlyWithTheMessage) {
    // The 9000-byte payload matches the fault cases.
    send(QString::fromLatin1(GetParam().options).split(QLatin1Char(' ')), 9000);
    EXPECT_FALSE(ok) << boxLog().toStdString();
    EXPECT_FALSE(portOpen);
    ASSERT_FALSE(prompter.texts().isEmpty());
    // Only the last message is checked, because earlier prompts may come before the failure.
    EXPECT_EQ(prompter.texts().last(), QString::fromLatin1(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Link, SendFailures,
    ::testing::Values(
        SendFailure{"BoxCancels", "--fault can@2", "Receiver cancelled the transfer!!"},
        SendFailure{"AddressRefused", "--fault refuse-af", "SSU file header address error!"},
        SendFailure{"Refused", "--fault refuse-ac", "Connect to STB Failed!"},
        SendFailure{"UpdateFails", "--fault update-fail", "Update fail!"},
        SendFailure{"RequestNakedAlways", "--fault nak@send-requestx6",
                    "Send request frame failed!"},
        SendFailure{"BoxGoesQuiet", "--fault silence@3", "Send timeout!"}),
    [](const ::testing::TestParamInfo<SendFailure> &i) { return std::string(i.param.name); });

// No box is started or connected, so the operation must refuse at once.
TEST_F(Send, NotConnectedIsRefused) {
    SendOperation op(app, prompter);
    ASSERT_TRUE(run(op, [&] { op.start(path(QStringLiteral("x.ssu"))); }));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Please Connect to STB first!")});
}

// The box uses its default identity, so the file's vendor "OTHER" differs from it, and the message
// quotes both values.
TEST_F(Send, DownloadRulesRefuseAForeignFile) {
    startBox();
    connectBox();
    SsuFields f;
    f.vender = "OTHER";
    f.fileType = KRX_FILE_APPLICATION;
    writeBytes(path(QStringLiteral("o.ssu")).toStdString(), makeSsuFile(f, pattern(100, 1)));
    SendOperation op(app, prompter);
    ASSERT_TRUE(run(op, [&] { op.start(path(QStringLiteral("o.ssu"))); }));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral(
                                    "The vender does not match with the STB!  [OTHER]  [VANTOR]")});
    // No "frame 1" in the box log shows that the refusal happens before any block is sent.
    EXPECT_FALSE(boxLog().contains(QStringLiteral("frame 1")));
}

TEST_F(Send, FileLargerThanTheLimitIsRefusedBeforeAnyBlock) {
    startBox();
    connectBox();
    const size_t length = 0x800000 + 17;
    SsuFields f;
    f.fileType = KRX_FILE_WHOLE_FLASH;
    writeBytes(path(QStringLiteral("big.ssu")).toStdString(),
               makeSsuFile(f, ByteVec(length - 84, 0x5A)));
    SendOperation op(app, prompter);
    ASSERT_TRUE(run(op, [&] {
        // Calls sendFile directly with kSendLimit instead of start, so the size check runs against
        // that limit.
        op.sendFile(path(QStringLiteral("big.ssu")), QString(), SendOperation::kSendLimit);
    }));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral(
                                    "The file size, 8388609, is too large. The size should be in "
                                    "8388608 bytes.")});
    EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("Send File"));
}

TEST_F(Send, CancelStopsTheTransfer) {
    // Runs the box at 115200 baud, and the 20000-byte file keeps the transfer going long enough to
    // cancel it.
    startBox({"--baud", "115200"});
    connectBox();
    writeBytes(path(QStringLiteral("app.ssu")).toStdString(), appFile(20000));
    SendOperation op(app, prompter);
    // The handler cancels from inside the view update once the package field reads "2".
    QObject::connect(&op, &SendOperation::viewChanged, &op, [&](const TransferView &v) {
        if (v.package == QStringLiteral("2")) {
            op.cancel();
        }
    });
    ASSERT_TRUE(run(op, [&] { op.start(path(QStringLiteral("app.ssu"))); }));
    EXPECT_FALSE(op.succeeded());
    EXPECT_FALSE(op.portOpen());
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("User cancel..."));
    // Gives the box time to log its side of the cancellation before the log is read.
    QThread::msleep(300);
    EXPECT_TRUE(boxLog().contains(QStringLiteral("send: program cancelled")))
        << boxLog().toStdString();
}

class Receive : public LinkTest {
  protected:
    // The application partition range; receive passes the same numbers to the box through --app1.
    static constexpr uint32_t kApp1Start = 0x20000;
    static constexpr uint32_t kApp1Size = 0x8000;

    void SetUp() override {
        // Fills the whole flash file with a seed-3 pattern before each test, so expectFile can
        // index it at any start offset.
        flash = pattern(BoxDefaults::flashSize, 3);
        writeBytes(flashFile().toStdString(), flash);
    }
    void receive(const QStringList &options, const ReceiveRequest &request) {
        // --app1 comes first, and test options are appended after it.
        startBox(QStringList{"--app1", "0x20000,0x8000"} + options);
        connectBox();
        ReceiveOperation op(app, prompter);
        ASSERT_TRUE(run(
            op, [&] { op.start(request, target()); }, 90000));
        ok = op.succeeded();
        portOpen = op.portOpen();
    }
    QString target() const { return path(QStringLiteral("got.ssu")); }
    // The received file must be header + the flash range + a good CRC, nothing more.
    void expectFile(uint32_t start, uint32_t length) {
        const ByteVec got = readBytes(target().toStdString());
        // The file is the 84 bytes of header and CRC plus exactly length bytes of flash.
        ASSERT_EQ(got.size(), length + 84u);
        // Big-endian fields: offset 64 holds the total file length and offset 68 holds the start
        // address.
        EXPECT_EQ(beU32(got, 64), length + 84u);
        EXPECT_EQ(beU32(got, 68), start);
        EXPECT_TRUE(std::equal(got.begin() + 80, got.end() - 4, flash.begin() + start));
        // The last four bytes must be the CRC-32 of everything before them.
        EXPECT_EQ(beU32(got, got.size() - 4), referenceCrc32(got.data(), got.size() - 4));
    }
    ByteVec flash;
    bool ok = false;
    bool portOpen = true;
};

TEST_F(Receive, PartitionArrivesCutToItsHeaderLength) {
    // With {1, 0, 0} the range comes from the box's partition, as expectFile with kApp1Start and
    // kApp1Size confirms.
    receive({}, ReceiveRequest{1, 0, 0});
    EXPECT_TRUE(ok) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(portOpen);
    // A successful receive shows no prompt at all.
    EXPECT_TRUE(prompter.texts().isEmpty())
        << prompter.texts().join(QLatin1Char('|')).toStdString();
    expectFile(kApp1Start, kApp1Size);
}

TEST_F(Receive, CustomizeRangeAsEntered) {
    // Start 0x100 and length 0x1234 are taken as given, so the file is 0x1234 + 84 = 4744 bytes.
    receive({}, ReceiveRequest{8, 0x100, 0x1234});
    EXPECT_TRUE(ok);
    expectFile(0x100, 0x1234);
}

class ReceiveFaults : public Receive, public ::testing::WithParamInterface<const char *> {};

TEST_P(ReceiveFaults, RecoverWithTheSameBytes) {
    receive(QString::fromLatin1(GetParam()).split(QLatin1Char(' ')), ReceiveRequest{1, 0, 0});
    EXPECT_TRUE(ok) << prompter.texts().join(QLatin1Char('|')).toStdString();
    expectFile(kApp1Start, kApp1Size);
    EXPECT_TRUE(boxLog().contains(QStringLiteral("fault "))) << boxLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Link, ReceiveFaults,
                         ::testing::Values("--fault corrupt@2", "--fault drop@3",
                                           "--fault repeat@2", "--fault nak@receive-request",
                                           "--fault corrupt@1x10",
                                           "--fault corrupt@4 --fault repeat@5 --fault drop@6"));

struct ReceiveFailure {
    const char *name;
    const char *options;
    const char *message;
};

class ReceiveFailures : public Receive, public ::testing::WithParamInterface<ReceiveFailure> {};

// The box fails mid-way over an earlier file of the same name: that file stays as it was and
// no temporary file is left beside it.
TEST_P(ReceiveFailures, EndCleanlyWithTheMessageAndKeepTheEarlierFile) {
    // A 3-byte earlier file, so any partial overwrite would show as a different size or content.
    const ByteVec earlier{1, 2, 3};
    writeBytes(target().toStdString(), earlier);
    receive(QString::fromLatin1(GetParam().options).split(QLatin1Char(' ')),
            ReceiveRequest{1, 0, 0});
    EXPECT_FALSE(ok);
    EXPECT_FALSE(portOpen);
    ASSERT_FALSE(prompter.texts().isEmpty());
    EXPECT_EQ(prompter.texts().last(), QString::fromLatin1(GetParam().message));
    EXPECT_EQ(readBytes(target().toStdString()), earlier);
    // "got.ssu?*" needs at least one more character, so it matches only leftover files named after
    // the target, not the target itself.
    EXPECT_TRUE(
        QDir(path(QString())).entryList({QStringLiteral("got.ssu?*")}, QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Link, ReceiveFailures,
    ::testing::Values(
        ReceiveFailure{"ElevenBadBlocks", "--fault corrupt@1x11", "Too many errors!!"},
        ReceiveFailure{"BoxCancelsTransfer", "--fault can@2", "Sender cancelled the transfer!!"},
        ReceiveFailure{"BoxCancelsRequest", "--fault can@receive-request", "Remote user cancel..."},
        ReceiveFailure{"BoxRefuses", "--fault refuse-ac", "UPDATE FAIL..."},
        // Eleven idle waits of about 2 s, each answered with NAK, then the end.
        ReceiveFailure{"BoxGoesQuiet", "--fault silence@3", "Too many errors!!"}),
    [](const ::testing::TestParamInfo<ReceiveFailure> &i) { return std::string(i.param.name); });

TEST_F(Receive, NotConnectedIsRefused) {
    ReceiveOperation op(app, prompter);
    ASSERT_TRUE(run(op, [&] { op.start(ReceiveRequest{1, 0, 0}, target()); }));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Please Connect to STB first!")});
    // Besides its text, the refusal is shown with a warning icon.
    EXPECT_EQ(prompter.shown()[0].icon, PromptIcon::Warning);
}

} // namespace
