// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/FetchLimits.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <functional>
#include <memory>

// One GET under the limits, under way from its construction: redirects are followed within
// MaxRedirects and never to a less safe scheme, over HTTP/1.1; the deadline runs from the start,
// and the answer is collected whenever an event loop runs, so several requests can be under way
// while their caller does other work; nothing here waits. Destroying it aborts a request still
// running.
class TBoundedFetch final {
public:
    TBoundedFetch(QNetworkAccessManager &Network, QNetworkRequest Request, const TFetchLimits &Limits);
    ~TBoundedFetch();

    TBoundedFetch(const TBoundedFetch &) = delete;
    TBoundedFetch &operator=(const TBoundedFetch &) = delete;

    // Calls Done from the event loop once the request has ended (by its answer, its deadline,
    // the size limit or a transport failure), unless this object is destroyed first; Done may
    // destroy it. Call once.
    void WhenEnded(std::function<void()> Done);

    // Writes the answer's bytes to Sink as they arrive instead of keeping them in Body (a large
    // answer, such as a list of megabytes, never sits in memory whole); the size limit counts
    // them all the same. A write that fails aborts the request (SinkFailed).
    // REQUIRES: called before an event loop runs after the construction; Sink outlives the request.
    void StreamTo(QIODevice &Sink) { m_sink = &Sink; }

    // Whether the request has ended; its answer is complete once WhenEnded's Done is called.
    bool Ended() const { return m_reply->isFinished(); }
    const QNetworkReply &Reply() const { return *m_reply; }
    // The answer's bytes received so far; complete once the request has ended. Empty when streamed.
    const QByteArray &Body() const { return m_body; }
    const TFetchLimits &Limits() const { return m_limits; }
    bool TimedOut() const { return m_timedOut; }
    bool TooLarge() const { return m_tooLarge; }
    bool SinkFailed() const { return m_sinkFailed; }

private:
    void ReadAvailable();

    TFetchLimits m_limits;
    std::unique_ptr<QNetworkReply> m_reply;
    QByteArray m_body;
    QIODevice *m_sink = nullptr;
    qint64 m_received = 0;
    bool m_sinkFailed = false;
    bool m_timedOut = false;
    bool m_tooLarge = false;
    QTimer m_deadline;
};
