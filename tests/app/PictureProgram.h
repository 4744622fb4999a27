// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/VelmoraApplication.h"

#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>

// What every program that draws one of README's pictures does first: the offscreen platform
// unless QT_QPA_PLATFORM names another, Velmora's application, its one argument (the picture's
// path), and data and settings folders of its own, so that no user's list or settings reach the
// picture.
class TPictureProgram {
public:
    TPictureProgram(int &argc, char **argv) : m_platform(OffscreenUnlessNamed()), m_app(argc, argv) {
        if (argc != 2) {
            std::fprintf(stderr, "usage: %s PATH.png\n", argv[0]);
            m_failure = 2;
            return;
        }
        m_picture = QString::fromLocal8Bit(argv[1]);
        if (!m_home.isValid()) {
            m_failure = 1;
            return;
        }
        qputenv("XDG_DATA_HOME", FilePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", FilePath(QStringLiteral("config")).toUtf8());
    }

    // The exit status to end with before drawing anything: 2 for a wrong command line, 1 when the
    // folders cannot be made; 0 to go on.
    int Failure() const { return m_failure; }
    // A file in the program's own folder.
    QString FilePath(const QString &name) const { return m_home.filePath(name); }
    // Writes `picture` to the path given; the program's exit status.
    int Save(const QPixmap &picture) const {
        if (picture.save(m_picture))
            return 0;
        std::fprintf(stderr, "cannot write %s\n", qPrintable(m_picture));
        return 1;
    }

private:
    static bool OffscreenUnlessNamed() {
        return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    bool m_platform; // set before the application is made
    TVelmoraApplication m_app;
    QTemporaryDir m_home;
    QString m_picture;
    int m_failure = 0;
};
