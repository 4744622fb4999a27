// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "common/DateText.h"
#include "app/ValuationSwitch.h"
#include "calc/WarrantValuation.h"
#include "controls/uNumberEdit.h"

#include <QAction>
#include <QDateEdit>
#include <QFile>
#include <QHelpEvent>
#include <QToolTip>

namespace {

const QDate ValuationDay(2005, 8, 1);

} // namespace

// The window with its settings file in a temporary $XDG_CONFIG_HOME, the first warrant given
// prices, a volatility and an exercise date 300 days after the date picker's date.
class ValuationSwitchTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(m_configHome.isValid());
        m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_configHome.path().toUtf8());
        auto list = OpenList();
        TStockInfo &first = list->Stocks[0];
        first.ZXQZJG = 0.712;
        first.ZXGPJG = 4.95;
        first.JGBDL = 0.2936;
        first.XQRQ = ToDateTime(QDateTime(ValuationDay.addDays(300), QTime(0, 0)));
        list->SaveStock(0);
        list->SavePrices(0);
    }

    void TearDown() override {
        MainWindowFixture::TearDown();
        qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
    }

    TfrmNewMain &OpenValuedWindow() {
        TfrmNewMain &window = OpenWindow();
        Child<QDateEdit>("DateTimePicker1")->setDate(ValuationDay);
        return window;
    }

    QAction *Switch() const {
        // The switch is an item of the grid's context menu.
        EXPECT_EQ(Grid()->contextMenuPolicy(), Qt::ActionsContextMenu);
        for (QAction *action : Grid()->actions())
            if (action->objectName() == u"actValuation")
                return action;
        ADD_FAILURE() << "no actValuation in the grid's context menu";
        return nullptr;
    }

    void ClickCalculate() { QTest::mouseClick(Child<QPushButton>("btnRefresh"), Qt::LeftButton); }

    // What the model makes of the first warrant with the window's date and rate.
    TWarrantValuation Expected() const {
        const double rate = Child<TNumberEdit>("nedtfxll")->GetValue();
        return ValueWarrant(LocalSetInfo->Stocks[0], {ValuationDay, rate});
    }

    QString CellToolTip(int col, int row) const {
        QAbstractItemModel *model = Grid()->model();
        return model->data(model->index(row - 1, col - 1), Qt::ToolTipRole).toString();
    }

    QString SettingsText() const {
        QFile file(m_configHome.filePath(QStringLiteral("velmora/velmora.ini")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_configHome;
    QByteArray m_oldConfigHome;
};

TEST_F(ValuationSwitchTest, offByDefaultTheColumnsShowStars) {
    TfrmNewMain &window = OpenValuedWindow();
    ASSERT_NE(Switch(), nullptr);
    EXPECT_FALSE(Switch()->isChecked());

    ClickCalculate();

    EXPECT_EQ(window.Grid().Cell(9, 1), "***");
    EXPECT_EQ(window.Grid().Cell(13, 1), "***");
    EXPECT_EQ(CellToolTip(9, 1), "");
}

TEST_F(ValuationSwitchTest, switchedOnTheModelFillsBothColumnsUntilSwitchedOffAcrossARestart) {
    // GIVEN the window with the switch turned on
    OpenValuedWindow();
    Switch()->trigger();
    EXPECT_TRUE(SettingsText().contains(QStringLiteral("Valuation=BlackScholes")));

    // WHEN "计算结果" is clicked
    ClickCalculate();

    // THEN columns 9 and 13 hold the model's texts and tooltips
    const TWarrantValuation expected = Expected();
    EXPECT_NE(expected.TimeValue(), "***");
    EXPECT_TRUE(expected.ImpliedVolatility().endsWith(u'%'))
        << expected.ImpliedVolatility().toStdString();
    EXPECT_EQ(m_window->Grid().Cell(9, 1), expected.TimeValue());
    EXPECT_EQ(m_window->Grid().Cell(13, 1), expected.ImpliedVolatility());
    EXPECT_EQ(CellToolTip(9, 1), expected.ToolTip());
    EXPECT_EQ(CellToolTip(13, 1), expected.ToolTip());
    EXPECT_TRUE(expected.ToolTip().contains(QStringLiteral("估值日期：2005-08-01")));
    EXPECT_EQ(m_window->Grid().Cell(9, 2), "***") << "the other warrants have no prices";

    // A restart keeps the switch on.
    m_window.reset();
    OpenValuedWindow();
    ASSERT_TRUE(Switch()->isChecked());
    ClickCalculate();
    EXPECT_EQ(m_window->Grid().Cell(13, 1), expected.ImpliedVolatility());

    // Off again: the next pass shows "***", and so does the next start.
    Switch()->trigger();
    ClickCalculate();
    EXPECT_EQ(m_window->Grid().Cell(9, 1), "***");
    EXPECT_EQ(m_window->Grid().Cell(13, 1), "***");
    EXPECT_EQ(CellToolTip(13, 1), "");
    EXPECT_FALSE(SettingsText().contains(QStringLiteral("Valuation")));
    m_window.reset();
    OpenValuedWindow();
    EXPECT_FALSE(Switch()->isChecked());
}

TEST_F(ValuationSwitchTest, theDatePickerAndTheRateFeedTheNextPass) {
    TfrmNewMain &window = OpenValuedWindow();
    Switch()->trigger();
    ClickCalculate();
    const QString before = window.Grid().Cell(9, 1);

    Child<TNumberEdit>("nedtfxll")->SetValue(0.05);
    Child<QDateEdit>("DateTimePicker1")->setDate(ValuationDay.addDays(200));
    EXPECT_EQ(window.Grid().Cell(9, 1), before) << "nothing changes before the next pass";
    ClickCalculate();

    const TWarrantValuation expected =
        ValueWarrant(LocalSetInfo->Stocks[0], {ValuationDay.addDays(200), 0.05});
    EXPECT_EQ(window.Grid().Cell(9, 1), expected.TimeValue());
    EXPECT_NE(expected.TimeValue(), before);
    EXPECT_TRUE(CellToolTip(9, 1).contains(QStringLiteral("距行权日：100 天")));
    EXPECT_TRUE(CellToolTip(9, 1).contains(QStringLiteral("无风险利率 r：5.00%")));
}

TEST_F(ValuationSwitchTest, theTwoHeadersSayHowToSwitchTheModelOn) {
    OpenValuedWindow();
    QAbstractItemModel *model = Grid()->model();
    for (int col : {9, 13}) {
        const QString hint = model->headerData(col - 1, Qt::Horizontal, Qt::ToolTipRole).toString();
        EXPECT_TRUE(hint.contains(QStringLiteral("期权模型估值（Black-Scholes）"))) << col;
    }
    EXPECT_FALSE(model->headerData(7, Qt::Horizontal, Qt::ToolTipRole)
                     .toString()
                     .contains(QStringLiteral("期权模型估值（Black-Scholes）")))
        << "another column's hint says nothing of the model";
}

TEST_F(ValuationSwitchTest, restingThePointerOnTheCellShowsTheModelsFigures) {
    OpenValuedWindow();
    Switch()->trigger();
    ClickCalculate();

    QTableView *grid = Grid();
    const QModelIndex cell = grid->model()->index(0, 12); // column 13 of row 1
    grid->scrollTo(cell);
    const QPoint at = grid->visualRect(cell).center();
    QHelpEvent hover(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &hover);

    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), Expected().ToolTip());
    QToolTip::hideText();
}
