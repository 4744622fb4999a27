// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/GridModel.h"
#include "HostileQuoteServers.h"
#include "ImmutableFile.h"
#include "LoopbackQuoteServer.h"
#include "common/NumberText.h"
#include "QtPrinters.h"
#include "quotes/QuoteRefresh.h"
#include "RefreshToEnd.h"
#include "ScopedZone.h"
#include "store/uXMLControl.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

using Codes = std::vector<std::pair<QString, QString>>; // warrant code, stock code

QByteArray ReadBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A store over a list file in a temporary folder, a grid and a loopback quote server. Every
// warrant starts with the prices 9 and 19, so a price of 0 shows that a failure replaced it.
class QuoteRefreshTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetStoreMessageHandler([this](const QString &message) { m_storeMessages << message; });
        m_store = std::make_unique<TLocalSetInfo>(ListFile());
        m_store->LoadAll();
    }
    void TearDown() override { SetStoreMessageHandler({}); }

    QString ListFile() const { return m_dir.path() + QStringLiteral("/QZ_Info.XML"); }
    QString AnswerFile() const { return m_dir.path() + QStringLiteral("/cache/kemo.htm"); }

    void UseWarrants(const Codes &codes) {
        const int count = static_cast<int>(codes.size());
        for (int i = 0; i < count; ++i) {
            TStockInfo &record = m_store->Stocks[i];
            record.QZCode = codes[i].first;
            record.QZName = QStringLiteral("权证%1").arg(i + 1);
            record.GPCode = codes[i].second;
            record.GPName = QStringLiteral("正股%1").arg(i + 1);
            record.ZXQZJG = 9;
            record.ZXGPJG = 19;
        }
        m_store->Count = count;
        m_store->SaveAllStocks();
        m_grid.SetColCount(16);
        m_grid.SetRowCount(count + 1);
        for (int row = 1; row <= count; ++row) {
            m_grid.SetCell(2, row, QStringLiteral("9.000"));
            m_grid.SetCell(3, row, QStringLiteral("19.000"));
        }
    }
    void UseWarrants(int count) {
        Codes codes;
        for (int i = 0; i < count; ++i)
            codes.emplace_back(QStringLiteral("58%1").arg(i, 4, 10, QChar(u'0')),
                               QStringLiteral("600000"));
        UseWarrants(codes);
    }

    std::unique_ptr<TQuoteRefresh> MakeRefresh(TQuoteLimits limits = {},
                                               std::optional<QString> server = std::nullopt,
                                               int connections = 1) {
        auto refresh = std::make_unique<TQuoteRefresh>(
            *m_store, m_grid, server.value_or(m_server.Address()), AnswerFile(), limits,
            connections);
        QObject::connect(refresh.get(), &TQuoteRefresh::ProgressChanged,
                         [this](int position) { m_progress.push_back(position); });
        QObject::connect(refresh.get(), &TQuoteRefresh::AnswerReceived,
                         [this](const QString &text) { m_answers << text; });
        QObject::connect(refresh.get(), &TQuoteRefresh::Finished, [this] { ++m_finished; });
        return refresh;
    }

    // An attribute of warrant `index` as the list file holds it now.
    QString FileValue(int index, const char *attribute) {
        TLocalSetInfo reader(ListFile());
        QVariant value;
        reader.ReadValue(QStringLiteral("StockInfo"), QStringLiteral("Stock%1").arg(index + 1),
                         QString::fromLatin1(attribute), value);
        return value.toString();
    }

    QTemporaryDir m_dir;
    LoopbackQuoteServer m_server;
    std::unique_ptr<TLocalSetInfo> m_store;
    TGridModel m_grid;
    QStringList m_storeMessages;
    std::vector<int> m_progress;
    QStringList m_answers;
    int m_finished = 0;
};

TEST_F(QuoteRefreshTest, shouldAskForEachWarrantBeforeItsStockWithTheExchangeSuffix) {
    UseWarrants({{"580000", "600000"}, {"030002", "000002"}});

    RefreshToEnd(*MakeRefresh());

    EXPECT_EQ(m_server.Symbols(),
              (std::vector<std::string>{"580000.ss", "600000.ss", "030002.sz", "000002.sz"}));
    for (const auto &request : m_server.Requests()) {
        EXPECT_EQ(request.target,
                  "/download/javasoft.beans?SYMBOLS=" + request.symbol + "&&format=a");
        EXPECT_EQ(request.headers.find("Accept")->second, "text/html, */*");
        EXPECT_EQ(request.headers.find("User-Agent")->second,
                  "Mozilla/3.0 (compatible; Indy Library)");
        EXPECT_EQ(request.headers.find("Content-Type")->second,
                  "application/x-www-form-urlencoded");
    }
}

// A Hong Kong row asks both codes on the Hong Kong market, the stock's zero-padded; a price the
// server says is delayed says so in its tooltip.
TEST_F(QuoteRefreshTest, shouldAskAHongKongRowsCodesInHongKongAndMarkDelayedPrices) {
    UseWarrants({{"12345", "700"}, {"580000", "600000"}});
    m_store->Stocks[0].SFLX = 3;
    m_server.SetHandler([](const httplib::Request &request, httplib::Response &response) {
        if (request.get_param_value("SYMBOLS").ends_with(".hk"))
            response.set_header("X-Quote-Delay", "15");
        response.set_content("0.152\r\n", "text/plain");
    });

    RefreshToEnd(*MakeRefresh());

    EXPECT_EQ(m_server.Symbols(), (std::vector<std::string>{"12345.hk", "00700.hk", "580000.ss", "600000.ss"}));
    const QRegularExpression delayed(QStringLiteral("^更新于 \\d\\d:\\d\\d:\\d\\d(（北京时间）)?；行情约延迟15分钟$"));
    EXPECT_TRUE(delayed.match(m_grid.ToolTip(2, 1)).hasMatch()) << m_grid.ToolTip(2, 1).toStdString();
    EXPECT_TRUE(delayed.match(m_grid.ToolTip(3, 1)).hasMatch()) << m_grid.ToolTip(3, 1).toStdString();
    EXPECT_FALSE(m_grid.ToolTip(2, 2).contains(QStringLiteral("延迟"))) << m_grid.ToolTip(2, 2).toStdString();
}

