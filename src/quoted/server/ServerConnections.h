// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <httplib.h>

#include <sys/socket.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// What cpp-httplib's server (0.11) lacks for the gateway's clients: it serves each connection,
// kept alive or not, on a thread of its task queue until the connection closes, and its end waits
// for every such thread.

// A task queue that starts a thread whenever a task finds none idle, up to MaxThreads, and keeps
// the threads for the next tasks. The library's fixed pool let connections beyond its size wait
// until a kept-alive one closed, which took seconds.
class TConnectionThreads final : public httplib::TaskQueue {
public:
    explicit TConnectionThreads(size_t MaxThreads) : m_maxThreads(MaxThreads) {}
    ~TConnectionThreads() override;

    void enqueue(std::function<void()> Task) override;
    // Runs the tasks queued, then ends every thread.
    void shutdown() override;

private:
    void Work();

    const size_t m_maxThreads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_threads;
    size_t m_idle = 0;
    bool m_shutdown = false;
};

// The local end (address and port) a listening socket is bound to.
struct TListeningEnd {
    sockaddr_storage Address{};
    socklen_t Length = 0;
};
// The end Listening is bound to; Length 0 when it cannot be told.
TListeningEnd ListeningEnd(int Listening);

// Shuts down every connection this process accepted on End: a thread waiting on a kept-alive one
// for its next request returns at once instead of at the keep-alive timeout. The library keeps
// its connections' sockets to itself, so they are found among this process's descriptors: a
// connected socket whose local end is End can only be one accepted there. Call once the listening
// socket is closed, so that no new connection comes.
void ShutDownAcceptedConnections(const TListeningEnd &End);
