#include "MainWindowFixture.h"

#include "CalculateGrid.h"
#include "DialogDriver.h"
#include "EditingForm.h"

#include <QLabel>

class EditingButtonsTest : public MainWindowFixture {
protected:
    void Click(const char *button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }

    void SelectRow(int row) {
        QTableView *view = Grid();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row - 1, 0)).center());
        ASSERT_EQ(m_window->SelectedRow(), row);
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
    DialogDriver driver([](TfrmSetStockInfo &dialog) {
        EditingForm form(dialog);
        TypeNumber(form.zxqzjg, "0.5");
        TypeNumber(form.zxgpjg, "3.2");
        form.save->click();
    });

    Click("btnOther");

    EXPECT_EQ(driver.opened(), 1);
    EXPECT_EQ(window.Grid().Cell(2, 2), "0.500");
    EXPECT_EQ(window.Grid().Cell(3, 2), "3.200");
    EXPECT_EQ(IndexCellColor(2), ButtonFace());
    EXPECT_EQ(IndexCellColor(1), QColor(Qt::red));
    EXPECT_EQ(Child<QLabel>("lblInfo")->text(), QString::fromUtf8(PriceWarning));
}

TEST_F(EditingButtonsTest, addAppendsARowAndTheComputedColumnsKeepTheirTexts) {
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
    EXPECT_EQ(window.Grid().Cell(4, 16), "");
}

TEST_F(EditingButtonsTest, leavingTheDialogChangesNothing) {
    TfrmNewMain &window = OpenWindow();
    SelectRow(5);
    const QString fifth = window.Grid().Cell(1, 5);
    DialogDriver driver([](TfrmSetStockInfo &dialog) { EditingForm(dialog).leave->click(); });

    Click("btnUpdate");

    EXPECT_EQ(driver.opened(), 1);
    EXPECT_EQ(window.Grid().RowCount(), 16);
    EXPECT_EQ(window.Grid().Cell(1, 5), fifth);
    EXPECT_TRUE(m_answerer.texts().isEmpty());
}
