// SPDX-License-Identifier: GPL-3.0-or-later
#include "FreshPass.h"
#include "MainWindowFixture.h"

#include "calc/CalculateGrid.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

void SetPrices(int index, double warrant, double stock) {
    LocalSetInfo->Stocks[index].ZXQZJG = warrant;
    LocalSetInfo->Stocks[index].ZXGPJG = stock;
}

} // namespace

class CalculationTest : public MainWindowFixture {
protected:
    void ClickCalculate() { QTest::mouseClick(Child<QPushButton>("btnRefresh"), Qt::LeftButton); }
};

TEST_F(CalculationTest, zeroPricePaintsItsIndexCellRedAndShowsTheWarning) {
    TfrmNewMain &window = OpenWindow();
    for (int i = 0; i < LocalSetInfo->Count; ++i)
        SetPrices(i, 0.75, 4.5);
    SetPrices(2, 0, 4.5);

    ClickCalculate();

    EXPECT_EQ(IndexCellColor(3), QColor(Qt::red));
    EXPECT_EQ(IndexCellColor(2), ButtonFace());
    EXPECT_EQ(IndexCellColor(4), ButtonFace());
    EXPECT_EQ(Child<QLabel>("lblInfo")->text(), QString::fromUtf8(PriceWarning));
    for (int row = 1; row <= 15; ++row)
        for (int col : ComputedColumns)
            EXPECT_FALSE(window.Grid().Cell(col, row).isEmpty()) << "row " << row << " col " << col;
    EXPECT_EQ(window.Grid().Cell(4, 3), "0.00%");
    EXPECT_EQ(window.Grid().Cell(2, 1), "0.750");
    EXPECT_TRUE(m_answerer.texts().isEmpty());
}

TEST_F(CalculationTest, laterPassWithGoodPricesClearsTheRedButKeepsTheWarning) {
    OpenWindow();
    ClickCalculate();
    ASSERT_EQ(IndexCellColor(1), QColor(Qt::red)) << "the built-in list has no prices";
    ASSERT_EQ(IndexCellColor(15), QColor(Qt::red));

    for (int i = 0; i < LocalSetInfo->Count; ++i)
        SetPrices(i, 0.75, 4.5);
    ClickCalculate();

    for (int row = 1; row <= 15; ++row)
        EXPECT_EQ(IndexCellColor(row), ButtonFace()) << "row " << row;
    EXPECT_EQ(Child<QLabel>("lblInfo")->text(), QString::fromUtf8(PriceWarning));
}

// The ink of dark pixels within `area` of `image`: its bounding rectangle, null when none.
QRect InkIn(const QImage &image, const QRect &area) {
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel != QColor(Qt::red) && pixel.lightness() < 128)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

TEST_F(CalculationTest, indexNumberSitsInItsCellLikeTheOtherCellsTexts) {
    TfrmNewMain &window = OpenWindow();
    ClickCalculate();
    // Row 2, which is not selected, with the same digit in its index cell and in column 2.
    window.Grid().SetCell(2, 2, QStringLiteral("2"));
    QTableView *grid = Grid();
    QHeaderView *index = grid->verticalHeader();
    const QImage image = grid->grab().toImage();

    // Both cells inside their grid lines, in the grid's coordinates.
    const QPoint indexOrigin = index->mapTo(grid, QPoint(0, index->sectionViewportPosition(1)));
    const QRect indexCell(indexOrigin, QSize(index->width() - 1, index->sectionSize(1) - 1));
    const QRect dataRect = grid->visualRect(grid->model()->index(1, 1));
    const QRect dataCell(grid->viewport()->mapTo(grid, dataRect.topLeft()),
                         dataRect.size() - QSize(1, 1));
    const QRect number = InkIn(image, indexCell);
    const QRect text = InkIn(image, dataCell);

    ASSERT_FALSE(number.isNull()) << "the row number is drawn";
    ASSERT_FALSE(text.isNull());
    // Within a pixel: the two backgrounds (button face, white) shade the glyphs' edges apart.
    EXPECT_NEAR(number.top() - indexCell.top(), text.top() - dataCell.top(), 1)
        << "the same height in the cell as the other cells' texts";
    EXPECT_NEAR(number.bottom() - indexCell.top(), text.bottom() - dataCell.top(), 1);
    EXPECT_NEAR(number.left() - indexCell.left(), text.left() - dataCell.left(), 1)
        << "the same margin from the cell's left edge";
    EXPECT_LT(number.bottom(), indexCell.bottom()) << "nothing of it is cut";
}

