// A fresh application folder per test, the application state pointing at it, and a
// scripted prompter that also receives the codec library's boxes.
#pragma once

#include "shell/app_state.h"
#include "shell/prompter.h"
#include "temp_dir.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

class CoreTest : public ::testing::Test {
  protected:
    CoreTest();
    ~CoreTest() override;

    QString path(const QString &relative) const;
    void writeFile(const QString &relative, const QByteArray &bytes) const;
    QByteArray readFile(const QString &relative) const;

    TempDir dir;
    vantor::AppState app;
    vantor::ScriptedPrompter prompter;
};

// Puts the codec library back to its load-time state through its exports.
void resetCodecState();
