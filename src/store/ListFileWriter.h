// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `bytes` at once, so a reader sees either the old or the new
// content, never half a file. The new content is written and flushed to disk under the name
// SavingFileName(path) beside the file, then renamed over it; a symbolic link is followed, and
// the file keeps its permissions. Throws EListFileError naming `path` and the reason when any
// step fails; the old file (or its absence) then stays as it was and the saving file is gone.
void WriteFileAtomically(const QString &path, const QByteArray &bytes);

// The file a save of `path` replaces: the end of a chain of symbolic links, or `path` itself.
QString ListFileTarget(const QString &path);

// The name the new content of `path` has while it is being saved: "<path>.saving". A process
// killed between writing it and the rename leaves it behind; the file itself is then intact.
QString SavingFileName(const QString &path);

// Removes what a save of `path` that was killed before its rename left behind. Each save removes
// it too, before it begins.
void RemoveInterruptedSave(const QString &path);
