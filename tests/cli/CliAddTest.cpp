// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliFixture.h"
#include "FakeOptionGateway.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// velmora-cli add and remove --expired against a loopback gateway with recorded answers.
class CliAddTest : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_path = m_dir.filePath(QStringLiteral("list.xml"));
        WriteList(2);
    }

    // A list of `count` warrants of the covered era (exercise date 2006-1-1), then one whose
    // exercise date is `lastDate` when given, and nothing else.
    void WriteList(int count, const QDate &lastDate = {}) {
        const int rows = count + (lastDate.isValid() ? 1 : 0);
        QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\"?><configuration1><StockInfo>"
                                      "<PubInfo StockCount=\"%1\" wfxll=\"0.018\"/>")
                           .arg(rows);
        for (int i = 1; i <= rows; ++i)
            text += QStringLiteral("<Stock%1 QZName=\"宝钢JTB%1\" QZCode=\"58%2\" GPName=\"Ｇ宝钢\" "
                                   "GPCode=\"600019\" QZLX=\"0\" XQJG=\"4.5\" XQBL=\"1\" XQRQ=\"%3\" "
                                   "JGBDL=\"0.5\" CBJ=\"0\" SFLX=\"0\" ZXGPJG=\"0\" ZXQZJG=\"0\"/>")
                        .arg(i)
                        .arg(i, 4, 10, QChar(u'0'))
                        .arg(i <= count ? QStringLiteral("2006-1-1") : lastDate.toString(Qt::ISODate));
        text += QStringLiteral("</StockInfo></configuration1>");
        WriteFile(m_path, text);
    }

    CliRun Add(const QStringList &arguments) {
        return Cli(QStringList{QStringLiteral("add")} + arguments +
                   QStringList{QStringLiteral("--file"), m_path, QStringLiteral("--quote-server"),
                               m_gateway.Address()});
    }

    // The grid's lines after the change.
    QStringList Grid() {
        const CliRun run = Cli({QStringLiteral("grid"), QStringLiteral("--file"), m_path});
        EXPECT_EQ(run.exitCode, 0);
        return run.out;
    }

    FakeOptionGateway m_gateway;
    QString m_path;
};

TEST_F(CliAddTest, addsContractsByCodeAtTheEndOfTheList) {
    const CliRun run = Add({QStringLiteral("10008123"), QStringLiteral("90005043")});

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringList({"已加入：10008123 50ETF购12月2600", "已加入：90005043 创业板ETF沽12月2000"}));
    const QStringList grid = Grid();
    ASSERT_EQ(grid.size(), 5);
    EXPECT_EQ(Fields(grid[3]),
              QString("3\t10008123-50ETF购12月2600\t0.1301\t2.6550\t\t\t\t2.6000\t\t\t\t\t\t\t510050---50ETF\tETF期权\t1")
                  .split(u'\t'));
    EXPECT_EQ(Fields(grid[4]).value(15), "ETF期权");
    const QString file = ReadFile(m_path);
    EXPECT_TRUE(file.contains(QStringLiteral("StockCount=\"4\"")));
    EXPECT_TRUE(file.contains(QStringLiteral("HYQJSJ=\"0.1234\" BDQSPJ=\"2.641\""))) << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral("XQRQ=\"2026-12-23\" JGBDL=\"0\"")));
}

// A 5-digit code is a Hong Kong warrant: its row follows the Hong Kong rule with A = 1 / 10.
TEST_F(CliAddTest, addsAHongKongWarrantByItsCode) {
    const CliRun run = Add({QStringLiteral("12345")});

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringList({"已加入：12345 腾讯摩通六甲购A"}));
    EXPECT_EQ(m_gateway.Server().Requests().at(0).target, "/option/terms?code=12345");
    const CliRun grid = Cli({QStringLiteral("grid"), QStringLiteral("--file"), m_path, QStringLiteral("--calc")});
    ASSERT_EQ(grid.out.size(), 4);
    EXPECT_EQ(Fields(grid.out[3]),
              QString("3\t12345-腾讯摩通六甲购A\t0.152\t400.200\t—\t—\t—\t380.000\t2.020\t***\t1.868\t26328.95%\t"
                      "-4.67%\t***\t00700---腾讯控股\t港交所\t1")
                  .split(u'\t'));
}

