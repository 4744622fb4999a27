#include "PendingQuote.h"

#include <QEventLoop>

namespace {

// Qt reads the socket in a thread of its own, which keeps reading as long as a fast server keeps
// sending and so never gets to an abort; a bounded read buffer makes it wait for us.
constexpr qint64 AnswerReadBufferSize = 64 * 1024;

} // namespace

TPendingQuote::TPendingQuote(QNetworkReply *Reply, const TQuoteLimits &Limits)
    : m_reply(Reply), m_maxAnswerBytes(Limits.MaxAnswerBytes) {
    m_reply->setReadBufferSize(AnswerReadBufferSize);
    QObject::connect(m_reply.get(), &QNetworkReply::readyRead, m_reply.get(),
                     [this] { ReadAvailable(); });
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

TPendingQuote::~TPendingQuote() {
    if (!m_reply->isFinished())
        m_reply->abort();
}

void TPendingQuote::WhenEnded(std::function<void()> Done) {
    // Queued: the reply is still emitting when it ends, and Done may destroy it. The reply is
    // the context, so a call still queued when this object is destroyed is dropped.
    if (m_reply->isFinished())
        QMetaObject::invokeMethod(m_reply.get(), std::move(Done), Qt::QueuedConnection);
    else
        QObject::connect(m_reply.get(), &QNetworkReply::finished, m_reply.get(), std::move(Done),
                         Qt::QueuedConnection);
}

bool TPendingQuote::Wait() {
    if (!m_reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(m_reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    m_deadline.stop();
    // After QCoreApplication::quit() every local event loop returns at once: the reply has not
    // finished then, and its empty body is no answer.
    if (!m_reply->isFinished()) {
        m_reply->abort();
        return false;
    }
    ReadAvailable();
    return true;
}

void TPendingQuote::ReadAvailable() {
    if (m_tooLarge)
        return;
    m_body += m_reply->readAll();
    if (m_body.size() > m_maxAnswerBytes) {
        m_tooLarge = true;
        m_reply->abort();
    }
}
