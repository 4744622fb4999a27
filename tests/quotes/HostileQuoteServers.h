// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GarbageTcpServer.h"
#include "LoopbackQuoteServer.h"

#include <QHostAddress>
#include <QString>
#include <QTcpSocket>

#include <algorithm>
#include <chrono>
#include <string>

// The ways a quote server can misbehave. Where a server answers at all, its answer would give a
// price if the client took it, so a price of 0 shows that the client refused it.
enum class Hostile {
    Refused,        // nothing accepts the connection
    NeverAnswers,   // takes the request and never sends a byte
    Trickles,       // status 200, then one byte of digits a second without end
    RedirectLoop,   // every request is redirected to the address it asked for
    FiftyMegabytes, // a 50 MiB answer, its length announced, whose first line is a price
    EndlessAnswer,  // a chunked answer of digits without end, as fast as the socket takes it
    ServerError,    // status 500 with a price as its body
    Garbage,        // bytes that are not HTTP at all, then silence
};

// Plays every hostile quote server on loopback: the loopback quote server for those that speak
// HTTP, a port that refuses connections, and a raw listener that answers garbage.
// REQUIRES: Server outlives this object.
class HostileQuoteServers {
public:
    explicit HostileQuoteServers(LoopbackQuoteServer &Server) : m_server(Server) {
        // A port bound without listening refuses every connection, and no other program can
        // take it while the socket holds it.
        m_refusing.bind(QHostAddress::LocalHost, 0);
    }

    HostileQuoteServers(const HostileQuoteServers &) = delete;
    HostileQuoteServers &operator=(const HostileQuoteServers &) = delete;

    // The address of a quote server that behaves so: the loopback quote server, set to answer
    // every request so, or the refusing port or the garbage listener.
    QString Address(Hostile Behaviour) {
        switch (Behaviour) {
        case Hostile::Refused: return RefusingAddress();
        case Hostile::Garbage: return m_garbage.Address();
        default: m_server.SetHandler(HandlerFor(Behaviour)); return m_server.Address();
        }
    }

    // A handler for the loopback quote server that behaves so, for a server that mixes
    // behaviours by symbol: Refused and Garbage redirect the request to the refusing port or
    // the garbage listener.
    LoopbackQuoteServer::Handler HandlerFor(Hostile Behaviour) {
        using namespace std::chrono_literals;
        switch (Behaviour) {
        case Hostile::Refused: return RedirectTo(RefusingAddress());
        case Hostile::Garbage: return RedirectTo(m_garbage.Address());
        case Hostile::NeverAnswers:
            return [server = &m_server](const httplib::Request &, httplib::Response &response) {
                server->WaitForRelease(GiveUpAfter);
                response.set_content("1.234", "text/plain");
            };
        case Hostile::Trickles:
            return [server = &m_server](const httplib::Request &, httplib::Response &response) {
                response.set_chunked_content_provider(
                    "text/plain", [server](size_t sent, httplib::DataSink &sink) {
                        if (server->WaitForRelease(1s))
                            return false;
                        if (sent >= static_cast<size_t>(GiveUpAfter / 1s)) {
                            sink.done();
                            return true;
                        }
                        return sink.write("1", 1);
                    });
            };
        case Hostile::RedirectLoop:
            return [](const httplib::Request &request, httplib::Response &response) {
                response.set_redirect(request.target);
            };
        case Hostile::FiftyMegabytes:
            return [](const httplib::Request &, httplib::Response &response) {
                // Sent piece by piece: a 50 MiB string here would count in the client's memory.
                response.set_content_provider(
                    FiftyMegabytes, "text/plain", [](size_t, size_t left, httplib::DataSink &sink) {
                        static const std::string piece = "1.234\n" + std::string(64 * 1024, '0');
                        return sink.write(piece.data(), std::min(left, piece.size()));
                    });
            };
        case Hostile::EndlessAnswer:
            return [](const httplib::Request &, httplib::Response &response) {
                response.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink &sink) {
                    static const std::string piece(64 * 1024, '1');
                    return sink.write(piece.data(), piece.size());
                });
            };
        case Hostile::ServerError:
            return [](const httplib::Request &, httplib::Response &response) {
                response.status = 500;
                response.set_content("1.234", "text/html");
            };
        }
        return {};
    }

    static constexpr size_t FiftyMegabytes = 50 * 1024 * 1024;
    // When the slow servers end after all: a client without an overall deadline then gets a
    // price, late, and fails its test instead of hanging it.
    static constexpr std::chrono::seconds GiveUpAfter{30};

private:
    QString RefusingAddress() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_refusing.localPort());
    }
    static LoopbackQuoteServer::Handler RedirectTo(const QString &address) {
        const std::string target = address.toStdString();
        return [target](const httplib::Request &request, httplib::Response &response) {
            response.set_redirect(target + request.target);
        };
    }

    LoopbackQuoteServer &m_server;
    QTcpSocket m_refusing;
    GarbageTcpServer m_garbage;
};
