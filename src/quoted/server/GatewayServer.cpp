// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/server/GatewayServer.h"

#include "quoted/history/HistoryLookup.h"
#include "quoted/hongkong/HkexWarrantList.h"
#include "net/QuoteDelayHeader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>

#include <sys/socket.h>

#include <future>
#include <memory>

namespace {

constexpr auto WaitSlice = std::chrono::milliseconds(50);
// Clients served at once, each on its connection; beyond it, new connections wait for one to end.
constexpr size_t MaxConnectionThreads = 2048;

void SetText(httplib::Response &response, int status, const QByteArray &body) {
    response.status = status;
    response.set_content(body.toStdString(), "text/plain; charset=utf-8");
}

void SetJson(httplib::Response &response, int status, const QByteArray &body) {
    response.status = status;
    response.set_content(body.toStdString(), "application/json; charset=utf-8");
}

QByteArray JsonReason(const QString &reason) {
    return QJsonDocument(QJsonObject{{QStringLiteral("reason"), reason}}).toJson(QJsonDocument::Compact);
}

// The single value of a query parameter; nothing when it is missing or repeated.
std::optional<QString> SingleParam(const httplib::Request &request, const char *name) {
    if (request.get_param_value_count(name) != 1)
        return std::nullopt;
    return QString::fromStdString(request.get_param_value(name));
}

} // namespace

TGatewayServer::TGatewayServer(TQuoteGateway &Gateway, TOptionLookup &Options,
                               std::chrono::milliseconds MaxWait, std::chrono::seconds KeepAlive)
    : m_gateway(Gateway), m_options(Options), m_maxWait(MaxWait) {
    m_server.new_task_queue = [] { return new TConnectionThreads(MaxConnectionThreads); };
    // The library's default also sets SO_REUSEPORT, which would let a second gateway share the
    // port unnoticed; only SO_REUSEADDR here. The socket is kept to widen its backlog.
    m_server.set_socket_options([this](socket_t socket) {
        const int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        m_listening = socket;
    });
    // Without it each answer waits for the client's delayed acknowledgement.
    m_server.set_tcp_nodelay(true);
    m_server.set_keep_alive_max_count(100000);
    m_server.set_keep_alive_timeout(KeepAlive.count());
    m_server.set_payload_max_length(64 * 1024);
    m_server.Get(R"(/download/javasoft\.beans)",
                 [this](const httplib::Request &request, httplib::Response &response) {
                     ServePrice(request, response);
                 });
    m_server.Get(R"(/option/terms)", [this](const httplib::Request &request, httplib::Response &response) {
        ServeTerms(request, response);
    });
    m_server.Get(R"(/option/chain)", [this](const httplib::Request &request, httplib::Response &response) {
        ServeChain(request, response);
    });
    // Called for every answer of status 400 and above: only one without a reason gets this one.
    m_server.set_error_handler([](const httplib::Request &, httplib::Response &response) {
        if (response.status == 404 && response.body.empty())
            SetText(response, 404,
                    "only /download/javasoft.beans?SYMBOLS=<symbol>&&format=a or p, /option/terms?code=<code>, "
                    "/option/chain?underlying=<fund>&month=<YYMM> and /history/daily?symbol=<symbol>&days=<N> "
                    "are served\r\n");
    });
}

TGatewayServer::~TGatewayServer() {
    Stop();
}

void TGatewayServer::ServeHistory(THistoryLookup &History) {
    m_server.Get(R"(/history/daily)", [this, &History](const httplib::Request &request, httplib::Response &response) {
        ServeHistory(History, request, response);
    });
}

bool TGatewayServer::Start(const QString &Address, int Port) {
    if (!m_server.bind_to_port(Address.toStdString().c_str(), Port))
        return false;
    // The library listens with a backlog of 5: a refresh opening 60 connections at once would
    // have most of them dropped and retried a second later.
    ::listen(m_listening, SOMAXCONN);
    m_listeningEnd = ListeningEnd(m_listening);
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    return true;
}

void TGatewayServer::Stop() {
    if (m_stopping.exchange(true))
        return; // stopped already: main stops it before its destructor does
    m_server.stop();
    // A connection's thread waits for its next request until the keep-alive timeout, and the
    // server's end waits for every thread.
    ShutDownAcceptedConnections(m_listeningEnd);
    if (m_thread.joinable())
        m_thread.join();
}

