// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DateText.h"
#include "MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

namespace {

// The built-in list, its first warrant (a call, row 1) and fourth (row 4) priced and exercised a
// year from today, so that the option model values them.
class GridChartsTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        auto store = OpenList();
        for (int index : {0, 3}) {
            TStockInfo &stock = store->Stocks[index];
            stock.ZXGPJG = 4.95;
            stock.ZXQZJG = 0.712;
            stock.JGBDL = 0.2936;
            stock.XQRQ = ToDateTime(QDateTime(QDate::currentDate().addYears(1), QTime(0, 0)));
            ASSERT_TRUE(store->SaveStockWithPrices(index));
        }
    }

    void ModelOn() { Child<QAction>("actValuation")->setChecked(true); }

    void SelectRow(int row) {
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {},
                          Grid()->visualRect(Grid()->model()->index(row - 1, 3)).center());
    }

    // What a window system delivers for a double-click: press, release, press, double-click,
    // release (QTest's mouseDClick sends the double-click event alone).
    void DoubleClickCell(int row, int col) {
        QWidget *viewport = Grid()->viewport();
        const QPoint at = Grid()->visualRect(Grid()->model()->index(row - 1, col - 1)).center();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }

    // The chart windows open now, by object name.
    static QList<QWidget *> Windows(const char *name) {
        QList<QWidget *> found;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String(name) && widget->isVisible())
                found << widget;
        return found;
    }
};

TEST_F(GridChartsTest, theMenuOpensTheValueChartOfTheCurrentRow) {
    OpenWindow();
    ModelOn();
    SelectRow(4);

    Child<QAction>("actValueChart")->trigger();

    const QList<QWidget *> windows = Windows("frmValueChart");
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->windowTitle().startsWith(QStringLiteral("价值图 — %1 %2  估值日期 %3")
                                                         .arg(LocalSetInfo->Stocks[3].QZCode,
                                                              LocalSetInfo->Stocks[3].QZName,
                                                              QDate::currentDate().addDays(1).toString(Qt::ISODate))))
        << windows[0]->windowTitle().toStdString();
    EXPECT_NE(windows[0]->findChild<QWidget *>(QStringLiteral("chartView")), nullptr);
    EXPECT_EQ(windows[0]->parentWidget(), m_window.get()) << "closes with the main window";
}

TEST_F(GridChartsTest, withTheModelOffTheWindowSaysWhyInsteadOfDrawing) {
    OpenWindow();
    SelectRow(1);

    Child<QAction>("actValueChart")->trigger();

    const QList<QWidget *> windows = Windows("frmValueChart");
    ASSERT_EQ(windows.size(), 1);
    auto *reason = windows[0]->findChild<QLabel *>(QStringLiteral("lblChartReason"));
    ASSERT_NE(reason, nullptr);
    EXPECT_TRUE(reason->text().startsWith(QStringLiteral("期权模型未开启"))) << reason->text().toStdString();
    EXPECT_EQ(windows[0]->findChild<QWidget *>(QStringLiteral("chartView")), nullptr);
}

TEST_F(GridChartsTest, doubleClickOnANameCellOpensItsValueChart) {
    TfrmNewMain &window = OpenWindow();
    ModelOn();

    DoubleClickCell(4, 1);

    EXPECT_EQ(window.SelectedRow(), 4);
    const QList<QWidget *> windows = Windows("frmValueChart");
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->windowTitle().contains(LocalSetInfo->Stocks[3].QZName));
    EXPECT_NE(windows[0]->findChild<QWidget *>(QStringLiteral("chartView")), nullptr);
    EXPECT_TRUE(m_answerer.texts().isEmpty());
}

TEST_F(GridChartsTest, doubleClickBesideTheNameOpensNothing) {
    TfrmNewMain &window = OpenWindow();
    ModelOn();

    DoubleClickCell(4, 5);

    EXPECT_EQ(window.SelectedRow(), 4);
    EXPECT_TRUE(Windows("frmValueChart").isEmpty());
}

TEST_F(GridChartsTest, theSmileOpensForTheRowsOfTheSameUnderlyingAndExpiry) {
    OpenWindow();
    ModelOn();
    SelectRow(1);

    Child<QAction>("actSmileChart")->trigger();

    const QList<QWidget *> windows = Windows("frmSmileChart");
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->windowTitle().startsWith(QStringLiteral("波动率微笑 — %1").arg(LocalSetInfo->Stocks[0].GPCode)))
        << windows[0]->windowTitle().toStdString();
}

} // namespace
