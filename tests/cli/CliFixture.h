// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// What one run of velmora-cli did.
struct CliRun {
    int exitCode = -1;
    QStringList out; // lines of standard output
    QByteArray outBytes; // standard output as it came
    QString err;
    QStringList ErrLines() const {
        QString text = err;
        if (text.endsWith(u'\n'))
            text.chop(1);
        return text.isEmpty() ? QStringList() : text.split(u'\n');
    }
};

// Runs velmora-cli with its data, settings and cache folders in a temporary folder.
class CliFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    CliRun Cli(const QStringList &arguments) { return Run(QStringLiteral(VELMORA_CLI), arguments); }

    // Runs `program` as Cli runs velmora-cli; exitCode -1 when it could not be started.
    CliRun Run(const QString &program, const QStringList &arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        if (!process.waitForStarted())
            return {};
        EXPECT_TRUE(process.waitForFinished(60000));
        CliRun run;
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.outBytes = process.readAllStandardOutput();
        QString out = QString::fromUtf8(run.outBytes);
        if (out.endsWith(u'\n'))
            out.chop(1);
        run.out = out.isEmpty() ? QStringList() : out.split(u'\n');
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // The list file in the data folder.
    QString DataFile() const { return m_dir.filePath(QStringLiteral("data/velmora/QZ_Info.XML")); }
    QString SettingsFile() const { return m_dir.filePath(QStringLiteral("config/velmora/velmora.ini")); }
    QString AnswerFile() const { return m_dir.filePath(QStringLiteral("cache/velmora/kemo.htm")); }

    // Writes `text` as GB18030 bytes, as a Windows program would.
    static void WriteFile(const QString &path, const QString &text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QStringEncoder encoder("GB18030");
        file.write(encoder.encode(text));
    }

    static QString ReadFile(const QString &path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringDecoder decoder("GB18030");
        return decoder.decode(file.readAll());
    }

    // The default list file's text, written by a first run.
    QString DefaultText() {
        EXPECT_EQ(Cli({QStringLiteral("grid")}).exitCode, 0);
        return ReadFile(DataFile());
    }

    QTemporaryDir m_dir;
};

// The tab-separated fields of one printed line.
inline QStringList Fields(const QString &line) { return line.split(u'\t'); }
