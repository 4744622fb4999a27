// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "app/CellToolTips.h"
#include "app/ElidingStatusBar.h"
#include "controls/uNumberEdit.h"
#include "dialogs/ElidingLabel.h"
#include "dialogs/uSetStockInfo.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QToolTip>

namespace {

// The places that must not move when the window grows: the buttons, in their strips' own
// coordinates, and the top strip's controls.
const char *const FixedControls[] = {"DateTimePicker1", "lblInfo", "nedtfxll", "Label2", "Label3",
                                     "btnAdd", "btnUpdate", "btnDelete", "btnOther",
                                     "btnGetRealPrice", "btnRefresh", "btnClose"};

// Sends a tooltip request at `pos` of `widget` and gives what the tooltip then shows.
QString ToolTipAt(QWidget *widget, QPoint pos) {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QCoreApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

class WindowFitTest : public MainWindowFixture {
protected:
    QMap<QString, QRect> Places() const {
        QMap<QString, QRect> places;
        for (const char *name : FixedControls)
            places[QString::fromLatin1(name)] = Child<QWidget>(name)->geometry();
        return places;
    }
    void Restart() {
        ASSERT_TRUE(m_window->close());
        m_window.reset();
        OpenWindow();
    }
};

TEST_F(WindowFitTest, resizedTheGridAndStripsFollowAndTheLayoutIsBackAtTheDefaultSize) {
    TfrmNewMain &window = OpenWindow();
    const QMap<QString, QRect> places = Places();
    const QSize gridSize = Grid()->size();
    QWidget *panel4 = Child<QWidget>("Panel4");
    QWidget *panel5 = Child<QWidget>("Panel5");

    window.resize(1100, 800);
    QCoreApplication::processEvents();

    EXPECT_EQ(Grid()->size(), gridSize + QSize(359, 279));
    EXPECT_EQ(Child<QWidget>("StatusBar1")->geometry(), QRect(0, 784, 1100, 16));
    EXPECT_EQ(Child<QWidget>("Panel1")->width(), 1100);
    EXPECT_EQ(panel5->geometry().right(), panel4->width() - 1) << "the editing buttons stay at the right";
    EXPECT_EQ(Places(), places) << "every button keeps its place in its strip";

    window.resize(741, 521);
    QCoreApplication::processEvents();

    EXPECT_EQ(Grid()->size(), gridSize);
    EXPECT_EQ(Places(), places);
    EXPECT_EQ(Child<QWidget>("Panel2")->geometry(), QRect(0, 25, 741, 480));
    EXPECT_EQ(Child<QWidget>("StatusBar1")->geometry(), QRect(0, 505, 741, 16));
    EXPECT_EQ(panel5->geometry().right(), panel4->width() - 1);
}

TEST_F(WindowFitTest, sizeAndDraggedColumnWidthsAreKeptAcrossARefillAndARestart) {
    TfrmNewMain &window = OpenWindow();
    window.resize(900, 640);
    QHeaderView *header = Grid()->horizontalHeader();
    ASSERT_EQ(header->sectionResizeMode(0), QHeaderView::Interactive);
    // Drags the right edge of "权证名称" 70 pixels to the right.
    const int edge = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, 9));
    QTest::mouseMove(header->viewport(), QPoint(edge + 70, 9));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 70, 9));
    ASSERT_EQ(Grid()->columnWidth(0), 200);

    window.FillGrid(window.Grid(), LocalSetInfo->Count);
    EXPECT_EQ(Grid()->columnWidth(0), 200) << "a refill keeps the dragged width";

    Restart();

    EXPECT_EQ(m_window->size(), QSize(900, 640));
    EXPECT_EQ(Grid()->columnWidth(0), 200);
    EXPECT_EQ(Grid()->columnWidth(1), 56);
}