TEST_F(CliAddTest, aCodeAlreadyListedIsNamedAndTheOthersAdded) {
    ASSERT_EQ(Add({QStringLiteral("10008123")}).exitCode, 0);
    const CliRun run = Add({QStringLiteral("10008123"), QStringLiteral("90005043"), QStringLiteral("90005043")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.ErrLines(), QStringList({"10008123：已在列表中", "90005043：已在列表中"}));
    EXPECT_EQ(run.out, QStringList({"已加入：90005043 创业板ETF沽12月2000"}));
    EXPECT_EQ(Grid().size(), 5);
}

TEST_F(CliAddTest, aCodeThatCannotBeLookedUpExitsThreeAndTheOthersAreAdded) {
    const CliRun run = Add({QStringLiteral("10099999"), QStringLiteral("10008123")});
    EXPECT_EQ(run.exitCode, 3);
    ASSERT_EQ(run.ErrLines().size(), 1);
    EXPECT_TRUE(run.ErrLines()[0].startsWith(QStringLiteral("10099999：行情服务器 ")));
    EXPECT_TRUE(run.ErrLines()[0].contains(QStringLiteral("HTTP 404")));
    EXPECT_EQ(Grid().size(), 4);
}

TEST_F(CliAddTest, rowsThatWouldNotFitAddNothing) {
    WriteList(59);
    const QByteArray before = ReadFile(m_path).toUtf8();
    const CliRun run = Add({QStringLiteral("10008123"), QStringLiteral("90005043")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.ErrLines(), QStringList({"列表最多 60 支，还能加入 1 支，需要 2 支"}));
    EXPECT_EQ(ReadFile(m_path).toUtf8(), before);
}

TEST_F(CliAddTest, aChainAddsCallsThenPutsByRisingStrike) {
    const CliRun run = Add({QStringLiteral("--chain"), QStringLiteral("510050"), QStringLiteral("--month"),
                            QStringLiteral("2612"), QStringLiteral("--strikes"), QStringLiteral("2")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList grid = Grid();
    QStringList names;
    for (const QString &line : grid.mid(3))
        names << Fields(line).value(1);
    EXPECT_EQ(names, QStringList({"10008123-50ETF购12月2600", "10008124-50ETF购12月2650",
                                  "10008125-50ETF购12月2700", "10008126-50ETF购12月2800",
                                  "10008132-50ETF沽12月2600", "10008133-50ETF沽12月2650",
                                  "10008134-50ETF沽12月2700", "10008135-50ETF沽12月2800"}));

    // The whole chain: twelve rows, of which the eight above are listed already.
    const CliRun whole = Add({QStringLiteral("--chain"), QStringLiteral("510050"), QStringLiteral("--month"),
                              QStringLiteral("2612")});
    EXPECT_EQ(whole.exitCode, 0);
    EXPECT_EQ(whole.out.size(), 4);
    EXPECT_EQ(whole.ErrLines().size(), 8);
    EXPECT_EQ(Grid().size(), 15);
}

TEST_F(CliAddTest, badArgumentsAreRefused) {
    for (const QStringList &arguments :
         {QStringList{QStringLiteral("1000812")}, QStringList{},
          QStringList{QStringLiteral("--chain"), QStringLiteral("510050"), QStringLiteral("--month"),
                      QStringLiteral("2613")},
          QStringList{QStringLiteral("10008123"), QStringLiteral("--chain"), QStringLiteral("510050"),
                      QStringLiteral("--month"), QStringLiteral("2612")}}) {
        const CliRun run = Add(arguments);
        EXPECT_EQ(run.exitCode, 1) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("velmora-cli: "))) << run.err.toStdString();
    }
    EXPECT_TRUE(m_gateway.Server().Requests().empty());
}

// A row exercised today has not expired yet.
TEST_F(CliAddTest, removeExpiredTakesEveryRowBeforeToday) {
    WriteList(2, QDate::currentDate());
    const CliRun run = Cli({QStringLiteral("remove"), QStringLiteral("--expired"), QStringLiteral("--file"), m_path});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringList({"已删除：580001 宝钢JTB1（行权日期 2006-01-01）",
                                    "已删除：580002 宝钢JTB2（行权日期 2006-01-01）"}));
    const QStringList grid = Grid();
    ASSERT_EQ(grid.size(), 2);
    EXPECT_TRUE(grid[1].startsWith(QStringLiteral("1\t580003-宝钢JTB3"))) << grid[1].toStdString();

    const CliRun none = Cli({QStringLiteral("remove"), QStringLiteral("--expired"), QStringLiteral("--file"), m_path});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_TRUE(none.err.startsWith(QStringLiteral("没有已到期的权证或期权"))) << none.err.toStdString();
}

} // namespace
