#pragma once

#include <QProcess>
#include <QString>

#include <chrono>
#include <memory>

// Starts the bundled quote gateway, velmora-quoted, when a refresh asks the default quote
// server (http://127.0.0.1:8765) and nothing listens there, so that live prices work without
// effort. A gateway that already listens (one run as a service) is used as it is. The gateway
// started ends with this object, and with the program (it gets SIGTERM when its parent dies).
// REQUIRES: a QCoreApplication exists; used from its thread only.
class TGatewayLauncher final {
public:
    // Program: the gateway's executable; default velmora-quoted beside this program's.
    explicit TGatewayLauncher(QString Program = {});
    ~TGatewayLauncher();

    TGatewayLauncher(const TGatewayLauncher &) = delete;
    TGatewayLauncher &operator=(const TGatewayLauncher &) = delete;

    // For QuoteServer exactly the default address: when nothing listens there, starts the
    // gateway and waits until it listens, at most Wait. Does nothing for any other server.
    void EnsureRunning(const QString &QuoteServer,
                       std::chrono::milliseconds Wait = std::chrono::seconds(2));

    // Whether a gateway this object started is running.
    bool Started() const;

private:
    QString m_program;
    std::unique_ptr<QProcess> m_process;
};
