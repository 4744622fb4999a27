// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/GatewayLauncher.h"

#include "net/GatewayReadyLine.h"
#include "quotes/QuoteSettings.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr auto GatewayProgram = "velmora-quoted";
constexpr int ProbeMilliseconds = 100;
constexpr int StopMilliseconds = 2000;
// The gateway's own prefix on each line it writes, left out of the reason shown.
constexpr auto LinePrefix = "velmora-quoted: ";
// A reason is one line of a status bar.
constexpr qsizetype MaxReasonBytes = 1024;

// Whether something accepts connections at the server's address and port, an IPv4 literal.
// A plain blocking connect: a refused one on loopback returns at once, where QTcpSocket tries
// the address a second time and waits milliseconds for that answer.
bool Listens(const QUrl &server) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(server.port(80)));
    if (::inet_pton(AF_INET, qPrintable(server.host()), &address.sin_addr) != 1)
        return false;
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    const timeval timeout{0, ProbeMilliseconds * 1000}; // bounds the connect as well
    ::setsockopt(probe, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    const bool connected = ::connect(probe, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(probe);
    return connected;
}

} // namespace

TGatewayLauncher::TGatewayLauncher(QString Program) : m_program(std::move(Program)) {
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    m_deadline.callOnTimeout(this, [this] {
        Settle(QStringLiteral("%1 在 %2 秒内没有开始监听").arg(m_program).arg(m_wait.count() / 1000.0));
    });
    if (m_program.isEmpty())
        m_program = QCoreApplication::applicationDirPath() + u'/' + QLatin1String(GatewayProgram);
}

TGatewayLauncher::~TGatewayLauncher() {
    if (!Started())
        return;
    BeginStop();
    if (!m_process->waitForFinished(StopMilliseconds))
        m_process->kill();
    m_process->waitForFinished(StopMilliseconds);
    ForwardErrors();
}

bool TGatewayLauncher::Started() const {
    return m_process && m_process->state() != QProcess::NotRunning;
}

void TGatewayLauncher::Explain(TQuoteResult &Result) const {
    if (Result.Failure != TQuoteFailure::Unreachable || m_failure.isEmpty())
        return;
    Result.Failure = TQuoteFailure::GatewayFailed;
    Result.Detail = m_failure;
}

void TGatewayLauncher::ForwardErrors() {
    const QByteArray bytes = m_process->readAllStandardError();
    if (bytes.isEmpty())
        return;
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, bytes.constData(), size_t(bytes.size()));
    m_partialLine += bytes;
    if (const qsizetype lineEnd = m_partialLine.lastIndexOf('\n'); lineEnd >= 0) {
        const QByteArray lines = m_partialLine.left(lineEnd).trimmed();
        m_partialLine.remove(0, lineEnd + 1);
        if (!lines.isEmpty())
            m_lastLine = lines.mid(lines.lastIndexOf('\n') + 1).trimmed();
    }
    m_partialLine = m_partialLine.right(MaxReasonBytes);
}

void TGatewayLauncher::WhenReady(const QString &QuoteServer, std::function<void()> Then,
                                 std::chrono::milliseconds Wait) {
    const bool starting = m_deadline.isActive();
    if (!starting && (QuoteServer != QString::fromLatin1(DefaultQuoteServer) || Started() ||
                      Listens(QUrl(QString::fromLatin1(DefaultQuoteServer))))) {
        Then();
        return;
    }
    m_waiting.push_back(std::move(Then));
    if (!starting)
        Start(Wait);
}

void TGatewayLauncher::Start(std::chrono::milliseconds Wait) {
    m_failure.clear();
    m_partialLine.clear();
    m_lastLine.clear();
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(m_program);
    // Its standard output says when it listens. Its log lines go where this program's go,
    // through it, so that the last one before it ends can be shown; it reads the same settings file.
    m_process->setReadChannel(QProcess::StandardOutput);
    QObject::connect(m_process.get(), &QProcess::readyReadStandardError, m_process.get(),
                     [this] { ForwardErrors(); });
    QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, m_process.get(),
                     [this] { ReadOutput(); });
    QObject::connect(m_process.get(), &QProcess::finished, m_process.get(), [this] { Ended(); });
    QObject::connect(m_process.get(), &QProcess::errorOccurred, m_process.get(),
                     [this](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             Settle(QStringLiteral("无法运行 %1（%2）").arg(m_program, m_process->errorString()));
                     });
    const pid_t parent = ::getpid();
    m_process->setChildProcessModifier([parent] {
        // Ends with the program that started it, even when that one is killed.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
    });
    m_wait = Wait;
    m_deadline.start(Wait);
    m_process->start();
}

void TGatewayLauncher::ReadOutput() {
    while (m_deadline.isActive() && m_process->canReadLine())
        if (m_process->readLine().startsWith(GatewayReadyLine))
            Settle({});
}

void TGatewayLauncher::Ended() {
    if (!m_deadline.isActive())
        return;
    ForwardErrors();
    // Another program's gateway may have taken the port first (two windows refreshing at once).
    if (Listens(QUrl(QString::fromLatin1(DefaultQuoteServer)))) {
        Settle({});
        return;
    }
    if (!m_partialLine.trimmed().isEmpty())
        m_lastLine = m_partialLine.trimmed();
    QByteArray reason = m_lastLine.startsWith(LinePrefix) ? m_lastLine.mid(qstrlen(LinePrefix)) : m_lastLine;
    Settle(reason.isEmpty() ? QStringLiteral("%1 退出，状态 %2").arg(m_program).arg(m_process->exitCode())
                            : QString::fromUtf8(reason.left(MaxReasonBytes)));
}

void TGatewayLauncher::Settle(QString Failure) {
    if (!m_deadline.isActive())
        return; // settled already
    m_deadline.stop();
    m_failure = std::move(Failure);
    // From the event loop, as for a server that needs no start: the process may be emitting.
    QMetaObject::invokeMethod(
        this,
        [this, waiting = std::exchange(m_waiting, {})] {
            const QPointer<TGatewayLauncher> self(this); // a caller may free it
            for (const std::function<void()> &then : waiting)
                then();
            if (self)
                emit Ready();
        },
        Qt::QueuedConnection);
}

void TGatewayLauncher::BeginStop() {
    // A second SIGTERM, from the destructor after this, finds the gateway ending already.
    if (Started())
        m_process->terminate();
}
