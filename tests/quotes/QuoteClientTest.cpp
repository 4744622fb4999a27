// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostileQuoteServers.h"
#include "ImmutableFile.h"
#include "LoopbackQuoteServer.h"
#include "PeakMemory.h"
#include "QtPrinters.h"
#include "quotes/QuoteClient.h"
#include "FetchToEnd.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

using namespace std::chrono_literals;

namespace {

// The permission bits of the owner, the group and others (not those of the user running this).
constexpr QFile::Permissions OwnerGroupOther(0x7077);

QByteArray ReadBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class QuoteClientTest : public ::testing::Test {
protected:
    // The answer file's folder does not exist before the first request.
    QString AnswerFile() const { return m_dir.path() + QStringLiteral("/cache/velmora/kemo.htm"); }

    TQuoteResult Fetch(TQuoteLimits limits = {}, const QString &symbol = QStringLiteral("580000.ss")) {
        TQuoteClient client(m_server.Address(), AnswerFile(), limits);
        return FetchToEnd(client, symbol, QStringLiteral("a"));
    }

    QTemporaryDir m_dir;
    LoopbackQuoteServer m_server;
};

TEST_F(QuoteClientTest, shouldSendTheExactPathQueryAndHeaders) {
    Fetch();

    const auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto &request = requests[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/download/javasoft.beans?SYMBOLS=580000.ss&&format=a");
    EXPECT_EQ(request.symbol, "580000.ss");
    EXPECT_EQ(request.format, "a");
    auto header = [&](const char *name) {
        const auto found = request.headers.find(name);
        return found == request.headers.end() ? std::string("<none>") : found->second;
    };
    EXPECT_EQ(header("Accept"), "text/html, */*");
    EXPECT_EQ(header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.body, "");
}

TEST_F(QuoteClientTest, shouldSendToTheServerAddressWithoutItsTrailingSlash) {
    TQuoteClient client(m_server.Address() + QStringLiteral("/"), AnswerFile());
    FetchToEnd(client, QStringLiteral("000002.sz"), QStringLiteral("a"));

    ASSERT_EQ(m_server.Requests().size(), 1u);
    EXPECT_EQ(m_server.Requests()[0].target, "/download/javasoft.beans?SYMBOLS=000002.sz&&format=a");
}

struct EncodingRow {
    const char *name;
    const char *symbol;
    const char *query; // as the server receives it
};

class QuoteSymbolEncodingTest : public QuoteClientTest,
                                public ::testing::WithParamInterface<EncodingRow> {};

TEST_P(QuoteSymbolEncodingTest, shouldEncodeWhatWouldChangeTheUrlAndKeepTheDoubledAmpersand) {
    const EncodingRow &row = GetParam();
    Fetch({}, QString::fromUtf8(row.symbol));

    const auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, std::string("/download/javasoft.beans?") + row.query);
    EXPECT_EQ(requests[0].path, "/download/javasoft.beans");
    EXPECT_EQ(requests[0].symbol, row.symbol);
    EXPECT_EQ(requests[0].format, "a");
}

INSTANTIATE_TEST_SUITE_P(
    Symbols, QuoteSymbolEncodingTest,
    ::testing::Values(
        EncodingRow{"LettersDigitsAndDot", "580000.ss", "SYMBOLS=580000.ss&&format=a"},
        EncodingRow{"Blank", "60 0.ss", "SYMBOLS=60%200.ss&&format=a"},
        EncodingRow{"SecondParameter", "600000.ss&format=b",
                    "SYMBOLS=600000.ss%26format%3Db&&format=a"},
        EncodingRow{"Fragment", "600000#x.ss", "SYMBOLS=600000%23x.ss&&format=a"},
        EncodingRow{"PathAndQuery", "../x?y.ss", "SYMBOLS=..%2Fx%3Fy.ss&&format=a"},
        EncodingRow{"Percent", "6%41.ss", "SYMBOLS=6%2541.ss&&format=a"},
        EncodingRow{"Chinese", "宝钢.ss", "SYMBOLS=%E5%AE%9D%E9%92%A2.ss&&format=a"}),
    [](const auto &info) { return std::string(info.param.name); });

struct AnswerRow {
    const char *name;
    int status;
    const char *body;
    double price;
    TQuoteFailure failure;
    const char *detail;
};

class QuoteAnswerTest : public QuoteClientTest, public ::testing::WithParamInterface<AnswerRow> {};

TEST_P(QuoteAnswerTest, shouldReadTheFirstLineOrGiveZeroWithTheReason) {
    const AnswerRow &row = GetParam();
    m_server.SetHandler([row](const httplib::Request &, httplib::Response &response) {
        response.status = row.status;
        response.set_content(row.body, "text/html");
    });

    const TQuoteResult result = Fetch();

    EXPECT_DOUBLE_EQ(result.Price, row.price);
    EXPECT_EQ(result.Failure, row.failure);
    EXPECT_EQ(result.Detail, QString::fromUtf8(row.detail));
    const bool stored = row.status >= 200 && row.status <= 299;
    EXPECT_EQ(result.HasAnswer, stored);
    if (stored) {
        EXPECT_EQ(result.Answer, QString::fromUtf8(row.body));
        EXPECT_EQ(ReadBytes(AnswerFile()), QByteArray(row.body));
    } else {
        EXPECT_FALSE(QFile::exists(AnswerFile()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, QuoteAnswerTest,
    ::testing::Values(
        AnswerRow{"FirstOfSeveralCrLfLines", 200, "1.234\r\n2.5\r\n", 1.234, TQuoteFailure::None, ""},
        AnswerRow{"FirstOfSeveralLfLines", 200, "1.234\nN/A\n", 1.234, TQuoteFailure::None, ""},
        AnswerRow{"CrAlone", 200, "7.5\r8", 7.5, TQuoteFailure::None, ""},
        AnswerRow{"BlanksAndSign", 200, " -2.5 \n", -2.5, TQuoteFailure::None, ""},
        AnswerRow{"NoLineEnd", 200, "12.5", 12.5, TQuoteFailure::None, ""},
        AnswerRow{"Exponent", 200, "1.5E2\n", 150, TQuoteFailure::None, ""},
        AnswerRow{"Word", 200, "N/A\n1.234\n", 0, TQuoteFailure::NotANumber, "N/A"},
        AnswerRow{"HtmlPage", 200, "<html><body>1.234</body></html>\n", 0,
                  TQuoteFailure::NotANumber, "<html><body>1.234</body></html>"},
        AnswerRow{"Empty", 200, "", 0, TQuoteFailure::NotANumber, ""},
        AnswerRow{"EmptyFirstLine", 200, "\n1.234\n", 0, TQuoteFailure::NotANumber, ""},
        AnswerRow{"ThousandsSeparator", 200, "1,234.5\n", 0, TQuoteFailure::NotANumber, "1,234.5"},
        AnswerRow{"NoContent", 204, "", 0, TQuoteFailure::NotANumber, ""},
        AnswerRow{"NotFound", 404, "1.234", 0, TQuoteFailure::HttpStatus, "404 Not Found"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(QuoteClientTest, shouldAcceptAnAnswerOfExactlyTheLimitAndRefuseOneByteMore) {
    const std::string atLimit = "2.5\n" + std::string(996, 'x');
    m_server.AnswerAlways(atLimit);
    const TQuoteResult accepted = Fetch({.MaxAnswerBytes = 1000});
    m_server.AnswerAlways(atLimit + "x");
    const TQuoteResult refused = Fetch({.MaxAnswerBytes = 1000});

    EXPECT_EQ(accepted.Failure, TQuoteFailure::None);
    EXPECT_DOUBLE_EQ(accepted.Price, 2.5);
    EXPECT_EQ(refused.Failure, TQuoteFailure::AnswerTooLarge);
    EXPECT_EQ(refused.Price, 0);
}

TEST_F(QuoteClientTest, shouldFollowARedirect) {
    m_server.SetHandler([](const httplib::Request &request, httplib::Response &response) {
        if (request.path == "/moved")
            response.set_content("2.5\n", "text/plain");
        else
            response.set_redirect("/moved");
    });

    const TQuoteResult result = Fetch();

    EXPECT_EQ(result.Failure, TQuoteFailure::None);
    EXPECT_DOUBLE_EQ(result.Price, 2.5);
    EXPECT_EQ(ReadBytes(AnswerFile()), "2.5\n");
    // Qt may repeat a request on a fresh connection when a kept-alive one closes under it, so the
    // redirect's target need not be the last request the server saw.
    const auto requests = m_server.Requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                            [](const auto &request) { return request.path == "/moved"; }));
}

TEST_F(QuoteClientTest, shouldFollowFifteenRedirectsAndNoMore) {
    // An endless chain /hop/1, /hop/2, ...: the last hop asked for is the number of redirects
    // followed, however often the client repeats a request on a fresh connection.
    m_server.SetHandler([](const httplib::Request &request, httplib::Response &response) {
        const int hop = request.path.starts_with("/hop/") ? std::stoi(request.path.substr(5)) : 0;
        response.set_redirect("/hop/" + std::to_string(hop + 1));
    });

    const TQuoteResult result = Fetch();

    EXPECT_EQ(result.Failure, TQuoteFailure::TooManyRedirects);
    int lastHop = 0;
    for (const auto &request : m_server.Requests())
        if (request.path.starts_with("/hop/"))
            lastHop = std::max(lastHop, std::stoi(request.path.substr(5)));
    EXPECT_EQ(lastHop, 15);
}

// A hostile quote server holds no request longer than the real 10-second deadline and no more
// memory than the 1 MiB answer limit allows: whatever it does, the request ends as the price 0
// with its reason, and no answer file is written.
struct HostileRow {
    const char *name;
    Hostile server;
    TQuoteFailure failure;
    const char *detail;
};

// The peak memory one hostile request may add: the answer limit and Qt's buffers, far below the
// 50 MiB answer. AddressSanitizer's shadow memory and quarantine make any bound meaningless.
#ifndef __SANITIZE_ADDRESS__
constexpr qint64 HostileMemoryBoundKiB = 8 * 1024;
#endif
// What a request may take beyond its deadline: aborting it and the test's own work.
constexpr qint64 DeadlineMarginMs = 2000;
// How early a deadline may seem to end, from rounding to milliseconds (a coarse timer fires up
// to 5 %, 500 ms, early).
constexpr qint64 DeadlineRoundingMs = 100;

class QuoteHostileServerTest : public QuoteClientTest,
                               public ::testing::WithParamInterface<HostileRow> {};

TEST_P(QuoteHostileServerTest, shouldGiveZeroWithinTheDeadlineInBoundedMemory) {
    const HostileRow &row = GetParam();
    HostileQuoteServers servers(m_server);
    TQuoteClient client(servers.Address(row.server), AnswerFile());
    ASSERT_EQ(client.Limits().Timeout, 10s);

    const PeakMemory peak;
    QElapsedTimer elapsed;
    elapsed.start();
    const TQuoteResult result = FetchToEnd(client, QStringLiteral("580000.ss"), QStringLiteral("a"));
    const qint64 elapsedMs = elapsed.elapsed();
    const qint64 growthKiB = peak.GrowthKiB();

    EXPECT_EQ(result.Price, 0);
    EXPECT_EQ(result.Failure, row.failure);
    EXPECT_EQ(result.Detail, QString::fromUtf8(row.detail));
    EXPECT_FALSE(result.HasAnswer);
    EXPECT_FALSE(QFile::exists(AnswerFile()));
    EXPECT_LT(elapsedMs, client.Limits().Timeout.count() + DeadlineMarginMs);
    // A server that runs into the deadline was given all of it.
    if (row.failure == TQuoteFailure::Timeout) {
        EXPECT_GE(elapsedMs, client.Limits().Timeout.count() - DeadlineRoundingMs);
    }
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(growthKiB, HostileMemoryBoundKiB);
#endif
    RecordProperty("elapsed_ms", static_cast<int>(elapsedMs));
    RecordProperty("peak_growth_kib", static_cast<int>(growthKiB));
}

INSTANTIATE_TEST_SUITE_P(
    Servers, QuoteHostileServerTest,
    ::testing::Values(
        HostileRow{"Refused", Hostile::Refused, TQuoteFailure::Unreachable, "Connection refused"},
        HostileRow{"NeverAnswers", Hostile::NeverAnswers, TQuoteFailure::Timeout, ""},
        HostileRow{"TricklesAByteASecond", Hostile::Trickles, TQuoteFailure::Timeout, ""},
        HostileRow{"RedirectLoop", Hostile::RedirectLoop, TQuoteFailure::TooManyRedirects, ""},
        HostileRow{"FiftyMegabyteAnswer", Hostile::FiftyMegabytes, TQuoteFailure::AnswerTooLarge,
                   ""},
        HostileRow{"EndlessAnswer", Hostile::EndlessAnswer, TQuoteFailure::AnswerTooLarge, ""},
        HostileRow{"ServerError", Hostile::ServerError, TQuoteFailure::HttpStatus,
                   "500 Internal Server Error"},
        HostileRow{"BinaryGarbage", Hostile::Garbage, TQuoteFailure::Unreachable,
                   "Connection closed"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(QuoteClientTest, shouldKeepOnlyTheLastAnswerOwnerOnly) {
    TQuoteClient client(m_server.Address(), AnswerFile());
    m_server.AnswerAlways("1.5\nfirst answer, the longer one\n");
    FetchToEnd(client, QStringLiteral("580000.ss"), QStringLiteral("a"));
    m_server.AnswerAlways("2.5\n");
    FetchToEnd(client, QStringLiteral("600000.ss"), QStringLiteral("a"));
    const QByteArray second = ReadBytes(AnswerFile());
    m_server.AnswerAlways("");
    FetchToEnd(client, QStringLiteral("000002.sz"), QStringLiteral("a"));

    EXPECT_EQ(second, "2.5\n");
    EXPECT_EQ(ReadBytes(AnswerFile()), "");
    EXPECT_EQ(QFileInfo(AnswerFile()).permissions() & OwnerGroupOther,
              QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(QFileInfo(QFileInfo(AnswerFile()).path()).permissions() & OwnerGroupOther,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(QuoteClientTest, shouldMakeAnAnswerFileLeftReadableByOthersOwnerOnly) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(AnswerFile()).path()));
    QFile old(AnswerFile());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    ASSERT_TRUE(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                   QFile::ReadOther));

    Fetch();

    EXPECT_EQ(QFileInfo(AnswerFile()).permissions() & OwnerGroupOther,
              QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(QuoteClientTest, shouldGiveZeroWhenTheAnswerFileCannotBeWritten) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(AnswerFile()).path()));
    QFile old(AnswerFile());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old answer");
    old.close();
    ImmutableFile readOnly(AnswerFile());
    if (!readOnly.Ok())
        GTEST_SKIP() << "chattr +i is not available here";

    const TQuoteResult result = Fetch();

    EXPECT_EQ(result.Price, 0);
    EXPECT_EQ(result.Failure, TQuoteFailure::AnswerFile);
    EXPECT_FALSE(result.Detail.isEmpty());
    EXPECT_EQ(ReadBytes(AnswerFile()), "old answer");
}

TEST_F(QuoteClientTest, shouldFailAndKeepTheLastAnswerWhenTheApplicationIsQuitting) {
    TQuoteClient client(m_server.Address(), AnswerFile());
    m_server.AnswerAlways("1.5\n");
    ASSERT_EQ(FetchToEnd(client, QStringLiteral("580000.ss"), QStringLiteral("a")).Price, 1.5);
    m_server.AnswerAlways("2.5\n");
    std::optional<TQuoteResult> result;
    // The application is told to quit while the request is under way: it ends as interrupted.
    QTimer::singleShot(0, [&] {
        QCoreApplication::quit();
        client.FetchQuote(QStringLiteral("600000.ss"), QStringLiteral("a"),
                          [&](const TQuoteResult &given) { result = given; });
    });

    QCoreApplication::exec(); // returns after the request; the next exec() runs normally again

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->Price, 0);
    EXPECT_EQ(result->Failure, TQuoteFailure::Interrupted);
    EXPECT_FALSE(result->HasAnswer);
    EXPECT_EQ(ReadBytes(AnswerFile()), "1.5\n");
}

// Addresses that are no http or https host alone: each would reach something other than the
// quote server's path. $server stands for the loopback server's address, $host for its host and
// port, $file for a local file.
struct InvalidServerRow {
    const char *name;
    const char *server;
};

class QuoteInvalidServerTest : public QuoteClientTest,
                               public ::testing::WithParamInterface<InvalidServerRow> {};

TEST_P(QuoteInvalidServerTest, shouldFailEveryRequestWithoutSendingIt) {
    // A local file whose first line is a price: a file: address would read it as the answer.
    const QString secret = m_dir.filePath(QStringLiteral("secret.txt"));
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("4.5\nsecret\n");
    file.close();
    const QString server = QString::fromUtf8(GetParam().server)
                               .replace(QStringLiteral("$server"), m_server.Address())
                               .replace(QStringLiteral("$host"), m_server.Address().mid(7))
                               .replace(QStringLiteral("$file"), secret);
    TQuoteClient client(server, AnswerFile());

    const TQuoteResult result = FetchToEnd(client, QStringLiteral("580000.ss"), QStringLiteral("a"));

    EXPECT_EQ(result.Price, 0);
    EXPECT_EQ(result.Failure, TQuoteFailure::InvalidServer);
    EXPECT_EQ(result.Detail, server);
    EXPECT_FALSE(result.HasAnswer);
    EXPECT_EQ(m_server.RequestCount(), 0u);
    EXPECT_FALSE(QFile::exists(AnswerFile()));
}

INSTANTIATE_TEST_SUITE_P(
    Servers, QuoteInvalidServerTest,
    ::testing::Values(InvalidServerRow{"LocalFile", "file://$file#"},
                      InvalidServerRow{"Path", "$server/other"},
                      InvalidServerRow{"Query", "$server?"},
                      InvalidServerRow{"User", "http://user@$host"},
                      InvalidServerRow{"NoScheme", "$host"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
