// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeOptionGateway.h"
#include "QtPrinters.h"
#include "quotes/GatewayOptions.h"
#include "quotes/TermsAnswer.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QJsonObject RecordedObject(const std::string &name) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(FakeOptionGateway::Recorded(name))).object();
}

TOptionChain RecordedChain() {
    QString why;
    const std::optional<TOptionChain> chain = OptionChainFromJson(RecordedObject("option-chain-510050-2703.json"), why);
    EXPECT_TRUE(chain) << why.toStdString();
    return chain.value_or(TOptionChain{});
}

TGatewayOptions::TMonthsAnswer Months(TGatewayOptions &options, const QString &fund) {
    TGatewayOptions::TMonthsAnswer answer;
    QEventLoop loop;
    bool answered = false;
    options.Months(fund, [&](const TGatewayOptions::TMonthsAnswer &given) {
        answer = given;
        answered = true;
        loop.quit();
    });
    if (!answered)
        loop.exec();
    return answer;
}

} // namespace

TEST(OptionChainBookTest, aStandardContractCarriesItsWholeBook) {
    const TOptionChain chain = RecordedChain();
    EXPECT_EQ(chain.UnderlyingCode, "510050");
    EXPECT_EQ(chain.UnderlyingPreviousClose, 2.94);
    EXPECT_EQ(chain.Month, "2703");
    EXPECT_EQ(chain.Expiry, QDate(2027, 3, 24));
    const TContractBook book = chain.Books.value(QStringLiteral("10009005"));
    EXPECT_EQ(book.Bid, 0.0838);
    EXPECT_EQ(book.Ask, 0.0842);
    EXPECT_EQ(book.BidSize, 22);
    EXPECT_EQ(book.AskSize, 20);
    EXPECT_EQ(book.Volume, 1548);
    EXPECT_EQ(book.OpenInterest, 5844);
    EXPECT_EQ(book.UpperLimit, 0.372);
    EXPECT_EQ(book.LowerLimit, 0.0001);
    EXPECT_EQ(book.Adjustment, "M");
    EXPECT_EQ(book.Traded, true);
    ASSERT_TRUE(book.Time);
    EXPECT_EQ(book.Time->toUTC(), QDateTime(QDate(2027, 3, 1), QTime(6, 59, 58), Qt::UTC));
    EXPECT_FALSE(book.Adjusted());
}

TEST(OptionChainBookTest, fieldsNoSourceGaveStayAbsent) {
    const TOptionChain chain = RecordedChain();
    // The deep put with no trade today: no bid side, volume 0 (a real value), its last the
    // previous settlement.
    const TContractBook untraded = chain.Books.value(QStringLiteral("10009101"));
    EXPECT_FALSE(untraded.Bid);
    EXPECT_FALSE(untraded.BidSize);
    EXPECT_TRUE(untraded.Ask);
    EXPECT_EQ(untraded.Volume, 0);
    EXPECT_EQ(untraded.Traded, false);
    EXPECT_EQ(chain.Puts[0].ZXQZJG, chain.Puts[0].HYQJSJ);
    // The call Eastmoney answered, without limit prices, open interest or flag.
    const TContractBook eastmoney = chain.Books.value(QStringLiteral("10009011"));
    EXPECT_EQ(eastmoney.Source, "eastmoney");
    EXPECT_FALSE(eastmoney.UpperLimit);
    EXPECT_FALSE(eastmoney.LowerLimit);
    EXPECT_FALSE(eastmoney.OpenInterest);
    EXPECT_FALSE(eastmoney.Traded);
    EXPECT_TRUE(eastmoney.Adjustment.isEmpty());
    EXPECT_TRUE(eastmoney.Quoted());
}

