#include "UpstreamFetch.h"

namespace {

// Qt reads the socket in a thread of its own and keeps reading while a fast server sends; a
// bounded read buffer makes it wait for us, so that the size limit bounds the memory.
constexpr qint64 ReadBufferSize = 64 * 1024;

} // namespace

TUpstreamFetch::TUpstreamFetch(QNetworkAccessManager &Network, QNetworkRequest Request,
                               const TUpstreamLimits &Limits,
                               std::function<void(TUpstreamResult)> Done)
    : m_limits(Limits), m_done(std::move(Done)) {
    Request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    Request.setMaximumRedirectsAllowed(Limits.MaxRedirects);
    Request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    m_reply.reset(Network.get(Request));
    m_reply->setReadBufferSize(ReadBufferSize);
    QObject::connect(m_reply.get(), &QNetworkReply::readyRead, m_reply.get(), [this] { ReadAvailable(); });
    // Queued: the reply is still emitting when it ends, and Done may destroy it; a call still
    // queued when the reply is destroyed is dropped.
    QObject::connect(m_reply.get(), &QNetworkReply::finished, m_reply.get(), [this] { Ended(); },
                     Qt::QueuedConnection);
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_deadline, &QTimer::timeout, &m_deadline, [this] {
        if (m_reply->isFinished())
            return;
        m_timedOut = true;
        m_reply->abort();
    });
    m_deadline.start(Limits.Timeout);
}

TUpstreamFetch::~TUpstreamFetch() {
    if (!m_reply->isFinished())
        m_reply->abort();
}

void TUpstreamFetch::ReadAvailable() {
    if (m_tooLarge || !m_reply->isOpen())
        return;
    m_body += m_reply->readAll();
    if (m_body.size() > m_limits.MaxAnswerBytes) {
        m_tooLarge = true;
        m_body.clear();
        m_reply->abort();
    }
}

void TUpstreamFetch::Ended() {
    m_deadline.stop();
    ReadAvailable();
    TUpstreamResult result;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (m_timedOut) {
        result.TimedOut = true;
        result.Failure = QStringLiteral("%1 秒内没有应答").arg(m_limits.Timeout.count() / 1000.0);
    } else if (m_tooLarge) {
        result.Failure = QStringLiteral("应答超过 %1 字节").arg(m_limits.MaxAnswerBytes);
    } else if (m_reply->error() == QNetworkReply::TooManyRedirectsError) {
        result.Failure = QStringLiteral("重定向超过 %1 次").arg(m_limits.MaxRedirects);
    } else if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        result.Failure = QStringLiteral("返回 HTTP %1").arg(status.toInt());
    } else if (m_reply->error() != QNetworkReply::NoError) {
        result.Failure = QStringLiteral("无法访问（%1）").arg(m_reply->errorString());
    } else {
        result.Body = std::move(m_body);
    }
    // Done may destroy this object: nothing of it is touched afterwards.
    auto done = std::move(m_done);
    done(std::move(result));
}
