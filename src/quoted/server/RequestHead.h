// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quoted/server/GatewayLimits.h"

#include <httplib.h>

#include <string>
#include <string_view>

// One request's head (its request line and header lines) read from the bytes a connection has
// received so far, within the gateway's limits. Only GET without a body is served; the only
// header read is Connection, so no header costs anything beyond the bytes received (Range
// among them: every answer is whole).
struct TRequestHead {
    enum class TState { Incomplete, Complete, Refused };
    TState State = TState::Incomplete;
    size_t Length = 0;      // Complete: the head's bytes, up to and with its empty line
    int Status = 0;         // Refused: 400, 405, 413 or 431; the connection is then closed
    std::string Reason;     // Refused: why, one line
    httplib::Request Request; // Complete: the path (decoded) and the query's parameters
    bool KeepAlive = true;  // Complete: HTTP/1.1 without "Connection: close", or 1.0 with keep-alive
};

// The head at the start of Received. Incomplete while its empty line has not arrived and the
// limits are not passed; Refused beyond MaxHeaderBytes or MaxHeaderLines (431), for a request
// line or header line that is not HTTP/1.0 or 1.1 (400), another method than GET (405) or a body
// (413).
TRequestHead ReadRequestHead(std::string_view Received, const TGatewayLimits &Limits);
