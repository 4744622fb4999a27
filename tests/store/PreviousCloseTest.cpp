// SPDX-License-Identifier: GPL-3.0-or-later
// A held row's previous close (ZRSPJ), the base of its day P&L, belongs to the warrant, and only
// held rows of a kind without limit bases carry it.

#include "StoreTestSupport.h"
#include "common/InstrumentKind.h"
#include "store/uXMLControl.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using PreviousCloseTest = StoreFixture;

const QString PreviousClose = QStringLiteral("ZRSPJ");

TStockInfo HeldWarrant(const QString &code, std::optional<double> previousClose) {
    TStockInfo stock;
    stock.QZCode = code;
    stock.QZName = QStringLiteral("腾讯摩通六甲购");
    stock.GPCode = QStringLiteral("00700");
    stock.GPName = QStringLiteral("腾讯控股");
    stock.XQJG = 300;
    stock.XQRQ = 46500;
    stock.XQBL = 0.01;
    stock.SFLX = HongKongRule;
    stock.CCSL = 20000;
    stock.ZRSPJ = previousClose;
    stock.PriceValid = true;
    return stock;
}

std::optional<QString> FilePreviousClose(const QString &path, int number) {
    return FileAttribute(path, QStringLiteral("Stock%1").arg(number), PreviousClose);
}

struct KeptRow {
    const char *name;
    qint32 SFLX;
    qint64 quantity;
    std::optional<QString> written;
};

void PrintTo(const KeptRow &row, std::ostream *os) { *os << row.name; }

class PreviousCloseKeptTest : public StoreFixture, public ::testing::WithParamInterface<KeptRow> {};

TEST_P(PreviousCloseKeptTest, isWrittenForAHeldRowWithoutLimitBasesOnly) {
    const KeptRow &row = GetParam();
    auto store = LoadedStore();
    TStockInfo stock = HeldWarrant(QStringLiteral("61234"), 0.231);
    stock.SFLX = row.SFLX;
    stock.CCSL = row.quantity;
    ASSERT_TRUE(store->AddStock(stock));
    EXPECT_EQ(FilePreviousClose(m_path, 16), row.written);

    TLocalSetInfo again(m_path);
    ASSERT_TRUE(again.LoadAll());
    EXPECT_EQ(again.Stocks[15].ZRSPJ, row.written ? std::optional(0.231) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PreviousCloseKeptTest,
    ::testing::Values(KeptRow{"HeldHongKongWarrant", HongKongRule, 20000, QStringLiteral("0.231")},
                      KeptRow{"ShortShanghaiWarrant", ShanghaiRule, -1000, QStringLiteral("0.231")},
                      KeptRow{"HeldBullBearContract", HongKongCbbcRule, 10000, QStringLiteral("0.231")},
                      KeptRow{"WatchedHongKongWarrant", HongKongRule, 0, std::nullopt},
                      KeptRow{"HeldOptionKeepsItsSettlementInstead", EtfOptionRule, 2, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PreviousCloseTest, aRowNoLongerHeldLosesIt) {
    auto store = LoadedStore();
    ASSERT_TRUE(store->AddStock(HeldWarrant(QStringLiteral("61234"), 0.231)));
    store->Stocks[15].CCSL = 0;
    ASSERT_TRUE(store->SaveStock(15));
    EXPECT_EQ(FilePreviousClose(m_path, 16), std::nullopt);
}

// Held rows 16 (0.5), 17 (none) and 18 (0.7): deleting 16 moves 17's warrant into its element
// without 16's previous close, and 18's into 17's with its own.
TEST_F(PreviousCloseTest, aDeleteBeforeARowMovesItsPreviousCloseWithItAndLeavesNoneBehind) {
    auto store = LoadedStore();
    ASSERT_TRUE(store->AddStocks({HeldWarrant(QStringLiteral("61234"), 0.5), HeldWarrant(QStringLiteral("61235"), std::nullopt),
                                  HeldWarrant(QStringLiteral("61236"), 0.7)}));

    ASSERT_TRUE(store->RemoveStocks({15}));
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock16"), QStringLiteral("QZCode")), "61235");
    EXPECT_EQ(FilePreviousClose(m_path, 16), std::nullopt);
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock17"), QStringLiteral("QZCode")), "61236");
    EXPECT_EQ(FilePreviousClose(m_path, 17), QStringLiteral("0.7"));

    TLocalSetInfo again(m_path);
    ASSERT_TRUE(again.LoadAll());
    EXPECT_EQ(again.Stocks[15].ZRSPJ, std::nullopt);
    EXPECT_EQ(again.Stocks[16].ZRSPJ, 0.7);
}

TEST_F(PreviousCloseTest, aFileWithoutItReadsAsBeforeAndARewriteAddsNone) {
    auto store = LoadedStore();
    const std::array<TStockInfo, MaxStocks> defaults = DefaultStocks();
    for (int i = 0; i < store->Count; ++i) {
        EXPECT_FALSE(store->Stocks[i].ZRSPJ) << i;
        ExpectSameStock(store->Stocks[i], defaults[i]);
    }
    QList<QStringList> before;
    for (int i = 1; i <= store->Count; ++i)
        before << *FileAttributeNames(m_path, QStringLiteral("Stock%1").arg(i));
    ASSERT_TRUE(store->SaveAllStocks());
    for (int i = 1; i <= store->Count; ++i)
        EXPECT_EQ(*FileAttributeNames(m_path, QStringLiteral("Stock%1").arg(i)), before[i - 1]) << i;
}

class PreviousCloseTextTest : public StoreFixture,
                              public ::testing::WithParamInterface<std::pair<const char *, std::optional<double>>> {};

TEST_P(PreviousCloseTextTest, onlyAPriceAboveZeroReadsAsOne) {
    const auto &[text, read] = GetParam();
    QString file = WithAttribute(DefaultText(), QStringLiteral("Stock1"), QStringLiteral("CCSL"), QStringLiteral("1000"));
    file = WithAttribute(file, QStringLiteral("Stock1"), PreviousClose, QString::fromUtf8(text));
    WriteGbFile(m_path, file);
    TLocalSetInfo store(m_path);
    ASSERT_TRUE(store.LoadAll());
    EXPECT_EQ(store.Stocks[0].ZRSPJ, read);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Texts, PreviousCloseTextTest,
                         ::testing::Values(std::pair{"1.205", std::optional(1.205)}, std::pair{"0", std::optional<double>()},
                                           std::pair{"-0.5", std::optional<double>()},
                                           std::pair{"x", std::optional<double>()}, std::pair{"", std::optional<double>()}));

} // namespace
