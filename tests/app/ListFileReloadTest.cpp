// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "DialogDriver.h"
#include "EditingForm.h"
#include "LoopbackQuoteServer.h"
#include "app/ListFileWatcher.h"

#include <QSignalSpy>
#include <QStatusBar>

#include <string>
#include <utility>
#include <vector>

namespace {

const QString Reloaded = QStringLiteral("列表文件已被其他程序修改，已重新读取");

// Three warrants of distinct codes, each with the prices 9 and 19.
const std::vector<std::pair<QString, QString>> ThreeWarrants = {
    {"580000", "600000"}, {"030002", "000002"}, {"031005", "000012"}};

// Another program's change: its own store on the list file, the table changed, then written.
template <typename Change>
void ChangeAsAnotherProgram(const QString &listFile, Change change) {
    TLocalSetInfo other(listFile);
    ASSERT_TRUE(other.LoadAll());
    change(other);
    ASSERT_TRUE(other.SaveAllStocks());
}

// Appends a copy of the first warrant under the codes 580999 / 600999.
void AddWarrantD(TLocalSetInfo &list) {
    TStockInfo added = list.Stocks[0];
    added.QZCode = QStringLiteral("580999");
    added.GPCode = QStringLiteral("600999");
    list.Stocks[list.Count++] = added;
}

} // namespace

// The window on a list file that another program changes meanwhile, with a loopback quote
// server for the tests that refresh.
class ListFileReloadTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        WriteSettings("[General]\nQuoteServer=" + m_server.Address().toUtf8() + "\nQuoteConnections=1\n");
        auto list = OpenList();
        const TStockInfo model = list->Stocks[0];
        list->Count = static_cast<int>(ThreeWarrants.size());
        for (int i = 0; i < list->Count; ++i) {
            list->Stocks[i] = model;
            list->Stocks[i].QZCode = ThreeWarrants[size_t(i)].first;
            list->Stocks[i].GPCode = ThreeWarrants[size_t(i)].second;
            list->Stocks[i].ZXQZJG = 9;
            list->Stocks[i].ZXGPJG = 19;
        }
        list->Stocks[0].ZXQZJG = 0; // its row turns red in a calculation pass
        ASSERT_TRUE(list->SaveAllStocks());
    }

    TListFileWatcher *Watcher() const {
        auto *watcher = m_window->findChild<TListFileWatcher *>();
        EXPECT_NE(watcher, nullptr);
        return watcher;
    }

    void Click(const char *button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }

    void SelectRow(int row) {
        QTableView *view = Grid();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row - 1, 0)).center());
        ASSERT_EQ(m_window->SelectedRow(), row);
    }

    QString StatusText() const { return Child<QStatusBar>("StatusBar1")->currentMessage(); }
    std::string Cell(int col, int row) const { return m_window->Grid().Cell(col, row).toStdString(); }
    std::string ToolTip(int col, int row) const {
        return Grid()->model()->index(row - 1, col - 1).data(Qt::ToolTipRole).toString().toStdString();
    }

    LoopbackQuoteServer m_server;
};

TEST_F(ListFileReloadTest, anotherProgramsRowsAndPricesShowWithTheSelectionOnItsWarrant) {
    TfrmNewMain &window = OpenWindow();
    Click("btnRefresh");
    SelectRow(3);

    // The first warrant removed, the third's price changed, a fourth added.
    ChangeAsAnotherProgram(ListFile(), [](TLocalSetInfo &list) {
        list.RemoveStock(0);
        list.Stocks[1].ZXQZJG = 2.5;
        AddWarrantD(list);
    });

    QTRY_COMPARE_WITH_TIMEOUT(StatusText(), Reloaded, 10000);
    EXPECT_EQ(window.Grid().RowCount(), 4);
    EXPECT_EQ(Cell(1, 1).rfind("030002", 0), 0u) << Cell(1, 1);
    EXPECT_EQ(Cell(1, 2).rfind("031005", 0), 0u) << Cell(1, 2);
    EXPECT_EQ(Cell(2, 2), "2.500");
    EXPECT_EQ(Cell(1, 3).rfind("580999", 0), 0u) << Cell(1, 3);
    EXPECT_EQ(window.SelectedRow(), 2) << "the selection stays with its warrant";
    EXPECT_EQ(Grid()->currentIndex().row(), 1);
    // The pass ran again: the new row has its computed columns, the red row is gone.
    ASSERT_NE(window.Grid().RowValues(3), nullptr);
    EXPECT_TRUE(window.Grid().RowValues(3)->Calculation.has_value());
    EXPECT_EQ(IndexCellColor(1), ButtonFace());
    EXPECT_TRUE(m_answerer.texts().isEmpty());
}