// The price's own time, as the server says it, follows the price into its tooltip with its
// date, and stays with the price kept grey when the next request fails; a header that cannot be
// read is ignored. Fetched on Saturday morning, Thursday's close says it is Thursday's.
TEST_F(QuoteRefreshTest, shouldShowThePricesOwnTimeAsTheServerSaysIt) {
    const ScopedZone zone("Asia/Shanghai");
    UseWarrants({{"580000", "600000"}});
    m_server.SetHandler([](const httplib::Request &request, httplib::Response &response) {
        response.set_header("X-Quote-Time", request.get_param_value("SYMBOLS") == "580000.ss"
                                                ? "2026-12-31T07:00:03Z"
                                                : "2026-12-31 15:00:03");
        response.set_content("0.152\r\n", "text/plain");
    });
    auto refresh = MakeRefresh();
    refresh->SetClock([] { return QDateTime::fromString(QStringLiteral("2027-01-02T07:30:38+08:00"), Qt::ISODate); });

    RefreshToEnd(*refresh);

    EXPECT_EQ(m_grid.ToolTip(2, 1), QStringLiteral("更新于 07:30:38；行情时间 2026-12-31 15:00:03"));
    EXPECT_EQ(m_grid.ToolTip(3, 1), QStringLiteral("更新于 07:30:38"));
    EXPECT_FALSE(m_grid.Muted(2, 1)) << "an old quote's time is told, its price not muted for it";

    m_server.SetHandler([](const httplib::Request &, httplib::Response &response) { response.status = 500; });
    RefreshToEnd(*refresh);

    EXPECT_TRUE(m_grid.ToolTip(2, 1).startsWith(QStringLiteral("未更新："))) << m_grid.ToolTip(2, 1).toStdString();
    EXPECT_TRUE(m_grid.ToolTip(2, 1).endsWith(QStringLiteral("；上次更新 07:30；行情时间 2026-12-31 15:00:03")))
        << m_grid.ToolTip(2, 1).toStdString();
}

TEST_F(QuoteRefreshTest, shouldAskAnOptionAndItsFundOnTheirExchangesAndShowFourDecimals) {
    UseWarrants({{"90005043", "159915"}, {"10008123", "510050"}});
    m_store->Stocks[0].SFLX = 2;
    m_server.SetHandler([](const httplib::Request &request, httplib::Response &response) {
        response.set_content(request.get_param_value("SYMBOLS").size() == 11 ? "0.0398\r\n" : "2.154\r\n",
                             "text/plain");
    });

    RefreshToEnd(*MakeRefresh());

    // The option row asks its two prices, then its two bases.
    EXPECT_EQ(m_server.Symbols(),
              (std::vector<std::string>{"90005043.sz", "159915.sz", "90005043.sz", "159915.sz",
                                        "10008123.ss", "510050.ss"}));
    // The option row with its tick's four decimals, the row of a warrant rule with three.
    EXPECT_EQ(m_grid.Cell(2, 1), QStringLiteral("0.0398"));
    EXPECT_EQ(m_grid.Cell(3, 1), QStringLiteral("2.1540"));
    EXPECT_EQ(m_grid.Cell(2, 2), QStringLiteral("0.040"));
}

TEST_F(QuoteRefreshTest, shouldWriteThePricesThatArrivedAndKeepTheOthersEverywhere) {
    UseWarrants({{"580000", "600000"}, {"030002", "000002"}});
    m_server.SetHandler([](const httplib::Request &request, httplib::Response &response) {
        const std::string symbol = request.get_param_value("SYMBOLS");
        if (symbol == "580000.ss")
            response.set_content("1.234\r\n2007-1-5,580000.ss\r\n", "text/plain");
        else if (symbol == "600000.ss")
            response.set_content("N/A\n", "text/plain");
        else if (symbol == "030002.sz")
            response.status = 404;
        else
            response.set_content("25.5\n", "text/plain");
    });
    auto refresh = MakeRefresh();

    EXPECT_TRUE(RefreshToEnd(*refresh));

    EXPECT_DOUBLE_EQ(m_store->Stocks[0].ZXQZJG, 1.234);
    EXPECT_DOUBLE_EQ(m_store->Stocks[0].ZXGPJG, 19);
    EXPECT_DOUBLE_EQ(m_store->Stocks[1].ZXQZJG, 9);
    EXPECT_DOUBLE_EQ(m_store->Stocks[1].ZXGPJG, 25.5);
    EXPECT_EQ(m_grid.Cell(2, 1), "1.234");
    EXPECT_EQ(m_grid.Cell(3, 1), "19.000");
    EXPECT_EQ(m_grid.Cell(2, 2), "9.000");
    EXPECT_EQ(m_grid.Cell(3, 2), "25.500");
    EXPECT_EQ(FileValue(0, "ZXQZJG"), "1.234");
    EXPECT_EQ(FileValue(0, "ZXGPJG"), "19");
    EXPECT_EQ(FileValue(1, "ZXQZJG"), "9");
    EXPECT_EQ(FileValue(1, "ZXGPJG"), "25.5");
    EXPECT_TRUE(m_storeMessages.isEmpty());
    EXPECT_EQ(refresh->RequestCount(), 4);
    EXPECT_EQ(refresh->FailureCount(), 2);
    const QString notANumber =
        QStringLiteral("行情服务器 %1 的应答不是数字：“N/A”").arg(m_server.Address());
    EXPECT_EQ(refresh->SummaryText(),
              QStringLiteral("实盘数据部分更新：4 次请求中 2 次失败，未更新的价格保持原值；"
                             "第一次失败的是 600000.ss：") + notANumber);
    // The cells say which prices are fresh: the kept ones are muted with the reason.
    EXPECT_FALSE(m_grid.Muted(2, 1));
    EXPECT_TRUE(m_grid.ToolTip(2, 1).contains(QRegularExpression(QStringLiteral("^更新于 \\d\\d:\\d\\d:\\d\\d(（北京时间）)?$"))))
        << m_grid.ToolTip(2, 1).toStdString();
    EXPECT_TRUE(m_grid.Muted(3, 1));
    EXPECT_EQ(m_grid.ToolTip(3, 1), QStringLiteral("未更新：") + notANumber);
    EXPECT_TRUE(m_grid.Muted(2, 2));
    EXPECT_EQ(m_grid.ToolTip(2, 2),
              QStringLiteral("未更新：行情服务器 %1 返回 HTTP 404 Not Found").arg(m_server.Address()));
    EXPECT_FALSE(m_grid.Muted(3, 2));
}

