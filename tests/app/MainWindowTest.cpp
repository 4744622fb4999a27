// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "app/ElidingStatusBar.h"
#include "controls/uNumberEdit.h"

#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QStringList HeaderTexts = {
    QString(),          "权证名称", "权证昨收", "正股昨收", "最大涨幅", "今日最高",
    "今日跌幅",         "行权价格", "内在价值", "时间价值", "价值偏离", "杠杆比例",
    "溢价比例",         "隐含波动率", "正股信息", "计算方法"};

const int ColumnWidths[16] = {23, 130, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 68, 126, 56};

} // namespace

using MainWindowTest = MainWindowFixture;

TEST_F(MainWindowTest, startsOnAnEmptyDataFolderWithTheBuiltInList) {
    TfrmNewMain &window = OpenWindow();

    EXPECT_TRUE(window.StoreCreated());
    EXPECT_NE(LocalSetInfo, nullptr);
    EXPECT_EQ(window.windowTitle(), "Velmora");
    EXPECT_EQ(window.size(), QSize(741, 521));
    EXPECT_EQ(window.minimumSize(), QSize(741, 521)) << "the user can make it larger, not smaller";
    EXPECT_GT(window.maximumSize().width(), 741);
    EXPECT_GT(window.maximumSize().height(), 521);
    EXPECT_EQ(Grid()->model()->rowCount(), 15);
    TGridModel &grid = window.Grid();
    EXPECT_EQ(grid.RowCount(), 16);
    EXPECT_EQ(grid.ColCount(), 16);
    EXPECT_EQ(grid.Cell(0, 1), "1");
    EXPECT_EQ(grid.Cell(1, 1), "580000-宝钢JTB1");
    EXPECT_EQ(grid.Cell(2, 1), "0.000");
    EXPECT_EQ(grid.Cell(3, 1), "0.000");
    EXPECT_EQ(grid.Cell(7, 1), "4.500");
    EXPECT_EQ(grid.Cell(14, 1), "600019---Ｇ宝钢");
    EXPECT_EQ(grid.Cell(15, 1), "上交所");
    EXPECT_EQ(grid.Cell(1, 15), "038004-五粮YGP1");
    EXPECT_EQ(grid.Cell(15, 10), "深交所");
    EXPECT_EQ(grid.Cell(4, 1), "") << "computed columns stay empty until the first pass";
    EXPECT_EQ(Child<TNumberEdit>("nedtfxll")->text(), "0.018");
    EXPECT_EQ(Child<QDateEdit>("DateTimePicker1")->date(), QDate::currentDate().addDays(1));
    EXPECT_TRUE(Child<QProgressBar>("ProgressBar1")->isHidden());
    EXPECT_EQ(Child<QLabel>("lblInfo")->text(), "");
    EXPECT_EQ(window.SelectedRow(), 0);
    EXPECT_EQ(Child<QTabWidget>("PageControl1")->currentIndex(), 0);
    EXPECT_TRUE(m_answerer.texts().isEmpty()) << m_answerer.texts().join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(ListFile()));
}

