// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/server/ServerConnections.h"

#include "quoted/server/RequestHead.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr uint64_t ListeningId = 0;
constexpr uint64_t InboxId = 1;
// How often deadlines are looked at: a limit is kept to within this.
constexpr auto Tick = std::chrono::milliseconds(100);

const char *ReasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

std::string AnswerBytes(const httplib::Response &answer, bool keepAlive) {
    std::string bytes = "HTTP/1.1 " + std::to_string(answer.status) + ' ' + ReasonPhrase(answer.status) + "\r\n";
    for (const auto &[name, value] : answer.headers)
        if (name != "Content-Length" && name != "Connection")
            bytes += name + ": " + value + "\r\n";
    bytes += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    bytes += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    return bytes + answer.body;
}

std::string Refusal(int status, const std::string &reason) {
    httplib::Response answer;
    answer.status = status;
    answer.set_content(reason + "\r\n", "text/plain; charset=utf-8");
    return AnswerBytes(answer, false);
}

} // namespace

struct TServerConnections::TConnection {
    enum class TState {
        Receiving, // a request's head, by Since + RequestTimeout
        Answering, // waiting for the handler's answer, by AnswerBy; nothing is read meanwhile
        Writing,   // the answer, by Since + RequestTimeout
        Idle,      // kept alive for the next request, by Since + KeepAlive
        Draining,  // refused and shut down for writing: what the client still sends is read and
                   // dropped, so that it reads the refusal before the connection is closed
    };
    int Fd = -1;
    uint64_t Id = 0;
    TState State = TState::Receiving;
    TClock::time_point Since;
    std::string In; // received and not yet handed over: at most MaxHeaderBytes + 1
    std::string Out;
    size_t Sent = 0;
    bool CloseAfter = false;
    bool KeepAlive = true;
    uint64_t Request = 0; // the request waiting for its answer, by number
    TClock::time_point AnswerBy;
    httplib::Response Late;
    uint32_t Events = EPOLLIN;
};

// Answers handed over from other threads, and the stop.
struct TServerConnections::TInbox {
    std::mutex Mutex;
    std::vector<std::tuple<uint64_t, uint64_t, httplib::Response>> Answers; // connection, request, answer
    bool Closed = false;
    bool Stopping = false;
    int Wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);

    ~TInbox() { ::close(Wake); }
    void Signal() const {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(Wake, &one, sizeof one);
    }
    void Post(uint64_t connection, uint64_t request, const httplib::Response &answer) {
        const std::lock_guard lock(Mutex);
        if (Closed)
            return;
        Answers.emplace_back(connection, request, answer);
        Signal();
    }
};

TServerConnections::TServerConnections(const TGatewayLimits &Limits, THandler Handler)
    : m_limits(Limits), m_handler(std::move(Handler)), m_inbox(std::make_shared<TInbox>()),
      m_epoll(::epoll_create1(EPOLL_CLOEXEC)) {}

TServerConnections::~TServerConnections() {
    Stop();
    ::close(m_epoll);
}

void TServerConnections::Start(int Listening) {
    m_listening = Listening;
    epoll_event listening{EPOLLIN, {.u64 = ListeningId}};
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_listening, &listening);
    epoll_event inbox{EPOLLIN, {.u64 = InboxId}};
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_inbox->Wake, &inbox);
    m_thread = std::thread([this] { Run(); });
}

void TServerConnections::Stop() {
    {
        const std::lock_guard lock(m_inbox->Mutex);
        if (m_inbox->Stopping)
            return;
        m_inbox->Stopping = true;
        m_inbox->Signal();
    }
    if (m_thread.joinable())
        m_thread.join();
    if (m_listening >= 0)
        ::close(m_listening);
    m_listening = -1;
}

