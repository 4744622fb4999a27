#pragma once

#include "QuoteLimits.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QTimer>

#include <functional>
#include <memory>

// One quote request on its way, from TQuoteClient::Send until TQuoteClient::Receive. Its
// deadline runs from the moment it was sent, and its answer is collected whenever an event loop
// runs, so several requests can be under way while their caller does other work.
// Destroying it aborts a request still running.
class TPendingQuote final {
public:
    // Takes a reply just sent; the deadline starts now.
    TPendingQuote(QNetworkReply *Reply, const TQuoteLimits &Limits);
    ~TPendingQuote();

    TPendingQuote(const TPendingQuote &) = delete;
    TPendingQuote &operator=(const TPendingQuote &) = delete;

    // Calls Done from the event loop once the request has ended (by its answer, its deadline or
    // the size limit), unless this object is destroyed first; Done may destroy it. Call once.
    void WhenEnded(std::function<void()> Done);

    // Waits with a local event loop until the request ends, by its answer, its deadline or the
    // size limit. Returns false when the wait was cut short by the application's quit and the
    // request had not ended; it is aborted then.
    bool Wait();

    const QNetworkReply &Reply() const { return *m_reply; }
    // The answer's bytes received so far.
    const QByteArray &Body() const { return m_body; }
    bool TimedOut() const { return m_timedOut; }
    bool TooLarge() const { return m_tooLarge; }

private:
    void ReadAvailable();

    std::unique_ptr<QNetworkReply> m_reply;
    qint64 m_maxAnswerBytes;
    QByteArray m_body;
    bool m_timedOut = false;
    bool m_tooLarge = false;
    QTimer m_deadline;
};