TEST_F(MainWindowTest, gridShowsTheHeaderRowAndTheColumnWidths) {
    OpenWindow();
    QTableView *view = Grid();

    for (int col = 1; col < 16; ++col) {
        EXPECT_EQ(view->model()->headerData(col - 1, Qt::Horizontal).toString(), HeaderTexts[col]);
        EXPECT_EQ(view->columnWidth(col - 1), ColumnWidths[col]) << "column " << col;
    }
    EXPECT_EQ(m_window->Grid().Cell(0, 0), "");
    EXPECT_EQ(view->verticalHeader()->width(), ColumnWidths[0]);
    EXPECT_EQ(view->horizontalHeader()->height(), 19);
    for (int row = 0; row < 15; ++row)
        EXPECT_EQ(view->rowHeight(row), 19);
    EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// One control of the window: where it sits in its parent and what it says.
struct ControlPlace {
    const char *name;
    QRect geometry;
    const char *text;
};

void PrintTo(const ControlPlace &place, std::ostream *out) { *out << place.name; }

class ControlPlaceTest : public MainWindowFixture,
                         public ::testing::WithParamInterface<ControlPlace> {};

TEST_P(ControlPlaceTest, sitsAtItsPlaceWithItsText) {
    OpenWindow();
    const ControlPlace &place = GetParam();
    QWidget *control = Child<QWidget>(place.name);
    ASSERT_NE(control, nullptr);
    QRect expected = place.geometry;
    if (auto *label = qobject_cast<QLabel *>(control)) {
        // A fallback font with a taller line than 宋体's makes a fixed-size label that much taller.
        expected.setHeight(qMax(expected.height(), label->fontMetrics().height()));
        EXPECT_EQ(label->text(), QString::fromUtf8(place.text));
    } else if (auto *button = qobject_cast<QPushButton *>(control)) {
        EXPECT_EQ(button->text(), QString::fromUtf8(place.text));
    }
    EXPECT_EQ(control->geometry(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, ControlPlaceTest,
    ::testing::Values(ControlPlace{"DateTimePicker1", {72, 2, 122, 20}, ""},
                      ControlPlace{"lblInfo", {208, 8, 513, 12}, ""},
                      ControlPlace{"nedtfxll", {74, 2, 69, 20}, ""},
                      ControlPlace{"Label2", {143, 6, 244, 12}, "(参见：税后一年期银行存款利率)"},
                      ControlPlace{"Label3", {392, 5, 113, 14}, "当前版本：1.5"},
                      ControlPlace{"btnAdd", {24, 2, 45, 20}, "新增"},
                      ControlPlace{"btnUpdate", {80, 2, 45, 20}, "修改"},
                      ControlPlace{"btnDelete", {136, 2, 45, 20}, "删除"},
                      ControlPlace{"btnOther", {4, 6, 126, 25}, "手工改价格"},
                      ControlPlace{"btnGetRealPrice", {201, 6, 126, 25}, "获取实盘数据"},
                      ControlPlace{"btnRefresh", {398, 6, 126, 25}, "计算结果"},
                      ControlPlace{"btnClose", {595, 6, 118, 25}, "退出"},
                      ControlPlace{"mmhtml", {488, 224, 185, 89}, ""}),
    [](const ::testing::TestParamInfo<ControlPlace> &info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, stripsAndPagesAreWhereTheWindowPutsThem) {
    TfrmNewMain &window = OpenWindow();

    EXPECT_EQ(Child<QWidget>("Panel1")->geometry(), QRect(0, 0, 741, 25));
    EXPECT_EQ(Child<QWidget>("StatusBar1")->geometry(), QRect(0, 505, 741, 16));
    EXPECT_EQ(Child<QWidget>("Panel2")->geometry(), QRect(0, 25, 741, 480));
    EXPECT_EQ(Child<QWidget>("PageControl1")->geometry(), QRect(4, 4, 733, 472));
    QWidget *panel4 = Child<QWidget>("Panel4");
    EXPECT_EQ(panel4->height(), 25);
    QWidget *panel5 = Child<QWidget>("Panel5");
    EXPECT_EQ(panel5->width(), 189);
    EXPECT_EQ(panel5->geometry().right(), panel4->width() - 1) << "Panel5 is right-aligned";
    EXPECT_EQ(Child<QWidget>("Panel3")->height(), 34);
    EXPECT_EQ(Child<QWidget>("Label7")->pos(), QPoint(6, 7));
    EXPECT_EQ(Child<QLabel>("Label7")->text(), "所选日期：");
    EXPECT_EQ(Child<QWidget>("Label1")->pos(), QPoint(2, 6));
    EXPECT_EQ(Child<QLabel>("Label1")->text(), "无风险利率：");

    auto *pages = Child<QTabWidget>("PageControl1");
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(0), "最新价格信息");
    EXPECT_EQ(pages->tabText(1), "持仓盈亏");
    EXPECT_EQ(pages->tabText(2), "软件说明");
    EXPECT_TRUE(Child<QWidget>("mmhtml")->isHidden());
    EXPECT_FALSE(Child<TNumberEdit>("nedtfxll")->Button()->isVisible())
        << "the rate field shows no calculator button";
    EXPECT_EQ(window.font().pixelSize(), 12);
    EXPECT_EQ(window.font().families().value(0), "宋体");
}

TEST_F(MainWindowTest, aboutPageHoldsTheAboutText) {
    OpenWindow();
    const QStringList lines =
        Child<QPlainTextEdit>("Memo1")->toPlainText().split(u'\n');

    ASSERT_GE(lines.size(), 23);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "   本工具专用于计算各类权证的价格信息，方便广大权证爱好者及时掌握权证的最新价格趋势。"
                        "所有计算公式均严格参见中");
    EXPECT_EQ(lines[2], "国证监会正式发布的公告内容，绝无差异。随着新权证出现本软件也将第一时间更新版，"
                        "下载主站请访问主页。");
    EXPECT_EQ(lines[3], "   ");
    EXPECT_TRUE(lines[4].startsWith("   ") && lines[4].contains("作者"));
    // The licence follows the line on passing the program on.
    EXPECT_EQ(lines[5], "   本软件依照 GNU 通用公共许可证第 3 版或更新版本发布，不提供任何担保，详见 LICENSE。");
    EXPECT_EQ(lines[6], "");
    // The six lines in the column 25 blanks in: author, messengers, date, version, page, e-mail.
    for (int i = 7; i < 13; ++i) {
        EXPECT_TRUE(lines[i].startsWith(QString(25, u' ')) && lines[i][25] != u' ') << i;
        if (i != 9 && i != 10) {
            EXPECT_TRUE(lines[i].contains("Velmora")) << "contact lines name the project: " << i;
        }
    }
    EXPECT_EQ(lines[9].trimmed(), "日  期：2006-4-10");
    EXPECT_EQ(lines[10].trimmed(), "版本号：v1.5");
    EXPECT_EQ(lines[13], "");
    EXPECT_EQ(lines[14], "版本更新记录：");
    for (int i = 15; i < 18; ++i)
        EXPECT_TRUE(lines[i].startsWith("    2") && lines[i][4] != u' ') << i;
    EXPECT_EQ(lines[18], "");
    EXPECT_EQ(lines[19], "补充说明：");
    EXPECT_TRUE(lines[20].startsWith("    1."));
    EXPECT_TRUE(lines[21].startsWith("    2."));
    EXPECT_EQ(lines[22], "");
}

// Warrants in the list file -> rows of the grid.
class ListSizeTest : public MainWindowFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ListSizeTest, gridHoldsOneRowPerWarrantUnderTheHeader) {
    const int warrants = GetParam();
    WriteList(warrants);
    TfrmNewMain &window = OpenWindow();

    EXPECT_EQ(window.Grid().RowCount(), warrants + 1);
    EXPECT_EQ(Grid()->model()->rowCount(), warrants);
    EXPECT_TRUE(Grid()->horizontalHeader()->isVisible());
    EXPECT_EQ(Grid()->model()->headerData(0, Qt::Horizontal).toString(), "权证名称");
    EXPECT_EQ(Child<TNumberEdit>("nedtfxll")->text(), "0.018");
    if (warrants > 0) {
        EXPECT_EQ(window.Grid().Cell(0, warrants), QString::number(warrants));
    }
    EXPECT_TRUE(m_answerer.texts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ListSizeTest, ::testing::Values(0, 1, 60));

TEST_F(MainWindowTest, selectingARowSetsSelectedRowAndARefillKeepsIt) {
    TfrmNewMain &window = OpenWindow();
    QTableView *view = Grid();

    view->setFocus();
    EXPECT_EQ(window.SelectedRow(), 0) << "focus alone selects nothing";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(2, 1)).center());
    EXPECT_EQ(window.SelectedRow(), 3);

    window.FillGrid(window.Grid(), LocalSetInfo->Count);
    EXPECT_EQ(window.SelectedRow(), 3);
}

