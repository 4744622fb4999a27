// SPDX-License-Identifier: GPL-3.0-or-later
#include "FreshPass.h"
#include "MainWindowFixture.h"

#include "calc/CalculateGrid.h"
#include "DialogDriver.h"
#include "EditingForm.h"

#include <QFile>
#include <QLabel>

// What the main window does around the editing dialog: it opens it for the selected row and
// rebuilds its grid after a save, and only then. Which warrant EditStock opens, and when none,
// is tested with EditStock itself (tests/dialogs).

// A text FillGrid never writes: a cell still showing it was not rebuilt.
const QString NotRebuilt = QStringLiteral("(not rebuilt)");

class EditingButtonsTest : public MainWindowFixture {
protected:
    QByteArray ListBytes() const {
        QFile file(ListFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void Click(const char *button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }

    void SelectRow(int row) {
        QTableView *view = Grid();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row - 1, 0)).center());
        ASSERT_EQ(m_window->SelectedRow(), row);
    }

    // "手工改价格" on the selected row with the two prices typed and saved; how many dialogs opened.
    int ChangePricesByHand(const char *warrant, const char *stock) {
        DialogDriver driver([warrant, stock](TfrmSetStockInfo &dialog) {
            EditingForm form(dialog);
            TypeNumber(form.zxqzjg, warrant);
            TypeNumber(form.zxgpjg, stock);
            form.save->click();
        });
        Click("btnOther");
        return driver.opened();
    }

    static void TypeNumber(TNumberEdit *field, const char *text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(text));
    }
};

TEST_F(EditingButtonsTest, deleteRemovesTheSelectedWarrantAndRefillsTheGrid) {
    TfrmNewMain &window = OpenWindow();
    SelectRow(3);
    const QString fourth = window.Grid().Cell(1, 4);
    DialogDriver driver([](TfrmSetStockInfo &dialog) { EditingForm(dialog).save->click(); });

    Click("btnDelete");

    EXPECT_EQ(driver.opened(), 1);
    EXPECT_EQ(window.Grid().RowCount(), 15);
    EXPECT_EQ(window.Grid().Cell(1, 3), fourth);
    EXPECT_EQ(OpenList()->Count, 14);
    EXPECT_EQ(m_answerer.texts(), QStringList{"保存成功!"});
}

TEST_F(EditingButtonsTest, manualPriceOnARedWarrantClearsItsMarkAtOnce) {
    TfrmNewMain &window = OpenWindow();
    Click("btnRefresh");
    ASSERT_EQ(IndexCellColor(2), QColor(Qt::red));
    SelectRow(2);

    EXPECT_EQ(ChangePricesByHand("0.5", "3.2"), 1);

    EXPECT_EQ(window.Grid().Cell(2, 2), "0.500");
    EXPECT_EQ(window.Grid().Cell(3, 2), "3.200");
    EXPECT_EQ(IndexCellColor(2), ButtonFace());
    EXPECT_EQ(IndexCellColor(1), QColor(Qt::red));
    EXPECT_EQ(Child<QLabel>("lblInfo")->text(), QString::fromUtf8(PriceWarning));
}

TEST_F(EditingButtonsTest, manualPricesAreInTheFileAndInTheGridAfterARestart) {
    TfrmNewMain &window = OpenWindow();

    ASSERT_EQ(ChangePricesByHand("1.25", "8.8"), 1);

    EXPECT_EQ(m_answerer.texts(), QStringList{"保存成功!"});
    EXPECT_EQ(window.Grid().Cell(2, 1), "1.250");
    EXPECT_EQ(window.Grid().Cell(3, 1), "8.800");

    // WHEN the application is started again
    ASSERT_TRUE(window.close());
    m_window.reset();
    const auto file = OpenList();
    EXPECT_EQ(file->Stocks[0].ZXQZJG, 1.25);
    EXPECT_EQ(file->Stocks[0].ZXGPJG, 8.8);
    TfrmNewMain &restarted = OpenWindow();
    EXPECT_EQ(restarted.Grid().Cell(2, 1), "1.250");
    EXPECT_EQ(restarted.Grid().Cell(3, 1), "8.800");
}

