// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeOptionGateway.h"
#include "quotes/GatewayOptions.h"
#include "QtPrinters.h"

#include "common/DateText.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

QDate DateOf(TDateTime value) { return FromDateTime(value).date(); }

// The answer of one look-up of the terms, waited for with a test-side event loop.
TTermsAnswer Terms(TGatewayOptions &options, const QString &code) {
    TTermsAnswer answer;
    QEventLoop loop;
    bool answered = false;
    options.LookUp(code, [&](const TTermsAnswer &given) {
        answer = given;
        answered = true;
        loop.quit();
    });
    if (!answered)
        loop.exec();
    return answer;
}

// The same for the chain form.
TGatewayOptions::TChainAnswer Chain(TGatewayOptions &options, const QString &fund, const QString &month) {
    TGatewayOptions::TChainAnswer answer;
    QEventLoop loop;
    bool answered = false;
    options.Chain(fund, month, [&](const TGatewayOptions::TChainAnswer &given) {
        answer = given;
        answered = true;
        loop.quit();
    });
    if (!answered)
        loop.exec();
    return answer;
}

class GatewayOptionsTest : public testing::Test {
protected:
    FakeOptionGateway m_gateway;
    TGatewayOptions m_options{m_gateway.Address()};
};

TEST_F(GatewayOptionsTest, termsOfAShanghaiCallFillEveryFieldOfTheRow) {
    const TTermsAnswer answer = Terms(m_options, QStringLiteral(" 10008123 "));

    ASSERT_TRUE(answer.Row) << answer.Failure.toStdString();
    EXPECT_TRUE(answer.Failure.isEmpty());
    const TStockInfo &row = *answer.Row;
    EXPECT_EQ(row.QZCode, "10008123");
    EXPECT_EQ(row.QZName, "50ETF购12月2600");
    EXPECT_EQ(row.GPCode, "510050");
    EXPECT_EQ(row.GPName, "50ETF");
    EXPECT_EQ(row.QZLX, 0);
    EXPECT_EQ(row.XQJG, 2.6);
    EXPECT_EQ(DateOf(row.XQRQ), QDate(2026, 12, 23));
    EXPECT_EQ(row.XQBL, 1);
    EXPECT_EQ(row.SFLX, 2);
    EXPECT_EQ(row.ZXQZJG, 0.1301);
    EXPECT_EQ(row.ZXGPJG, 2.655);
    EXPECT_EQ(row.HYQJSJ, 0.1234);
    EXPECT_EQ(row.BDQSPJ, 2.641);
    EXPECT_EQ(row.JGBDL, 0);
    EXPECT_EQ(row.CBJ, 0);

    const auto requests = m_gateway.Server().Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/option/terms?code=10008123");
}

TEST_F(GatewayOptionsTest, termsOfAShenzhenPut) {
    const TTermsAnswer answer = Terms(m_options, QStringLiteral("90005043"));
    ASSERT_TRUE(answer.Row) << answer.Failure.toStdString();
    EXPECT_EQ(answer.Row->QZLX, 1);
    EXPECT_EQ(answer.Row->GPCode, "159915");
    EXPECT_EQ(answer.Row->GPName, "创业板ETF");
    EXPECT_EQ(answer.Row->XQJG, 2.0);
    EXPECT_EQ(answer.Row->HYQJSJ, 0.0412);
    EXPECT_EQ(answer.Row->BDQSPJ, 2.167);
}

