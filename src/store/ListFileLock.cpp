// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ListFileLock.h"

#include "store/ListFileWriter.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <thread>

namespace {

// How often a waiting operation tries again: short beside the 10 s limit, long beside a rewrite
// of the list.
constexpr std::chrono::milliseconds RetryInterval{2};

// The folder of the end of the chain of links at `path`. Only a link at the end moves it: the
// folder is the same one, however the path names it, so that a path without a link at its end
// costs one lstat() instead of a readlink() for each of its parts.
QString LockFolder(const QString &path) {
    const QFileInfo info(path);
    return info.isSymLink() ? QFileInfo(ListFileTarget(path)).absolutePath() : info.absolutePath();
}

} // namespace

TListFileLock::TListFileLock(const QString &path, std::chrono::milliseconds limit) {
    const QByteArray folder = QFile::encodeName(LockFolder(path));
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return; // see the class comment
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(fd); // no flock() here: see the class comment
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            m_timedOut = true;
            return;
        }
        std::this_thread::sleep_for(RetryInterval);
    }
    m_fd = fd;
}

TListFileLock::~TListFileLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}
