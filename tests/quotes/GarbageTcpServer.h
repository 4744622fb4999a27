// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LoopbackListen.h"

#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// A TCP listener on loopback that answers every request with bytes that are not HTTP at all (the
// start of a PNG image: binary, NUL bytes, a CR LF early on) and then keeps the connection open
// without another byte, as a port taken by some other program might. No HTTP server library can
// send such an answer, so this one works on raw sockets, in a thread of its own.
class GarbageTcpServer {
public:
    GarbageTcpServer() {
        m_listener = ListenOnLoopback(16, m_port);
        if (m_listener < 0 || ::pipe2(m_stop, O_CLOEXEC) != 0)
            throw std::runtime_error("GarbageTcpServer: no loopback listener");
        m_thread = std::thread([this] { Serve(); });
    }

    ~GarbageTcpServer() {
        [[maybe_unused]] const ssize_t written = ::write(m_stop[1], "x", 1);
        m_thread.join();
        ::close(m_listener);
        ::close(m_stop[0]);
        ::close(m_stop[1]);
    }

    GarbageTcpServer(const GarbageTcpServer &) = delete;
    GarbageTcpServer &operator=(const GarbageTcpServer &) = delete;

    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    // What every connection receives once its request has arrived.
    static std::string Garbage() {
        static const char bytes[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0\xff\xfe\x08\x06";
        return std::string(bytes, sizeof bytes - 1);
    }

    // Waits until `fd` can be read; false once the server is going down.
    bool WaitReadable(int fd) const {
        pollfd fds[] = {{fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        while (::poll(fds, 2, -1) < 0)
            if (errno != EINTR)
                return false;
        return fds[1].revents == 0;
    }

    // Connections are served one after another: each gets its garbage as soon as its request
    // head is in, and stays open until the client closes it or the server goes down.
    void Serve() {
        std::vector<int> connections;
        while (WaitReadable(m_listener)) {
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            connections.push_back(connection);
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(connection)) {
                const ssize_t received = ::recv(connection, buffer, sizeof buffer, 0);
                if (received <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(received));
            }
            const std::string garbage = Garbage();
            ::send(connection, garbage.data(), garbage.size(), MSG_NOSIGNAL);
        }
        for (const int connection : connections)
            ::close(connection);
    }

    int m_listener = -1;
    int m_stop[2] = {-1, -1};
    quint16 m_port = 0;
    std::thread m_thread;
};
