// logo list, set, remove, show, ppm2bmp: the power-on, TV and radio logos of a share bank,
// opened and saved as File > Open and Save do with the logo window's steps in between.
#include "cli.h"

#include "flash/codec_operations.h"
#include "logos/logo_sub_files.h"
#include "logos/logos.h"
#include "shell/file_replace.h"
#include "shell/one_shot_bank.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

namespace vantor::cli {

namespace {

// Ties each command-line flag to its logo slot and to the name used in messages.
struct SlotOption {
    const char *option;
    LogoSlot slot;
    const char *name;
};
constexpr SlotOption kSlotOptions[] = {
    {"power", LogoSlot::Power, "power-on"},
    {"tv", LogoSlot::Tv, "TV"},
    {"radio", LogoSlot::Radio, "radio"},
};

// The flags take no value; set, remove and show share them, and chosenSlot needs exactly one.
const std::vector<OptionDefinition> kSlotOptionDefinitions = {
    {"power", false, "the power-on logo"},
    {"tv", false, "the TV background logo"},
    {"radio", false, "the radio background logo"},
};

const CommandDefinition *findDefinition(const char *name);

// The one logo the options name; a usage error otherwise.
std::optional<SlotOption> chosenSlot(const Args &args, const char *command) {
    std::optional<SlotOption> chosen;
    int count = 0;
    for (const SlotOption &s : kSlotOptions)
        if (args.has(s.option)) {
            chosen = s;
            ++count;
        }
    if (count != 1) {
        usageError(QStringLiteral("name one logo: --power, --tv or --radio"),
                   findDefinition(command));
        return std::nullopt;
    }
    return chosen;
}

// A share bank opened as File > Open does and saved as Save does, its logos loaded into
// `logos` (no previews: the command line shows none); a file that 'file open' left under
// edit stays as it was.
class LogoBank {
  public:
    // logos_ is declared before bank_ and subFiles_, so it exists when subFiles_ binds it to the
    // document; previews are switched off before any open.
    explicit LogoBank(Context &ctx)
        : ctx_(ctx), logos_(logoToolsFor(ctx.app().appPath)), bank_(ctx.app()),
          subFiles_(bank_.document(), logos_) {
        logos_.setPreviewOnLoad(false);
    }

    bool open(const QString &path) {
        // The path is made absolute before it reaches OneShotBank.
        return bank_.open(QFileInfo(path).absoluteFilePath(),
                          QStringLiteral("Logos are kept in share-bank files (type 6) only."),
                          ctx_.prompter());
    }
    bool save() { return bank_.save(ctx_.prompter()); }

    Logos &logos() { return logos_; }

