// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

// The list file could not be written (read-only, disk full, folder gone). Its message names the
// file and the reason, e.g. "保存失败：/home/u/.local/share/velmora/QZ_Info.XML（No space left on
// device）". The file on disk is then as it was before the write.
class EListFileError : public std::runtime_error {
public:
    explicit EListFileError(const QString &message)
        : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromUtf8(what()); }
};