TEST_F(WindowFitTest, everyHeaderSaysWhatItsColumnHolds) {
    OpenWindow();
    QAbstractItemModel *model = Grid()->model();
    for (int section = 0; section < 15; ++section) {
        const QString title = model->headerData(section, Qt::Horizontal).toString();
        const QString hint = model->headerData(section, Qt::Horizontal, Qt::ToolTipRole).toString();
        EXPECT_TRUE(hint.startsWith(title + u'：')) << title.toStdString() << ": " << hint.toStdString();
    }
    const auto hint = [model](int col) {
        return model->headerData(col - 1, Qt::Horizontal, Qt::ToolTipRole).toString();
    };
    EXPECT_TRUE(hint(2).contains("获取实盘数据") && hint(2).contains("手工")) << hint(2).toStdString();
    EXPECT_TRUE(hint(5).contains("涨停价格"));
    EXPECT_TRUE(hint(6).contains("跌停价格"));
    EXPECT_TRUE(hint(11).contains("百分比"));
    EXPECT_TRUE(hint(11).contains("上交所、深交所、ETF期权：S ÷ (W × A) × 100")) << hint(11).toStdString();
    EXPECT_TRUE(hint(11).contains("港交所：S × A ÷ W × 100"));
    EXPECT_TRUE(hint(15).contains("上交所、深交所、ETF期权、港交所"));
}

TEST_F(WindowFitTest, aCellWhoseTextDoesNotFitShowsTheWholeTextInItsTooltip) {
    TfrmNewMain &window = OpenWindow();
    QTableView *view = Grid();
    const QString cut = QStringLiteral("10009105-50ETF购6月3000（2027年6月到期）");
    window.Grid().SetCell(1, 2, cut);
    window.Grid().SetCell(14, 2, cut);
    window.Grid().SetToolTip(14, 2, QStringLiteral("更新于 10:00:00"));
    window.Grid().SetToolTip(2, 2, QStringLiteral("更新于 10:00:00"));
    const auto index = [view](int col, int row) { return view->model()->index(row - 1, col - 1); };

    EXPECT_EQ(CellToolTip(*view, index(1, 2)), cut);
    EXPECT_EQ(CellToolTip(*view, index(14, 2)), cut + QStringLiteral("\n更新于 10:00:00"))
        << "the whole text leads the cell's own tooltip";
    EXPECT_EQ(CellToolTip(*view, index(2, 2)), QStringLiteral("更新于 10:00:00")) << "a text that fits";
    EXPECT_EQ(CellToolTip(*view, index(1, 1)), "") << "580000-宝钢JTB1 fits";
    EXPECT_EQ(ToolTipAt(view->viewport(), view->visualRect(index(1, 2)).center()), cut);

    view->setColumnWidth(0, 400);
    EXPECT_EQ(CellToolTip(*view, index(1, 2)), "") << "widened, the column shows it all";
}

TEST_F(WindowFitTest, dialogsMessageLineEndsInAnEllipsisAndItsTooltipHoldsTheWholeText) {
    TfrmNewMain &window = OpenWindow();
    TfrmSetStockInfo dialog(&window);
    dialog.SetEditMode(emAdd);
    dialog.ShowStock(0);
    dialog.show();
    auto *line = dialog.findChild<TElidingLabel *>(QStringLiteral("lblMsg"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->geometry(), QRect(0, 472, 377, 18)) << "its place and size stay";
    const QString whole = QStringLiteral(
        "按代码填写失败：TP 502：10009201.ss：所有行情来源都失败：sina 无法访问（Connection refused）；"
        "tencent 无法访问（Connection refused）");

    line->setText(whole);

    const QString shown = line->ShownText();
    ASSERT_TRUE(shown.endsWith(u'…')) << shown.toStdString();
    EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << "cut at its end only: " << shown.toStdString();
    EXPECT_EQ(ToolTipAt(line, line->rect().center()), whole);

    line->setText(QStringLiteral("已按代码 10009201 填写"));
    EXPECT_EQ(line->ShownText(), line->text());
    EXPECT_EQ(ToolTipAt(line, line->rect().center()), line->text());
    dialog.done(QDialog::Rejected);
}

TEST_F(WindowFitTest, statusBarsTooltipHoldsItsWholeTextWhateverItsLength) {
    OpenWindow();
    auto *bar = Child<TElidingStatusBar>("StatusBar1");
    for (const QString &text : {QStringLiteral("短"), QString(300, u'长')}) {
        bar->showMessage(text);
        EXPECT_EQ(ToolTipAt(bar, bar->rect().center()), text);
    }
}

TEST_F(WindowFitTest, qtsOwnTextsAreChineseWhateverTheMachinesLocale) {
    OpenWindow();
    QMessageBox box(QMessageBox::Question, QString(), QStringLiteral("删除？"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith("是")) << box.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith("否"));
    EXPECT_TRUE(box.button(QMessageBox::Ok)->text().startsWith("确定"));

    QCalendarWidget *calendar = Child<QDateEdit>("DateTimePicker1")->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->locale().monthName(1), "一月");
    EXPECT_EQ(calendar->locale().dayName(1, QLocale::ShortFormat), "周一");
}

