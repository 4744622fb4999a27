// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/BoundedFetch.h"

#include <QByteArray>
#include <QFileDevice>
#include <QNetworkAccessManager>
#include <QString>

#include <functional>
#include <optional>

// What ends one upstream request early: the same hard limits as the window's quote requests,
// with the deadline of one source (TGatewaySettings::SourceTimeout).
using TUpstreamLimits = TFetchLimits;

// How one upstream request ended: the 2xx answer's body, or why there is none.
struct TUpstreamResult {
    std::optional<QByteArray> Body;
    QString Failure;       // empty when Body is set
    bool TimedOut = false; // the failure is the deadline
};

// One GET to an upstream service, under way from its construction. Done is called once from
// the event loop when it ends by its answer, its deadline, the size limit or a transport
// failure (refused, broken, redirects beyond the limit, a status outside 2xx); Done may destroy
// this object. Destroying it earlier aborts the request, and Done is not called.
class TUpstreamFetch final {
public:
    // With a Sink, the answer's bytes go there as they arrive (TBoundedFetch::StreamTo) and a
    // successful result's Body is empty; a failed write is a failure naming the file.
    TUpstreamFetch(QNetworkAccessManager &Network, QNetworkRequest Request,
                   const TUpstreamLimits &Limits, std::function<void(TUpstreamResult)> Done,
                   QFileDevice *Sink = nullptr);

    TUpstreamFetch(const TUpstreamFetch &) = delete;
    TUpstreamFetch &operator=(const TUpstreamFetch &) = delete;

private:
    void Ended();

    std::function<void(TUpstreamResult)> m_done;
    QFileDevice *m_sink;
    TBoundedFetch m_fetch;
};
