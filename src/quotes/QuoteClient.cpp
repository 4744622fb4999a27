// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/QuoteClient.h"

#include "net/QuoteDelayHeader.h"
#include "net/QuoteTimeHeader.h"

#include "quotes/HttpNetwork.h"
#include "quotes/QuoteAnswer.h"
#include "quotes/QuoteSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <optional>

namespace {

constexpr auto QuotePath = "/download/javasoft.beans";
// The connections Qt opens to one host for one network at most.
constexpr int ConnectionsPerNetwork = 6;
constexpr QFile::Permissions OwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions OwnerOnlyFolder =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
TQuoteResult Failed(TQuoteFailure failure, const QString &detail) {
    TQuoteResult result;
    result.Failure = failure;
    result.Detail = detail;
    return result;
}

// Creates the answer file's folder, owner-only, with any missing parents.
void CreateAnswerFolder(const QString &fileName) {
    const QDir folder = QFileInfo(fileName).dir();
    if (folder.exists())
        return;
    const QString parent = QFileInfo(folder.absolutePath()).path();
    QDir().mkpath(parent);
    QDir(parent).mkdir(folder.dirName(), OwnerOnlyFolder);
}

// Replaces the answer file's content with `body`. Returns the file's error text on failure.
// The file is overwritten in place and then cut to the body's length, not truncated first:
// ext4 flushes a file that was truncated to zero and rewritten when it is closed, which made
// each request wait for the disk.
std::optional<QString> WriteAnswerFile(const QString &fileName, const QByteArray &body) {
    QFile file(fileName);
    const QIODevice::OpenMode mode = QIODevice::ReadWrite;
    if (!file.open(mode, OwnerOnlyFile)) {
        CreateAnswerFolder(fileName);
        if (!file.open(mode, OwnerOnlyFile))
            return file.errorString();
    }
    // A file left by an older run may be readable by others.
    if (file.permissions() != OwnerOnlyFile)
        file.setPermissions(OwnerOnlyFile);
    if (file.write(body) != body.size() || !file.flush() || !file.resize(body.size()))
        return file.errorString();
    file.close();
    if (file.error() != QFile::NoError)
        return file.errorString();
    return std::nullopt;
}

// The first line of a text/plain answer body, as UTF-8, cut to a length a status bar can show;
// empty for any other answer.
QString PlainTextReason(const THttpAnswer &answer) {
    constexpr qsizetype MaxReasonLength = 300;
    if (!answer.ContentType.startsWith(QStringLiteral("text/plain")))
        return {};
    const QByteArray &body = answer.Body;
    const QByteArray line = body.left(body.indexOf('\n')).left(MaxReasonLength * 4);
    return QString::fromUtf8(line).trimmed().left(MaxReasonLength);
}

} // namespace

TQuoteClient::TQuoteClient(const QString &QuoteServer, const QString &AnswerFile,
                           TQuoteLimits Limits, int Connections)
    : m_server(QuoteServer), m_serverValid(IsQuoteServerAddress(QuoteServer)),
      m_answerFile(AnswerFile), m_limits(Limits) {
    if (m_serverValid && m_server.endsWith(u'/'))
        m_server.chop(1);
    m_networkCount = size_t(qMax(Connections, 1) + ConnectionsPerNetwork - 1) / ConnectionsPerNetwork;
    // After the quit no event loop runs: the requests under way can end no more.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &m_context, [this] {
        while (!m_fetches.empty())
            EndFetch(m_fetches.begin()->first);
    });
}

QUrl TQuoteClient::QuoteUrl(const QString &Symbol, const QString &FormatCode) const {
    if (!m_serverValid)
        return {};
    const QString query = QStringLiteral("?SYMBOLS=") +
                          QString::fromLatin1(QUrl::toPercentEncoding(Symbol)) +
                          QStringLiteral("&&format=") +
                          QString::fromLatin1(QUrl::toPercentEncoding(FormatCode));
    return QUrl(m_server + QLatin1String(QuotePath) + query);
}

