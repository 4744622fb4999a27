#pragma once

#include "QuoteGateway.h"
#include "ServerConnections.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

// The listening side of the gateway: cpp-httplib, each connection served by a thread of its own
// (TConnectionThreads). It answers only the window's request form, GET /download/javasoft.beans?SYMBOLS=<symbol>
// &&format=a with a symbol ParseGatewaySymbol accepts; the symbol is handed to the gateway on
// the Qt thread and the connection's thread waits for its answer. Anything else is answered
// 404 (another path) or 400 (another query) without reaching the gateway.
class TGatewayServer final {
public:
    // MaxWait: how long a connection's thread waits for the gateway before answering 504.
    // KeepAlive: how long a kept-alive connection may wait for its next request.
    // REQUIRES: Gateway outlives this object; its thread runs an event loop.
    TGatewayServer(TQuoteGateway &Gateway, std::chrono::milliseconds MaxWait,
                   std::chrono::seconds KeepAlive = std::chrono::seconds(5));
    ~TGatewayServer();

    TGatewayServer(const TGatewayServer &) = delete;
    TGatewayServer &operator=(const TGatewayServer &) = delete;

    // Binds Address:Port and starts serving in a thread of its own; false when the address
    // cannot be bound (in use, not this machine's).
    bool Start(const QString &Address, int Port);
    // Stops serving at once, kept-alive connections included; requests still waiting for the
    // gateway are answered 503.
    void Stop();

private:
    void Serve(const httplib::Request &Request, httplib::Response &Response);

    TQuoteGateway &m_gateway;
    std::chrono::milliseconds m_maxWait;
    httplib::Server m_server;
    TListeningEnd m_listeningEnd;
    socket_t m_listening = INVALID_SOCKET;
    std::thread m_thread;
    std::atomic<bool> m_stopping = false;
};
