// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/GatewayOptions.h"

#include "common/InstrumentKind.h"
#include "quotes/HttpNetwork.h"
#include "quotes/QuoteSettings.h"

#include <QJsonDocument>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

constexpr auto TermsPath = "/option/terms";
constexpr auto ChainPath = "/option/chain";
constexpr auto MonthsPath = "/option/months";

} // namespace

TGatewayOptions::TGatewayOptions(const QString &QuoteServer, TQuoteLimits Limits)
    : m_server(QuoteServer.trimmed()), m_serverValid(IsQuoteServerAddress(m_server)),
      m_limits(Limits) {
    if (m_serverValid && m_server.endsWith(u'/'))
        m_server.chop(1);
}

TGatewayOptions::~TGatewayOptions() = default;

QString TGatewayOptions::RefusedServer() const {
    return QStringLiteral("行情服务器地址无效：%1").arg(m_server);
}

std::unique_ptr<TPendingQuote> TGatewayOptions::Send(const QString &path, const QUrlQuery &query) {
    if (!m_serverValid)
        return nullptr;
    QUrl url(m_server + path);
    url.setQuery(query);
    THttpRequest request{.Url = url,
                         .Headers = {{"Accept", "application/json"},
                                     // the size limit counts the bytes on the wire
                                     {"Accept-Encoding", "identity"}},
                         .Limits = m_limits};
    if (const TInstrumentKind *kind = KindLookedUpByCode(query.queryItemValue(QStringLiteral("code")));
        path == QLatin1String(TermsPath) && kind)
        request.Limits.Timeout = std::max<std::chrono::milliseconds>(request.Limits.Timeout, kind->TermsTimeout);
    if (!m_network)
        m_network = NewHttpNetwork();
    return m_network->Get(request);
}

std::optional<QJsonObject> TGatewayOptions::Answer(TPendingQuote &pending, QString &failure) const {
    const QString server = QStringLiteral("行情服务器 %1").arg(m_server);
    const THttpAnswer reply = pending.Answer();
    if (reply.End == THttpEnd::TimedOut) {
        failure = QStringLiteral("%1 在 %2 秒内没有回答")
                      .arg(server)
                      .arg(std::chrono::duration_cast<std::chrono::seconds>(pending.Limits().Timeout).count());
        return std::nullopt;
    }
    if (reply.End == THttpEnd::TooLarge) {
        failure = QStringLiteral("%1 的回答过长").arg(server);
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(reply.Body);
    if (reply.Status && (*reply.Status < 200 || *reply.Status > 299)) {
        const QString reason =
            document.object().value(QStringLiteral("reason")).toString().trimmed().left(300);
        failure = QStringLiteral("%1 返回 HTTP %2").arg(server).arg(*reply.Status);
        if (!reason.isEmpty())
            failure += QStringLiteral("：") + reason;
        return std::nullopt;
    }
    if (reply.End != THttpEnd::Answered) {
        failure = QStringLiteral("无法连接%1：%2").arg(server, reply.ErrorText);
        return std::nullopt;
    }
    if (!document.isObject()) {
        failure = QStringLiteral("%1 的回答不是期权数据").arg(server);
        return std::nullopt;
    }
    return document.object();
}

TTermsAnswer TGatewayOptions::TermsAnswer(TPendingQuote &pending) const {
    TTermsAnswer answer;
    const std::optional<QJsonObject> terms = Answer(pending, answer.Failure);
    if (!terms)
        return answer;
    QString why;
    answer.Row = OptionRowFromJson(*terms, terms->value(QStringLiteral("underlying")).toObject(), why);
    if (!answer.Row)
        answer.Failure = QStringLiteral("行情服务器 %1 的回答无法使用：%2").arg(m_server, why);
    return answer;
}

void TGatewayOptions::LookUp(const QString &code, TDone done) {
    const quint64 serial = ++m_lookUps;
    // The look-up before is dropped, but not here: this may run in its answer's own call, from
    // its reply's signal, where the reply must not be destroyed.
    if (m_pending)
        QTimer::singleShot(0, [ended = m_pending.release()] { delete ended; });
    if (!m_serverValid) {
        done(TTermsAnswer{std::nullopt, RefusedServer()});
        return;
    }
    m_launcher.WhenReady(m_server, [this, serial, code, done = std::move(done)] {
        if (serial != m_lookUps)
            return; // a later look-up replaced it
        m_pending = Send(QString::fromLatin1(TermsPath), QUrlQuery({{QStringLiteral("code"), code.trimmed()}}));
        TPendingQuote *pending = m_pending.get();
        pending->WhenEnded([this, pending, done] {
            if (m_pending.get() != pending)
                return; // a later look-up replaced it
            const TTermsAnswer answer = TermsAnswer(*pending);
            const TDone call = done; // the answer may start another look-up
            call(answer);
        });
    });
}

void TGatewayOptions::Chain(const QString &fund, const QString &month, TChainDone done) {
    if (!m_serverValid) {
        done(TChainAnswer{std::nullopt, RefusedServer()});
        return;
    }
    m_launcher.WhenReady(m_server, [this, fund, month, done = std::move(done)] {
        // A chain asked before is dropped, from the event loop, as for a look-up.
        if (m_chain)
            QTimer::singleShot(0, [ended = m_chain.release()] { delete ended; });
        m_chain = Send(QString::fromLatin1(ChainPath), QUrlQuery({{QStringLiteral("underlying"), fund.trimmed()},
                                                                  {QStringLiteral("month"), month.trimmed()}}));
        TPendingQuote *pending = m_chain.get();
        pending->WhenEnded([this, pending, done] {
            if (m_chain.get() != pending)
                return;
            TChainAnswer answer;
            if (const std::optional<QJsonObject> chain = Answer(*pending, answer.Failure)) {
                QString why;
                answer.Chain = OptionChainFromJson(*chain, why);
                if (!answer.Chain)
                    answer.Failure = QStringLiteral("行情服务器 %1 的回答无法使用：%2").arg(m_server, why);
            }
            const TChainDone call = done; // the answer may ask for another chain
            call(answer);
        });
    });
}

void TGatewayOptions::Months(const QString &fund, TMonthsDone done) {
    if (!m_serverValid) {
        done(TMonthsAnswer{std::nullopt, RefusedServer()});
        return;
    }
    m_launcher.WhenReady(m_server, [this, fund, done = std::move(done)] {
        if (m_months)
            QTimer::singleShot(0, [ended = m_months.release()] { delete ended; });
        m_months = Send(QString::fromLatin1(MonthsPath), QUrlQuery({{QStringLiteral("underlying"), fund.trimmed()}}));
        TPendingQuote *pending = m_months.get();
        pending->WhenEnded([this, pending, done] {
            if (m_months.get() != pending)
                return;
            TMonthsAnswer answer;
            if (const std::optional<QJsonObject> months = Answer(*pending, answer.Failure)) {
                QString why;
                answer.Months = OptionMonthsFromJson(*months, why);
                if (!answer.Months)
                    answer.Failure = QStringLiteral("行情服务器 %1 的回答无法使用：%2").arg(m_server, why);
            }
            const TMonthsDone call = done;
            call(answer);
        });
    });
}