TEST_F(WindowFitTest, aMessageBoxGivenNoTitleIsTitledVelmora) {
    QMessageBox box(QMessageBox::Information, QString(), QStringLiteral("x"));
    box.show();
    EXPECT_EQ(box.windowTitle(), "Velmora");
    QMessageBox titled(QMessageBox::Information, QStringLiteral("导出CSV"), QStringLiteral("x"));
    titled.show();
    EXPECT_EQ(titled.windowTitle(), "导出CSV");
}

// Typed into the rate field -> the rate stored, its tooltip, and the status bar's question.
struct RateCase {
    const char *typed;
    double stored;
    const char *toolTip;
    const char *status;
};

void PrintTo(const RateCase &rate, std::ostream *out) { *out << rate.typed; }

class RateFieldPercentTest : public MainWindowFixture, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateFieldPercentTest, tooltipGivesTheYearlyPercentAndAnUnlikelyRateIsQuestioned) {
    OpenWindow();
    auto *field = Child<TNumberEdit>("nedtfxll");
    auto *bar = Child<TElidingStatusBar>("StatusBar1");
    ASSERT_EQ(field->toolTip(), "= 1.80 %/年") << "the stored 0.018 at the start";
    // The built-in list's hint (all expired) stands there before; a likely rate leaves it.
    const QString before = bar->currentMessage();
    field->setFocus();
    field->selectAll();

    QTest::keyClicks(field, QString::fromLatin1(GetParam().typed));

    EXPECT_EQ(field->text(), GetParam().typed) << "kept as typed";
    EXPECT_DOUBLE_EQ(TLocalSetInfo(ListFile()).GetRiskFreeRate(), GetParam().stored);
    EXPECT_EQ(field->toolTip(), QString::fromUtf8(GetParam().toolTip));
    const QString question = QString::fromUtf8(GetParam().status);
    EXPECT_EQ(bar->currentMessage(), question.isEmpty() ? before : question);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, RateFieldPercentTest,
    ::testing::Values(RateCase{"0.025", 0.025, "= 2.50 %/年", ""},
                      RateCase{"0.3", 0.3, "= 30.00 %/年", ""},
                      RateCase{"1.8", 1.8, "= 180.00 %/年", "无风险利率 1.8 即每年 180 %，是否应为 0.018？"},
                      RateCase{"2.25", 2.25, "= 225.00 %/年", "无风险利率 2.25 即每年 225 %，是否应为 0.0225？"}));

TEST_F(RateFieldPercentTest, questionGoesOnceTheRateIsLikelyAgain) {
    OpenWindow();
    auto *field = Child<TNumberEdit>("nedtfxll");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("1.8"));
    ASSERT_FALSE(Child<TElidingStatusBar>("StatusBar1")->currentMessage().isEmpty());

    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("0.018"));

    EXPECT_EQ(field->text(), "0.018");
    EXPECT_EQ(Child<TElidingStatusBar>("StatusBar1")->currentMessage(), "");
}