TEST_F(ListFileReloadTest, theWindowsOwnSaveKeepsItsTableAndSaysNothing) {
    TfrmNewMain &window = OpenWindow();
    Click("btnRefresh");
    ASSERT_EQ(IndexCellColor(1), QColor(Qt::red));
    SelectRow(2);
    QSignalSpy checked(Watcher(), &TListFileWatcher::Checked);
    DialogDriver driver([](TfrmSetStockInfo &dialog) {
        EditingForm form(dialog);
        form.zxqzjg->setFocus();
        form.zxqzjg->selectAll();
        QTest::keyClicks(form.zxqzjg, QStringLiteral("0.5"));
        form.save->click();
    });

    Click("btnOther");

    ASSERT_EQ(driver.opened(), 1);
    ASSERT_TRUE(checked.count() > 0 || checked.wait(10000)) << "the save was never looked at";
    EXPECT_NE(StatusText(), Reloaded);
    EXPECT_EQ(Cell(2, 2), "0.500");
    EXPECT_EQ(window.Grid().RowCount(), 4);
    EXPECT_EQ(IndexCellColor(1), QColor(Qt::red)) << "the last pass's mark was read away";
    EXPECT_EQ(m_answerer.texts(), QStringList{"保存成功!"});
}

TEST_F(ListFileReloadTest, aChangeWhileTheDialogIsOpenIsAppliedAfterItCloses) {
    TfrmNewMain &window = OpenWindow();
    SelectRow(1);
    int rowsWhileOpen = -1;
    DialogDriver driver([&](TfrmSetStockInfo &dialog) {
        QSignalSpy postponed(Watcher(), &TListFileWatcher::Postponed);
        ChangeAsAnotherProgram(ListFile(), AddWarrantD);
        ASSERT_TRUE(postponed.wait(10000)) << "the change was not seen";
        rowsWhileOpen = window.Grid().RowCount();
        EditingForm(dialog).leave->click();
    });

    Click("btnUpdate");

    ASSERT_EQ(driver.opened(), 1);
    EXPECT_EQ(rowsWhileOpen, 4);
    QTRY_COMPARE_WITH_TIMEOUT(StatusText(), Reloaded, 10000);
    EXPECT_EQ(window.Grid().RowCount(), 5);
    EXPECT_EQ(Cell(1, 4).rfind("580999", 0), 0u) << Cell(1, 4);
    EXPECT_EQ(window.SelectedRow(), 1);
}

TEST_F(ListFileReloadTest, aChangeDuringARefreshIsAppliedAfterIt) {
    TfrmNewMain &window = OpenWindow();
    m_server.NeverAnswer();
    QSignalSpy ended(&window, &TfrmNewMain::RefreshEnded);
    QSignalSpy postponed(Watcher(), &TListFileWatcher::Postponed);
    Click("btnGetRealPrice");
    QTRY_VERIFY_WITH_TIMEOUT(m_server.RequestCount() == 1, 10000);

    ChangeAsAnotherProgram(ListFile(), AddWarrantD);
    ASSERT_TRUE(postponed.wait(10000)) << "the change was not seen";
    EXPECT_EQ(window.Grid().RowCount(), 4);
    m_server.ReleaseWaiting();
    ASSERT_TRUE(ended.wait(30000)) << "the refresh did not end";

    QTRY_COMPARE_WITH_TIMEOUT(StatusText(), Reloaded, 10000);
    EXPECT_EQ(window.Grid().RowCount(), 5);
    EXPECT_EQ(Cell(1, 4).rfind("580999", 0), 0u) << Cell(1, 4);
    EXPECT_EQ(Cell(2, 3), "1.234") << "the refresh's prices stay";
}

TEST_F(ListFileReloadTest, marksStayWithThePricesKeptAndGoWithThePricesChanged) {
    OpenWindow();
    QSignalSpy ended(m_window.get(), &TfrmNewMain::RefreshEnded);
    Click("btnGetRealPrice");
    ASSERT_TRUE(ended.count() > 0 || ended.wait(30000)) << "the refresh did not end";
    ASSERT_EQ(ToolTip(2, 2).rfind("更新于 ", 0), 0u) << ToolTip(2, 2);

    ChangeAsAnotherProgram(ListFile(), [](TLocalSetInfo &list) { list.Stocks[1].ZXQZJG = 2.5; });

    QTRY_COMPARE_WITH_TIMEOUT(StatusText(), Reloaded, 10000);
    EXPECT_EQ(Cell(2, 2), "2.500");
    EXPECT_EQ(ToolTip(2, 2), "") << "another program's price is no fetched one";
    EXPECT_EQ(ToolTip(3, 2).rfind("更新于 ", 0), 0u) << ToolTip(3, 2);
    EXPECT_EQ(ToolTip(2, 1).rfind("更新于 ", 0), 0u) << ToolTip(2, 1);
}
