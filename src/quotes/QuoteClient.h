// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/PendingQuote.h"
#include "quotes/QuoteLimits.h"
#include "quotes/QuoteResult.h"

#include "net/HttpFetch.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// Fetches last prices from one quote server, one HTTP GET per symbol, and keeps the last answer
// in the answer file. Connections to the server stay open between requests. Nothing waits: each
// request's result comes through a callback from the event loop, and several requests may be
// under way at once.
// REQUIRES: a QCoreApplication exists; used from its thread only.
class TQuoteClient {
public:
    // QuoteServer: scheme, host and optional port ("http://127.0.0.1:8765"); a trailing "/" is
    // dropped. An address that IsQuoteServerAddress refuses is kept as given, and every request
    // then fails at once. AnswerFile: where each answer is written (owner-only); its folder is
    // created owner-only when missing. Connections: how many requests may be under way at once;
    // Qt opens at most 6 connections to one host per network (THttpNetwork), so the client
    // keeps one network for every 6 and spreads its requests over them.
    TQuoteClient(const QString &QuoteServer, const QString &AnswerFile, TQuoteLimits Limits = {},
                 int Connections = 1);

    TQuoteClient(const TQuoteClient &) = delete;
    TQuoteClient &operator=(const TQuoteClient &) = delete;

    // QuoteServer + "/download/javasoft.beans?SYMBOLS=<Symbol>&&format=<FormatCode>", the two
    // values percent-encoded where they hold anything but letters, digits and "-._~" (so
    // "580000.ss" goes as it is); the doubled "&&" stays. An empty QUrl for a refused server.
    QUrl QuoteUrl(const QString &Symbol, const QString &FormatCode) const;

    // One GET of QuoteUrl with the headers Accept "text/html, */*", User-Agent
    // "Mozilla/3.0 (compatible; Indy Library)" and Content-Type
    // "application/x-www-form-urlencoded"; redirects are followed within Limits. A 2xx answer is
    // written to the answer file, replacing it, and read back; the first line of that text (up to
    // CR or LF) read by the number syntax is the price. Any failure gives Price 0 and its reason;
    // this never throws. A refused server address fails as InvalidServer without any network
    // access or answer file; a request cut short because the application is quitting fails as
    // Interrupted and leaves the answer file as it was. Done gets the result once the request
    // has ended (at once for a refused address); Receive(Send(...)) once it has ended.
    void FetchQuote(const QString &Symbol, const QString &FormatCode,
                    std::function<void(const TQuoteResult &)> Done);

    // Sends the GET of FetchQuote and returns at once; its deadline starts now. Null for a
    // refused server address (nothing is sent).
    std::unique_ptr<TPendingQuote> Send(const QString &Symbol, const QString &FormatCode);
    // The result of a request from Send, as FetchQuote gives it: once its WhenEnded has called
    // back, or as Interrupted while it has not ended. The answer file is written now, so answers
    // are stored in the order they are received.
    TQuoteResult Receive(std::unique_ptr<TPendingQuote> Pending);

    // Closes the connections kept open for the next requests; the next request opens new ones.
    void CloseConnections();

    // Makes the first connection pool now, which loads the network module, instead of at the first
    // request: for a caller with time to spare, such as while the gateway it started boots.
    void PrepareNetwork();

    const QString &QuoteServer() const { return m_server; }
    const QString &AnswerFile() const { return m_answerFile; }
    const TQuoteLimits &Limits() const { return m_limits; }

private:
    struct TFetch {
        std::unique_ptr<TPendingQuote> Pending;
        std::function<void(const TQuoteResult &)> Done;
    };
    // Gives FetchQuote's request its result and forgets it.
    void EndFetch(quint64 Serial);

    QString m_server;
    bool m_serverValid;
    QString m_answerFile;
    TQuoteLimits m_limits;
    size_t m_networkCount = 1; // networks the requests are spread over
    std::vector<std::unique_ptr<THttpNetwork>> m_networks; // those made so far
    size_t m_nextNetwork = 0;
    // Declared after the networks, whose requests they hold: freed before them.
    std::map<quint64, TFetch> m_fetches; // FetchQuote's requests under way
    quint64 m_nextFetch = 0;
    QObject m_context; // of the application's quit, which ends those requests as interrupted
};