TEST_F(EditingButtonsTest, addAppendsARowAndTheComputedColumnsFollowTheRows) {
    TfrmNewMain &window = OpenWindow();
    Click("btnRefresh");
    const QString rise = window.Grid().Cell(4, 1);
    ASSERT_FALSE(rise.isEmpty());
    DialogDriver driver([](TfrmSetStockInfo &dialog) {
        EditingForm form(dialog);
        EditingForm::Type(form.qzName, QStringLiteral("浦发JTB1"));
        EditingForm::Type(form.qzCode, QStringLiteral("580010"));
        EditingForm::Type(form.gpName, QStringLiteral("浦发银行"));
        EditingForm::Type(form.gpCode, QStringLiteral("600000"));
        TypeNumber(form.xqjg, "5");
        form.save->click();
    });

    Click("btnAdd");

    EXPECT_EQ(driver.opened(), 1);
    EXPECT_EQ(window.Grid().RowCount(), 17);
    EXPECT_EQ(window.Grid().Cell(1, 16), "580010-浦发JTB1");
    EXPECT_EQ(window.Grid().Cell(14, 16), "600000---浦发银行");
    EXPECT_EQ(window.Grid().Cell(4, 1), rise);
    ExpectTheComputedColumnsOfAFreshPass(window.Grid());
    EXPECT_FALSE(window.Grid().Cell(4, 16).isEmpty()) << "the new row has its results at once";
}

TEST_F(EditingButtonsTest, deleteAfterAPassMovesTheResultsUpWithTheirRows) {
    TfrmNewMain &window = OpenWindow();
    // Prices of their own in every row, so that a result left behind shows.
    for (int i = 0; i < LocalSetInfo->Count; ++i) {
        LocalSetInfo->Stocks[i].ZXQZJG = 0.5 + 0.1 * i;
        LocalSetInfo->Stocks[i].ZXGPJG = 4 + i;
    }
    LocalSetInfo->SaveAllStocks();
    Click("btnRefresh");
    const QString fourthsIntrinsic = window.Grid().Cell(8, 4);
    SelectRow(3);
    DialogDriver driver([](TfrmSetStockInfo &dialog) { EditingForm(dialog).save->click(); });

    Click("btnDelete");

    ASSERT_EQ(driver.opened(), 1);
    ASSERT_EQ(window.Grid().RowCount(), 15);
    EXPECT_EQ(window.Grid().Cell(8, 3), fourthsIntrinsic);
    ExpectTheComputedColumnsOfAFreshPass(window.Grid());
}

TEST_F(EditingButtonsTest, updateBeforeAnySelectionChangesTheFirstWarrantAndRebuildsTheGrid) {
    TfrmNewMain &window = OpenWindow();
    ASSERT_EQ(window.SelectedRow(), 0);
    window.Grid().SetCell(1, 1, NotRebuilt);
    DialogDriver driver([](TfrmSetStockInfo &dialog) {
        EditingForm form(dialog);
        ASSERT_EQ(form.qzCode->text(), QStringLiteral("580000"));
        EditingForm::Type(form.qzName, QStringLiteral("宝钢JTB9"));
        form.save->click();
    });

    Click("btnUpdate");

    EXPECT_EQ(driver.opened(), 1);
    EXPECT_EQ(m_answerer.texts(), QStringList{"保存成功!"});
    EXPECT_EQ(window.Grid().Cell(1, 1), QStringLiteral("580000-宝钢JTB9"));
    EXPECT_EQ(OpenList()->Stocks[0].QZName, QStringLiteral("宝钢JTB9"));
}

TEST_F(EditingButtonsTest, leavingAfterAFailedCheckChangesNothingAndDoesNotRebuildTheGrid) {
    TfrmNewMain &window = OpenWindow();
    SelectRow(5);
    window.Grid().SetCell(1, 5, NotRebuilt);
    const QByteArray fileBefore = ListBytes();
    QString message;
    DialogDriver driver([&message](TfrmSetStockInfo &dialog) {
        EditingForm form(dialog);
        EditingForm::Type(form.qzName, QString());
        form.save->click();
        message = form.msg->text();
        form.leave->click();
    });

    Click("btnUpdate");

    EXPECT_EQ(driver.opened(), 1);
    EXPECT_EQ(message, QStringLiteral("请正确填写权证名称..."));
    EXPECT_EQ(window.Grid().RowCount(), 16);
    EXPECT_EQ(window.Grid().Cell(1, 5), NotRebuilt);
    EXPECT_TRUE(m_answerer.texts().isEmpty());
    EXPECT_EQ(ListBytes(), fileBefore);
}
