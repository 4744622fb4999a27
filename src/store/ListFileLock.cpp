// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ListFileLock.h"

#include "store/ListFileWriter.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

namespace {

// How often a waiting operation tries again: short beside the 10 s limit, long beside a rewrite
// of the list.
constexpr std::chrono::milliseconds RetryInterval{2};

// Whether `fd` is still the file at `path`, not one removed by the holder before.
bool IsFileAt(int fd, const QByteArray &path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

QString TListFileLock::LockFileName(const QString &path) {
    return ListFileTarget(path) + QStringLiteral(".lock");
}

TListFileLock::TListFileLock(const QString &path, std::chrono::milliseconds limit)
    : m_lockPath(LockFileName(path)) {
    const QByteArray lockPath = QFile::encodeName(m_lockPath);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return; // no lock file can be made here: see the class comment
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (IsFileAt(fd, lockPath)) {
                m_fd = fd;
                return;
            }
        } else if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            m_timedOut = true;
            return;
        } else {
            std::this_thread::sleep_for(RetryInterval);
        }
        ::close(fd);
    }
}

TListFileLock::~TListFileLock() {
    if (m_fd < 0)
        return;
    // Removed while still held, so that nobody takes the lock on a file about to go.
    ::unlink(QFile::encodeName(m_lockPath).constData());
    ::close(m_fd);
}
