// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <httplib.h>

#include <QString>

#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A real HTTP server on loopback for the quote tests and benchmark: cpp-httplib on a free port,
// listening in a thread of its own. It records every request it receives and answers through
// a handler the test chooses (by default "1.234").
class LoopbackQuoteServer {
public:
    struct Received {
        std::string method;
        std::string path;
        std::string target; // path and query exactly as sent
        std::string symbol; // the SYMBOLS parameter, decoded
        std::string format; // the format parameter, decoded
        httplib::Headers headers;
        std::string body;
        int remotePort; // the client's end of the connection: equal for requests that share one
    };
    using Handler = std::function<void(const httplib::Request &, httplib::Response &)>;

    LoopbackQuoteServer() {
        // Without it each answer waits for the client's delayed acknowledgement (40 ms).
        m_server.set_tcp_nodelay(true);
        m_server.set_keep_alive_max_count(100000);
        m_server.set_keep_alive_timeout(1);
        // A thread serves one kept-alive connection at a time: enough threads for the 120
        // connections a refresh may keep open, so that none waits for another to close.
        m_server.new_task_queue = [] { return new httplib::ThreadPool(ServerThreads); };
        m_server.Get(R"(/.*)", [this](const httplib::Request &request, httplib::Response &response) {
            Handler handler;
            {
                const std::lock_guard lock(m_mutex);
                m_received.push_back({request.method, request.path, request.target,
                                      request.get_param_value("SYMBOLS"),
                                      request.get_param_value("format"), request.headers,
                                      request.body, request.remote_port});
                handler = m_handler;
            }
            handler(request, response);
        });
        // The library listens with a backlog of 5, which drops most of 60 connections opened at
        // once (each retried a second later): the socket is kept to widen it.
        m_server.set_socket_options([this](socket_t socket) {
            const int yes = 1;
            ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            m_listening = socket;
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        ::listen(m_listening, SOMAXCONN);
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LoopbackQuoteServer() {
        ReleaseWaiting();
        m_server.stop();
        m_thread.join();
    }

    LoopbackQuoteServer(const LoopbackQuoteServer &) = delete;
    LoopbackQuoteServer &operator=(const LoopbackQuoteServer &) = delete;

    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    void SetHandler(Handler handler) {
        const std::lock_guard lock(m_mutex);
        m_handler = std::move(handler);
    }
    // Answers every request with status 200 and `body`.
    void AnswerAlways(const std::string &body) {
        SetHandler([body](const httplib::Request &, httplib::Response &response) {
            response.set_content(body, "text/plain");
        });
    }
    // Holds every request without an answer until ReleaseWaiting() (or the server goes down).
    void NeverAnswer() {
        SetHandler([this](const httplib::Request &, httplib::Response &response) {
            std::unique_lock lock(m_mutex);
            m_released.wait(lock, [this] { return m_release; });
            response.set_content("1.234", "text/plain");
        });
    }
    // Waits until ReleaseWaiting() (or the server goes down) or for `timeout`; true once released.
    // A handler that answers slowly waits here, so that it never holds up the server's end.
    bool WaitForRelease(std::chrono::milliseconds timeout) {
        std::unique_lock lock(m_mutex);
        return m_released.wait_for(lock, timeout, [this] { return m_release; });
    }
    void ReleaseWaiting() {
        {
            const std::lock_guard lock(m_mutex);
            m_release = true;
        }
        m_released.notify_all();
    }

    size_t RequestCount() const {
        const std::lock_guard lock(m_mutex);
        return m_received.size();
    }
    std::vector<Received> Requests() const {
        const std::lock_guard lock(m_mutex);
        return m_received;
    }
    std::vector<std::string> Symbols() const {
        std::vector<std::string> symbols;
        for (const Received &request : Requests())
            symbols.push_back(request.symbol);
        return symbols;
    }

private:
    static constexpr size_t ServerThreads = 128;

    httplib::Server m_server;
    socket_t m_listening = INVALID_SOCKET;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_release = false;
    std::vector<Received> m_received;
    Handler m_handler = [](const httplib::Request &, httplib::Response &response) {
        response.set_content("1.234", "text/plain");
    };
};
