#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `bytes` at once: a temporary file in the same folder is
// written, flushed and renamed over it, so a reader sees either the old or the new content, never
// half a file. Throws EListFileError naming `path` and the reason when any step fails; the old
// file (or its absence) then stays as it was and no temporary file is left behind.
void WriteFileAtomically(const QString &path, const QByteArray &bytes);
