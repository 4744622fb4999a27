#include "GatewayServer.h"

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

} // namespace

TGatewayServer::TGatewayServer(TQuoteGateway &Gateway, std::chrono::milliseconds MaxWait,
                               std::chrono::seconds KeepAlive)
    : m_gateway(Gateway), m_maxWait(MaxWait) {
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
                     Serve(request, response);
                 });
    // Called for every answer of status 400 and above: only one without a reason gets this one.
    m_server.set_error_handler([](const httplib::Request &, httplib::Response &response) {
        if (response.status == 404 && response.body.empty())
            SetText(response, 404, "only /download/javasoft.beans?SYMBOLS=<symbol>&&format=a is served\r\n");
    });
}

TGatewayServer::~TGatewayServer() {
    Stop();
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
    m_stopping = true;
    m_server.stop();
    // A connection's thread waits for its next request until the keep-alive timeout, and the
    // server's end waits for every thread.
    ShutDownAcceptedConnections(m_listeningEnd);
    if (m_thread.joinable())
        m_thread.join();
}

void TGatewayServer::Serve(const httplib::Request &Request, httplib::Response &Response) {
    const QString text = QString::fromStdString(Request.get_param_value("SYMBOLS"));
    const std::optional<TGatewaySymbol> symbol = ParseGatewaySymbol(text);
    if (!symbol || Request.get_param_value("format") != "a" ||
        Request.get_param_value_count("SYMBOLS") != 1) {
        SetText(Response, 400, "expected SYMBOLS=<1 to 12 letters or digits>.ss or .sz and format=a\r\n");
        return;
    }
    auto answer = std::make_shared<std::promise<TGatewayAnswer>>();
    std::future<TGatewayAnswer> answered = answer->get_future();
    QMetaObject::invokeMethod(
        &m_gateway,
        [this, symbol = *symbol, answer] {
            m_gateway.Lookup(symbol, [answer](const TGatewayAnswer &result) { answer->set_value(result); });
        },
        Qt::QueuedConnection);
    const auto deadline = std::chrono::steady_clock::now() + m_maxWait;
    while (answered.wait_for(WaitSlice) != std::future_status::ready) {
        if (m_stopping) {
            SetText(Response, 503, text.toUtf8() + "：行情网关正在退出\r\n");
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            SetText(Response, 504, text.toUtf8() + "：行情网关没有及时得到价格\r\n");
            return;
        }
    }
    const TGatewayAnswer result = answered.get();
    SetText(Response, result.Status, result.Body);
}
