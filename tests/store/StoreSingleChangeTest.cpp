// SPDX-License-Identifier: GPL-3.0-or-later
// One change by a program whose table is older than the file: it is applied to the file as it is
// now, found by the warrant, never by the place the warrant had when the table was read; a
// change whose warrant left its row is refused and said.
#include "StoreTestSupport.h"

#include <QList>

namespace {

class StoreSingleChangeTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        m_window = LoadedStore();
        m_other = LoadedStore();
    }

    static TStockInfo Warrant(const QString &code) {
        TStockInfo stock;
        stock.QZCode = code;
        stock.QZName = QStringLiteral("权证") + code;
        stock.GPCode = QStringLiteral("600001");
        stock.GPName = QStringLiteral("新钢股份");
        return stock;
    }
    QString Code(int row) const {
        return FileAttribute(m_path, QStringLiteral("Stock%1").arg(row + 1), QStringLiteral("QZCode")).value_or(QString());
    }
    QString ChangedMessage() const { return QStringLiteral("列表已被其他程序修改：") + m_path; }
    // The window's table holds what the file holds.
    void ExpectTableIsTheFile() {
        TLocalSetInfo reread(m_path);
        ASSERT_TRUE(reread.LoadAll());
        ASSERT_EQ(m_window->Count, reread.Count);
        for (int i = 0; i < reread.Count; ++i)
            EXPECT_EQ(m_window->Stocks[i].QZCode, reread.Stocks[i].QZCode) << "row " << i;
    }

    std::unique_ptr<TLocalSetInfo> m_window; // a table read before the other program's change
    std::unique_ptr<TLocalSetInfo> m_other;
};

TEST_F(StoreSingleChangeTest, anAddShouldAppendAtTheCountTheFileHoldsNow) {
    ASSERT_TRUE(m_other->AddStock(Warrant(QStringLiteral("031001"))));
    ASSERT_TRUE(m_window->AddStock(Warrant(QStringLiteral("031002"))));

    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("PubInfo"), QStringLiteral("StockCount")), "17");
    EXPECT_EQ(Code(15), QStringLiteral("031001"));
    EXPECT_EQ(Code(16), QStringLiteral("031002"));
    EXPECT_EQ(m_window->Stocks[16].RecState, 0);
    ExpectTableIsTheFile();
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(StoreSingleChangeTest, anAddShouldBeRefusedWhenAnotherProgramFilledTheList) {
    QList<TStockInfo> filling;
    for (int i = 0; i < MaxStocks - 15; ++i)
        filling << Warrant(QString::number(700000 + i));
    ASSERT_TRUE(m_other->AddStocks(filling));
    const QByteArray full = ReadBytes(m_path);

    EXPECT_FALSE(m_window->AddStock(Warrant(QStringLiteral("031002"))));

    EXPECT_EQ(ReadBytes(m_path), full);
    EXPECT_EQ(m_messages, QStringList{ChangedMessage()});
}

TEST_F(StoreSingleChangeTest, aDeleteShouldRemoveTheRowThatHoldsTheChosenWarrant) {
    const QString chosen = m_window->Stocks[2].QZCode;
    const QString next = m_window->Stocks[3].QZCode;
    ASSERT_TRUE(m_other->RemoveStocks({0}));

    ASSERT_TRUE(m_window->RemoveStocks({2}));

    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("PubInfo"), QStringLiteral("StockCount")), "13");
    EXPECT_EQ(Code(0), DefaultStocks()[1].QZCode);
    EXPECT_EQ(Code(1), next);
    for (int row = 0; row < 13; ++row)
        EXPECT_NE(Code(row), chosen) << "row " << row;
    ExpectTableIsTheFile();
}

TEST_F(StoreSingleChangeTest, aChangeShouldBeRefusedWhenItsRowNoLongerHoldsTheWarrant) {
    ASSERT_TRUE(m_other->RemoveStocks({0}));
    const QByteArray after = ReadBytes(m_path);
    m_window->Stocks[1].CBJ = 2.75;

    for (const bool withPrices : {false, true}) {
        EXPECT_FALSE(withPrices ? m_window->SaveStockWithPrices(1) : m_window->SaveStock(1));
        EXPECT_EQ(ReadBytes(m_path), after);
    }
    EXPECT_EQ(m_messages, QStringList({ChangedMessage(), ChangedMessage()}));
}

TEST_F(StoreSingleChangeTest, aChangeShouldBeWrittenWhenItsRowStillHoldsTheWarrantAndKeepTheOthersRows) {
    ASSERT_TRUE(m_other->AddStock(Warrant(QStringLiteral("031001"))));
    m_window->Stocks[1].CBJ = 2.75;

    ASSERT_TRUE(m_window->SaveStock(1));

    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock2"), QStringLiteral("CBJ")), "2.75");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("PubInfo"), QStringLiteral("StockCount")), "16");
    EXPECT_EQ(Code(15), QStringLiteral("031001"));
    ExpectTableIsTheFile();
}

TEST_F(StoreSingleChangeTest, pricesShouldGoToTheRowsOfTheirWarrantAndAGoneWarrantsBeDroppedAndCounted) {
    const TStockInfo gone = m_window->Stocks[0];
    const TStockInfo moved = m_window->Stocks[1];
    const auto otherRowsPrice = FileAttribute(m_path, QStringLiteral("Stock3"), QStringLiteral("ZXQZJG"));
    ASSERT_TRUE(m_other->RemoveStocks({0}));
    m_window->Stocks[0].ZXQZJG = 1.125;
    m_window->Stocks[1].ZXQZJG = 2.625;

    int dropped = -1;
    ASSERT_TRUE(m_window->SavePrices(QList<TPriceWrite>{{0, gone.QZCode, gone.GPCode, true, false},
                                                         {1, moved.QZCode, moved.GPCode, true, false}},
                                     &dropped));

    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(Code(0), moved.QZCode);
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock1"), QStringLiteral("ZXQZJG")), "2.625");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock2"), QStringLiteral("ZXQZJG")), otherRowsPrice);
    EXPECT_TRUE(m_messages.isEmpty());
}

} // namespace
