#include "GatewayLauncher.h"

#include "QuoteSettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr auto GatewayProgram = "velmora-quoted";
constexpr int ProbeMilliseconds = 100;
constexpr int StopMilliseconds = 2000;

// Whether something accepts connections at the server's host and port.
bool Listens(const QUrl &server) {
    QTcpSocket probe;
    probe.connectToHost(server.host(), quint16(server.port(80)));
    return probe.waitForConnected(ProbeMilliseconds);
}

} // namespace

TGatewayLauncher::TGatewayLauncher(QString Program) : m_program(std::move(Program)) {
    if (m_program.isEmpty())
        m_program = QCoreApplication::applicationDirPath() + u'/' + QLatin1String(GatewayProgram);
}

TGatewayLauncher::~TGatewayLauncher() {
    if (!Started())
        return;
    m_process->terminate();
    if (!m_process->waitForFinished(StopMilliseconds))
        m_process->kill();
    m_process->waitForFinished(StopMilliseconds);
}

bool TGatewayLauncher::Started() const {
    return m_process && m_process->state() != QProcess::NotRunning;
}

void TGatewayLauncher::EnsureRunning(const QString &QuoteServer, std::chrono::milliseconds Wait) {
    const QUrl server(QString::fromLatin1(DefaultQuoteServer));
    if (QuoteServer != QString::fromLatin1(DefaultQuoteServer) || Started() || Listens(server))
        return;
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(m_program);
    // The gateway's log lines go where this program's go; it reads the same settings file.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    const pid_t parent = ::getpid();
    m_process->setChildProcessModifier([parent] {
        // Ends with the program that started it, even when that one is killed.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
    });
    m_process->start();
    if (!m_process->waitForStarted(int(Wait.count())))
        return;
    const QDeadlineTimer deadline(Wait);
    while (!deadline.hasExpired() && m_process->state() == QProcess::Running) {
        if (Listens(server))
            return;
        QThread::msleep(20);
    }
}
