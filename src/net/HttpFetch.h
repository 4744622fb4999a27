// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/FetchLimits.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// The client side's HTTP, with no Qt Network type in sight: the quote client and the gateway's
// option and history forms describe a GET and read its answer here, and the module
// velmora-network does the requests (with Qt Network and TBoundedFetch), so that no program
// links Qt Network and the Kerberos libraries it pulls in until its first request.

// One GET: redirects are followed within Limits.MaxRedirects and never to a less safe scheme.
struct THttpRequest {
    QUrl Url;
    QList<QPair<QByteArray, QByteArray>> Headers; // sent as given, name and value
    TFetchLimits Limits;
};

// How a request ended, the first that applies.
enum class THttpEnd {
    Answered,         // the whole answer arrived, whatever its status
    TimedOut,         // Limits.Timeout passed first
    TooLarge,         // the answer grew beyond Limits.MaxAnswerBytes
    TooManyRedirects, // one redirect more than Limits.MaxRedirects
    // Any other failure, ErrorText saying which; an HTTP error status ends so too (Qt counts it
    // as one), which is why callers read Status first.
    Failed,
};

// What an ended request gives.
struct THttpAnswer {
    THttpEnd End = THttpEnd::Failed;
    std::optional<int> Status;  // the HTTP status, when an answer's head arrived
    QString ReasonPhrase;       // of that status ("Not Found")
    QString ContentType;        // the Content-Type header as sent; empty without one
    QByteArray Body;            // the answer's bytes; empty once TooLarge
    QString ErrorText;          // why it failed, in Qt's words ("Connection refused")
    QHash<QByteArray, QByteArray> Headers; // by lower-case name; repeated headers joined by ", "

    // The header Name (any case); empty when the answer has none.
    QByteArray Header(const QByteArray &Name) const { return Headers.value(Name.toLower()); }
};

// One request under way from its start. Nothing here waits: the answer is collected whenever an
// event loop runs. Destroying it aborts a request still running.
class THttpFetch {
public:
    virtual ~THttpFetch() = default;

    // Calls Done from the event loop once the request has ended, unless this object is destroyed
    // first; Done may destroy it. Call once.
    virtual void WhenEnded(std::function<void()> Done) = 0;
    // Whether the request has ended; its answer is complete once WhenEnded's Done is called.
    virtual bool Ended() const = 0;
    // What it gave; read once it has ended.
    virtual THttpAnswer Answer() const = 0;
    virtual const TFetchLimits &Limits() const = 0;
};

// Where requests go out: one connection pool (Qt's network access manager, which opens at most 6
// connections to one host). Requests it started must be destroyed before it.
class THttpNetwork {
public:
    virtual ~THttpNetwork() = default;

    // Starts Request; its deadline runs from now.
    virtual std::unique_ptr<THttpFetch> Get(const THttpRequest &Request) = 0;
    // Closes the connections kept open for the next requests; the next request opens new ones.
    virtual void CloseConnections() = 0;
};