// A contract as the gateway answers it from an Eastmoney row giving only its price: its last and
// whether it traded. It has a quote; the board does not count it among those without one.
TEST(OptionChainBookTest, aContractWithOnlyItsLastAndTradedIsQuoted) {
    QJsonObject chain = RecordedObject("option-chain-510050-2703.json");
    QJsonArray calls = chain.value(QStringLiteral("calls")).toArray();
    QJsonObject bare;
    for (const char *kept : {"code", "symbol", "name", "type", "strike", "expiry", "previousSettlement", "last"})
        bare.insert(QLatin1String(kept), calls[0].toObject().value(QLatin1String(kept)));
    bare.insert(QStringLiteral("source"), QStringLiteral("eastmoney"));
    bare.insert(QStringLiteral("adjustment"), QStringLiteral("M"));
    bare.insert(QStringLiteral("traded"), true);
    calls[0] = bare;
    chain.insert(QStringLiteral("calls"), calls);
    QString why;
    const std::optional<TOptionChain> read = OptionChainFromJson(chain, why);
    ASSERT_TRUE(read) << why.toStdString();
    const TContractBook book = read->Books.value(bare.value(QStringLiteral("code")).toString());
    EXPECT_FALSE(book.Bid || book.Ask || book.Volume || book.OpenInterest || book.Time);
    EXPECT_TRUE(book.Quoted());
}

TEST(OptionChainBookTest, anAdjustedContractAtAStandardStrikeIsAnEntryOfItsOwn) {
    const TOptionChain chain = RecordedChain();
    ASSERT_EQ(chain.Calls.size(), 12);
    ASSERT_EQ(chain.Puts.size(), 12);
    const TStockInfo &standard = chain.Calls[4];
    const TStockInfo &adjusted = chain.Calls.last();
    EXPECT_EQ(standard.XQJG, 2.9);
    EXPECT_EQ(adjusted.XQJG, 2.9);
    EXPECT_NE(standard.QZCode, adjusted.QZCode);
    const TContractBook book = chain.Books.value(adjusted.QZCode);
    EXPECT_EQ(book.Adjustment, "A");
    EXPECT_EQ(book.ContractUnit, 10226);
    EXPECT_TRUE(book.Adjusted());
    EXPECT_FALSE(chain.Books.value(standard.QZCode).Adjusted());
}

TEST(OptionChainBookTest, aChainWithoutTheBookFieldsStillReads) {
    QString why;
    const auto chain = OptionChainFromJson(RecordedObject("option-chain-510050-2612.json"), why);
    ASSERT_TRUE(chain) << why.toStdString();
    const TContractBook book = chain->Books.value(chain->Calls[0].QZCode);
    EXPECT_FALSE(book.Bid || book.Ask || book.Volume || book.UpperLimit || book.Time);
    EXPECT_FALSE(book.Quoted());
    EXPECT_FALSE(chain->Expiry.isValid());
}

struct TBadMonths {
    const char *Json;
    const char *Why;
};

class OptionMonthsRefusedTest : public testing::TestWithParam<TBadMonths> {};

TEST_P(OptionMonthsRefusedTest, namesTheField) {
    QString why;
    EXPECT_FALSE(OptionMonthsFromJson(QJsonDocument::fromJson(GetParam().Json).object(), why));
    EXPECT_EQ(why, QString::fromUtf8(GetParam().Why));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, OptionMonthsRefusedTest,
    testing::Values(TBadMonths{R"({"months": [{"month": "27-3", "expiry": "2027-03-24"}]})", "缺少 months.month"},
                    TBadMonths{R"({"months": [{"month": "2703"}]})", "缺少 months.expiry"},
                    TBadMonths{R"({"months": [{"month": "2703", "expiry": "24.03.2027"}]})", "缺少 months.expiry"}));

TEST(OptionMonthsTest, theGatewayListsTheMonthsAscendingWithTheirExpiry) {
    FakeOptionGateway gateway;
    TGatewayOptions options(gateway.Address());
    const auto answer = Months(options, QStringLiteral("510050"));
    ASSERT_TRUE(answer.Months) << answer.Failure.toStdString();
    ASSERT_EQ(answer.Months->size(), 4);
    EXPECT_EQ(answer.Months->at(0).Month, "2703");
    EXPECT_EQ(answer.Months->at(0).Expiry, QDate(2027, 3, 24));
    EXPECT_EQ(answer.Months->at(3).Month, "2709");
    const auto unknown = Months(options, QStringLiteral("159915"));
    EXPECT_FALSE(unknown.Months);
    EXPECT_TRUE(unknown.Failure.contains(u"HTTP 404")) << unknown.Failure.toStdString();
}