TEST_F(MainWindowTest, clickOnTheFirstRowRightAfterStartSelectsIt) {
    TfrmNewMain &window = OpenWindow();
    QTableView *view = Grid();
    ASSERT_EQ(view->currentIndex().row(), 0) << "the grid starts on its first data row";
    ASSERT_EQ(window.SelectedRow(), 0);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(0, 3)).center());

    EXPECT_EQ(window.SelectedRow(), 1);
}

// A double-click on a name cell opens the row's value chart (GridChartsTest); elsewhere it
// only selects.
TEST_F(MainWindowTest, doubleClickBesideTheNameOnlySelects) {
    TfrmNewMain &window = OpenWindow();
    QTableView *view = Grid();
    const QString before = window.Grid().Cell(1, 5);
    const int windows = QApplication::topLevelWidgets().size();

    const QPoint cell = view->visualRect(view->model()->index(4, 2)).center();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);

    EXPECT_EQ(window.SelectedRow(), 5);
    EXPECT_EQ(window.Grid().Cell(1, 5), before);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows) << "no dialog opens";
    EXPECT_TRUE(m_answerer.texts().isEmpty());
}

TEST_F(MainWindowTest, removedRowsMoveTheSelectionToARowThatRemains) {
    TfrmNewMain &window = OpenWindow();
    QTableView *view = Grid();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(14, 0)).center());
    ASSERT_EQ(window.SelectedRow(), 15);

    while (LocalSetInfo->Count > 10)
        LocalSetInfo->RemoveStock(LocalSetInfo->Count - 1);
    LocalSetInfo->SaveAllStocks();
    window.FillGrid(window.Grid(), LocalSetInfo->Count);

    EXPECT_EQ(window.SelectedRow(), 10);
}