std::unique_ptr<TPendingQuote> TQuoteClient::Send(const QString &Symbol,
                                                 const QString &FormatCode) {
    if (!m_serverValid)
        return nullptr;
    THttpRequest request{.Url = QuoteUrl(Symbol, FormatCode),
                         .Headers = {{"Accept", "text/html, */*"},
                                     {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"},
                                     {"Content-Type", "application/x-www-form-urlencoded"},
                                     // The size limit counts the bytes on the wire; no compressed
                                     // answer may expand past it.
                                     {"Accept-Encoding", "identity"}},
                         .Limits = m_limits};
    // Made when first used: a window that fetches nothing pays for none at its start, and the
    // first one loads the network module.
    if (m_nextNetwork == m_networks.size())
        m_networks.push_back(NewHttpNetwork());
    THttpNetwork &network = *m_networks[m_nextNetwork];
    m_nextNetwork = (m_nextNetwork + 1) % m_networkCount;
    return network.Get(request);
}

void TQuoteClient::PrepareNetwork() {
    if (m_networks.empty())
        m_networks.push_back(NewHttpNetwork());
}

void TQuoteClient::FetchQuote(const QString &Symbol, const QString &FormatCode,
                              std::function<void(const TQuoteResult &)> Done) {
    std::unique_ptr<TPendingQuote> pending = Send(Symbol, FormatCode);
    if (!pending) {
        Done(Receive(nullptr));
        return;
    }
    const quint64 serial = m_nextFetch++;
    TPendingQuote &sent = *pending;
    m_fetches.emplace(serial, TFetch{std::move(pending), std::move(Done)});
    sent.WhenEnded([this, serial] { EndFetch(serial); });
}

void TQuoteClient::EndFetch(quint64 Serial) {
    auto fetch = m_fetches.extract(Serial);
    // Freed when this call ends; the pending request allows it.
    TFetch &ended = fetch.mapped();
    ended.Done(Receive(std::move(ended.Pending)));
}

TQuoteResult TQuoteClient::Receive(std::unique_ptr<TPendingQuote> Pending) {
    if (!Pending)
        return Failed(TQuoteFailure::InvalidServer, m_server);
    if (!Pending->Ended())
        return Failed(TQuoteFailure::Interrupted, {}); // destroying it aborts it
    const THttpAnswer answer = Pending->Answer();
    if (answer.End == THttpEnd::TimedOut)
        return Failed(TQuoteFailure::Timeout, {});
    if (answer.End == THttpEnd::TooLarge)
        return Failed(TQuoteFailure::AnswerTooLarge, {});
    if (answer.End == THttpEnd::TooManyRedirects)
        return Failed(TQuoteFailure::TooManyRedirects, {});
    if (answer.Status && (*answer.Status < 200 || *answer.Status > 299)) {
        QString detail = (QString::number(*answer.Status) + u' ' + answer.ReasonPhrase).trimmed();
        // A server that says why in a line of plain text (the bundled gateway: "580000.ss：…")
        // has it shown.
        if (const QString line = PlainTextReason(answer); !line.isEmpty())
            detail += QStringLiteral("：") + line;
        return Failed(TQuoteFailure::HttpStatus, detail);
    }
    if (answer.End != THttpEnd::Answered)
        return Failed(TQuoteFailure::Unreachable, answer.ErrorText);

    if (const std::optional<QString> error = WriteAnswerFile(m_answerFile, answer.Body))
        return Failed(TQuoteFailure::AnswerFile, *error);
    QFile stored(m_answerFile);
    if (!stored.open(QIODevice::ReadOnly))
        return Failed(TQuoteFailure::AnswerFile, stored.errorString());
    const QByteArray bytes = stored.readAll();
    if (stored.error() != QFile::NoError)
        return Failed(TQuoteFailure::AnswerFile, stored.errorString());
    TQuoteResult result = ReadQuoteAnswer(bytes);
    if (result.Failure == TQuoteFailure::None) {
        bool number = false;
        const int delay = answer.Header(QuoteDelayHeader).trimmed().toInt(&number);
        result.DelayMinutes = number && delay > 0 && delay < 24 * 60 ? delay : 0;
        result.QuoteTime = ReadQuoteTimeHeader(answer.Header(QuoteTimeHeader));
    }
    return result;
}

void TQuoteClient::CloseConnections() {
    for (const std::unique_ptr<THttpNetwork> &network : m_networks)
        network->CloseConnections();
}
