// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliFixture.h"
#include "ImmutableFile.h"
#include "LoopbackQuoteServer.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>
#include <string>

namespace {

// `velmora-cli grid --refresh` against a quote server on loopback that answers 1.5 for every
// warrant (codes starting 58 or 03) and 12.25 for every stock.
class CliRefreshTest : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_server.SetHandler([](const httplib::Request &request, httplib::Response &response) {
            const std::string symbol = request.get_param_value("SYMBOLS");
            const bool warrant = symbol.rfind("58", 0) == 0 || symbol.rfind("03", 0) == 0;
            response.set_content(warrant ? "1.5\n" : "12.25\n", "text/plain");
        });
    }

    // A list file of two warrants whose prices are 9 and 19.
    QString TwoWarrants() {
        const QString path = m_dir.filePath(QStringLiteral("two.xml"));
        WriteFile(path, QStringLiteral(
                            "<?xml version=\"1.0\" encoding=\"gb2312\"?><configuration1><StockInfo>"
                            "<PubInfo StockCount=\"2\" wfxll=\"0.018\"/>"
                            "<Stock1 QZName=\"宝钢JTB1\" QZCode=\"580000\" GPName=\"Ｇ宝钢\" GPCode=\"600019\" "
                            "QZLX=\"0\" XQJG=\"4.5\" ZXQZJG=\"9\" ZXGPJG=\"19\"/>"
                            "<Stock2 QZName=\"五粮YGC1\" QZCode=\"030002\" GPName=\"Ｇ五粮液\" GPCode=\"000858\" "
                            "QZLX=\"0\" XQJG=\"6.93\" ZXQZJG=\"9\" ZXGPJG=\"19\"/>"
                            "</StockInfo></configuration1>"));
        return path;
    }

    void WriteSettings(const QString &quoteServer, const QString &more = {}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsFile()).path()));
        WriteFile(SettingsFile(), QStringLiteral("[General]\nQuoteServer=%1\n").arg(quoteServer) + more);
    }
    // One request under way at a time, so that a test can tell which warrant a fault meets.
    void OneRequestAtATime() { WriteSettings(m_server.Address(), QStringLiteral("QuoteConnections=1\n")); }

    // The attribute of Stock<number> in the list file, by a plain text search.
    static QString FileValue(const QString &path, int number, const QString &attribute) {
        const QString text = ReadFile(path);
        const qsizetype element = text.indexOf(QStringLiteral("<Stock%1 ").arg(number));
        if (element < 0)
            return QStringLiteral("(no element)");
        const QString tag = text.mid(element, text.indexOf(u'>', element) - element);
        const QString key = u' ' + attribute + QStringLiteral("=\"");
        const qsizetype start = tag.indexOf(key);
        if (start < 0)
            return QStringLiteral("(no attribute)");
        const qsizetype valueStart = start + key.size();
        return tag.mid(valueStart, tag.indexOf(u'"', valueStart) - valueStart);
    }

    static QString ClosedPortAddress() {
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        const quint16 port = closed.serverPort();
        closed.close();
        return QStringLiteral("http://127.0.0.1:%1").arg(port);
    }

    LoopbackQuoteServer m_server;
};

TEST_F(CliRefreshTest, shouldPrintAndSaveTheFetchedPricesAndOnlyTheSummaryIntoAPipe) {
    const CliRun run = Cli({QStringLiteral("grid"), QStringLiteral("--refresh"),
                            QStringLiteral("--quote-server"), m_server.Address()});

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.out.size(), 16);
    for (int row = 1; row <= 15; ++row) {
        EXPECT_EQ(Fields(run.out[row]).value(2), "1.500") << row;
        EXPECT_EQ(Fields(run.out[row]).value(3), "12.250") << row;
        EXPECT_EQ(FileValue(DataFile(), row, QStringLiteral("ZXQZJG")), "1.5") << row;
        EXPECT_EQ(FileValue(DataFile(), row, QStringLiteral("ZXGPJG")), "12.25") << row;
    }
    // All 30 under way at once (the default for a server on this machine), in any order.
    ASSERT_EQ(m_server.RequestCount(), 30u);
    const std::vector<std::string> symbols = m_server.Symbols();
    EXPECT_NE(std::find(symbols.begin(), symbols.end(), "580000.ss"), symbols.end());
    EXPECT_NE(std::find(symbols.begin(), symbols.end(), "600019.ss"), symbols.end());
    // Standard error is a pipe here: no progress line, the summary alone.
    EXPECT_EQ(run.ErrLines(),
              QStringList{QStringLiteral("实盘数据已更新：30 次请求全部成功（行情服务器 %1）").arg(m_server.Address())});
    EXPECT_EQ(ReadFile(AnswerFile()), "12.25\n"); // the last answer, in the cache folder
}

