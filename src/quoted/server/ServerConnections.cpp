// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/server/ServerConnections.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/socket.h>

TConnectionThreads::~TConnectionThreads() {
    shutdown();
}

void TConnectionThreads::enqueue(std::function<void()> Task) {
    const std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(Task));
    if (m_tasks.size() > m_idle && m_threads.size() < m_maxThreads)
        m_threads.emplace_back([this] { Work(); });
    else
        m_wake.notify_one();
}

void TConnectionThreads::shutdown() {
    {
        const std::lock_guard lock(m_mutex);
        m_shutdown = true;
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads)
        if (thread.joinable())
            thread.join();
}

void TConnectionThreads::Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_wake.wait(lock, [this] { return !m_tasks.empty() || m_shutdown; });
        --m_idle;
        if (m_tasks.empty())
            return;
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

TListeningEnd ListeningEnd(int Listening) {
    TListeningEnd end;
    end.Length = sizeof end.Address;
    if (::getsockname(Listening, reinterpret_cast<sockaddr *>(&end.Address), &end.Length) != 0)
        end.Length = 0;
    return end;
}

void ShutDownAcceptedConnections(const TListeningEnd &End) {
    if (End.Length == 0)
        return;
    // Read with readdir, not QDir: a QDir listing stats and sorts every entry, which made the
    // gateway's end take milliseconds with a refresh's 120 connections open.
    DIR *const folder = ::opendir("/proc/self/fd");
    if (!folder)
        return;
    const int ownDescriptor = ::dirfd(folder);
    while (const dirent *entry = ::readdir(folder)) {
        char *rest = nullptr;
        const int descriptor = int(std::strtol(entry->d_name, &rest, 10));
        if (rest == entry->d_name || *rest != '\0' || descriptor == ownDescriptor)
            continue;
        // Any other descriptor fails here at once (not a socket) or has another local end.
        sockaddr_storage local{};
        socklen_t length = sizeof local;
        if (::getsockname(descriptor, reinterpret_cast<sockaddr *>(&local), &length) != 0 ||
            length != End.Length || std::memcmp(&local, &End.Address, length) != 0)
            continue;
        sockaddr_storage peer{};
        socklen_t peerLength = sizeof peer;
        int listening = 0;
        socklen_t flagLength = sizeof listening;
        if (::getsockopt(descriptor, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagLength) == 0 && !listening &&
            ::getpeername(descriptor, reinterpret_cast<sockaddr *>(&peer), &peerLength) == 0)
            ::shutdown(descriptor, SHUT_RDWR);
    }
    ::closedir(folder);
}
