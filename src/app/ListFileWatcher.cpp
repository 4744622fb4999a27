// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ListFileWatcher.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <utility>

namespace {

bool SameTime(const std::timespec &a, const std::timespec &b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

bool TListFileWatcher::TFileStamp::operator==(const TFileStamp &other) const {
    return Device == other.Device && Inode == other.Inode && Size == other.Size &&
           SameTime(Modified, other.Modified) && SameTime(Changed, other.Changed);
}

TListFileWatcher::TListFileWatcher(const QString &path, THooks hooks, QObject *parent,
                                   std::chrono::milliseconds quietTime)
    : QObject(parent), m_path(QFileInfo(path).absoluteFilePath()), m_hooks(std::move(hooks)) {
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietTime);
    connect(&m_quiet, &QTimer::timeout, this, &TListFileWatcher::Check);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &TListFileWatcher::Noticed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &TListFileWatcher::Noticed);
    m_watcher.addPath(QFileInfo(m_path).absolutePath());
    m_watcher.addPath(m_path);
    m_checked = StampNow();
}

TListFileWatcher::TFileStamp TListFileWatcher::StampNow() const {
    struct stat status {};
    if (::stat(QFile::encodeName(m_path).constData(), &status) != 0)
        return {};
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

void TListFileWatcher::Noticed() {
    // The file that replaced the one watched is watched from now on.
    if (!m_watcher.files().contains(m_path) && QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
    // Started by the first notice of a burst, not put off by each: a program that writes all
    // the time is still followed.
    if (!m_quiet.isActive())
        m_quiet.start();
}

void TListFileWatcher::Check() {
    // Taken before the file is read: a change made while it is read has another stamp and is
    // checked again.
    const TFileStamp now = StampNow();
    if (now == m_checked)
        return;
    if (m_hooks.Busy()) {
        m_quiet.start();
        emit Postponed();
        return;
    }
    m_checked = now;
    m_hooks.Reload();
    emit Checked();
}
