#pragma once

#include <QtGlobal>

#include <chrono>

// What ends one quote request early. Each limit reached ends the request as the price 0.
struct TQuoteLimits {
    // The whole request, redirects included, ends by then; a server that trickles its answer
    // cannot hold the refresh longer.
    std::chrono::milliseconds Timeout{10000};
    // Redirects followed; one more redirect answer fails the request.
    int MaxRedirects = 15;
    // An answer longer than this is aborted as soon as it grows beyond it.
    qint64 MaxAnswerBytes = 1024 * 1024;
};
