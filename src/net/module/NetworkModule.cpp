// SPDX-License-Identifier: GPL-3.0-or-later
// The client side's HTTP (net/HttpFetch.h) with Qt Network: each network is a network access
// manager, each request a TBoundedFetch.
#include "net/BoundedFetch.h"
#include "net/HttpFetch.h"
#include "net/NetworkModuleApi.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <type_traits>

namespace {

THttpEnd EndOf(const TBoundedFetch &fetch) {
    if (fetch.TimedOut())
        return THttpEnd::TimedOut;
    if (fetch.TooLarge())
        return THttpEnd::TooLarge;
    switch (fetch.Reply().error()) {
    case QNetworkReply::NoError:
        return THttpEnd::Answered;
    case QNetworkReply::TooManyRedirectsError:
        return THttpEnd::TooManyRedirects;
    default:
        return THttpEnd::Failed;
    }
}

class TQtHttpFetch final : public THttpFetch {
public:
    TQtHttpFetch(QNetworkAccessManager &network, const QNetworkRequest &request, const TFetchLimits &limits)
        : m_fetch(network, request, limits) {}

    void WhenEnded(std::function<void()> Done) override { m_fetch.WhenEnded(std::move(Done)); }
    bool Ended() const override { return m_fetch.Ended(); }
    const TFetchLimits &Limits() const override { return m_fetch.Limits(); }

    THttpAnswer Answer() const override {
        const QNetworkReply &reply = m_fetch.Reply();
        THttpAnswer answer;
        answer.End = EndOf(m_fetch);
        if (const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute); status.isValid())
            answer.Status = status.toInt();
        answer.ReasonPhrase = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        answer.ContentType = reply.header(QNetworkRequest::ContentTypeHeader).toString();
        answer.Body = m_fetch.Body();
        if (reply.error() != QNetworkReply::NoError)
            answer.ErrorText = reply.errorString();
        for (const QByteArray &name : reply.rawHeaderList())
            answer.Headers.insert(name.toLower(), reply.rawHeader(name));
        return answer;
    }

private:
    TBoundedFetch m_fetch;
};

class TQtHttpNetwork final : public THttpNetwork {
public:
    std::unique_ptr<THttpFetch> Get(const THttpRequest &Request) override {
        QNetworkRequest request(Request.Url);
        for (const auto &[name, value] : Request.Headers)
            request.setRawHeader(name, value);
        return std::make_unique<TQtHttpFetch>(m_network, request, Request.Limits);
    }

    void CloseConnections() override { m_network.clearConnectionCache(); }

private:
    QNetworkAccessManager m_network;
};

} // namespace

extern "C" __attribute__((visibility("default"))) THttpNetwork *velmora_new_http_network() {
    return new TQtHttpNetwork;
}

// The loader calls it through this type.
static_assert(std::is_same_v<decltype(&velmora_new_http_network), TNewHttpNetwork>);