// A Hong Kong warrant: the Hong Kong rule, A = 1 / entitlement ratio, its expiry the maturity.
TEST_F(GatewayOptionsTest, termsOfAHongKongWarrantGiveARowOfTheHongKongRule) {
    const TTermsAnswer answer = Terms(m_options, QStringLiteral("12345"));

    ASSERT_TRUE(answer.Row) << answer.Failure.toStdString();
    const TStockInfo &row = *answer.Row;
    EXPECT_EQ(row.QZCode, "12345");
    EXPECT_EQ(row.QZName, "腾讯摩通六甲购A");
    EXPECT_EQ(row.GPCode, "00700");
    EXPECT_EQ(row.GPName, "腾讯控股");
    EXPECT_EQ(row.QZLX, 0);
    EXPECT_EQ(row.XQJG, 380);
    EXPECT_DOUBLE_EQ(row.XQBL, 0.1);
    EXPECT_EQ(DateOf(row.XQRQ), QDate(2026, 6, 29));
    EXPECT_EQ(row.SFLX, 3);
    EXPECT_EQ(row.ZXQZJG, 0.152);
    EXPECT_EQ(row.ZXGPJG, 400.2);
    EXPECT_FALSE(row.HYQJSJ);
    EXPECT_FALSE(row.BDQSPJ);
}

TEST_F(GatewayOptionsTest, termsOfAnIndexWarrantWithoutPreviousCloses) {
    const TTermsAnswer answer = Terms(m_options, QStringLiteral("24567"));
    ASSERT_TRUE(answer.Row) << answer.Failure.toStdString();
    EXPECT_EQ(answer.Row->GPCode, "HSI");
    EXPECT_EQ(answer.Row->QZLX, 1);
    EXPECT_DOUBLE_EQ(answer.Row->XQBL, 0.0001);
    EXPECT_EQ(answer.Row->ZXGPJG, 20345.67);
}

struct CbbcTermsRow {
    const char *name;
    const char *code;
    const char *underlying;
    qint32 QZLX; // 0 bull, 1 bear
    double strike, callLevel, ratio;
    const char *category;
};

class GatewayOptionsCbbcTest : public GatewayOptionsTest, public testing::WithParamInterface<CbbcTermsRow> {};

TEST_P(GatewayOptionsCbbcTest, termsOfABullBearContractGiveARowWithItsCallLevel) {
    const CbbcTermsRow &expected = GetParam();
    const TTermsAnswer answer = Terms(m_options, QString::fromLatin1(expected.code));

    ASSERT_TRUE(answer.Row) << answer.Failure.toStdString();
    const TStockInfo &row = *answer.Row;
    EXPECT_EQ(row.SFLX, 4);
    EXPECT_EQ(row.GPCode, QString::fromLatin1(expected.underlying));
    EXPECT_EQ(row.QZLX, expected.QZLX);
    EXPECT_EQ(row.XQJG, expected.strike);
    EXPECT_EQ(row.SHJ, expected.callLevel);
    EXPECT_EQ(row.NRLB, QString::fromLatin1(expected.category));
    EXPECT_DOUBLE_EQ(row.XQBL, 1 / expected.ratio);
    EXPECT_FALSE(row.HYQJSJ);
}

INSTANTIATE_TEST_SUITE_P(Contracts, GatewayOptionsCbbcTest,
                         testing::Values(CbbcTermsRow{"StockBullR", "58123", "00700", 0, 500, 510, 100, "R"},
                                         CbbcTermsRow{"IndexBearN", "64567", "HSI", 1, 21800, 21800, 10000, "N"}),
                         [](const auto &info) { return std::string(info.param.name); });

struct FailureRow {
    const char *name;
    const char *code;
    const char *contains; // in the failure text
};

class GatewayOptionsFailureTest : public GatewayOptionsTest,
                                  public testing::WithParamInterface<FailureRow> {};

TEST_P(GatewayOptionsFailureTest, saysWhyAndGivesNoRow) {
    const TTermsAnswer answer = Terms(m_options, QString::fromLatin1(GetParam().code));
    EXPECT_FALSE(answer.Row);
    EXPECT_TRUE(answer.Failure.contains(QString::fromUtf8(GetParam().contains)))
        << answer.Failure.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, GatewayOptionsFailureTest,
    testing::Values(
        // The gateway's reason is shown as it comes, after the server and the status.
        FailureRow{"unknownContract", "10099999", "返回 HTTP 404：10099999：sina 没有这个合约"},
        FailureRow{"fieldMissing", "no-strike", "缺少 strike"},
        FailureRow{"entitlementRatioZero", "23456", "缺少 entitlementRatio"},
        // A bull/bear contract gone from the exchange's list before its maturity, and one of
        // neither category.
        FailureRow{"calledContract", "61888", "61888 已收回（强制收回事件）"},
        FailureRow{"unknownCategory", "58124", "缺少 category"}),
    [](const testing::TestParamInfo<FailureRow> &info) { return std::string(info.param.name); });

