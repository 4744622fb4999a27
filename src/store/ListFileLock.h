// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <chrono>

// The advisory lock that keeps two store operations on one list file, from any two programs,
// from interleaving: an flock() on the folder that holds the file (the folder of the end of a
// chain of symbolic links). The folder, not a lock file beside the list: taking it creates and
// removes nothing, so it costs a store operation a few microseconds and leaves nothing behind, and
// the kernel releases it when its holder dies, so a killed program never leaves the list locked.
// Lists in one folder share the lock; their operations are short.
//
// A folder that cannot be opened, or whose file system knows no flock(), is one where the
// operation goes on unlocked and meets the failure of its own, if any.
class TListFileLock final {
public:
    // Waits up to `limit` for the lock of the list file at `path`; TimedOut() tells when it did not
    // come.
    TListFileLock(const QString &path, std::chrono::milliseconds limit);
    ~TListFileLock();

    TListFileLock(const TListFileLock &) = delete;
    TListFileLock &operator=(const TListFileLock &) = delete;

    bool TimedOut() const { return m_timedOut; }

private:
    int m_fd = -1;
    bool m_timedOut = false;
};
