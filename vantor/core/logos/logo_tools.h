// The outside programs that turn a picture into a logo stream and a stored stream back into
// a picture: "bin/logotool/x2" (picture and quality level in, one-frame MPEG-2 stream out)
// and "bin/mpeg2dec" (MPEG-2 still in, P6 PPM out). Each run gets a private scratch folder
// as its working directory and sees only fixed file names there, never a user's path; the
// program's own working directory is never changed.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace vantor {

inline constexpr int kLogoToolTimeoutMs = 60000;

struct LogoTools {
    LogoTools() = default;
    LogoTools(QString encoderPath, QString decoderPath, int timeout = kLogoToolTimeoutMs,
              QString scratch = {})
        : encoder(std::move(encoderPath)), decoder(std::move(decoderPath)), timeoutMs(timeout),
          scratchFolder(std::move(scratch)) {}

    QString encoder;
    QString decoder;
    int timeoutMs = kLogoToolTimeoutMs;
    // Where the runs' private folders go: this process's scratch folder in the application
    // folder's Temp (empty: the system's temporary folder).
    QString scratchFolder;
};

// The tools of the application folder; a tool the folder lacks is taken from the copy
// installed with the program, when there is one.
LogoTools logoToolsFor(const QString &appFolder);

struct ToolRun {
    bool ok = false;
    QString cause; // why not, for a message
};

// Starts `program` with `arguments` (no shell) in `workDir` and waits at most `timeoutMs`,
// turning the event loop meanwhile so that windows stay responsive. Ok when it ran to the
// end and exited 0. The tool runs in a process group of its own, which is killed when the run
// ends, so a helper the tool started never outlives it (a run past the time limit included).
ToolRun runLogoTool(const QString &program, const QStringList &arguments, const QString &workDir,
                    int timeoutMs);

// The picture file encoded at `quality` (1 to 49): the stream bytes, or nothing with the
// reason in *cause.
std::optional<QByteArray> encodeLogoPicture(const LogoTools &tools, const QString &picture,
                                            int quality, QString *cause);

// A stored MPEG-2 still decoded and turned into BMP file bytes by KRXTransformBmpData; nothing
// with the reason in *cause.
std::optional<QByteArray> decodeLogoStream(const LogoTools &tools, const QByteArray &stream,
                                           QString *cause);

} // namespace vantor
