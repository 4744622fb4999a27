// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEventLoop>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A client below HTTP for the gateway's listening side: the bytes a hostile client sends, and
// what comes back, read as answers.

// A connection to 127.0.0.1:Port whose reads give up after 20 s (a generous deadline, never a
// measurement); -1 when it cannot be made.
inline int ConnectToLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    const timeval patience{20, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends Bytes as far as the server takes them (it may close early).
inline void SendAll(int fd, const std::string &bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t now = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (now <= 0)
            return;
        sent += size_t(now);
    }
}

// Everything received until the server closes (or 20 s pass without a byte).
inline std::string ReceiveUntilClosed(int fd) {
    std::string received;
    char chunk[4096];
    for (ssize_t now; (now = ::recv(fd, chunk, sizeof chunk, 0)) > 0;)
        received.append(chunk, size_t(now));
    return received;
}

struct RawAnswer {
    int status = 0;
    std::string body;
    std::string head; // the status line and headers
};

// The answers in Bytes, in order; an incomplete last one is left out.
inline std::vector<RawAnswer> ReadAnswers(const std::string &bytes) {
    std::vector<RawAnswer> answers;
    for (size_t at = 0; bytes.compare(at, 9, "HTTP/1.1 ") == 0;) {
        const size_t end = bytes.find("\r\n\r\n", at);
        if (end == std::string::npos)
            break;
        RawAnswer answer;
        answer.head = bytes.substr(at, end + 2 - at);
        answer.status = std::stoi(bytes.substr(at + 9, 3));
        const size_t length = answer.head.find("Content-Length: ");
        const size_t size = length == std::string::npos ? 0 : std::stoul(answer.head.substr(length + 16));
        if (end + 4 + size > bytes.size())
            break;
        answer.body = bytes.substr(end + 4, size);
        answers.push_back(std::move(answer));
        at = end + 4 + size;
    }
    return answers;
}

// Runs Client on a thread of its own while this thread's event loop (the gateway's) runs, until
// it ends.
inline void RunClient(const std::function<void()> &client) {
    QEventLoop loop;
    std::thread thread([&] {
        client();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    thread.join();
}