void TGatewayServer::ServePrice(const httplib::Request &Request, httplib::Response &Response) {
    const QString text = QString::fromStdString(Request.get_param_value("SYMBOLS"));
    const std::optional<TGatewaySymbol> symbol = ParseGatewaySymbol(text);
    const std::string format = Request.get_param_value("format");
    if (!symbol || (format != "a" && format != "p") || Request.get_param_value_count("SYMBOLS") != 1) {
        SetText(Response, 400, "expected SYMBOLS=<1 to 12 letters or digits>.ss, .sz or .hk and format=a or p\r\n");
        return;
    }
    const TPriceFormat priceFormat = format == "a" ? TPriceFormat::Last : TPriceFormat::Previous;
    Await(
        Response,
        [this, symbol = *symbol, priceFormat](auto done) { m_gateway.Lookup(symbol, priceFormat, std::move(done)); },
        m_maxWait, text, false);
}

void TGatewayServer::ServeTerms(const httplib::Request &Request, httplib::Response &Response) {
    const std::optional<QString> code = SingleParam(Request, "code");
    if (!code) {
        SetJson(Response, 400, JsonReason(QStringLiteral("expected code=<contract number>")));
        return;
    }
    // A Hong Kong warrant's may first wait for the exchange's warrant list.
    const std::optional<TGatewaySymbol> asked = TermsSymbol(*code);
    const bool hongKong = asked && asked->Kind == TSymbolKind::HongKong;
    Await(
        Response, [this, code = *code](auto done) { m_options.Terms(code, std::move(done)); },
        3 * m_maxWait + (hongKong ? THkexWarrantList::TOptions().Limits.Timeout : std::chrono::milliseconds(0)), *code,
        true);
}

void TGatewayServer::ServeChain(const httplib::Request &Request, httplib::Response &Response) {
    const std::optional<QString> fund = SingleParam(Request, "underlying");
    const std::optional<QString> month = SingleParam(Request, "month");
    if (!fund || !month) {
        SetJson(Response, 400, JsonReason(QStringLiteral("expected underlying=<fund code>&month=<YYMM>")));
        return;
    }
    Await(
        Response, [this, fund = *fund, month = *month](auto done) { m_options.Chain(fund, month, std::move(done)); },
        3 * m_maxWait, *fund + u' ' + *month, true);
}

void TGatewayServer::ServeHistory(THistoryLookup &History, const httplib::Request &Request,
                                  httplib::Response &Response) {
    const std::optional<QString> symbol = SingleParam(Request, "symbol");
    const std::optional<QString> days = SingleParam(Request, "days");
    if (!symbol || !days) {
        SetJson(Response, 400, JsonReason(QStringLiteral("expected symbol=<symbol>&days=<1 to %1>").arg(MaxHistoryDays)));
        return;
    }
    Await(
        Response, [&History, symbol = *symbol, days = *days](auto done) { History.Lookup(symbol, days, std::move(done)); },
        m_maxWait, *symbol, true);
}

void TGatewayServer::Await(httplib::Response &Response, const TStart &Start, std::chrono::milliseconds MaxWait,
                           const QString &What, bool Json) {
    const auto set = [&Response, Json](int status, const QByteArray &body) {
        Json ? SetJson(Response, status, body) : SetText(Response, status, body);
    };
    const auto reason = [&What, Json](const QString &why) {
        const QString line = What + QStringLiteral("：") + why;
        return Json ? JsonReason(line) : (line + QStringLiteral("\r\n")).toUtf8();
    };
    auto answer = std::make_shared<std::promise<TGatewayAnswer>>();
    std::future<TGatewayAnswer> answered = answer->get_future();
    QMetaObject::invokeMethod(
        &m_gateway,
        [Start, answer] { Start([answer](const TGatewayAnswer &result) { answer->set_value(result); }); },
        Qt::QueuedConnection);
    const auto deadline = std::chrono::steady_clock::now() + MaxWait;
    while (answered.wait_for(WaitSlice) != std::future_status::ready) {
        if (m_stopping) {
            set(503, reason(QStringLiteral("行情网关正在退出")));
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            set(504,
                reason(Json ? QStringLiteral("行情网关没有及时得到应答") : QStringLiteral("行情网关没有及时得到价格")));
            return;
        }
    }
    const TGatewayAnswer result = answered.get();
    set(result.Status, result.Body);
    if (result.Status == 200 && result.DelayMinutes > 0)
        Response.set_header(QuoteDelayHeader, std::to_string(result.DelayMinutes));
}