void TServerConnections::Run() {
    std::vector<epoll_event> events(256);
    auto lastTick = TClock::now();
    for (bool stopping = false; !stopping;) {
        const int count = ::epoll_wait(m_epoll, events.data(), int(events.size()), int(Tick.count()));
        for (int i = 0; i < count; ++i) {
            const uint64_t id = events[i].data.u64;
            if (id == ListeningId) {
                Accept();
                continue;
            }
            if (id == InboxId) {
                uint64_t wakes = 0;
                [[maybe_unused]] const ssize_t read = ::read(m_inbox->Wake, &wakes, sizeof wakes);
                {
                    const std::lock_guard lock(m_inbox->Mutex);
                    stopping = m_inbox->Stopping;
                }
                if (!stopping)
                    Answered();
                continue;
            }
            // Closed by an earlier event of this round.
            const auto found = m_connections.find(id);
            if (found == m_connections.end())
                continue;
            TConnection &connection = *found->second;
            // Nothing is watched while a request waits for its answer but the client's going.
            if (connection.State == TConnection::TState::Answering)
                Close(id);
            else if (connection.State == TConnection::TState::Writing)
                Flush(connection);
            else
                Receive(connection);
        }
        if (const auto now = TClock::now(); now - lastTick >= Tick) {
            lastTick = now;
            Expire(now);
        }
    }
    {
        const std::lock_guard lock(m_inbox->Mutex);
        m_inbox->Closed = true;
    }
    const std::string stopping = Refusal(503, "行情网关正在退出");
    for (const auto &[id, connection] : m_connections) {
        if (connection->State == TConnection::TState::Answering)
            ::send(connection->Fd, stopping.data(), stopping.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        ::close(connection->Fd);
    }
    m_connections.clear();
}

void TServerConnections::Accept() {
    for (;;) {
        const int fd = ::accept4(m_listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE) { // until a descriptor is free again
                epoll_event paused{0, {.u64 = ListeningId}};
                ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, m_listening, &paused);
                m_listenerPaused = true;
            }
            return;
        }
        if (m_connections.size() >= m_limits.MaxConnections && !MakeRoom()) {
            const std::string busy = Refusal(503, "行情网关的连接已满");
            ::send(fd, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            ::close(fd);
            continue;
        }
        const int yes = 1; // without it each answer waits for the client's delayed acknowledgement
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto connection = std::make_unique<TConnection>();
        connection->Fd = fd;
        connection->Id = m_nextId++;
        connection->Since = TClock::now();
        epoll_event watched{EPOLLIN, {.u64 = connection->Id}};
        ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &watched);
        m_connections.emplace(connection->Id, std::move(connection));
    }
}

