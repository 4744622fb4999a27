// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliFixture.h"
#include "FakeOptionGateway.h"

#include <gtest/gtest.h>

namespace {

// velmora-cli chain against a loopback gateway answering the recorded chain of 510050's 2703:
// eleven standard strikes, an adjusted call and put at 2.900, a put that did not trade, a call
// Eastmoney answered without limit prices or open interest.
class CliChainTest : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_path = m_dir.filePath(QStringLiteral("list.xml"));
        WriteFile(m_path, QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\"?><configuration1><StockInfo>"
                                         "<PubInfo StockCount=\"0\" wfxll=\"0.015\"/></StockInfo></configuration1>"));
    }

    CliRun Chain(const QStringList &arguments) {
        return Cli(QStringList{QStringLiteral("chain")} + arguments +
                   QStringList{QStringLiteral("--file"), m_path, QStringLiteral("--quote-server"), m_gateway.Address()});
    }

    // The board's line whose strike cell (the 13th field) is `strike`.
    static QStringList Line(const CliRun &run, const QString &strike) {
        for (const QString &line : run.out)
            if (line.split(u'\t').value(12) == strike)
                return line.split(u'\t');
        return {};
    }

    FakeOptionGateway m_gateway;
    QString m_path;
};

TEST_F(CliChainTest, printsALinePerStrikeCallsStrikePuts) {
    const CliRun run = Chain({QStringLiteral("510050"), QStringLiteral("--month"), QStringLiteral("2703"),
                              QStringLiteral("--date"), QStringLiteral("2027-03-01")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.out.size(), 13); // the header, 11 standard strikes, the adjusted one
    EXPECT_EQ(run.out[0],
              "购买价\t购卖价\t购最新价\t购涨跌幅\t购成交量\t购持仓量\t购隐含波动率\t购Delta\t购Gamma\t购Vega\t购Theta\t"
              "购涨跌停核对\t行权价\t沽买价\t沽卖价\t沽最新价\t沽涨跌幅\t沽成交量\t沽持仓量\t沽隐含波动率\t沽Delta\t"
              "沽Gamma\t沽Vega\t沽Theta\t沽涨跌停核对");
    EXPECT_EQ(run.out[1].split(u'\t')[12], "2.700");
    EXPECT_EQ(run.out[11].split(u'\t')[12], "3.200");
    EXPECT_EQ(run.out[12].split(u'\t')[12], "2.900 A 10226"); // adjusted, after the standard strikes

    const QStringList atm = Line(run, QStringLiteral("2.950"));
    ASSERT_EQ(atm.size(), 25);
    EXPECT_EQ(atm.mid(0, 6), QStringList({"0.0549", "0.0553", "0.0551", "8.68%", "1685", "6055"}));
    EXPECT_TRUE(atm[6].endsWith(u'%')) << atm[6].toStdString();
    EXPECT_TRUE(atm[7].startsWith(u"0.5")) << atm[7].toStdString(); // a call near the money
    EXPECT_TRUE(atm[20].startsWith(u"-0.4")) << atm[20].toStdString();
    EXPECT_TRUE(atm[10].startsWith(u'-')); // Theta of a long option
    EXPECT_EQ(atm[11], "一致");

    // The put that did not trade: no bid, volume 0, no volatility from yesterday's settlement.
    const QStringList low = Line(run, QStringLiteral("2.700"));
    EXPECT_EQ(low[13], "");
    EXPECT_EQ(low[17], "0");
    EXPECT_EQ(low.mid(19, 5), QStringList({"—", "—", "—", "—", "—"}));
    // Eastmoney gave no open interest and no limit prices: empty, and nothing to check.
    const QStringList high = Line(run, QStringLiteral("3.200"));
    EXPECT_EQ(high[5], "");
    EXPECT_EQ(high[11], "");

    EXPECT_TRUE(run.err.contains(u"涨跌停价与交易所一致：23/23")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(u"2703 月到期日 2027-03-24")) << run.err.toStdString();
}

TEST_F(CliChainTest, aDateValuesAtThatDaysOpenAndAfterTheExpiryGivesDashes) {
    const auto volatility = [this](const char *date) {
        const CliRun run = Chain({QStringLiteral("510050"), QStringLiteral("--month"), QStringLiteral("2703"),
                                  QStringLiteral("--date"), QString::fromLatin1(date)});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return Line(run, QStringLiteral("2.950")).value(6);
    };
    EXPECT_TRUE(volatility("2027-03-24").endsWith(u'%')); // the expiry day's 09:30: 5.5 hours left
    EXPECT_EQ(volatility("2027-03-25"), "—");
}

TEST_F(CliChainTest, csvIsTheGridsExportForm) {
    const CliRun run = Chain({QStringLiteral("510050"), QStringLiteral("--month"), QStringLiteral("2703"),
                              QStringLiteral("--format"), QStringLiteral("csv")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.outBytes.startsWith("\xEF\xBB\xBF\xE8\xB4\xAD\xE4\xB9\xB0\xE4\xBB\xB7,")); // BOM, 购买价
    EXPECT_EQ(run.outBytes.count("\r\n"), 13);
}

TEST_F(CliChainTest, monthsListsTheMonthsAndTheirExpiry) {
    const CliRun run = Chain({QStringLiteral("510050"), QStringLiteral("--months")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringList({"月份\t到期日", "2703\t2027-03-24", "2704\t2027-04-28", "2706\t2027-06-23",
                                    "2709\t2027-09-22"}));
}

TEST_F(CliChainTest, aChainWithoutQuotesExitsThreeAndAMissingOneOne) {
    // The older recorded chain carries terms only: every contract lacks its quote.
    const CliRun bare = Chain({QStringLiteral("510050"), QStringLiteral("--month"), QStringLiteral("2612")});
    EXPECT_EQ(bare.exitCode, 3) << bare.err.toStdString();
    EXPECT_EQ(bare.out.size(), 7);
    EXPECT_TRUE(bare.err.contains(u"12 个合约没有行情")) << bare.err.toStdString();
    const CliRun missing = Chain({QStringLiteral("510050"), QStringLiteral("--month"), QStringLiteral("2801")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains(u"HTTP 404")) << missing.err.toStdString();
}

struct TBadChain {
    QStringList Arguments;
    const char *Message;
};

class CliChainRefusedTest : public CliFixture, public testing::WithParamInterface<TBadChain> {};

TEST_P(CliChainRefusedTest, saysWhatIsWrong) {
    const CliRun run = Cli(GetParam().Arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().Message))) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CliChainRefusedTest,
    testing::Values(TBadChain{{"chain", "510050"}, "either --month YYMM or --months"},
                    TBadChain{{"chain", "510050", "--month", "2703", "--months"}, "either --month YYMM or --months"},
                    TBadChain{{"chain", "50ETF", "--month", "2703"}, "one fund code of 6 digits"},
                    TBadChain{{"chain", "510050", "--month", "27-3"}, "--month expects YYMM"},
                    TBadChain{{"chain", "510050", "--month", "2703", "--format", "xml"}, "--format expects tsv or csv"},
                    TBadChain{{"chain", "510050", "--month", "2703", "--date", "1.3.2027"}, "--date expects YYYY-MM-DD"},
                    TBadChain{{"chain", "510050", "--month", "2703", "--calc"}, "chain takes --month or --months"},
                    TBadChain{{"grid", "--months"}, "--months belongs to chain"}));

} // namespace