TEST_F(GatewayOptionsTest, anAnswerThatIsNoJsonIsAFailure) {
    m_gateway.Server().AnswerAlways("0.1234\r\n");
    const TTermsAnswer answer = Terms(m_options, QStringLiteral("10008123"));
    EXPECT_FALSE(answer.Row);
    EXPECT_TRUE(answer.Failure.contains(QStringLiteral("不是期权数据"))) << answer.Failure.toStdString();
}

TEST(GatewayOptionsServerTest, anUnreachableOrRefusedServerIsAFailure) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    TGatewayOptions unreachable(address);
    TTermsAnswer answer = Terms(unreachable, QStringLiteral("10008123"));
    EXPECT_FALSE(answer.Row);
    EXPECT_TRUE(answer.Failure.startsWith(QStringLiteral("无法连接行情服务器 ") + address))
        << answer.Failure.toStdString();

    TGatewayOptions refused(QStringLiteral("file:///etc/passwd"));
    answer = Terms(refused, QStringLiteral("10008123"));
    EXPECT_FALSE(answer.Row);
    EXPECT_EQ(answer.Failure, QStringLiteral("行情服务器地址无效：file:///etc/passwd"));
}

TEST_F(GatewayOptionsTest, aLookUpAnswersFromTheEventLoopAndOnlyTheLatestCounts) {
    std::vector<QString> answered;
    m_options.LookUp(QStringLiteral("90005043"), [&](const TTermsAnswer &) { answered.push_back(QStringLiteral("first")); });
    m_options.LookUp(QStringLiteral("10008123"), [&](const TTermsAnswer &answer) {
        answered.push_back(answer.Row ? answer.Row->QZCode : answer.Failure);
    });
    EXPECT_TRUE(answered.empty()) << "nothing is answered inside LookUp";
    QElapsedTimer waited;
    waited.start();
    while (answered.empty() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(answered, std::vector<QString>{QStringLiteral("10008123")});
}

TEST_F(GatewayOptionsTest, aChainGivesCallsThenPutsByRisingStrike) {
    const TGatewayOptions::TChainAnswer answer = Chain(m_options, QStringLiteral("510050"), QStringLiteral("2612"));
    ASSERT_TRUE(answer.Chain) << answer.Failure.toStdString();
    EXPECT_EQ(answer.Chain->UnderlyingLast, 2.655);
    ASSERT_EQ(answer.Chain->Calls.size(), 6);
    ASSERT_EQ(answer.Chain->Puts.size(), 6);
    EXPECT_EQ(answer.Chain->Calls[0].QZCode, "10008120");
    EXPECT_EQ(answer.Chain->Puts[5].QZName, "50ETF沽12月2800");
    EXPECT_EQ(answer.Chain->Puts[5].QZLX, 1);
    EXPECT_EQ(answer.Chain->Puts[5].BDQSPJ, 2.641);
    EXPECT_EQ(m_gateway.Server().Requests().at(0).target, "/option/chain?underlying=510050&month=2612");

    // The two strikes nearest 2.655 on each side: 2.6 and 2.65 below, 2.7 and 2.8 above.
    QStringList strikes;
    for (const TStockInfo &row : NearestStrikes(answer.Chain->Calls, 2.655, 2))
        strikes << QString::number(row.XQJG);
    EXPECT_EQ(strikes, QStringList({"2.6", "2.65", "2.7", "2.8"}));
    EXPECT_EQ(NearestStrikes(answer.Chain->Puts, 2.655, 1).size(), 2);

    const auto unknown = Chain(m_options, QStringLiteral("510050"), QStringLiteral("2701"));
    EXPECT_FALSE(unknown.Chain);
    EXPECT_TRUE(unknown.Failure.contains(QStringLiteral("HTTP 404")));
}

} // namespace