bool TServerConnections::MakeRoom() {
    using TState = TConnection::TState;
    // The oldest kept-alive connection waiting for its next request, else the one that has
    // taken longest over its request or its answer.
    TConnection *oldestIdle = nullptr;
    TConnection *oldestBusy = nullptr;
    for (const auto &[id, connection] : m_connections) {
        TConnection *&oldest = connection->State == TState::Idle ? oldestIdle : oldestBusy;
        if (connection->State != TState::Answering && (!oldest || connection->Since < oldest->Since))
            oldest = connection.get();
    }
    if (oldestIdle) {
        Close(oldestIdle->Id);
        return true;
    }
    if (!oldestBusy)
        return false;
    if (oldestBusy->State == TState::Receiving) {
        const std::string late = Refusal(408, "request not received in time: too many connections");
        ::send(oldestBusy->Fd, late.data(), late.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    Close(oldestBusy->Id);
    return true;
}

void TServerConnections::Receive(TConnection &Connection) {
    using TState = TConnection::TState;
    char chunk[4096];
    for (;;) {
        // Never more than one byte beyond the head's limit is kept.
        const size_t room = Connection.State == TState::Draining
                                ? sizeof chunk
                                : std::min(sizeof chunk, m_limits.MaxHeaderBytes + 1 - Connection.In.size());
        const ssize_t received = ::recv(Connection.Fd, chunk, room, 0);
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (received <= 0) {
            Close(Connection.Id);
            return;
        }
        if (Connection.State == TState::Draining)
            continue;
        if (Connection.State == TState::Idle) {
            Connection.State = TState::Receiving;
            Connection.Since = TClock::now();
        }
        Connection.In.append(chunk, size_t(received));
        // The head can only have ended, or passed its limits, with a new line or its size.
        if (std::memchr(chunk, '\n', size_t(received)) || Connection.In.size() > m_limits.MaxHeaderBytes) {
            Advance(Connection);
            return;
        }
    }
}

void TServerConnections::Advance(TConnection &Connection) {
    TRequestHead head = ReadRequestHead(Connection.In, m_limits);
    if (head.State == TRequestHead::TState::Incomplete)
        return;
    if (head.State == TRequestHead::TState::Refused) {
        Send(Connection, Refusal(head.Status, head.Reason), true);
        return;
    }
    Connection.In.erase(0, head.Length);
    Connection.KeepAlive = head.KeepAlive;
    Connection.State = TConnection::TState::Answering;
    Connection.Request = m_nextId++;
    Watch(Connection, 0);
    TLateAnswer late = m_handler(head.Request, [inbox = m_inbox, id = Connection.Id, request = Connection.Request](
                                                   const httplib::Response &answer) { inbox->Post(id, request, answer); });
    if (late.MaxWait <= std::chrono::milliseconds(0)) {
        Send(Connection, AnswerBytes(late.Late, Connection.KeepAlive), !Connection.KeepAlive);
        return;
    }
    Connection.AnswerBy = TClock::now() + late.MaxWait;
    Connection.Late = std::move(late.Late);
}

void TServerConnections::Send(TConnection &Connection, std::string Bytes, bool Close) {
    Connection.Out = std::move(Bytes);
    Connection.Sent = 0;
    Connection.CloseAfter = Close;
    Connection.State = TConnection::TState::Writing;
    Connection.Since = TClock::now();
    Connection.Late = {};
    Flush(Connection);
}

void TServerConnections::Flush(TConnection &Connection) {
    using TState = TConnection::TState;
    while (Connection.Sent < Connection.Out.size()) {
        const ssize_t sent = ::send(Connection.Fd, Connection.Out.data() + Connection.Sent,
                                    Connection.Out.size() - Connection.Sent, MSG_NOSIGNAL);
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            Watch(Connection, EPOLLOUT);
            return;
        }
        if (sent <= 0) {
            Close(Connection.Id);
            return;
        }
        Connection.Sent += size_t(sent);
    }
    std::string().swap(Connection.Out);
    Connection.Since = TClock::now();
    if (Connection.CloseAfter) {
        ::shutdown(Connection.Fd, SHUT_WR);
        std::string().swap(Connection.In);
        Connection.State = TState::Draining;
        Watch(Connection, EPOLLIN);
        return;
    }
    Watch(Connection, EPOLLIN);
    if (Connection.In.empty()) {
        std::string().swap(Connection.In); // an idle connection keeps no buffer
        Connection.State = TState::Idle;
        return;
    }
    Connection.State = TState::Receiving; // the next request, sent without waiting for this answer
    Advance(Connection);
}

void TServerConnections::Answered() {
    std::vector<std::tuple<uint64_t, uint64_t, httplib::Response>> answers;
    {
        const std::lock_guard lock(m_inbox->Mutex);
        answers.swap(m_inbox->Answers);
    }
    for (const auto &[id, request, answer] : answers) {
        const auto found = m_connections.find(id);
        if (found == m_connections.end() || found->second->State != TConnection::TState::Answering ||
            found->second->Request != request)
            continue; // answered late already, or closed
        TConnection &connection = *found->second;
        Send(connection, AnswerBytes(answer, connection.KeepAlive), !connection.KeepAlive);
    }
}

void TServerConnections::Expire(TClock::time_point Now) {
    using TState = TConnection::TState;
    if (m_listenerPaused) {
        epoll_event listening{EPOLLIN, {.u64 = ListeningId}};
        ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, m_listening, &listening);
        m_listenerPaused = false;
    }
    std::vector<uint64_t> due;
    for (const auto &[id, connection] : m_connections) {
        const auto age = Now - connection->Since;
        const bool late = connection->State == TState::Answering ? Now >= connection->AnswerBy
                          : connection->State == TState::Idle    ? age >= m_limits.KeepAlive
                                                                 : age >= m_limits.RequestTimeout;
        if (late)
            due.push_back(id);
    }
    for (const uint64_t id : due) {
        TConnection &connection = *m_connections.at(id);
        if (connection.State == TState::Receiving)
            Send(connection, Refusal(408, "request not received in time"), true);
        else if (connection.State == TState::Answering)
            Send(connection, AnswerBytes(connection.Late, connection.KeepAlive), !connection.KeepAlive);
        else
            Close(id);
    }
}

void TServerConnections::Watch(TConnection &Connection, uint32_t Events) {
    if (Connection.Events == Events)
        return;
    Connection.Events = Events;
    epoll_event watched{Events, {.u64 = Connection.Id}};
    ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, Connection.Fd, &watched);
}

void TServerConnections::Close(uint64_t Id) {
    const auto found = m_connections.find(Id);
    if (found == m_connections.end())
        return;
    ::close(found->second->Fd);
    m_connections.erase(found);
}
