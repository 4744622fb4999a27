// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/VolatilityClient.h"

#include "quotes/HttpNetwork.h"
#include "quotes/QuoteSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr auto HistoryPath = "/history/daily";

using TClosesResult = TVolatilityClient::TClosesResult;

TClosesResult Failed(const QString &why) {
    return {std::nullopt, why};
}

// The closes of a 200 answer, oldest first; nothing when it is no daily history.
std::optional<std::vector<TDailyClose>> ReadCloses(const QByteArray &body) {
    const QJsonValue value = QJsonDocument::fromJson(body).object().value(QStringLiteral("closes"));
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray array = value.toArray();
    std::vector<TDailyClose> closes;
    for (const QJsonValue &item : array) {
        const QJsonArray pair = item.toArray();
        const QDate date = QDate::fromString(pair.at(0).toString(), Qt::ISODate);
        const double close = pair.at(1).toDouble();
        if (!date.isValid() || !(close > 0) || (!closes.empty() && closes.back().Date >= date))
            return std::nullopt;
        closes.push_back({date, close});
    }
    return closes;
}

// What the ended request gives.
TClosesResult Read(TPendingQuote &pending, const QString &server) {
    const THttpAnswer answer = pending.Answer();
    if (answer.End == THttpEnd::TimedOut)
        return Failed(QStringLiteral("行情服务器 %1 没有及时应答").arg(server));
    if (answer.End == THttpEnd::TooLarge)
        return Failed(QStringLiteral("行情服务器 %1 的应答过大").arg(server));
    if (answer.Status && (*answer.Status < 200 || *answer.Status > 299)) {
        // The gateway says why in {"reason": "..."}.
        const QString reason =
            QJsonDocument::fromJson(answer.Body).object().value(QStringLiteral("reason")).toString();
        return Failed(reason.isEmpty() ? QStringLiteral("行情服务器 %1 返回 HTTP %2").arg(server).arg(*answer.Status)
                                       : reason.left(300));
    }
    if (answer.End != THttpEnd::Answered)
        return Failed(QStringLiteral("无法访问行情服务器 %1（%2）").arg(server, answer.ErrorText));
    const std::optional<std::vector<TDailyClose>> closes = ReadCloses(answer.Body);
    if (!closes)
        return Failed(QStringLiteral("行情服务器 %1 的应答不是日线").arg(server));
    return {closes, {}};
}

} // namespace

TVolatilityClient::TVolatilityClient(QString QuoteServer, TQuoteLimits Limits, QString GatewayProgram)
    : m_server(std::move(QuoteServer)), m_limits(Limits), m_launcher(std::move(GatewayProgram)) {
    if (IsQuoteServerAddress(m_server) && m_server.endsWith(u'/'))
        m_server.chop(1);
}

TVolatilityClient::~TVolatilityClient() = default;

QUrl TVolatilityClient::HistoryUrl(const QString &Symbol, int Days, bool Unadjusted) const {
    if (!IsQuoteServerAddress(m_server))
        return {};
    return QUrl(m_server + QLatin1String(HistoryPath) + QStringLiteral("?symbol=") +
                QString::fromLatin1(QUrl::toPercentEncoding(Symbol)) + QStringLiteral("&days=%1").arg(Days) +
                (Unadjusted ? QStringLiteral("&adjust=none") : QString()));
}

void TVolatilityClient::LookUp(const QString &Symbol, TDone Done) {
    Send(HistoryUrl(Symbol, VolatilityClosesNeeded), [Done = std::move(Done)](const TClosesResult &result) {
        if (result.Closes)
            Done({HistoricalVolatilities(*result.Closes), {}});
        else
            Done({std::nullopt, result.Failure});
    });
}

void TVolatilityClient::LookUpUnadjustedCloses(const QString &Symbol, int Days, TClosesDone Done) {
    Send(HistoryUrl(Symbol, Days, true), std::move(Done));
}

void TVolatilityClient::Send(const QUrl &url, TClosesDone Done) {
    if (url.isEmpty()) {
        QMetaObject::invokeMethod(
            &m_context, [Done, server = m_server] { Done(Failed(QStringLiteral("行情服务器地址无效：%1").arg(server))); },
            Qt::QueuedConnection);
        return;
    }
    m_launcher.WhenReady(m_server, [this, url, Done = std::move(Done)]() mutable {
        const THttpRequest request{.Url = url,
                                   .Headers = {{"Accept", "application/json"},
                                               // the size limit counts the bytes on the wire
                                               {"Accept-Encoding", "identity"}},
                                   .Limits = m_limits};
        if (!m_network)
            m_network = NewHttpNetwork();
        const quint64 serial = m_next++;
        std::unique_ptr<TPendingQuote> pending = m_network->Get(request);
        TPendingQuote &started = *pending;
        m_pending.emplace(serial, std::move(pending));
        started.WhenEnded([this, serial, Done = std::move(Done)] {
            // Freed when this call ends; the pending request allows it.
            const std::unique_ptr<TPendingQuote> ended = std::move(m_pending.at(serial));
            m_pending.erase(serial);
            Done(Read(*ended, m_server));
        });
    });
}
