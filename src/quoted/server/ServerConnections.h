// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quoted/server/GatewayLimits.h"

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <unordered_map>

// The gateway's connections, all served by one thread of their own (epoll): each request's head
// is read within TGatewayLimits before it reaches a handler, and no connection holds a thread or
// a buffer beyond its head, so that neither slow nor many clients can lock others out or grow
// the process. A request is handed to the handler, which answers it later from any thread;
// meanwhile nothing more is read from that connection, so that requests sent one after another
// without waiting (pipelined) are answered in their order, each in turn.
class TServerConnections final {
public:
    // Answers one request, from any thread, once; an answer after the request's MaxWait, or once
    // the connections are stopped, is dropped.
    using TAnswerDone = std::function<void(const httplib::Response &)>;
    // What is answered when the handler's answer has not come within MaxWait; a handler that
    // answers at once gives its answer here with MaxWait 0, and does not call Done.
    struct TLateAnswer {
        std::chrono::milliseconds MaxWait{0};
        httplib::Response Late;
    };
    // Called on the connections' thread for each request; it must not block.
    using THandler = std::function<TLateAnswer(const httplib::Request &, TAnswerDone)>;

    TServerConnections(const TGatewayLimits &Limits, THandler Handler);
    ~TServerConnections();

    TServerConnections(const TServerConnections &) = delete;
    TServerConnections &operator=(const TServerConnections &) = delete;

    // Serves the connections of Listening, a listening socket it takes over, until Stop.
    void Start(int Listening);
    // Answers 503 to every request still waiting for its answer, closes every connection and
    // the listening socket, and ends the thread.
    void Stop();

private:
    struct TConnection;
    struct TInbox;
    using TClock = std::chrono::steady_clock;

    void Run();
    void Accept();
    // Makes room for one more connection; false when every connection waits for its answer.
    bool MakeRoom();
    void Receive(TConnection &Connection);
    // Reads the next request's head from what Connection received, and hands it over.
    void Advance(TConnection &Connection);
    void Send(TConnection &Connection, std::string Bytes, bool Close);
    void Flush(TConnection &Connection);
    void Answered();
    void Expire(TClock::time_point Now);
    void Watch(TConnection &Connection, uint32_t Events);
    void Close(uint64_t Id);

    const TGatewayLimits m_limits;
    const THandler m_handler;
    std::shared_ptr<TInbox> m_inbox;
    int m_epoll = -1;
    int m_listening = -1;
    bool m_listenerPaused = false; // out of descriptors: accepting again at the next tick
    uint64_t m_nextId = 2;         // 0 is the listening socket's, 1 the inbox's
    std::unordered_map<uint64_t, std::unique_ptr<TConnection>> m_connections;
    std::thread m_thread;
};
