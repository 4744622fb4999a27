// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/BoundedFetch.h"

namespace {

// Qt reads the socket in a thread of its own, which keeps reading as long as a fast server keeps
// sending and so never gets to an abort; a bounded read buffer makes it wait for us, so that the
// size limit bounds the memory.
constexpr qint64 ReadBufferSize = 64 * 1024;

} // namespace

TBoundedFetch::TBoundedFetch(QNetworkAccessManager &Network, QNetworkRequest Request,
                             const TFetchLimits &Limits)
    : m_limits(Limits) {
    Request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    Request.setMaximumRedirectsAllowed(Limits.MaxRedirects);
    Request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    m_reply.reset(Network.get(Request));
    m_reply->setReadBufferSize(ReadBufferSize);
    QObject::connect(m_reply.get(), &QNetworkReply::readyRead, m_reply.get(), [this] { ReadAvailable(); });
    m_deadline.setSingleShot(true);
    // A coarse timer may fire 5 % early: a server would get 9.5 s of its 10.
    m_deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_deadline, &QTimer::timeout, &m_deadline, [this] {
        if (m_reply->isFinished())
            return;
        m_timedOut = true;
        m_reply->abort();
    });
    m_deadline.start(Limits.Timeout);
}

TBoundedFetch::~TBoundedFetch() {
    if (!m_reply->isFinished())
        m_reply->abort();
}

void TBoundedFetch::WhenEnded(std::function<void()> Done) {
    // Queued: the reply is still emitting when it ends, and Done may destroy it. The reply is
    // the context, so a call still queued when this object is destroyed is dropped.
    auto ended = [this, done = std::move(Done)] {
        m_deadline.stop();
        ReadAvailable();
        done();
    };
    if (m_reply->isFinished())
        QMetaObject::invokeMethod(m_reply.get(), std::move(ended), Qt::QueuedConnection);
    else
        QObject::connect(m_reply.get(), &QNetworkReply::finished, m_reply.get(), std::move(ended),
                         Qt::QueuedConnection);
}

void TBoundedFetch::ReadAvailable() {
    if (m_tooLarge || m_sinkFailed || !m_reply->isOpen())
        return;
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    if (m_received > m_limits.MaxAnswerBytes) {
        m_tooLarge = true;
        m_body.clear();
        m_reply->abort();
    } else if (m_sink) {
        if (m_sink->write(chunk) != chunk.size()) {
            m_sinkFailed = true;
            m_reply->abort();
        }
    } else {
        m_body += chunk;
    }
}
