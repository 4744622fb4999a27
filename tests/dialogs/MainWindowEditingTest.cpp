// The main window's four editing buttons, clicked for real: which warrant the dialog opens on,
// when none opens, and that the grid is rebuilt after a save and only then.

#include "DialogDriver.h"
#include "EditingForm.h"
#include "../app/MainWindowFixture.h"

#include "StockEditing.h"
#include "uNewMain.h"
#include "uXMLControl.h"

#include <QFile>
#include <QTableView>

#include <memory>

namespace {

const QString Saved = QStringLiteral("保存成功!");
// A text FillGrid never writes: a cell still showing it was not rebuilt.
const QString NotRebuilt = QStringLiteral("(not rebuilt)");

class MainWindowEditingTest : public MainWindowFixture {
protected:
    QByteArray ListBytes() const {
        QFile file(ListFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Leaves `count` warrants in the list file before the window starts.
    void PrepareList(int count) const {
        auto store = OpenList();
        while (store->Count > count)
            store->RemoveStock(store->Count - 1);
        store->SaveAllStocks();
        for (int code = 580100; store->Count < count; ++code) {
            TStockInfo stock = store->Stocks[0];
            stock.QZCode = QString::number(code);
            ASSERT_TRUE(store->AddStock(stock));
        }
    }

    TfrmNewMain &OpenWindow() {
        TfrmNewMain &window = MainWindowFixture::OpenWindow();
        // Marks a static cell, so that a rebuild of the grid shows.
        if (window.Grid().RowCount() > 1)
            window.Grid().SetCell(1, 1, NotRebuilt);
        return window;
    }

    // Clicks a main-window button; `action` runs on the dialog if one opens.
    void Click(const char *button, DialogDriver::Action action) {
        DialogDriver driver(std::move(action));
        auto *target = m_window->findChild<QPushButton *>(QString::fromLatin1(button));
        ASSERT_NE(target, nullptr) << button;
        QTest::mouseClick(target, Qt::LeftButton);
        m_opened = driver.opened();
        EXPECT_EQ(driver.leftOpen(), 0);
        EXPECT_TRUE(m_window->findChildren<TfrmSetStockInfo *>().isEmpty())
            << "the dialog outlived its use";
    }

    void SelectRow(int row) {
        auto *view = m_window->findChild<QTableView *>(QStringLiteral("sgStockList"));
        ASSERT_NE(view, nullptr);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row - 1, 0)).center());
        ASSERT_EQ(m_window->SelectedRow(), row);
    }

    static void Save(TfrmSetStockInfo &dialog) {
        QTest::mouseClick(EditingForm(dialog).save, Qt::LeftButton);
    }
    static void Leave(TfrmSetStockInfo &dialog) {
        QTest::mouseClick(EditingForm(dialog).leave, Qt::LeftButton);
    }

    int m_opened = 0;
};

TEST_F(MainWindowEditingTest, UpdateBeforeAnySelectionChangesTheFirstWarrantAndRebuildsTheGrid) {
    TfrmNewMain &window = OpenWindow();
    ASSERT_EQ(window.SelectedRow(), 0);
    Click("btnUpdate", [](TfrmSetStockInfo &dialog) {
        EditingForm form(dialog);
        ASSERT_EQ(form.qzCode->text(), QStringLiteral("580000"));
        EditingForm::Type(form.qzName, QStringLiteral("宝钢JTB9"));
        Save(dialog);
    });
    EXPECT_EQ(m_opened, 1);
    EXPECT_EQ(m_answerer.texts(), QStringList{Saved});
    EXPECT_EQ(window.Grid().Cell(1, 1), QStringLiteral("580000-宝钢JTB9"));
    EXPECT_EQ(OpenList()->Stocks[0].QZName, QStringLiteral("宝钢JTB9"));
}

TEST_F(MainWindowEditingTest, LeaveAfterAFailedCheckDoesNotRebuildTheGrid) {
    TfrmNewMain &window = OpenWindow();
    const QByteArray fileBefore = ListBytes();
    Click("btnUpdate", [](TfrmSetStockInfo &dialog) {
        EditingForm form(dialog);
        EditingForm::Type(form.qzName, QString());
        Save(dialog);
        EXPECT_EQ(form.msg->text(), QStringLiteral("请正确填写权证名称..."));
        Leave(dialog);
    });
    EXPECT_EQ(m_opened, 1);
    EXPECT_EQ(window.Grid().Cell(1, 1), NotRebuilt);
    EXPECT_TRUE(m_answerer.texts().isEmpty());
    EXPECT_EQ(ListBytes(), fileBefore);
}

TEST_F(MainWindowEditingTest, DeleteRemovesTheSelectedRow) {
    TfrmNewMain &window = OpenWindow();
    SelectRow(15);
    const QString fourteenth = window.Grid().Cell(1, 14);
    Click("btnDelete", Save);
    EXPECT_EQ(m_opened, 1);
    EXPECT_EQ(window.Grid().RowCount(), 15);
    EXPECT_EQ(window.Grid().Cell(1, 14), fourteenth);
    EXPECT_EQ(window.Grid().Cell(1, 1), QStringLiteral("580000-宝钢JTB1"));
    EXPECT_EQ(OpenList()->Count, 14);
}

class MainWindowEmptyListTest : public MainWindowEditingTest,
                                public ::testing::WithParamInterface<const char *> {};

TEST_P(MainWindowEmptyListTest, ButtonsThatNeedAWarrantOpenNothing) {
    PrepareList(0);
    TfrmNewMain &window = OpenWindow();
    Click(GetParam(), Leave);
    EXPECT_EQ(m_opened, 0);
    EXPECT_TRUE(m_answerer.texts().isEmpty());
    EXPECT_EQ(window.Grid().RowCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MainWindowEmptyListTest,
                         ::testing::Values("btnUpdate", "btnDelete", "btnOther"),
                         [](const auto &info) { return std::string(info.param); });

TEST_F(MainWindowEditingTest, AddOnAnEmptyListOpensTheEmptyForm) {
    PrepareList(0);
    TfrmNewMain &window = OpenWindow();
    Click("btnAdd", [](TfrmSetStockInfo &dialog) {
        EditingForm form(dialog);
        EXPECT_EQ(form.editState->text(), QStringLiteral("新增一支权证"));
        EditingForm::Type(form.qzName, QStringLiteral("浦发JTB1"));
        EditingForm::Type(form.qzCode, QStringLiteral("580010"));
        EditingForm::Type(form.gpName, QStringLiteral("浦发银行"));
        EditingForm::Type(form.gpCode, QStringLiteral("600000"));
        EditingForm::Type(form.xqjg, QStringLiteral("5"));
        Save(dialog);
    });
    EXPECT_EQ(m_opened, 1);
    EXPECT_EQ(window.Grid().RowCount(), 2);
    EXPECT_EQ(window.Grid().Cell(1, 1), QStringLiteral("580010-浦发JTB1"));
}

TEST_F(MainWindowEditingTest, AddWithSixtyWarrantsSaysTheListIsFull) {
    PrepareList(MaxStocks);
    TfrmNewMain &window = OpenWindow();
    Click("btnAdd", Save);
    EXPECT_EQ(m_opened, 0);
    EXPECT_EQ(m_answerer.texts(), QStringList{ListFullMessage()});
    EXPECT_EQ(window.Grid().RowCount(), MaxStocks + 1);
    EXPECT_EQ(window.Grid().Cell(1, 1), NotRebuilt);
    EXPECT_EQ(OpenList()->Count, MaxStocks);
}

} // namespace
