// What the program-side (Qt-linked) fuzz targets share: a prompter that answers every box
// unseen, and the input written as a file under a QString path.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include "fuzz_support.h"
#include "shell/prompter.h"

// OK to every box, Yes to every question, so the paths behind them run.
class QuietPrompter : public vantor::Prompter {
  public:
    vantor::PromptAnswer ask(const QString &, const QString &, vantor::PromptButtons buttons,
                             vantor::PromptIcon) override {
        return buttons == vantor::PromptButtons::Ok || buttons == vantor::PromptButtons::OkCancel
                   ? vantor::PromptAnswer::Ok
                   : vantor::PromptAnswer::Yes;
    }
};

inline QString fuzzScratchPath(const char *name, const char *file) {
    static const QString dir = QString::fromStdString(fuzzScratchDir(name));
    return dir + QLatin1Char('/') + QLatin1String(file);
}

inline void writeInput(const QString &path, const uint8_t *data, size_t size) {
    writeInput(QFile::encodeName(path).toStdString(), data, size);
}
