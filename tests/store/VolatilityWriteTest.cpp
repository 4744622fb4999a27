// SPDX-License-Identifier: GPL-3.0-or-later
// Many rows' volatility in one write, to the rows that hold their warrants.

#include "StoreTestSupport.h"
#include "store/uXMLControl.h"

#include <gtest/gtest.h>

namespace {

using VolatilityWriteTest = StoreFixture;

TVolatilityWrite WriteFor(const TStockInfo &stock, double volatility) {
    return {stock.QZCode, stock.GPCode, volatility};
}

TEST_F(VolatilityWriteTest, goesToTheRowsHoldingTheWarrantsWhereverAnotherProgramMovedThem) {
    auto store = LoadedStore();
    const TStockInfo first = store->Stocks[0];
    const TStockInfo second = store->Stocks[1];
    const TStockInfo third = store->Stocks[2];
    // Another program removes the first row: the second and third move up.
    TLocalSetInfo other(m_path);
    ASSERT_TRUE(other.LoadAll());
    ASSERT_TRUE(other.RemoveStocks({0}));

    int dropped = -1;
    ASSERT_TRUE(store->SaveVolatilities({WriteFor(first, 0.5), WriteFor(second, 0.25), WriteFor(third, 0.4125)},
                                        &dropped));
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock1"), QStringLiteral("JGBDL")), "0.25");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock2"), QStringLiteral("JGBDL")), "0.4125");
    // The table is the file's content, as after a change of one row.
    ASSERT_EQ(store->Count, 14);
    EXPECT_EQ(store->Stocks[0].QZCode, second.QZCode);
    EXPECT_EQ(store->Stocks[0].JGBDL, 0.25);
    EXPECT_EQ(store->Stocks[1].JGBDL, 0.4125);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'|').toStdString();
}

TEST_F(VolatilityWriteTest, changesNoOtherAttributeOfAnyRow) {
    auto store = LoadedStore();
    // Every attribute of every row as the file holds it, by element and name.
    const auto attributes = [this] {
        QStringList texts;
        for (int row = 1; row <= 15; ++row) {
            const QString element = QStringLiteral("Stock%1").arg(row);
            const QStringList names = FileAttributeNames(m_path, element).value_or(QStringList());
            for (const QString &name : names)
                texts << QStringLiteral("%1.%2=%3").arg(element, name, FileAttribute(m_path, element, name).value_or(QString()));
        }
        return texts;
    };
    QStringList expected = attributes();
    const qsizetype changed = expected.indexOf(QStringLiteral("Stock4.JGBDL=") +
                                               *FileAttribute(m_path, QStringLiteral("Stock4"), QStringLiteral("JGBDL")));
    ASSERT_GE(changed, 0);
    expected[changed] = QStringLiteral("Stock4.JGBDL=0.3333");
    ASSERT_TRUE(store->SaveVolatilities({WriteFor(store->Stocks[3], 0.3333)}));
    EXPECT_EQ(attributes(), expected);
}

} // namespace
