// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ListFileWriter.h"

#include "store/ListFileError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

[[noreturn]] void Fail(const QString &path, const QString &reason) {
    throw EListFileError(QStringLiteral("保存失败：%1（%2）").arg(path, reason));
}

} // namespace

QString ListFileTarget(const QString &path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() ? path : target;
}

QString SavingFileName(const QString &path) {
    return path + QStringLiteral(".saving");
}

void RemoveInterruptedSave(const QString &path) {
    QFile::remove(SavingFileName(ListFileTarget(path)));
}

void WriteFileAtomically(const QString &path, const QByteArray &bytes) {
    // QSaveFile alone renames over the file from a randomly named link, which a kill between the
    // link and the rename leaves behind under a name nobody can tell from a user's own file. The
    // fixed saving name can be cleared safely; QSaveFile still writes it whole or not at all.
    const QString target = ListFileTarget(path);
    const QString saving = SavingFileName(target);
    QFile::remove(saving);
    QSaveFile file(saving);
    if (!file.open(QIODevice::WriteOnly))
        Fail(path, file.errorString());
    // commit() ignores a failed flush and would keep a truncated file (disk full), so every byte
    // written and the flush are checked first.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting(); // the destructor then removes the temporary file
        Fail(path, reason);
    }
    if (!file.commit())
        Fail(path, file.errorString());
    if (QFileInfo::exists(target))
        QFile::setPermissions(saving, QFile::permissions(target));
    if (std::rename(QFile::encodeName(saving).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(saving);
        Fail(path, reason);
    }
}
