// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <ctime>
#include <functional>
#include <sys/types.h>

// Watches the window's list file for changes by any program, the window's own writes included:
// the store cannot say who wrote, so `Reload` decides by the content it reads. The file itself
// and its folder are watched, since a save replaces the file by a rename, which ends the watch
// on the file replaced.
//
// A burst of changes (a save's rename, the lock file coming and going) is taken in one check,
// `quietTime` after its first notice. The check looks at the file's identity, size and times:
// when they are those of the last check it does nothing (the lock file or the saving file alone
// changed the folder). Otherwise it calls `Reload`, unless `Busy` says a change may not be
// applied now (a refresh runs, a dialog is open): it then looks again every `quietTime` until
// Busy says no.
class TListFileWatcher final : public QObject {
    Q_OBJECT

public:
    struct THooks {
        std::function<bool()> Busy;
        std::function<void()> Reload;
    };

    TListFileWatcher(const QString &path, THooks hooks, QObject *parent = nullptr,
                     std::chrono::milliseconds quietTime = std::chrono::milliseconds(250));

signals:
    // Reload has run for a change of the file.
    void Checked();
    // A change was seen while Busy said no: it waits.
    void Postponed();

private:
    // The identity, size and times of the file; all zero when it is missing.
    struct TFileStamp {
        dev_t Device = 0;
        ino_t Inode = 0;
        off_t Size = 0;
        std::timespec Modified{};
        std::timespec Changed{};
        bool operator==(const TFileStamp &other) const;
    };
    TFileStamp StampNow() const;

    void Noticed();
    void Check();

    QString m_path;
    THooks m_hooks;
    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
    TFileStamp m_checked;
};
