// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <chrono>

// The advisory lock that keeps two store operations on one list file, from any two programs,
// from interleaving: an flock() on the lock file "<file>.lock" beside the file (beside the end of
// a chain of symbolic links). The kernel releases it when its holder dies, so a killed program
// never leaves the list locked; the lock file is removed by whoever holds it when it lets go, and
// a lock taken on a lock file removed meanwhile is taken again on the new one.
//
// A folder where no lock file can be made (read-only, gone, full) is one where no program can
// replace the list either, the saving file and the rename needing the same: the operation then
// goes on unlocked and meets the failure of its own.
class TListFileLock final {
public:
    // Waits up to `limit` for the lock of the list file at `path`; TimedOut() tells when it did not
    // come.
    TListFileLock(const QString &path, std::chrono::milliseconds limit);
    ~TListFileLock();

    TListFileLock(const TListFileLock &) = delete;
    TListFileLock &operator=(const TListFileLock &) = delete;

    bool TimedOut() const { return m_timedOut; }

    // "<path>.lock".
    static QString LockFileName(const QString &path);

private:
    QString m_lockPath;
    int m_fd = -1;
    bool m_timedOut = false;
};
