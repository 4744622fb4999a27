// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// What the end-to-end tests of the bundled quote gateway look at from outside: whether anything
// listens at the default quote server's address, and which gateway processes run.

// Whether something accepts connections at 127.0.0.1:Port (plain sockets: no event loop needed).
inline bool LoopbackPortListens(quint16 Port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(Port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// How many processes run the executable at Program (from /proc/<pid>/exe).
inline int ProcessesRunning(const QString &Program) {
    const QString wanted = QFileInfo(Program).canonicalFilePath();
    int count = 0;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        count += !exe.isEmpty() && exe == wanted;
    }
    return count;
}

// Waits up to Wait milliseconds for no process to run Program; true when none does.
inline bool NoProcessLeft(const QString &Program, int Wait = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (ProcessesRunning(Program) > 0) {
        if (timer.elapsed() > Wait)
            return false;
        QThread::msleep(20);
    }
    return true;
}