TEST_F(CalculationTest, passHidesTheProgressBar) {
    OpenWindow();
    auto *bar = Child<QProgressBar>("ProgressBar1");
    bar->show();

    ClickCalculate();

    EXPECT_TRUE(bar->isHidden());
}

TEST_F(CalculationTest, emptyListOnlyHidesTheProgressBar) {
    WriteList(0);
    OpenWindow();
    auto *bar = Child<QProgressBar>("ProgressBar1");
    bar->show();

    ClickCalculate();

    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(Child<QLabel>("lblInfo")->text(), "");
    EXPECT_EQ(m_window->Grid().RowCount(), 1);
}

TEST_F(CalculationTest, refillAfterAPassRunsThePassAgain) {
    TfrmNewMain &window = OpenWindow();
    // Saved too: the add below reads the table back from the file.
    for (int i = 0; i < LocalSetInfo->Count; ++i) {
        SetPrices(i, 0.75, 4.5);
        ASSERT_TRUE(LocalSetInfo->SavePrices(i));
    }
    ClickCalculate();
    const QString rise = window.Grid().Cell(4, 1);
    ASSERT_FALSE(rise.isEmpty());
    Child<QLabel>("lblInfo")->clear();

    TStockInfo added = LocalSetInfo->Stocks[0];
    added.QZCode = QStringLiteral("580010");
    added.ZXQZJG = 0;
    LocalSetInfo->AddStock(added);
    window.FillGrid(window.Grid(), LocalSetInfo->Count);

    EXPECT_EQ(window.Grid().Cell(4, 1), rise);
    EXPECT_EQ(window.Grid().Cell(1, 16), "580010-宝钢JTB1");
    ExpectTheComputedColumnsOfAFreshPass(window.Grid());
    EXPECT_EQ(window.Grid().Cell(4, 16), "0.00%") << "the new row has its results at once";
    EXPECT_EQ(IndexCellColor(16), QColor(Qt::red)) << "its price of 0 marks it at once";
    EXPECT_EQ(IndexCellColor(15), ButtonFace());
    EXPECT_EQ(Child<QLabel>("lblInfo")->text(), QString::fromUtf8(PriceWarning));
}

TEST_F(CalculationTest, refillBeforeAnyPassLeavesTheComputedColumnsEmpty) {
    TfrmNewMain &window = OpenWindow();
    for (int i = 0; i < LocalSetInfo->Count; ++i)
        SetPrices(i, 0.75, 4.5);

    window.FillGrid(window.Grid(), LocalSetInfo->Count);

    for (int row = 1; row <= 15; ++row)
        for (int col : ComputedColumns)
            EXPECT_EQ(window.Grid().Cell(col, row), "") << "row " << row << " col " << col;
    EXPECT_EQ(IndexCellColor(1), ButtonFace());
}

TEST_F(CalculationTest, savedWarrantLosesItsRedMarkWhenTheGridIsRefilled) {
    TfrmNewMain &window = OpenWindow();
    ClickCalculate();
    ASSERT_EQ(IndexCellColor(1), QColor(Qt::red));

    // What the editing dialog does when it saves a warrant.
    SetPrices(0, 0.75, 4.5);
    LocalSetInfo->Stocks[0].PriceValid = true;
    LocalSetInfo->SaveStock(0);
    window.FillGrid(window.Grid(), LocalSetInfo->Count);

    EXPECT_EQ(IndexCellColor(1), ButtonFace());
    EXPECT_EQ(IndexCellColor(2), QColor(Qt::red));
}