TEST_F(MainWindowTest, exitButtonClosesTheWindowAndFreesTheStore) {
    TfrmNewMain &window = OpenWindow();

    QTest::mouseClick(Child<QPushButton>("btnClose"), Qt::LeftButton);

    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(LocalSetInfo, nullptr);
}

TEST_F(MainWindowTest, destroyingAClosedWindowLeavesALaterStoreAlone) {
    OpenWindow();
    ASSERT_TRUE(m_window->close());
    ASSERT_EQ(LocalSetInfo, nullptr);
    const QString otherFile = m_dataHome.filePath(QStringLiteral("other.xml"));
    LocalSetInfo = new TLocalSetInfo(otherFile);
    TLocalSetInfo *const later = LocalSetInfo;

    m_window.reset();

    EXPECT_EQ(LocalSetInfo, later);
    delete LocalSetInfo;
    LocalSetInfo = nullptr;
}

TEST_F(MainWindowTest, statusTextTooWideShowsWhatFitsAndTheWholeTextAsItsTooltip) {
    OpenWindow();
    auto *bar = Child<TElidingStatusBar>("StatusBar1");
    ASSERT_NE(bar, nullptr);
    const QString whole = QStringLiteral("获取实盘数据：30 个请求中 30 个失败，第一个：行情服务器 "
                                         "http://127.0.0.1:8765 返回 HTTP 500 Internal Server Error；") +
                          QString(80, u'x') + QStringLiteral("尾");

    bar->showMessage(whole);

    const QString shown = bar->ShownMessage();
    EXPECT_TRUE(shown.endsWith(u'…')) << shown.toStdString();
    EXPECT_TRUE(whole.startsWith(shown.chopped(1)));
    EXPECT_LE(bar->fontMetrics().horizontalAdvance(shown), bar->width() - 18);
    EXPECT_EQ(bar->toolTip(), whole);
    EXPECT_EQ(bar->currentMessage(), whole);

    const QString brief = QStringLiteral("获取实盘数据：全部成功");
    bar->showMessage(brief);
    EXPECT_EQ(bar->ShownMessage(), brief);
    EXPECT_EQ(bar->toolTip(), brief);
}

TEST_F(MainWindowTest, closeBoxFreesTheStore) {
    TfrmNewMain &window = OpenWindow();

    EXPECT_TRUE(window.close());

    EXPECT_EQ(LocalSetInfo, nullptr);
    // Nothing repainted afterwards reaches the freed store.
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    Grid()->verticalHeader()->viewport()->grab();
    QTest::mouseClick(Child<QPushButton>("btnRefresh"), Qt::LeftButton);
    EXPECT_TRUE(m_answerer.texts().isEmpty());
}