// The marks of one refresh are gone when the next one starts: a price that arrives then is no
// longer muted.
// An ETF-option row also asks the bases of its limits (format p): the contract's previous
// settlement and its fund's previous close go into HYQJSJ and BDQSPJ; a base that does not arrive
// keeps its old value. Other rows ask their two prices only.
TEST_F(QuoteRefreshTest, shouldFetchTheLimitBasesOfAnOptionRowAndKeepTheOneThatFails) {
    UseWarrants({{"10008123", "510050"}, {"580000", "600000"}});
    m_store->Stocks[0].SFLX = 2;
    m_store->Stocks[0].HYQJSJ = 0.1;
    m_store->Stocks[0].BDQSPJ = 2.5;
    m_store->SaveAllStocks();
    m_server.SetHandler([](const httplib::Request &request, httplib::Response &response) {
        const std::map<std::string, std::string> answers = {
            {"10008123.ss a", "0.1301"}, {"10008123.ss p", "0.1234"},
            {"510050.ss a", "2.655"},    {"580000.ss a", "1.5"},
            {"600000.ss a", "8.25"}};
        const auto found =
            answers.find(request.get_param_value("SYMBOLS") + ' ' + request.get_param_value("format"));
        if (found == answers.end())
            response.status = 404; // the fund's previous close is unknown here
        else
            response.set_content(found->second + "\r\n", "text/plain");
    });
    auto refresh = MakeRefresh();

    EXPECT_TRUE(RefreshToEnd(*refresh));

    EXPECT_EQ(m_server.Requests().size(), 6u);
    std::vector<std::string> asked;
    for (const auto &request : m_server.Requests())
        asked.push_back(request.symbol + ' ' + request.format);
    EXPECT_EQ(asked, (std::vector<std::string>{"10008123.ss a", "510050.ss a", "10008123.ss p",
                                               "510050.ss p", "580000.ss a", "600000.ss a"}));
    const TStockInfo &option = m_store->Stocks[0];
    EXPECT_EQ(option.ZXQZJG, 0.1301);
    EXPECT_EQ(option.ZXGPJG, 2.655);
    EXPECT_EQ(option.HYQJSJ, 0.1234);
    EXPECT_EQ(option.BDQSPJ, 2.5);
    EXPECT_EQ(FileValue(0, "HYQJSJ"), "0.1234");
    EXPECT_EQ(FileValue(0, "BDQSPJ"), "2.5");
    EXPECT_EQ(FileValue(0, "ZXQZJG"), "0.1301");
    EXPECT_EQ(m_grid.Cell(2, 1), "0.1301");
    EXPECT_EQ(FileValue(1, "HYQJSJ"), "") << "a warrant row gets no bases";
    EXPECT_EQ(m_store->Stocks[1].ZXQZJG, 1.5);
    EXPECT_EQ(refresh->RequestCount(), 6);
    EXPECT_EQ(refresh->FailureCount(), 1);
    EXPECT_TRUE(refresh->SummaryText().startsWith(QStringLiteral("实盘数据部分更新：6 次请求中 1 次失败")))
        << refresh->SummaryText().toStdString();
}

// A held row of a kind without limit bases asks its warrant's previous close too (format p), the
// base of its day P&L, which goes into ZRSPJ; one that does not arrive keeps the old one. A watched
// row asks nothing more than its two prices, also with several requests under way at once.
class QuoteRefreshPreviousCloseTest : public QuoteRefreshTest, public ::testing::WithParamInterface<int> {};

TEST_P(QuoteRefreshPreviousCloseTest, shouldFetchThePreviousCloseOfHeldRowsOnly) {
    UseWarrants({{"12345", "700"}, {"23456", "700"}, {"580000", "600000"}, {"030002", "000002"}});
    m_store->Stocks[0].SFLX = m_store->Stocks[1].SFLX = HongKongRule;
    m_store->Stocks[0].CCSL = 10000;
    m_store->Stocks[0].ZRSPJ = 0.2; // the last refresh's
    m_store->Stocks[2].CCSL = -1000;
    m_store->Stocks[3].CCSL = 500;
    m_store->Stocks[3].ZRSPJ = 1.1;
    m_store->SaveAllStocks();
    m_server.SetHandler([](const httplib::Request &request, httplib::Response &response) {
        const std::map<std::string, std::string> answers = {
            {"12345.hk a", "0.221"}, {"12345.hk p", "0.215"}, {"23456.hk a", "0.5"},
            {"00700.hk a", "388.2"}, {"580000.ss a", "1.3"},  {"580000.ss p", "1.25"},
            {"600000.ss a", "8.25"}, {"030002.sz a", "1.2"},  {"000002.sz a", "9.5"}};
        const auto found =
            answers.find(request.get_param_value("SYMBOLS") + ' ' + request.get_param_value("format"));
        if (found == answers.end())
            response.status = 404; // 030002's previous close is unknown here
        else
            response.set_content(found->second + "\r\n", "text/plain");
    });
    auto refresh = MakeRefresh({}, std::nullopt, GetParam());

    EXPECT_TRUE(RefreshToEnd(*refresh));

    std::vector<std::string> asked;
    for (const auto &request : m_server.Requests())
        asked.push_back(request.symbol + ' ' + request.format);
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"000002.sz a", "00700.hk a", "00700.hk a", "030002.sz a",
                                               "030002.sz p", "12345.hk a", "12345.hk p", "23456.hk a",
                                               "580000.ss a", "580000.ss p", "600000.ss a"}));
    EXPECT_EQ(refresh->RequestCount(), 11);
    EXPECT_EQ(refresh->FailureCount(), 1);
    const std::optional<double> previousCloses[] = {0.215, std::nullopt, 1.25, 1.1};
    const char *filed[] = {"0.215", "", "1.25", "1.1"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_store->Stocks[i].ZRSPJ, previousCloses[i]) << i;
        EXPECT_EQ(FileValue(i, "ZRSPJ"), filed[i]) << i;
        EXPECT_FALSE(m_store->Stocks[i].HYQJSJ || m_store->Stocks[i].BDQSPJ) << i << ": no option bases";
    }
    EXPECT_EQ(m_store->Stocks[0].ZXQZJG, 0.221) << "the last price is not the previous close";
    EXPECT_EQ(m_grid.Cell(2, 1), "0.221");
    EXPECT_EQ(m_store->Stocks[3].ZXQZJG, 1.2);
}