  private:
    Context &ctx_;
    Logos logos_;
    OneShotBank bank_;
    LogoSubFiles subFiles_;
};

QString kindText(const Logo &l) {
    // Any kind other than the JPEG kind is reported as MPEG-2.
    return l.record.kind == kLogoKindJpeg ? QStringLiteral("JPEG") : QStringLiteral("MPEG-2");
}

QString describe(const SlotOption &s, const Logo &l) {
    if (!l.present())
        return QLatin1String(s.name) + QStringLiteral(" logo: none");
    QString text = QLatin1String(s.name) + QStringLiteral(" logo: ") + kindText(l) +
                   QLatin1Char(' ') + QString::number(l.record.width) + QLatin1Char('*') +
                   QString::number(l.record.height) + QStringLiteral(", ") +
                   QString::number(l.encodedSize) + QStringLiteral(" bytes");
    // A level of 0 or less means no quality level, so that part is left out.
    if (l.level > 0)
        text += QStringLiteral(", quality level ") + QString::number(l.level);
    return text;
}

QJsonObject logoJson(const SlotOption &s, const Logo &l) {
    QJsonObject o;
    o[QStringLiteral("logo")] = QLatin1String(s.option);
    o[QStringLiteral("present")] = l.present();
    if (l.present()) {
        o[QStringLiteral("kind")] = l.record.kind;
        o[QStringLiteral("width")] = l.record.width;
        o[QStringLiteral("height")] = l.record.height;
        o[QStringLiteral("bytes")] = l.encodedSize;
        if (l.level > 0)
            o[QStringLiteral("quality")] = l.level;
    }
    return o;
}

// With only set, just that slot is listed; JSON mode prints one object with the file and an array
// of logos.
void printLogos(Context &ctx, Logos &logos, const QString &file,
                std::optional<LogoSlot> only = std::nullopt) {
    if (ctx.options().json) {
        QJsonArray list;
        for (const SlotOption &s : kSlotOptions)
            if (!only || *only == s.slot)
                list.append(logoJson(s, logos.logo(s.slot)));
        QJsonObject o;
        o[QStringLiteral("file")] = file;
        o[QStringLiteral("logos")] = list;
        ctx.printJson(o);
        return;
    }
    for (const SlotOption &s : kSlotOptions)
        if (!only || *only == s.slot)
            ctx.printLine(file + QStringLiteral(": ") + describe(s, logos.logo(s.slot)));
}

int runList(Context &ctx, const Args &args) {
    LogoBank bank(ctx);
    if (!bank.open(args.positionals[0]))
        return kFailed;
    printLogos(ctx, bank.logos(), args.positionals[0]);
    return ctx.status(true);
}

int runSet(Context &ctx, const Args &args) {
    const auto slot = chosenSlot(args, "logo set");
    if (!slot)
        return kUsage;
    LogoBank bank(ctx);
    if (!bank.open(args.positionals[0]))
        return kFailed;
    // The picture path is made absolute, and the save runs only when selecting the picture
    // succeeded.
    if (!bank.logos().selectPicture(slot->slot, QFileInfo(args.positionals[1]).absoluteFilePath(),
                                    ctx.prompter()) ||
        !bank.save())
        return kFailed;
    printLogos(ctx, bank.logos(), args.positionals[0], slot->slot);
    return ctx.status(true);
}

int runRemove(Context &ctx, const Args &args) {
    const auto slot = chosenSlot(args, "logo remove");
    if (!slot)
        return kUsage;
    LogoBank bank(ctx);
    if (!bank.open(args.positionals[0]))
        return kFailed;
    // The slot is cleared in memory first; the save writes the change to the file.
    bank.logos().remove(slot->slot);
    if (!bank.save())
        return kFailed;
    printLogos(ctx, bank.logos(), args.positionals[0], slot->slot);
    return ctx.status(true);
}

int runShow(Context &ctx, const Args &args) {
    const auto slot = chosenSlot(args, "logo show");
    if (!slot)
        return kUsage;
    LogoBank bank(ctx);
    if (!bank.open(args.positionals[0]))
        return kFailed;
    const Logo &l = bank.logos().logo(slot->slot);
    if (!l.present()) {
        printError(QStringLiteral("vantor-cli: the share bank holds no ") +
                   QLatin1String(slot->name) + QStringLiteral(" logo"));
        return kFailed;
    }
    // The stored bytes begin with a head of kLogoHeadSize bytes; only the picture after it is
    // decoded.
    const QByteArray picture = l.stored.mid(kLogoHeadSize);
    QByteArray bmp;
    QString cause;
    // JPEG logos are decoded by Qt and saved as 24-bit BMP; other kinds go through
    // decodeLogoStream with the bank's logo tools.
    if (l.record.kind == kLogoKindJpeg) {
        // The box shows the JPEG itself; the output is a BMP all the same.
        QImage image = QImage::fromData(picture, "JPG");
        if (!image.isNull()) {
            QBuffer buffer(&bmp);
            buffer.open(QIODevice::WriteOnly);
            image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
        } else {
            cause = QStringLiteral("the JPEG picture cannot be read");
        }
    } else if (const auto decoded = decodeLogoStream(bank.logos().tools(), picture, &cause)) {
        bmp = *decoded;
    }
    // An empty result marks failure in both branches; any cause found is added to the message.
    if (bmp.isEmpty()) {
        ctx.prompter().tell(
            withCause(QStringLiteral("Can not open rec0.ppm or file not exist!"), cause),
            QStringLiteral("Displaying"));
        return kFailed;
    }
    QString reason;
    // replaceFileContents fills reason on failure, and the command stops with kFailed.
    if (!replaceFileContents(args.positionals[1], bmp, &reason)) {
        printError(QStringLiteral("vantor-cli: ") +
                   withCause(QStringLiteral("cannot write ") + args.positionals[1], reason));
        return kFailed;
    }
    printCreated(ctx, args.positionals[1]);
    return ctx.status(true);
}

// Needs no bank: it converts one file to another and reports the output path on success.
int runPpmToBmp(Context &ctx, const Args &args) {
    const bool ok = transformPpmToBmp(args.positionals[0], args.positionals[1]);
    if (ok)
        printCreated(ctx, args.positionals[1]);
    return ctx.status(ok);
}

} // namespace

const QList<CommandDefinition> &logoCommands() {
    static const QList<CommandDefinition> kCommands = {
        {"logo list",
         "BANK.ssu",
         "the power-on, TV and radio logos of a share bank",
         {},
         1,
         1,
         runList},
        {"logo set", "BANK.ssu PICTURE",
         "select a picture (24-bit BMP, or JPEG) for one logo and save the share bank as "
         "File > Save does (the logos are encoded at the best quality that fits)",
         kSlotOptionDefinitions, 2, 2, runSet},
        {"logo remove", "BANK.ssu", "remove one logo and save the share bank",
         kSlotOptionDefinitions, 1, 1, runRemove},
        {"logo show", "BANK.ssu OUT.bmp",
         "decode one logo of a share bank and write it as a BMP picture", kSlotOptionDefinitions, 2,
         2, runShow},
        {"logo ppm2bmp",
         "IN.ppm OUT.bmp",
         "turn a P6 PPM picture into a 24-bit BMP (KRXTransformBmpData)",
         {},
         2,
         2,
         runPpmToBmp,
         false},
    };
    return kCommands;
}

namespace {
// Linear search by exact name; nullptr when no command has that name.
const CommandDefinition *findDefinition(const char *name) {
    for (const CommandDefinition &c : logoCommands())
        if (qstrcmp(c.name, name) == 0)
            return &c;
    return nullptr;
}
} // namespace

} // namespace vantor::cli
