// Runs the installed vantor-cli in a fresh application folder and captures what it prints.
#pragma once

#include "temp_dir.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

struct CliResult {
    int status = -1;
    QString out;
    QString err;
};

class CliTest : public ::testing::Test {
  protected:
    // Runs the binary with --app-dir set to this test's application folder.
    CliResult run(const QStringList &args, const QStringList &env = {}) const;
    // Same, without adding --app-dir.
    static CliResult runBare(const QStringList &args, const QStringList &env = {});
    // Same as run, with the files the program writes limited to maxFileBytes (a full disk,
    // as far as the writes are concerned).
    CliResult runWithFileLimit(const QStringList &args, qint64 maxFileBytes) const;

    // The --vendor, --model, --chip and --version options of a made-up box.
    static QStringList boxIdentity();
    // Makes a 7-bank database file `name` and opens it as the working database.
    void newOpenDatabase(const QString &name = QStringLiteral("db.ssu")) const;
    // Runs SQL on the working database the command line keeps in the application folder.
    void sql(const QString &statements) const;
    // The chosen fields of each row a `--json` list command prints, ':'-joined.
    QStringList jsonRows(const QStringList &command, const QStringList &fields) const;

    QString path(const QString &name) const;
    QString appDir() const { return path("app"); }
    void writeFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readFile(const QString &name) const;

    TempDir dir;
};

// The installed program's path (a prefix installed inside the build tree).
QString cliProgram();
