// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/upstream/UpstreamFetch.h"

TUpstreamFetch::TUpstreamFetch(QNetworkAccessManager &Network, QNetworkRequest Request,
                               const TUpstreamLimits &Limits,
                               std::function<void(TUpstreamResult)> Done, QFileDevice *Sink)
    : m_done(std::move(Done)), m_sink(Sink), m_fetch(Network, std::move(Request), Limits) {
    if (Sink)
        m_fetch.StreamTo(*Sink);
    m_fetch.WhenEnded([this] { Ended(); });
}

void TUpstreamFetch::Ended() {
    const TUpstreamLimits &limits = m_fetch.Limits();
    const QNetworkReply &reply = m_fetch.Reply();
    TUpstreamResult result;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (m_fetch.TimedOut()) {
        result.TimedOut = true;
        result.Failure = QStringLiteral("%1 秒内没有应答").arg(limits.Timeout.count() / 1000.0);
    } else if (m_fetch.SinkFailed()) {
        result.Failure = QStringLiteral("无法写入 %1：%2").arg(m_sink->fileName(), m_sink->errorString());
    } else if (m_fetch.TooLarge()) {
        result.Failure = QStringLiteral("应答超过 %1 字节").arg(limits.MaxAnswerBytes);
    } else if (reply.error() == QNetworkReply::TooManyRedirectsError) {
        result.Failure = QStringLiteral("重定向超过 %1 次").arg(limits.MaxRedirects);
    } else if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        result.Failure = QStringLiteral("返回 HTTP %1").arg(status.toInt());
    } else if (reply.error() != QNetworkReply::NoError) {
        result.Failure = QStringLiteral("无法访问（%1）").arg(reply.errorString());
    } else {
        result.Body = m_fetch.Body();
    }
    // Done may destroy this object: nothing of it is touched afterwards.
    auto done = std::move(m_done);
    done(std::move(result));
}