// On a terminal the progress is one line rewritten in place, and the summary takes its place.
TEST_F(CliRefreshTest, shouldRewriteOneProgressLineOnATerminal) {
    const QString path = TwoWarrants();
    const QString command = QStringLiteral("'%1' grid --file '%2' --refresh --quote-server %3 >/dev/null")
                                .arg(QStringLiteral(VELMORA_CLI), path, m_server.Address());

    // script(1) gives the tool a terminal and copies what it writes there.
    const CliRun run = Run(QStringLiteral("script"),
                           {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});

    if (run.exitCode == -1)
        GTEST_SKIP() << "script(1) is not available";
    EXPECT_EQ(run.exitCode, 0);
    const QString summary =
        QStringLiteral("实盘数据已更新：4 次请求全部成功（行情服务器 %1）").arg(m_server.Address());
    EXPECT_EQ(run.outBytes,
              (QStringLiteral("\r获取实盘数据：0%\r获取实盘数据：50%\r获取实盘数据：100%\r\x1b[K") +
               summary + QStringLiteral("\r\n"))
                  .toUtf8());
}

TEST_F(CliRefreshTest, shouldRefreshBeforeCalculating) {
    const QString path = TwoWarrants();
    const QStringList refreshAndCalculate = {QStringLiteral("grid"), QStringLiteral("--file"), path,
                                             QStringLiteral("--refresh"), QStringLiteral("--calc"),
                                             QStringLiteral("--quote-server"), m_server.Address()};

    const CliRun refreshed = Cli(refreshAndCalculate);
    // The same calculation over the prices saved by the refresh.
    const CliRun calculated = Cli({QStringLiteral("grid"), QStringLiteral("--file"), path,
                                   QStringLiteral("--calc")});

    EXPECT_EQ(refreshed.exitCode, 0);
    ASSERT_EQ(refreshed.out.size(), 3);
    EXPECT_EQ(Fields(refreshed.out[1]).value(2), "1.500");
    EXPECT_NE(Fields(refreshed.out[1]).value(5), ""); // the upper limit was computed
    EXPECT_EQ(Fields(refreshed.out[1]).value(16), "1");
    EXPECT_FALSE(refreshed.err.contains(QStringLiteral("操作提示"))) << refreshed.err.toStdString();
    EXPECT_EQ(refreshed.out, calculated.out);
}

TEST_F(CliRefreshTest, shouldKeepThePricesOfARefusedConnectionSayWhyAndExitWithThree) {
    const QString path = TwoWarrants();
    const QString closed = ClosedPortAddress();

    const CliRun run = Cli({QStringLiteral("grid"), QStringLiteral("--file"), path,
                            QStringLiteral("--refresh"), QStringLiteral("--quote-server"), closed});

    EXPECT_EQ(run.exitCode, 3);
    ASSERT_EQ(run.out.size(), 3);
    for (int row = 1; row <= 2; ++row) {
        EXPECT_EQ(Fields(run.out[row]).value(2), "9.000") << row;
        EXPECT_EQ(Fields(run.out[row]).value(3), "19.000") << row;
        EXPECT_EQ(FileValue(path, row, QStringLiteral("ZXQZJG")), "9") << row;
        EXPECT_EQ(FileValue(path, row, QStringLiteral("ZXGPJG")), "19") << row;
    }
    EXPECT_EQ(run.ErrLines(),
              QStringList{QStringLiteral("实盘数据未更新：4 次请求全部失败，价格保持原值；第一次失败的是 "
                                         "580000.ss：无法访问行情服务器 %1（Connection refused）")
                              .arg(closed)});
}

// Some prices arrive, one is 0 (a code the server does not know): the others are saved, that one
// keeps its price, and the exit status says that not everything was fetched.
TEST_F(CliRefreshTest, shouldExitWithThreeWhenSomePricesWereKept) {
    const QString path = TwoWarrants();
    m_server.SetHandler([](const httplib::Request &request, httplib::Response &response) {
        response.set_content(request.get_param_value("SYMBOLS") == "030002.sz" ? "0\n" : "2.5\n",
                             "text/plain");
    });

    const CliRun run = Cli({QStringLiteral("grid"), QStringLiteral("--file"), path,
                            QStringLiteral("--refresh"), QStringLiteral("--quote-server"),
                            m_server.Address()});

    EXPECT_EQ(run.exitCode, 3);
    ASSERT_EQ(run.out.size(), 3);
    EXPECT_EQ(Fields(run.out[1]).value(2), "2.500");
    EXPECT_EQ(Fields(run.out[2]).value(2), "9.000");
    EXPECT_EQ(Fields(run.out[2]).value(3), "2.500");
    EXPECT_EQ(FileValue(path, 2, QStringLiteral("ZXQZJG")), "9");
    EXPECT_EQ(FileValue(path, 2, QStringLiteral("ZXGPJG")), "2.5");
    EXPECT_EQ(run.ErrLines(),
              QStringList{QStringLiteral("实盘数据部分更新：4 次请求中 1 次失败，未更新的价格保持原值；"
                                         "第一次失败的是 030002.sz：行情服务器返回 0")});
}

