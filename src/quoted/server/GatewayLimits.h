// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <chrono>
#include <cstddef>
#include <optional>

// What one client may cost the gateway's listening side, checked before a request reaches the
// gateway. Every client is on this machine (127.0.0.1) and one window keeps up to 120
// connections, so the connections are counted in all, not by address.
struct TGatewayLimits {
    size_t MaxHeaderBytes = 16 * 1024; // the request line and headers together; beyond: 431
    int MaxHeaderLines = 100;          // header lines after the request line; beyond: 431
    // From a connection's start, or a kept-alive one's first byte of its next request, to the
    // end of that request's head; beyond: 408 and closed. An answer not taken by the client
    // within the same time closes the connection.
    std::chrono::milliseconds RequestTimeout{5000};
    // How long a kept-alive connection may wait for its next request before it is closed.
    std::chrono::milliseconds KeepAlive{5000};
    // Connections open at once. A new one beyond it closes the oldest kept-alive connection
    // waiting for its next request, else the one that has taken longest over its request (408);
    // only when every connection waits for an answer is it answered 503 and closed.
    size_t MaxConnections = 1000;
};

// The limits in the [Gateway] group of the settings file at Path (MaxHeaderBytes,
// MaxHeaderLines, RequestTimeout and KeepAliveTimeout in seconds, MaxConnections), each missing
// one at its default. Sets Error and gives nothing for a value that is no number in its range:
// header bytes 1024 to 1048576, header lines 1 to 10000, timeouts 0.01 to 600 s, connections 1
// to 100000.
std::optional<TGatewayLimits> ReadGatewayLimits(const QString &Path, QString &Error);
