// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/HttpNetwork.h"

#include <QObject>
#include <QTimer>

namespace {

// A request that cannot be sent: it has ended at its start, failed for `why`.
class TUnsentFetch final : public THttpFetch {
public:
    TUnsentFetch(const QString &why, const TFetchLimits &limits) : m_limits(limits) {
        m_answer.ErrorText = why;
    }

    void WhenEnded(std::function<void()> Done) override {
        // From the event loop, as a request that was sent; dropped with this object.
        QTimer::singleShot(0, &m_context, std::move(Done));
    }
    bool Ended() const override { return true; }
    THttpAnswer Answer() const override { return m_answer; }
    const TFetchLimits &Limits() const override { return m_limits; }

private:
    THttpAnswer m_answer; // Failed, with nothing received
    TFetchLimits m_limits;
    QObject m_context;
};

// The network of a module that could not be loaded.
class TUnavailableNetwork final : public THttpNetwork {
public:
    explicit TUnavailableNetwork(const QString &moduleError)
        : m_why(QStringLiteral("网络模块不可用：%1").arg(moduleError)) {}

    std::unique_ptr<THttpFetch> Get(const THttpRequest &Request) override {
        return std::make_unique<TUnsentFetch>(m_why, Request.Limits);
    }
    void CloseConnections() override {}

private:
    QString m_why;
};

} // namespace

THttpNetworkModule::THttpNetworkModule(const QString &path)
    : m_module(path), m_newNetwork(m_module.Resolve<TNewHttpNetwork>(NewHttpNetworkSymbol)) {}

std::unique_ptr<THttpNetwork> THttpNetworkModule::NewNetwork() {
    if (!m_newNetwork)
        return std::make_unique<TUnavailableNetwork>(m_module.Error());
    return std::unique_ptr<THttpNetwork>(m_newNetwork());
}

std::unique_ptr<THttpNetwork> NewHttpNetwork() {
    static THttpNetworkModule module(PrivateModulePath(QString::fromLatin1(NetworkModuleName)));
    return module.NewNetwork();
}