INSTANTIATE_TEST_SUITE_P(Connections, QuoteRefreshPreviousCloseTest, ::testing::Values(1, 4));

TEST_F(QuoteRefreshTest, shouldReplaceTheLastRefreshsMarksWithTheNextOnes) {
    UseWarrants(1);
    m_server.AnswerAlways("0\n");
    auto refresh = MakeRefresh();
    RefreshToEnd(*refresh);
    ASSERT_TRUE(m_grid.Muted(2, 1));

    m_server.AnswerAlways("1.5\n");
    RefreshToEnd(*refresh);

    EXPECT_FALSE(m_grid.Muted(2, 1));
    EXPECT_FALSE(m_grid.Muted(3, 1));
    EXPECT_TRUE(refresh->PriceMarks().Find(m_store->Stocks[0], TPriceMarks::WarrantPrice)->Fresh);
    EXPECT_EQ(m_grid.Cell(2, 1), "1.500");
}

// Automatic refresh asks only for the rows of the markets in session.
TEST_F(QuoteRefreshTest, shouldAskOnlyTheWarrantsAcceptedAndKeepTheOthersPricesAndMarks) {
    UseWarrants({{"580000", "600000"}, {"12345", "00700"}, {"031005", "000012"}});
    m_store->Stocks[1].SFLX = 3;
    auto refresh = MakeRefresh();
    QDateTime clock = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
    refresh->SetClock([&clock] { return clock; });
    m_server.AnswerAlways("1.5\n");
    RefreshToEnd(*refresh);
    const auto arrived = [&](int index) {
        return refresh->PriceMarks().Find(m_store->Stocks[index], TPriceMarks::WarrantPrice)->At;
    };

    // GIVEN new prices for the rows that are not Hong Kong's
    clock = clock.addSecs(10);
    m_server.AnswerAlways("2.5\n");
    m_progress.clear();
    RefreshToEnd(*refresh, [](const TStockInfo &record) { return record.SFLX != 3; });

    EXPECT_EQ(m_server.Symbols().size(), 6u + 4u);
    EXPECT_EQ(m_server.Symbols().back(), "000012.sz");
    EXPECT_EQ(refresh->RequestCount(), 4);
    EXPECT_EQ(m_store->Stocks[1].ZXQZJG, 1.5);
    EXPECT_EQ(FileValue(1, "ZXQZJG"), "1.5");
    EXPECT_EQ(m_grid.Cell(2, 2), "1.500");
    EXPECT_EQ(m_grid.Cell(2, 3), "2.500");
    EXPECT_EQ(arrived(1), clock.addSecs(-10)) << "the row not asked keeps its mark";
    EXPECT_EQ(arrived(2), clock);
    EXPECT_EQ(m_progress, (std::vector<int>{0, 33, 66, 100}));

    // WHEN the next request for a price fails, THEN its mark keeps when the price last arrived
    clock = clock.addSecs(10);
    m_server.AnswerAlways("0\n");
    RefreshToEnd(*refresh);
    EXPECT_FALSE(refresh->PriceMarks().Find(m_store->Stocks[2], TPriceMarks::WarrantPrice)->Fresh);
    EXPECT_EQ(arrived(2), clock.addSecs(-10));
    EXPECT_EQ(arrived(1), clock.addSecs(-20));
}

TEST_F(QuoteRefreshTest, shouldSayWhenNoRequestFailed) {
    UseWarrants(2);
    auto refresh = MakeRefresh();

    RefreshToEnd(*refresh);

    EXPECT_EQ(refresh->SummaryText(),
              QStringLiteral("实盘数据已更新：4 次请求全部成功（行情服务器 %1）").arg(m_server.Address()));
    EXPECT_EQ(refresh->FailureCount(), 0);
    EXPECT_FALSE(refresh->SaveFailed());
}

enum class Fault {
    Word, HtmlPage, Empty, Zero, Negative, NotFound, ServerError, Refused, NeverAnswers,
    RedirectLoop, EndlessAnswer, NotAnHttpAddress, Huge
};

struct FaultRow {
    const char *name;
    Fault fault;
    const char *reason; // %1 is the quote server
};

class QuoteRefreshFaultTest : public QuoteRefreshTest,
                              public ::testing::WithParamInterface<FaultRow> {
protected:
    // Sets the server up to fail every request; returns the address to ask.
    QString Arrange(Fault fault) {
        auto answer = [this](int status, std::string body) {
            m_server.SetHandler([status, body](const httplib::Request &, httplib::Response &response) {
                response.status = status;
                response.set_content(body, "text/html");
            });
        };
        switch (fault) {
        case Fault::Word: answer(200, "N/A\n"); break;
        case Fault::HtmlPage: answer(200, "<html><body>no quote</body></html>\n"); break;
        case Fault::Empty: answer(200, ""); break;
        case Fault::Zero: answer(200, "0\r\n"); break;
        case Fault::Negative: answer(200, "-1.5\n"); break;
        case Fault::Huge: answer(200, "1E308\r\n"); break;
        case Fault::NotFound: answer(404, "1.234"); break;
        case Fault::ServerError: return m_hostile.Address(Hostile::ServerError);
        case Fault::Refused: return m_hostile.Address(Hostile::Refused);
        case Fault::NeverAnswers: return m_hostile.Address(Hostile::NeverAnswers);
        case Fault::RedirectLoop: return m_hostile.Address(Hostile::RedirectLoop);
        case Fault::EndlessAnswer: return m_hostile.Address(Hostile::EndlessAnswer);
        case Fault::NotAnHttpAddress: return QStringLiteral("file:///etc/passwd#");
        }
        return m_server.Address();
    }

    HostileQuoteServers m_hostile{m_server};
};

