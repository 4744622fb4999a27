// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QStringList>
#include <QTcpServer>

// Starts velmora-quoted (VELMORA_QUOTED) with Arguments and --port on a free loopback port, its
// log on this program's standard error, and waits until it says it listens (10 s at most).
// Returns the quote server address that reaches it.
inline QString StartGateway(QProcess &Gateway, const QStringList &Arguments) {
    QTcpServer free;
    free.listen(QHostAddress::LocalHost);
    const quint16 port = free.serverPort();
    free.close();
    Gateway.setProgram(QStringLiteral(VELMORA_QUOTED));
    Gateway.setArguments(QStringList{QStringLiteral("--port"), QString::number(port)} + Arguments);
    Gateway.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Gateway.start();
    // It says on standard output once it listens.
    while (!Gateway.canReadLine() && Gateway.waitForReadyRead(10000)) {
    }
    Gateway.readLine();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

// Ends a gateway from StartGateway as its starter does.
inline void StopGateway(QProcess &Gateway) {
    if (Gateway.state() == QProcess::NotRunning)
        return;
    Gateway.terminate();
    Gateway.waitForFinished();
}
