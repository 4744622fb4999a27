// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteResult.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <chrono>
#include <memory>

// Starts the bundled quote gateway, velmora-quoted, when a refresh asks the default quote
// server (http://127.0.0.1:8765) and nothing listens there, so that live prices work without
// effort. A gateway that already listens (one run as a service) is used as it is. The gateway
// started ends with this object, and with the program (it gets SIGTERM when its parent dies).
// Its standard error goes on to this program's; the last line it wrote there before it ended
// without listening is its reason, which requests that could not reach it then give instead of
// the refused connection.
// REQUIRES: a QCoreApplication exists; used from its thread only.
class TGatewayLauncher final {
public:
    // Program: the gateway's executable; default velmora-quoted beside this program's.
    explicit TGatewayLauncher(QString Program = {});
    ~TGatewayLauncher();

    TGatewayLauncher(const TGatewayLauncher &) = delete;
    TGatewayLauncher &operator=(const TGatewayLauncher &) = delete;

    // For QuoteServer exactly the default address: when nothing listens there, starts the
    // gateway and waits until it listens (it says so on its standard output), at most Wait.
    // Does nothing for any other server.
    void EnsureRunning(const QString &QuoteServer,
                       std::chrono::milliseconds Wait = std::chrono::seconds(2));

    // Asks the gateway this object started to end, and returns at once; the destructor waits
    // for its end. For a program that sends no more requests, so that the gateway ends while it
    // finishes its own work.
    void BeginStop();

    // Whether a gateway this object started is running.
    bool Started() const;

    // Why the last gateway this object tried to start does not listen (it could not be run,
    // ended, or did not listen in time); empty when it listens or none was started.
    const QString &Failure() const { return m_failure; }

    // A request that could not connect while the gateway had failed fails for the gateway's
    // reason: "行情网关无法启动：<reason>". Other results are left as they are.
    void Explain(TQuoteResult &Result) const;

private:
    // Passes what the gateway wrote on standard error on to this program's, keeping its last line.
    void ForwardErrors();

    QString m_program;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_partialLine; // written after the last line break
    QByteArray m_lastLine;
    QString m_failure;
};
