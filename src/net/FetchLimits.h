// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <chrono>

// What ends one HTTP request early: a server cannot hold its caller longer, send it more, or
// lead it further than this.
struct TFetchLimits {
    // The whole request, redirects included, ends by then (Qt's transfer timeout only fires after
    // inactivity, so a server that trickles a byte a second would evade it).
    std::chrono::milliseconds Timeout{10000};
    // Redirects followed; one more redirect answer fails the request (Qt's default is 50).
    int MaxRedirects = 15;
    // An answer longer than this is aborted as soon as it grows beyond it (Qt has no cap).
    qint64 MaxAnswerBytes = 1024 * 1024;
};
