// SPDX-License-Identifier: GPL-3.0-or-later
// What the user holds of a warrant (CCSL, HYDW) and a bull/bear contract's call level and
// category (SHJ, NRLB) belong to the warrant, wherever its row goes.

#include "StoreTestSupport.h"
#include "store/uXMLControl.h"

#include <gtest/gtest.h>

namespace {

using HoldingsTest = StoreFixture;

const QStringList HoldingNames{QStringLiteral("CCSL"), QStringLiteral("HYDW"), QStringLiteral("SHJ"),
                               QStringLiteral("NRLB")};

TStockInfo HeldRow(const QString &code) {
    TStockInfo stock;
    stock.QZCode = code;
    stock.QZName = QStringLiteral("腾讯摩通六甲牛");
    stock.GPCode = QStringLiteral("00700");
    stock.GPName = QStringLiteral("腾讯控股");
    stock.XQJG = 300;
    stock.XQRQ = 46500;
    stock.XQBL = 0.01;
    stock.SFLX = 3;
    stock.CCSL = -20000;
    stock.HYDW = 100;
    stock.SHJ = 310.5;
    stock.NRLB = QStringLiteral("R");
    stock.PriceValid = true;
    return stock;
}

// The names of the holdings the element carries, in file order.
QStringList HoldingsOf(const QString &path, const QString &element) {
    QStringList held;
    for (const QString &name : FileAttributeNames(path, element).value_or(QStringList()))
        if (HoldingNames.contains(name))
            held << name;
    return held;
}

TEST_F(HoldingsTest, aHeldRowKeepsItsHoldingsThroughTheFile) {
    auto store = LoadedStore();
    ASSERT_TRUE(store->AddStock(HeldRow(QStringLiteral("61234"))));
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock16"), QStringLiteral("CCSL")), "-20000");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock16"), QStringLiteral("HYDW")), "100");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock16"), QStringLiteral("SHJ")), "310.5");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock16"), QStringLiteral("NRLB")), "R");

    TLocalSetInfo again(m_path);
    ASSERT_TRUE(again.LoadAll());
    TStockInfo expected = HeldRow(QStringLiteral("61234"));
    expected.RecState = 4;
    ExpectSameStock(again.Stocks[15], expected);
}

TEST_F(HoldingsTest, aRowWithoutHoldingsCarriesNoneAndLosesThoseItHad) {
    auto store = LoadedStore();
    ASSERT_TRUE(store->AddStock(HeldRow(QStringLiteral("61234"))));
    TStockInfo &stock = store->Stocks[15];
    stock.CCSL = 0; // watched, no longer held
    stock.HYDW.reset();
    stock.SHJ.reset();
    stock.NRLB.clear();
    ASSERT_TRUE(store->SaveStock(15));
    EXPECT_EQ(HoldingsOf(m_path, QStringLiteral("Stock16")), QStringList());
}

TEST_F(HoldingsTest, aDeleteBeforeAHeldRowMovesItsHoldingsWithItAndLeavesNoneBehind) {
    auto store = LoadedStore();
    TStockInfo watched = HeldRow(QStringLiteral("61235"));
    watched.CCSL = 0;
    watched.HYDW.reset();
    watched.SHJ.reset();
    watched.NRLB.clear();
    ASSERT_TRUE(store->AddStocks({HeldRow(QStringLiteral("61234")), watched, HeldRow(QStringLiteral("61236"))}));

    // The held row 16 goes: the watched warrant moves into its element, the held 18 into 17's.
    ASSERT_TRUE(store->RemoveStocks({15}));
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock16"), QStringLiteral("QZCode")), "61235");
    EXPECT_EQ(HoldingsOf(m_path, QStringLiteral("Stock16")), QStringList());
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock17"), QStringLiteral("QZCode")), "61236");
    EXPECT_EQ(HoldingsOf(m_path, QStringLiteral("Stock17")), HoldingNames);

    TLocalSetInfo again(m_path);
    ASSERT_TRUE(again.LoadAll());
    EXPECT_EQ(again.Stocks[15].CCSL, 0);
    EXPECT_FALSE(again.Stocks[15].SHJ);
    EXPECT_EQ(again.Stocks[16].CCSL, -20000);
}

