// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/server/GatewayServer.h"

#include "quoted/history/HistoryLookup.h"
#include "quoted/hongkong/HkexWarrantList.h"
#include "net/QuoteDelayHeader.h"
#include "net/QuoteTimeHeader.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

httplib::Response Text(int status, const QByteArray &body) {
    httplib::Response response;
    response.status = status;
    response.set_content(body.toStdString(), "text/plain; charset=utf-8");
    return response;
}

httplib::Response Json(int status, const QByteArray &body) {
    httplib::Response response;
    response.status = status;
    response.set_content(body.toStdString(), "application/json; charset=utf-8");
    return response;
}

QByteArray JsonReason(const QString &reason) {
    return QJsonDocument(QJsonObject{{QStringLiteral("reason"), reason}}).toJson(QJsonDocument::Compact);
}

// An answer given at once, without the gateway.
TServerConnections::TLateAnswer AtOnce(httplib::Response answer) {
    return {std::chrono::milliseconds(0), std::move(answer)};
}

// The single value of a query parameter; nothing when it is missing or repeated.
std::optional<QString> SingleParam(const httplib::Request &request, const char *name) {
    if (request.get_param_value_count(name) != 1)
        return std::nullopt;
    return QString::fromStdString(request.get_param_value(name));
}

// A listening socket bound to Address:Port (an IP address), or -1.
int Listen(const QString &address, int port) {
    const QHostAddress host(address);
    sockaddr_storage end{};
    socklen_t length = 0;
    if (host.protocol() == QAbstractSocket::IPv4Protocol) {
        auto &v4 = reinterpret_cast<sockaddr_in &>(end);
        v4.sin_family = AF_INET;
        v4.sin_port = htons(quint16(port));
        v4.sin_addr.s_addr = htonl(host.toIPv4Address());
        length = sizeof v4;
    } else if (host.protocol() == QAbstractSocket::IPv6Protocol) {
        auto &v6 = reinterpret_cast<sockaddr_in6 &>(end);
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(quint16(port));
        const Q_IPV6ADDR bytes = host.toIPv6Address();
        std::memcpy(&v6.sin6_addr, &bytes, sizeof bytes);
        length = sizeof v6;
    } else {
        return -1;
    }
    const int socket = ::socket(end.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // SO_REUSEADDR only: SO_REUSEPORT would let a second gateway share the port unnoticed.
    const int yes = 1;
    if (socket < 0 || ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
        ::bind(socket, reinterpret_cast<const sockaddr *>(&end), length) != 0 ||
        // A refresh opens 120 connections at once: a short backlog would drop most of them.
        ::listen(socket, SOMAXCONN) != 0) {
        if (socket >= 0)
            ::close(socket);
        return -1;
    }
    return socket;
}

} // namespace

TGatewayServer::TGatewayServer(TQuoteGateway &Gateway, TOptionLookup &Options,
                               std::chrono::milliseconds MaxWait, const TGatewayLimits &Limits)
    : m_gateway(Gateway), m_options(Options), m_maxWait(MaxWait),
      m_connections(Limits, [this](const httplib::Request &request, TAnswerDone done) { return Route(request, done); }) {}

TGatewayServer::~TGatewayServer() {
    Stop();
}

void TGatewayServer::ServeHistory(THistoryLookup &History) {
    m_history = &History;
}

bool TGatewayServer::Start(const QString &Address, int Port) {
    const int listening = Listen(Address, Port);
    if (listening < 0)
        return false;
    m_connections.Start(listening);
    return true;
}

void TGatewayServer::Stop() {
    m_connections.Stop();
}

TServerConnections::TLateAnswer TGatewayServer::Route(const httplib::Request &Request, const TAnswerDone &Done) {
    if (Request.path == "/download/javasoft.beans")
        return ServePrice(Request, Done);
    if (Request.path == "/option/terms")
        return ServeTerms(Request, Done);
    if (Request.path == "/option/chain")
        return ServeChain(Request, Done);
    if (Request.path == "/option/months")
        return ServeMonths(Request, Done);
    if (Request.path == "/history/daily" && m_history)
        return ServeDailyHistory(Request, Done);
    return AtOnce(Text(404, "only /download/javasoft.beans?SYMBOLS=<symbol>&&format=a or p, /option/terms?code=<code>, "
                            "/option/chain?underlying=<fund>&month=<YYMM>, /option/months?underlying=<fund> and "
                            "/history/daily?symbol=<symbol>&days=<N> are served\r\n"));
}

