#include "ListFileWriter.h"

#include "ListFileError.h"

#include <QSaveFile>

namespace {

[[noreturn]] void Fail(const QString &path, const QString &reason) {
    throw EListFileError(QStringLiteral("保存失败：%1（%2）").arg(path, reason));
}

} // namespace

void WriteFileAtomically(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        Fail(path, file.errorString());
    // commit() ignores a failed flush and would rename a truncated file into place (disk full),
    // so every byte written and the flush are checked before the rename.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting(); // the destructor then removes the temporary file
        Fail(path, reason);
    }
    if (!file.commit())
        Fail(path, file.errorString());
}
