// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteResult.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

// Starts the bundled quote gateway, velmora-quoted, when a refresh asks the default quote
// server (http://127.0.0.1:8765) and nothing listens there, so that live prices work without
// effort. A gateway that already listens (one run as a service) is used as it is. The gateway
// started ends with this object, and with the program (it gets SIGTERM when its parent dies).
// Its standard error goes on to this program's; the last line it wrote there before it ended
// without listening is its reason, which requests that could not reach it then give instead of
// the refused connection.
// Its start never blocks the caller: Ready says, from the event loop, that it listens or failed.
// REQUIRES: a QCoreApplication exists; used from its thread only.
class TGatewayLauncher final : public QObject {
    Q_OBJECT

public:
    // Program: the gateway's executable; default velmora-quoted beside this program's.
    explicit TGatewayLauncher(QString Program = {});
    ~TGatewayLauncher();

    TGatewayLauncher(const TGatewayLauncher &) = delete;
    TGatewayLauncher &operator=(const TGatewayLauncher &) = delete;

    // Calls Then once requests to QuoteServer may be sent: for exactly the default address with
    // nothing listening there, from the event loop after starting the gateway, once it listens
    // (it says so on its standard output) or has failed (Failure), at most Wait later; before it
    // returns for any other server, and while a gateway this object started runs. A start under
    // way serves every caller that asks meanwhile.
    void WhenReady(const QString &QuoteServer, std::function<void()> Then,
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

signals:
    // The gateway started listens, or failed to (Failure says why).
    void Ready();

private:
    void Start(std::chrono::milliseconds Wait);
    // Reads the gateway's standard output for the line that says it listens.
    void ReadOutput();
    // The gateway ended before it listened.
    void Ended();
    // Ends the start: calls the callers waiting, then says Ready.
    void Settle(QString Failure);
    // Passes what the gateway wrote on standard error on to this program's, keeping its last line.
    void ForwardErrors();

    QString m_program;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_partialLine; // written after the last line break
    QByteArray m_lastLine;
    QString m_failure;
    QTimer m_deadline; // of the start under way
    std::chrono::milliseconds m_wait{0};
    std::vector<std::function<void()>> m_waiting; // called once the start under way settles
};