TServerConnections::TLateAnswer TGatewayServer::ServePrice(const httplib::Request &Request, const TAnswerDone &Done) {
    const QString text = QString::fromStdString(Request.get_param_value("SYMBOLS"));
    const std::optional<TGatewaySymbol> symbol = ParseGatewaySymbol(text);
    const std::string format = Request.get_param_value("format");
    if (!symbol || (format != "a" && format != "p") || Request.get_param_value_count("SYMBOLS") != 1)
        return AtOnce(Text(400, "expected SYMBOLS=<1 to 12 letters or digits>.ss, .sz or .hk and format=a or p\r\n"));
    const TPriceFormat priceFormat = format == "a" ? TPriceFormat::Last : TPriceFormat::Previous;
    return Await(
        Done,
        [this, symbol = *symbol, priceFormat](auto done) { m_gateway.Lookup(symbol, priceFormat, std::move(done)); },
        m_maxWait, text, false);
}

TServerConnections::TLateAnswer TGatewayServer::ServeTerms(const httplib::Request &Request, const TAnswerDone &Done) {
    const std::optional<QString> code = SingleParam(Request, "code");
    if (!code)
        return AtOnce(Json(400, JsonReason(QStringLiteral("expected code=<contract number>"))));
    // A Hong Kong warrant's may first wait for the exchange's warrant list.
    const std::optional<TGatewaySymbol> asked = TermsSymbol(*code);
    const bool hongKong = asked && asked->Kind == TSymbolKind::HongKong;
    return Await(
        Done, [this, code = *code](auto done) { m_options.Terms(code, std::move(done)); },
        3 * m_maxWait + (hongKong ? THkexWarrantList::TOptions().Limits.Timeout : std::chrono::milliseconds(0)), *code,
        true);
}

TServerConnections::TLateAnswer TGatewayServer::ServeChain(const httplib::Request &Request, const TAnswerDone &Done) {
    const std::optional<QString> fund = SingleParam(Request, "underlying");
    const std::optional<QString> month = SingleParam(Request, "month");
    if (!fund || !month)
        return AtOnce(Json(400, JsonReason(QStringLiteral("expected underlying=<fund code>&month=<YYMM>"))));
    return Await(
        Done, [this, fund = *fund, month = *month](auto done) { m_options.Chain(fund, month, std::move(done)); },
        3 * m_maxWait, *fund + u' ' + *month, true);
}

TServerConnections::TLateAnswer TGatewayServer::ServeMonths(const httplib::Request &Request, const TAnswerDone &Done) {
    const std::optional<QString> fund = SingleParam(Request, "underlying");
    if (!fund)
        return AtOnce(Json(400, JsonReason(QStringLiteral("expected underlying=<fund code>"))));
    // The lists, then the months' first contracts.
    return Await(
        Done, [this, fund = *fund](auto done) { m_options.Months(fund, std::move(done)); }, 3 * m_maxWait, *fund,
        true);
}

TServerConnections::TLateAnswer TGatewayServer::ServeDailyHistory(const httplib::Request &Request,
                                                                  const TAnswerDone &Done) {
    const std::optional<QString> symbol = SingleParam(Request, "symbol");
    const std::optional<QString> days = SingleParam(Request, "days");
    if (!symbol || !days)
        return AtOnce(
            Json(400, JsonReason(QStringLiteral("expected symbol=<symbol>&days=<1 to %1>").arg(MaxHistoryDays))));
    return Await(
        Done,
        [history = m_history, symbol = *symbol, days = *days,
         adjust = QString::fromStdString(Request.get_param_value("adjust"))](auto done) {
            history->Lookup(symbol, days, std::move(done), adjust);
        },
        m_maxWait, *symbol, true);
}

TServerConnections::TLateAnswer TGatewayServer::Await(const TAnswerDone &Done, const TStart &Start,
                                                      std::chrono::milliseconds MaxWait, const QString &What,
                                                      bool Json) {
    QMetaObject::invokeMethod(
        &m_gateway,
        [Start, Done, Json] {
            Start([Done, Json](const TGatewayAnswer &result) {
                httplib::Response answer = Json ? ::Json(result.Status, result.Body) : Text(result.Status, result.Body);
                if (result.Status == 200 && result.DelayMinutes > 0)
                    answer.set_header(QuoteDelayHeader, std::to_string(result.DelayMinutes));
                if (result.Status == 200 && result.QuoteTime && result.QuoteTime->isValid())
                    answer.set_header(QuoteTimeHeader, QuoteTimeHeaderValue(*result.QuoteTime).toStdString());
                Done(answer);
            });
        },
        Qt::QueuedConnection);
    const QString line = What + QStringLiteral("：") +
                         (Json ? QStringLiteral("行情网关没有及时得到应答") : QStringLiteral("行情网关没有及时得到价格"));
    return {MaxWait, Json ? ::Json(504, JsonReason(line)) : Text(504, (line + QStringLiteral("\r\n")).toUtf8())};
}