TEST_F(HoldingsTest, aFileWithoutHoldingsReadsAsWatchedRowsAndARewriteAddsNone) {
    auto store = LoadedStore();
    for (int i = 0; i < store->Count; ++i) {
        const TStockInfo &stock = store->Stocks[i];
        EXPECT_EQ(stock.CCSL, 0) << i;
        EXPECT_FALSE(stock.HYDW || stock.SHJ) << i;
        EXPECT_EQ(stock.NRLB, QString()) << i;
    }
    const QStringList before = *FileAttributeNames(m_path, QStringLiteral("Stock1"));
    ASSERT_TRUE(store->SaveStock(0));
    EXPECT_EQ(*FileAttributeNames(m_path, QStringLiteral("Stock1")), before);
}

// Texts of each holding as a file may hold them, and what they read as.
struct HoldingTextRow {
    const char *name;
    const char *attribute;
    const char *text;
    std::optional<double> read; // CCSL reads a text it refuses as 0
};

void PrintTo(const HoldingTextRow &row, std::ostream *os) { *os << row.name; }

class HoldingTextTest : public StoreFixture, public ::testing::WithParamInterface<HoldingTextRow> {};

std::optional<double> HoldingRead(const TStockInfo &stock, const QString &attribute) {
    if (attribute == u"CCSL")
        return double(stock.CCSL);
    if (attribute == u"HYDW")
        return stock.HYDW ? std::optional(double(*stock.HYDW)) : std::nullopt;
    return stock.SHJ;
}

TEST_P(HoldingTextTest, aTextNoDialogSavesReadsAsAbsent) {
    const HoldingTextRow &row = GetParam();
    WriteGbFile(m_path, WithAttribute(DefaultText(), QStringLiteral("Stock1"), QString::fromLatin1(row.attribute),
                                      QString::fromUtf8(row.text)));
    TLocalSetInfo store(m_path);
    ASSERT_TRUE(store.LoadAll());
    EXPECT_EQ(HoldingRead(store.Stocks[0], QString::fromLatin1(row.attribute)), row.read);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HoldingTextTest,
    ::testing::Values(HoldingTextRow{"ShortQuantity", "CCSL", "-300", -300.0},
                      HoldingTextRow{"QuantityAsDecimalText", "CCSL", "300.0", 300.0},
                      HoldingTextRow{"FractionalQuantity", "CCSL", "1.5", 0.0},
                      HoldingTextRow{"QuantityNoNumber", "CCSL", "x", 0.0},
                      HoldingTextRow{"QuantityBeyondExactDoubles", "CCSL", "1E17", 0.0},
                      HoldingTextRow{"Unit", "HYDW", "10000", 10000.0},
                      HoldingTextRow{"ZeroUnit", "HYDW", "0", std::nullopt},
                      HoldingTextRow{"NegativeUnit", "HYDW", "-100", std::nullopt},
                      HoldingTextRow{"FractionalUnit", "HYDW", "0.5", std::nullopt},
                      HoldingTextRow{"EmptyUnit", "HYDW", "", std::nullopt},
                      HoldingTextRow{"CallLevel", "SHJ", "21.35", 21.35},
                      HoldingTextRow{"ZeroCallLevel", "SHJ", "0", std::nullopt},
                      HoldingTextRow{"CallLevelNoNumber", "SHJ", "abc", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

class CategoryTextTest : public StoreFixture,
                         public ::testing::WithParamInterface<std::pair<const char *, const char *>> {};

TEST_P(CategoryTextTest, onlyNOrRReadsAsACategory) {
    const auto &[text, read] = GetParam();
    WriteGbFile(m_path, WithAttribute(DefaultText(), QStringLiteral("Stock1"), QStringLiteral("NRLB"),
                                      QString::fromUtf8(text)));
    TLocalSetInfo store(m_path);
    ASSERT_TRUE(store.LoadAll());
    EXPECT_EQ(store.Stocks[0].NRLB, QString::fromUtf8(read));
}

INSTANTIATE_TEST_SUITE_P(Texts, CategoryTextTest,
                         ::testing::Values(std::pair{"N", "N"}, std::pair{"R", "R"}, std::pair{"n", ""},
                                           std::pair{"N ", ""}, std::pair{"NR", ""}, std::pair{"", ""}));

} // namespace