TEST_P(QuoteRefreshFaultTest, shouldKeepEveryPriceGoOnAndCountTheFailures) {
    UseWarrants(2);
    const Fault fault = GetParam().fault;
    const QString server = Arrange(fault);
    TQuoteLimits limits;
    if (fault == Fault::NeverAnswers)
        limits.Timeout = 200ms;
    auto refresh = MakeRefresh(limits, server);
    const QByteArray fileBefore = ReadBytes(ListFile());

    EXPECT_TRUE(RefreshToEnd(*refresh));

    QString reason = QString::fromUtf8(GetParam().reason);
    if (reason.contains(QStringLiteral("%1")))
        reason = reason.arg(server);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(m_store->Stocks[i].ZXQZJG, 9);
        EXPECT_EQ(m_store->Stocks[i].ZXGPJG, 19);
        EXPECT_EQ(m_grid.Cell(2, i + 1), "9.000");
        EXPECT_EQ(m_grid.Cell(3, i + 1), "19.000");
        EXPECT_TRUE(m_grid.Muted(2, i + 1));
        EXPECT_TRUE(m_grid.Muted(3, i + 1));
    }
    EXPECT_EQ(m_grid.ToolTip(2, 1), QStringLiteral("未更新：") + reason);
    EXPECT_EQ(ReadBytes(ListFile()), fileBefore) << "nothing to write, no rewrite";
    EXPECT_EQ(m_progress, (std::vector<int>{0, 50, 100}));
    EXPECT_TRUE(m_storeMessages.isEmpty());
    EXPECT_EQ(refresh->SummaryText(),
              QStringLiteral("实盘数据未更新：4 次请求全部失败，价格保持原值；第一次失败的是 580000.ss：") +
                  reason);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, QuoteRefreshFaultTest,
    ::testing::Values(
        FaultRow{"Word", Fault::Word, "行情服务器 %1 的应答不是数字：“N/A”"},
        FaultRow{"HtmlPage", Fault::HtmlPage,
                 "行情服务器 %1 的应答不是数字：“<html><body>no quote</body></html>”"},
        FaultRow{"Empty", Fault::Empty, "行情服务器 %1 的应答不是数字：“”"},
        FaultRow{"Zero", Fault::Zero, "行情服务器返回 0"},
        FaultRow{"Negative", Fault::Negative, "行情服务器返回 -1.5"},
        FaultRow{"NotFound", Fault::NotFound, "行情服务器 %1 返回 HTTP 404 Not Found"},
        FaultRow{"ServerError", Fault::ServerError,
                 "行情服务器 %1 返回 HTTP 500 Internal Server Error"},
        FaultRow{"Refused", Fault::Refused, "无法访问行情服务器 %1（Connection refused）"},
        FaultRow{"NeverAnswers", Fault::NeverAnswers, "行情服务器 %1 在 0.2 秒内没有应答"},
        FaultRow{"RedirectLoop", Fault::RedirectLoop, "行情服务器 %1 的重定向超过 15 次"},
        FaultRow{"EndlessAnswer", Fault::EndlessAnswer, "行情服务器 %1 的应答超过 1048576 字节"},
        FaultRow{"NotAnHttpAddress", Fault::NotAnHttpAddress, "行情服务器地址无效：%1"},
        FaultRow{"Huge", Fault::Huge, "行情服务器返回的价格不合理：1E308"}),
    [](const auto &info) { return std::string(info.param.name); });

// Warrants whose quote servers misbehave in every way, between warrants a good server answers:
// the refresh goes on to the end, the good prices arrive, each hostile request keeps its price
// and the summary counts every failure. The deadline is shortened to 4 s: the client's own table shows
// the 10-second one, and here it would only add 12 s of waiting for the two slow servers; 2 s
// proved too short for the good answers while the endless ones kept a loaded machine busy.
TEST_F(QuoteRefreshTest, shouldGoOnPastEveryHostileServerAndCountItsFailures) {
    const std::vector<std::pair<QString, std::optional<Hostile>>> warrants = {
        {"580000", std::nullopt},          {"580001", Hostile::ServerError},
        {"580002", Hostile::Refused},      {"580003", Hostile::NeverAnswers},
        {"580004", std::nullopt},          {"580005", Hostile::Trickles},
        {"580006", Hostile::RedirectLoop}, {"580007", Hostile::FiftyMegabytes},
        {"580008", Hostile::EndlessAnswer}, {"580009", Hostile::Garbage},
        {"580010", std::nullopt},          {"580011", std::nullopt}};
    // Each hostile warrant's symbol gets its own server's behaviour; the good warrants and every
    // stock get 2.5.
    HostileQuoteServers hostile(m_server);
    std::map<std::string, LoopbackQuoteServer::Handler> handlers;
    Codes codes;
    for (const auto &[code, behaviour] : warrants) {
        codes.emplace_back(code, QStringLiteral("600000"));
        if (behaviour)
            handlers[(code + QStringLiteral(".ss")).toStdString()] = hostile.HandlerFor(*behaviour);
    }
    // A server's answer for a code it does not know.
    handlers["580011.ss"] = [](const httplib::Request &, httplib::Response &response) {
        response.set_content("0\n", "text/plain");
    };
    UseWarrants(codes);
    m_server.SetHandler([handlers](const httplib::Request &request, httplib::Response &response) {
        const auto found = handlers.find(request.get_param_value("SYMBOLS"));
        if (found != handlers.end())
            found->second(request, response);
        else
            response.set_content("2.5\n", "text/plain");
    });
    auto refresh = MakeRefresh({.Timeout = 4s});

    EXPECT_TRUE(RefreshToEnd(*refresh));

    for (int i = 0; i < static_cast<int>(warrants.size()); ++i) {
        SCOPED_TRACE(warrants[i].first.toStdString());
        const bool good = !warrants[i].second && i != 11;
        EXPECT_EQ(m_store->Stocks[i].ZXQZJG, good ? 2.5 : 9);
        EXPECT_EQ(m_store->Stocks[i].ZXGPJG, 2.5);
        EXPECT_EQ(m_grid.Cell(2, i + 1), good ? "2.500" : "9.000");
        EXPECT_EQ(m_grid.Cell(3, i + 1), "2.500");
        EXPECT_EQ(m_grid.Muted(2, i + 1), !good);
        EXPECT_FALSE(m_grid.Muted(3, i + 1));
        EXPECT_EQ(FileValue(i, "ZXQZJG"), good ? "2.5" : "9");
        EXPECT_EQ(FileValue(i, "ZXGPJG"), "2.5");
    }
    EXPECT_EQ(m_progress.back(), 100);
    EXPECT_EQ(m_finished, 1);
    EXPECT_EQ(refresh->RequestCount(), 24);
    EXPECT_EQ(refresh->FailureCount(), 9);
    EXPECT_EQ(refresh->SummaryText(),
              QStringLiteral("实盘数据部分更新：24 次请求中 9 次失败，未更新的价格保持原值；"
                             "第一次失败的是 580001.ss：行情服务器 %1 返回 HTTP 500 Internal Server Error")
                  .arg(m_server.Address()));
}

