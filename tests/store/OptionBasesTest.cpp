// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreTestSupport.h"
#include "store/uXMLControl.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// The option rule's bases HYQJSJ and BDQSPJ live on option rows only.
using OptionBasesTest = StoreFixture;

TStockInfo OptionRow() {
    TStockInfo stock;
    stock.QZCode = QStringLiteral("10008123");
    stock.QZName = QStringLiteral("50ETF购12月2500");
    stock.GPCode = QStringLiteral("510050");
    stock.GPName = QStringLiteral("50ETF");
    stock.XQJG = 2.5;
    stock.XQRQ = ToDateTime(QDateTime(QDate(2026, 12, 23), QTime(0, 0)));
    stock.XQBL = 1;
    stock.SFLX = 2;
    stock.ZXQZJG = 0.34;
    stock.ZXGPJG = 2.72;
    stock.HYQJSJ = 0.31;
    stock.BDQSPJ = 2.69;
    stock.PriceValid = true;
    return stock;
}

TEST_F(OptionBasesTest, anOptionRowKeepsItsBasesThroughTheFile) {
    auto store = LoadedStore();
    ASSERT_TRUE(store->AddStock(OptionRow()));
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock16"), QStringLiteral("HYQJSJ")), "0.31");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock16"), QStringLiteral("BDQSPJ")), "2.69");

    TLocalSetInfo again(m_path);
    ASSERT_TRUE(again.LoadAll());
    TStockInfo expected = OptionRow();
    expected.RecState = 4;
    ExpectSameStock(again.Stocks[15], expected);
    // The other rows read no bases and the file gives them none.
    EXPECT_FALSE(again.Stocks[0].HYQJSJ);
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock1"), QStringLiteral("HYQJSJ")), std::nullopt);
}

TEST_F(OptionBasesTest, aRowWithoutTheOptionRuleOrBasesLosesThemFromItsElement) {
    auto store = LoadedStore();
    ASSERT_TRUE(store->AddStock(OptionRow()));
    // Changed to the Shenzhen rule: the bases leave the element.
    store->Stocks[15].SFLX = 1;
    ASSERT_TRUE(store->SaveStock(15));
    EXPECT_EQ(FileAttributeNames(m_path, QStringLiteral("Stock16"))->contains(QStringLiteral("HYQJSJ")), false);
    EXPECT_EQ(FileAttributeNames(m_path, QStringLiteral("Stock16"))->contains(QStringLiteral("BDQSPJ")), false);

    // A slot that held an option's bases and is reused by a row typed by hand keeps none.
    store->Stocks[15] = OptionRow();
    ASSERT_TRUE(store->SaveStock(15));
    ASSERT_TRUE(store->RemoveStock(15));
    ASSERT_TRUE(store->SaveAllStocks());
    TStockInfo typed = OptionRow();
    typed.HYQJSJ.reset();
    typed.BDQSPJ.reset();
    ASSERT_TRUE(store->AddStock(typed));
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock16"), QStringLiteral("HYQJSJ")), std::nullopt);
}

TEST_F(OptionBasesTest, unreadableBasesReadAsNone) {
    QString text = WithAttribute(DefaultText(), QStringLiteral("Stock1"), QStringLiteral("SFLX"),
                                 QStringLiteral("2"));
    text = WithAttribute(text, QStringLiteral("Stock1"), QStringLiteral("HYQJSJ"), QStringLiteral("x"));
    text = WithAttribute(text, QStringLiteral("Stock1"), QStringLiteral("BDQSPJ"), QStringLiteral("2.5"));
    WriteGbFile(m_path, text);
    TLocalSetInfo store(m_path);
    ASSERT_TRUE(store.LoadAll());
    EXPECT_FALSE(store.Stocks[0].HYQJSJ);
    EXPECT_EQ(store.Stocks[0].BDQSPJ, 2.5);
}

} // namespace