// Which quote server a run asks, from the settings file and the option.
enum class Address { None, Loopback, Closed };

struct ServerChoiceRow {
    const char *name;
    Address setting; // QuoteServer in velmora.ini
    Address option;  // --quote-server
    bool loopbackAsked;
};

class CliQuoteServerChoiceTest : public CliRefreshTest,
                                 public ::testing::WithParamInterface<ServerChoiceRow> {
protected:
    QString AddressOf(Address address) {
        if (address == Address::Loopback)
            return m_server.Address();
        if (!m_closed)
            m_closed = ClosedPortAddress();
        return *m_closed;
    }
    std::optional<QString> m_closed;
};

TEST_P(CliQuoteServerChoiceTest, shouldAskTheOptionsServerElseTheSettingsOne) {
    const ServerChoiceRow &row = GetParam();
    if (row.setting != Address::None)
        WriteSettings(AddressOf(row.setting));
    QStringList arguments = {QStringLiteral("grid"), QStringLiteral("--file"), TwoWarrants(),
                             QStringLiteral("--refresh")};
    if (row.option != Address::None)
        arguments << QStringLiteral("--quote-server") << AddressOf(row.option);

    const CliRun run = Cli(arguments);

    EXPECT_EQ(run.exitCode, row.loopbackAsked ? 0 : 3); // the closed server gives no price
    EXPECT_EQ(m_server.RequestCount(), row.loopbackAsked ? 4u : 0u);
    const Address asked = row.option != Address::None ? row.option : row.setting;
    EXPECT_TRUE(run.err.contains(AddressOf(asked))) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Choices, CliQuoteServerChoiceTest,
    ::testing::Values(ServerChoiceRow{"SettingAlone", Address::Loopback, Address::None, true},
                      ServerChoiceRow{"OptionOverLoopbackSetting", Address::Loopback, Address::Closed, false},
                      ServerChoiceRow{"OptionOverClosedSetting", Address::Closed, Address::Loopback, true},
                      ServerChoiceRow{"OptionWithoutSettingsFile", Address::None, Address::Loopback, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CliRefreshTest, shouldFailWithTheMessageWhenTheListFileCannotBeWritten) {
    const QString path = TwoWarrants();
    const QString before = ReadFile(path);
    OneRequestAtATime();
    const ImmutableFile readOnly(path);
    if (!readOnly.Ok())
        GTEST_SKIP() << "chattr +i is not available here (needs root and a file system with the "
                        "immutable flag)";

    const CliRun run = Cli({QStringLiteral("grid"), QStringLiteral("--file"), path,
                            QStringLiteral("--refresh"), QStringLiteral("--quote-server"),
                            m_server.Address()});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QStringList());
    // The first warrant's two requests; the second warrant's, sent before the first one's write
    // failed, may or may not have reached the server before the tool ended.
    EXPECT_GE(m_server.RequestCount(), 2u);
    EXPECT_LE(m_server.RequestCount(), 3u);
    EXPECT_TRUE(run.ErrLines().value(run.ErrLines().size() - 1).startsWith(QStringLiteral("保存失败：") + path + u'（'))
        << run.err.toStdString();
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(CliRefreshTest, shouldStopAndFailWhenTheListFileVanishesDuringTheRefresh) {
    const QString path = TwoWarrants();
    OneRequestAtATime();
    m_server.SetHandler([path](const httplib::Request &, httplib::Response &response) {
        QFile::remove(path);
        response.set_content("2.5\n", "text/plain");
    });

    const CliRun run = Cli({QStringLiteral("grid"), QStringLiteral("--file"), path,
                            QStringLiteral("--refresh"), QStringLiteral("--quote-server"),
                            m_server.Address()});

    EXPECT_EQ(run.exitCode, 1); // the prices were not saved
    EXPECT_EQ(run.ErrLines(),
              QStringList({QStringLiteral("保存失败：%1（文件不存在）").arg(path),
                           QStringLiteral("实盘数据获取中止：价格未能保存到 %1：2 次请求全部成功（行情服务器 %2）；"
                                          "未更新的价格保持原值")
                               .arg(path, m_server.Address())}));
    // The refresh stopped at the first warrant: the grid shows the prices it was loaded with.
    ASSERT_EQ(run.out.size(), 3);
    EXPECT_EQ(Fields(run.out[1]).value(2), "9.000");
    EXPECT_EQ(Fields(run.out[2]).value(2), "9.000");
    EXPECT_GE(m_server.RequestCount(), 2u);
    EXPECT_LE(m_server.RequestCount(), 3u); // the second warrant's request was already sent
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
