// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>

// Makes a file immutable (chattr +i) while the object lives: even root cannot write, replace or
// remove it then. Ok() is false where the file system or the machine does not allow it.
class ImmutableFile {
public:
    explicit ImmutableFile(const QString &path) : m_path(path) {
        m_ok = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0;
    }
    ~ImmutableFile() {
        if (m_ok)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    }

    ImmutableFile(const ImmutableFile &) = delete;
    ImmutableFile &operator=(const ImmutableFile &) = delete;

    bool Ok() const { return m_ok; }

private:
    QString m_path;
    bool m_ok = false;
};
