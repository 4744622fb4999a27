#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// What ends one upstream request early: the same hard limits as the window's quote requests.
struct TUpstreamLimits {
    std::chrono::milliseconds Timeout{10000}; // the whole request, redirects included
    int MaxRedirects = 15;
    qint64 MaxAnswerBytes = 1024 * 1024;
};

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
    TUpstreamFetch(QNetworkAccessManager &Network, QNetworkRequest Request,
                   const TUpstreamLimits &Limits, std::function<void(TUpstreamResult)> Done);
    ~TUpstreamFetch();

    TUpstreamFetch(const TUpstreamFetch &) = delete;
    TUpstreamFetch &operator=(const TUpstreamFetch &) = delete;

private:
    void ReadAvailable();
    void Ended();

    TUpstreamLimits m_limits;
    std::function<void(TUpstreamResult)> m_done;
    std::unique_ptr<QNetworkReply> m_reply;
    QByteArray m_body;
    bool m_timedOut = false;
    bool m_tooLarge = false;
    QTimer m_deadline;
};