struct ProgressRow {
    const char *name;
    int warrants;
    std::vector<int> positions;
};

// 0, then k × 100 / n for k = 1..n.
std::vector<int> Positions(int n) {
    std::vector<int> positions{0};
    for (int k = 1; k <= n; ++k)
        positions.push_back(k * 100 / n);
    return positions;
}

class QuoteRefreshProgressTest : public QuoteRefreshTest,
                                 public ::testing::WithParamInterface<ProgressRow> {};

TEST_P(QuoteRefreshProgressTest, shouldMoveInProportionToTheWarrantsAnsweredFromZeroToHundred) {
    UseWarrants(GetParam().warrants);
    auto refresh = MakeRefresh();

    RefreshToEnd(*refresh);
    const std::vector<int> first = std::exchange(m_progress, {});
    RefreshToEnd(*refresh);

    EXPECT_EQ(first, GetParam().positions);
    EXPECT_EQ(m_progress, GetParam().positions); // a second refresh starts from 0 again
    EXPECT_EQ(m_server.Requests().size(), 4u * GetParam().warrants);
}

INSTANTIATE_TEST_SUITE_P(
    Warrants, QuoteRefreshProgressTest,
    ::testing::Values(ProgressRow{"None", 0, {0, 100}},
                      ProgressRow{"One", 1, {0, 100}},
                      ProgressRow{"Three", 3, {0, 33, 66, 100}},
                      ProgressRow{"Sixty", 60, Positions(60)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(QuoteRefreshTest, shouldSendNothingWithoutWarrants) {
    UseWarrants(0);
    auto refresh = MakeRefresh();

    EXPECT_TRUE(RefreshToEnd(*refresh));

    EXPECT_TRUE(m_server.Requests().empty());
    EXPECT_EQ(refresh->RequestCount(), 0);
    EXPECT_EQ(refresh->SummaryText(),
              QStringLiteral("实盘数据已更新：没有发送请求（行情服务器 %1）").arg(m_server.Address()));
}

TEST_F(QuoteRefreshTest, shouldReportEachStoredAnswerAndLeaveTheLastInTheAnswerFile) {
    UseWarrants({{"580000", "600000"}, {"030002", "000002"}});
    m_server.SetHandler([](const httplib::Request &request, httplib::Response &response) {
        const std::string symbol = request.get_param_value("SYMBOLS");
        if (symbol == "030002.sz")
            response.status = 500;
        else
            response.set_content("1.5\r\n" + symbol + "\r\n", "text/plain");
    });

    RefreshToEnd(*MakeRefresh());

    EXPECT_EQ(m_answers, (QStringList{"1.5\r\n580000.ss\r\n", "1.5\r\n600000.ss\r\n",
                                      "1.5\r\n000002.sz\r\n"}));
    EXPECT_EQ(ReadBytes(AnswerFile()), "1.5\r\n000002.sz\r\n");
}

TEST_F(QuoteRefreshTest, shouldHandleEventsWhileARequestRuns) {
    UseWarrants(1);
    std::optional<qsizetype> answersWhenTimerFired;
    QTimer::singleShot(0, [&] { answersWhenTimerFired = m_answers.size(); });

    RefreshToEnd(*MakeRefresh());

    ASSERT_TRUE(answersWhenTimerFired.has_value());
    EXPECT_EQ(*answersWhenTimerFired, 0);
}

TEST_F(QuoteRefreshTest, shouldEndAtAListFileThatCannotBeWrittenKeepingWhatWasWritten) {
    UseWarrants(3);
    m_server.AnswerAlways("1.5\n");
    auto refresh = MakeRefresh();
    std::optional<ImmutableFile> readOnly;
    // The list file turns read-only while the second warrant's requests run.
    QObject::connect(refresh.get(), &TQuoteRefresh::AnswerReceived, [&] {
        if (m_answers.size() == 3)
            readOnly.emplace(ListFile());
    });

    QString message;
    try {
        RefreshToEnd(*refresh);
        ADD_FAILURE() << "the refresh went on past a failed write";
    } catch (const std::exception &error) {
        message = QString::fromUtf8(error.what());
    }
    if (!readOnly || !readOnly->Ok())
        GTEST_SKIP() << "chattr +i is not available here";

    EXPECT_FALSE(message.isEmpty());
    // The third warrant's request was sent before the second's write failed and aborted with
    // it, so the server may or may not have seen it; nothing more was sent.
    EXPECT_EQ(m_answers.size(), 4u);
    EXPECT_LE(m_server.Requests().size(), 5u);
    // The first warrant is complete everywhere.
    EXPECT_EQ(FileValue(0, "ZXQZJG"), "1.5");
    EXPECT_EQ(m_grid.Cell(2, 1), "1.500");
    // The second keeps its old prices everywhere: record, grid and file agree.
    EXPECT_EQ(m_store->Stocks[1].ZXQZJG, 9);
    EXPECT_EQ(m_store->Stocks[1].ZXGPJG, 19);
    EXPECT_EQ(FileValue(1, "ZXQZJG"), "9");
    EXPECT_EQ(FileValue(1, "ZXGPJG"), "19");
    EXPECT_EQ(m_grid.Cell(2, 2), "9.000");
    EXPECT_EQ(m_grid.Cell(3, 2), "19.000");
    // The third was not asked for.
    EXPECT_EQ(m_store->Stocks[2].ZXQZJG, 9);
    EXPECT_EQ(m_progress, (std::vector<int>{0, 33}));
    EXPECT_FALSE(refresh->IsRunning());
    EXPECT_EQ(m_finished, 1);
    EXPECT_EQ(refresh->SummaryText(),
              QStringLiteral("实盘数据获取中止（%1）：4 次请求全部成功（行情服务器 %2）；未更新的价格保持原值")
                  .arg(message, m_server.Address()));
}

TEST_F(QuoteRefreshTest, shouldStopAtAListFileThatCannotBeReadToSaveThePrices) {
    UseWarrants(3);
    // The list file is deleted when the first warrant's stock request arrives.
    m_server.SetHandler([this](const httplib::Request &, httplib::Response &response) {
        if (m_server.RequestCount() == 2)
            QFile::remove(ListFile());
        response.set_content("1.5\n", "text/plain");
    });
    auto refresh = MakeRefresh();

    EXPECT_TRUE(RefreshToEnd(*refresh));

    // The store said once that it could not save, and nothing more was asked or written: the
    // second warrant's request, sent before the save, may or may not have reached the server.
    EXPECT_EQ(m_storeMessages, QStringList{QStringLiteral("保存失败：%1（文件不存在）").arg(ListFile())});
    EXPECT_EQ(m_answers.size(), 2);
    EXPECT_LE(m_server.Requests().size(), 3u);
    EXPECT_FALSE(QFile::exists(ListFile()));
    // The first warrant keeps its old prices in the record and the grid, as the file does
    // after the refused save; the others were not asked for.
    EXPECT_EQ(m_store->Stocks[0].ZXQZJG, 9);
    EXPECT_EQ(m_store->Stocks[0].ZXGPJG, 19);
    EXPECT_EQ(m_grid.Cell(2, 1), "9.000");
    EXPECT_EQ(m_grid.Cell(3, 1), "19.000");
    EXPECT_EQ(m_store->Stocks[1].ZXQZJG, 9);
    EXPECT_EQ(m_progress, (std::vector<int>{0}));
    EXPECT_FALSE(refresh->IsRunning());
    EXPECT_EQ(m_finished, 1);
    EXPECT_TRUE(refresh->SaveFailed());
    EXPECT_EQ(refresh->SummaryText(),
              QStringLiteral("实盘数据获取中止：价格未能保存到 %1：2 次请求全部成功（行情服务器 %2）；"
                             "未更新的价格保持原值")
                  .arg(ListFile(), m_server.Address()));
}

TEST_F(QuoteRefreshTest, shouldStopWithoutWritingWhenTheApplicationQuitsDuringARequest) {
    UseWarrants(2);
    m_server.AnswerAlways("1.5\n");
    auto refresh = MakeRefresh();
    // The application is told to quit while the first warrant's request runs: the stock's
    // request then cannot finish.
    QObject::connect(refresh.get(), &TQuoteRefresh::AnswerReceived,
                     [] { QCoreApplication::quit(); });
    std::optional<bool> started;
    QTimer::singleShot(0, [&] { started = refresh->Start(); });

    QCoreApplication::exec(); // returns after the refresh; the next exec() runs normally again

    ASSERT_EQ(started, true);
    EXPECT_EQ(m_answers.size(), 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(m_store->Stocks[i].ZXQZJG, 9);
        EXPECT_EQ(m_store->Stocks[i].ZXGPJG, 19);
        EXPECT_EQ(FileValue(i, "ZXGPJG"), "19");
        EXPECT_EQ(m_grid.Cell(3, i + 1), "19.000");
    }
    EXPECT_EQ(m_progress, (std::vector<int>{0}));
    EXPECT_FALSE(refresh->IsRunning());
    EXPECT_EQ(m_finished, 1);
    EXPECT_EQ(refresh->SummaryText(),
              QStringLiteral("实盘数据获取已停止：2 次请求中 1 次失败，第一次失败的是 600000.ss：对行情服务器 "
                             "%1 的请求在完成前被中断；未更新的价格保持原值")
                  .arg(m_server.Address()));
}

struct StopRow {
    const char *name;
    int stopAfterAnswer;
    size_t requests;
    double firstWarrantPrice; // in memory and the list file afterwards
    std::vector<int> progress;
};

class QuoteRefreshStopTest : public QuoteRefreshTest,
                             public ::testing::WithParamInterface<StopRow> {};

TEST_P(QuoteRefreshStopTest, shouldEndAfterTheRequestUnderWay) {
    UseWarrants(3);
    m_server.AnswerAlways("1.5\n");
    auto refresh = MakeRefresh();
    QObject::connect(refresh.get(), &TQuoteRefresh::AnswerReceived, [&] {
        if (m_answers.size() == GetParam().stopAfterAnswer)
            refresh->Stop();
    });

    EXPECT_TRUE(RefreshToEnd(*refresh));

    EXPECT_EQ(m_server.Requests().size(), GetParam().requests);
    EXPECT_EQ(m_store->Stocks[0].ZXQZJG, GetParam().firstWarrantPrice);
    EXPECT_EQ(FileValue(0, "ZXQZJG").toDouble(), GetParam().firstWarrantPrice);
    EXPECT_EQ(m_store->Stocks[1].ZXQZJG, 9);
    EXPECT_EQ(m_progress, GetParam().progress);
    EXPECT_FALSE(refresh->IsRunning());
    EXPECT_EQ(m_finished, 1);
    EXPECT_TRUE(refresh->SummaryText().startsWith(QStringLiteral("实盘数据获取已停止：")));
}

INSTANTIATE_TEST_SUITE_P(
    Moments, QuoteRefreshStopTest,
    ::testing::Values(StopRow{"DuringTheWarrantRequest", 1, 1, 9, {0}},
                      StopRow{"DuringTheStockRequest", 2, 2, 1.5, {0, 33}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(QuoteRefreshTest, shouldRefuseASecondRefreshWhileOneRuns) {
    UseWarrants(2);
    auto refresh = MakeRefresh();
    std::optional<bool> secondStarted;
    bool runningMeanwhile = false;
    QObject::connect(refresh.get(), &TQuoteRefresh::AnswerReceived, [&] {
        if (!secondStarted) {
            runningMeanwhile = refresh->IsRunning();
            secondStarted = refresh->Start();
        }
    });

    EXPECT_TRUE(RefreshToEnd(*refresh));

    EXPECT_EQ(secondStarted, false);
    EXPECT_TRUE(runningMeanwhile);
    EXPECT_EQ(m_server.Requests().size(), 4u);
    EXPECT_EQ(m_finished, 1);
    EXPECT_FALSE(refresh->IsRunning());
}

TEST_F(QuoteRefreshTest, shouldStopAtTheListsCurrentEndWhenItShrinks) {
    UseWarrants(3);
    m_server.AnswerAlways("1.5\n");
    auto refresh = MakeRefresh();
    QObject::connect(refresh.get(), &TQuoteRefresh::AnswerReceived, [&] { m_store->Count = 1; });

    RefreshToEnd(*refresh);

    EXPECT_EQ(m_server.Requests().size(), 2u);
    EXPECT_EQ(m_store->Stocks[0].ZXQZJG, 1.5);
    EXPECT_EQ(m_store->Stocks[1].ZXQZJG, 9);
    EXPECT_EQ(m_progress, (std::vector<int>{0, 33, 100}));
}

class QuoteRefreshReplacedWarrantTest : public QuoteRefreshTest,
                                        public ::testing::WithParamInterface<int> {};

// A warrant whose code changes after its requests were sent keeps its prices: the answers are
// checked against the codes they were asked for, also for warrants after the first and while
// every request is under way at once.
TEST_P(QuoteRefreshReplacedWarrantTest, shouldNotGiveAWarrantReplacedMeanwhileTheOldOnesPrices) {
    const int replaced = GetParam();
    UseWarrants({{"580000", "600000"}, {"030002", "002594"}, {"580003", "600003"}});
    m_server.SetHandler([](const httplib::Request &request, httplib::Response &response) {
        // Each symbol's own price: 580000.ss gives 5.8, 002594.sz gives 0.02594 ...
        const std::string symbol = request.get_param_value("SYMBOLS");
        response.set_content(symbol.substr(0, 6) + "e-5\n", "text/plain");
    });
    auto refresh = MakeRefresh({}, std::nullopt, 6);
    QObject::connect(refresh.get(), &TQuoteRefresh::AnswerReceived, [&] {
        if (m_answers.size() == 1)
            m_store->Stocks[replaced].QZCode = QStringLiteral("580999");
    });

    RefreshToEnd(*refresh);

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TStockInfo &record = m_store->Stocks[i];
        const double warrant = i == replaced ? 9 : record.QZCode.toDouble() * 1e-5;
        const double stock = i == replaced ? 19 : record.GPCode.toDouble() * 1e-5;
        EXPECT_DOUBLE_EQ(record.ZXQZJG, warrant);
        EXPECT_DOUBLE_EQ(record.ZXGPJG, stock);
        EXPECT_DOUBLE_EQ(FileValue(i, "ZXQZJG").toDouble(), warrant);
        EXPECT_EQ(m_grid.Cell(2, i + 1), FormatPrice(warrant));
    }
    EXPECT_EQ(m_server.Requests().size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Warrants, QuoteRefreshReplacedWarrantTest, ::testing::Values(0, 1, 2));

// Sixty warrants with every request under way at once against a server that answers later
// requests sooner: each price lands on its own warrant, and the warrants are applied strictly
// in list order (whenever the progress moves, the warrants holding new prices are a prefix of
// the list that covers at least the steps made, written together per group commit).
TEST_F(QuoteRefreshTest, shouldApplyParallelAnswersInListOrderEachOnItsOwnWarrant) {
    Codes codes;
    for (int i = 0; i < 60; ++i)
        codes.emplace_back(QStringLiteral("58%1").arg(i, 4, 10, QChar(u'0')),
                           QStringLiteral("60%1").arg(i, 4, 10, QChar(u'0')));
    UseWarrants(codes);
    std::atomic<int> underWay = 0;
    std::atomic<int> mostUnderWay = 0;
    m_server.SetHandler([&](const httplib::Request &request, httplib::Response &response) {
        const int now = ++underWay;
        mostUnderWay = std::max(mostUnderWay.load(), now);
        const std::string symbol = request.get_param_value("SYMBOLS");
        const int serial = std::stoi(symbol.substr(2, 4));
        m_server.WaitForRelease(std::chrono::milliseconds(30 - serial / 2));
        --underWay;
        response.set_content(symbol.substr(0, 6) + "e-6\n", "text/plain");
    });
    auto refresh = MakeRefresh({}, std::nullopt, 60);
    std::vector<int> appliedAtStep;
    QObject::connect(refresh.get(), &TQuoteRefresh::ProgressChanged, [&](int position) {
        if (position == 0)
            return;
        int applied = 0;
        while (applied < 60 && m_store->Stocks[applied].ZXQZJG != 9)
            ++applied;
        for (int i = applied; i < 60; ++i)
            EXPECT_EQ(m_store->Stocks[i].ZXQZJG, 9) << "warrant " << i << " before " << applied;
        appliedAtStep.push_back(applied);
    });

    EXPECT_TRUE(RefreshToEnd(*refresh));

    ASSERT_EQ(appliedAtStep.size(), 60u);
    for (size_t step = 0; step < appliedAtStep.size(); ++step) {
        EXPECT_GE(appliedAtStep[step], int(step) + 1);
        if (step > 0) {
            EXPECT_GE(appliedAtStep[step], appliedAtStep[step - 1]);
        }
    }
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(m_store->Stocks[i].ZXQZJG, (580000 + i) * 1e-6);
        EXPECT_DOUBLE_EQ(m_store->Stocks[i].ZXGPJG, (600000 + i) * 1e-6);
        EXPECT_DOUBLE_EQ(FileValue(i, "ZXGPJG").toDouble(), (600000 + i) * 1e-6);
    }
    EXPECT_GT(mostUnderWay.load(), 6); // more than one network manager's connections
    EXPECT_EQ(refresh->FailureCount(), 0);
}

} // namespace
