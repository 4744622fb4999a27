// SPDX-License-Identifier: GPL-3.0-or-later
// The page "持仓盈亏" after a calculation pass: its values, colours, signs, sums and muted rows.

#include "MainWindowFixture.h"
#include "LoopbackQuoteServer.h"

#include "app/ProfitColours.h"
#include "calc/PositionLines.h"
#include "common/InstrumentKind.h"
#include "controls/uNumberEdit.h"
#include "grid/GridColumn.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QClipboard>
#include <QDateEdit>
#include <QGuiApplication>
#include <QTabWidget>

#include <atomic>

namespace {

// Record `index` as an ETF option on 510050 with a position.
void HoldOption(int index, const char *name, qint32 QZLX, double K, qint64 quantity, double cost, double last,
                double settlement) {
    TStockInfo &stock = LocalSetInfo->Stocks[index];
    // The index ends the code, so record 0 becomes 10011230, the code the tests look for, and
    // record 2 becomes 10011232.
    stock.QZCode = QStringLiteral("1001123%1").arg(index);
    stock.QZName = QString::fromUtf8(name);
    // Both options held share this underlying, so the page sums them in a single subtotal.
    stock.GPCode = QStringLiteral("510050");
    stock.GPName = QStringLiteral("50ETF");
    stock.SFLX = EtfOptionRule;
    stock.QZLX = QZLX;
    stock.XQJG = K;
    // This 1 is not the contract size: the expected amounts count 10,000 shares a contract, so two
    // calls at 0.0528 are worth 1056.00.
    stock.XQBL = 1;
    // The date is kept as a count of days from 1899-12-30. Counting 35 days on from today keeps
    // the option unexpired whenever the test runs.
    stock.XQRQ = double(QDate(1899, 12, 30).daysTo(QDate::currentDate().addDays(35)));
    stock.CCSL = quantity;
    stock.CBJ = cost;
    stock.ZXQZJG = last;
    stock.ZXGPJG = 2.950;
    // The day's profit is measured from this price, not from the cost: (0.0528 − 0.0500) × 10000 ×
    // 2 = 56.00 for the calls. It is also the first term of the short put's margin.
    stock.HYQJSJ = settlement;
    stock.BDQSPJ = 2.950;
    stock.JGBDL = 0.2;
}

} // namespace

// The tests open the window first, then change the records in LocalSetInfo directly and click the
// calculation, which carries them to the page.
class PositionsPageTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // HoldTwoOptions writes to records 0 to 2, so the list needs three of them before the
        // window opens.
        WriteList(3);
    }
    void ClickCalculate() { QTest::mouseClick(Child<QPushButton>("btnRefresh"), Qt::LeftButton); }
    // Asks for the table anew on each call, so it also works after the window has been made again.
    QAbstractItemModel *Page() const { return PositionsTable()->model(); }
    QString Text(int row, TPositionColumn col) const { return Page()->index(row, int(col)).data().toString(); }
    // A cell without a colour of its own gives a default brush, which reads as black and so
    // matches neither profit colour.
    QColor Ink(int row, TPositionColumn col) const {
        return Page()->index(row, int(col)).data(Qt::ForegroundRole).value<QBrush>().color();
    }
    // Two long calls at a gain and three short puts at a loss, with a watched row between them.
    void HoldTwoOptions() {
        HoldOption(0, "50ETF购4月3000", 0, 3.0, 2, 0.0480, 0.0528, 0.0500);
        HoldOption(2, "50ETF沽4月3000", 1, 3.0, -3, 0.0900, 0.1000, 0.0950);
        LocalSetInfo->Stocks[1].CCSL = 0;
    }
};

TEST_F(PositionsPageTest, showsTheRowsHeldWithSignedColouredGainsAndTheirSums) {
    OpenWindow();
    // The copying test selects the page by this index.
    EXPECT_EQ(Child<QTabWidget>("PageControl1")->indexOf(Child<QWidget>("TabSheet2")), 1);
    HoldTwoOptions();
    ClickCalculate();
    // This check has to come before the first call of Page(), after which the table exists.
    EXPECT_EQ(m_window->findChild<QTableView *>(QStringLiteral("tvPositions")), nullptr)
        << "the page is made when its tab is first shown";

    ASSERT_EQ(Page()->rowCount(), 4); // two positions, their subtotal, the total
    EXPECT_EQ(Text(0, TPositionColumn::Code), QStringLiteral("10011230"));
    // Profit is (0.0528 − 0.0480) × 10000 × 2 = 96.00.
    EXPECT_EQ(Text(0, TPositionColumn::MarketValue), QStringLiteral("1056.00"));
    EXPECT_EQ(Text(0, TPositionColumn::Profit), QStringLiteral("+96.00"));
    EXPECT_EQ(Text(0, TPositionColumn::DayProfit), QStringLiteral("+56.00"));
    EXPECT_EQ(Ink(0, TPositionColumn::Profit), QColor::fromRgb(ProfitRed)) << "a gain is red";
    EXPECT_EQ(Text(1, TPositionColumn::Quantity), QStringLiteral("-3"));
    // A short position counts negative, so a price risen from 0.0900 to 0.1000 is a loss: 0.0100 ×
    // 10000 × −3 = −300.00.
    EXPECT_EQ(Text(1, TPositionColumn::MarketValue), QStringLiteral("-3000.00"));
    EXPECT_EQ(Text(1, TPositionColumn::Profit), QStringLiteral("-300.00"));
    EXPECT_EQ(Ink(1, TPositionColumn::Profit), QColor::fromRgb(ProfitGreen)) << "a loss is green";
    // (0.0950 + max(0.12 × 2.95 − 0, 0.07 × 3.0)) × 10000 × 3, the put in the money
    EXPECT_EQ(Text(1, TPositionColumn::Margin), QStringLiteral("13470.00"));
    EXPECT_EQ(Text(1, TPositionColumn::DeltaShares), QString()) << "the model is off";
    EXPECT_EQ(Text(2, TPositionColumn::Code), QStringLiteral("小计"));
    // 96.00 − 300.00 = −204.00. For the day, the put's (0.1000 − 0.0950) × 10000 × −3 = −150.00
    // joins the calls' 56.00.
    EXPECT_EQ(Text(2, TPositionColumn::Profit), QStringLiteral("-204.00"));
    EXPECT_EQ(Text(2, TPositionColumn::DayProfit), QStringLiteral("-94.00"));
    EXPECT_TRUE(Page()->index(2, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(Text(3, TPositionColumn::Code), QStringLiteral("合计"));
    // With a single underlying the total equals its subtotal: 1056.00 − 3000.00.
    EXPECT_EQ(Text(3, TPositionColumn::MarketValue), QStringLiteral("-1944.00"));
    EXPECT_EQ(Ink(3, TPositionColumn::DayProfit), QColor::fromRgb(ProfitGreen));
}

TEST_F(PositionsPageTest, greenUpSwapsTheColoursAndTheSignsStay) {
    // The setting is written before the window opens, so that the window starts with it.
    WriteSettings("ProfitColours=green-up\n");
    OpenWindow();
    HoldTwoOptions();
    ClickCalculate();
    EXPECT_EQ(Text(0, TPositionColumn::Profit), QStringLiteral("+96.00"));
    EXPECT_EQ(Ink(0, TPositionColumn::Profit), QColor::fromRgb(ProfitGreen));
    EXPECT_EQ(Ink(1, TPositionColumn::Profit), QColor::fromRgb(ProfitRed));
}

TEST_F(PositionsPageTest, theModelFillsTheGreeksAtTheGridsValuationDate) {
    OpenWindow();
    HoldTwoOptions();
    // This action switches the model on; without it the greeks' cells stay empty, as the first
    // test checks.
    Grid()->findChild<QAction *>(QStringLiteral("actValuation"))->setChecked(true);
    // Date and rate are fixed here because the expected delta depends on both: 35 days, 0.015 and
    // the volatility of 0.2 give a d1 of about −0.217, and N(d1) × 20,000 shares is about 8280.6.
    Child<QDateEdit>("DateTimePicker1")->setDate(QDate::currentDate());
    Child<TNumberEdit>("nedtfxll")->SetValue(0.015);
    ClickCalculate();
    bool ok = false;
    const double delta = Text(0, TPositionColumn::DeltaShares).toDouble(&ok);
    // An empty cell does not convert to a number, so the test stops here and prints the text.
    ASSERT_TRUE(ok) << Text(0, TPositionColumn::DeltaShares).toStdString();
    // Two calls of 10,000 shares near the money, 35 days out: N(d1) of about 0.41 each.
    EXPECT_NEAR(delta, 8280.62, 1.0);
    EXPECT_TRUE(Text(0, TPositionColumn::Theta).startsWith(u'-')) << "a long option loses by the day";
    EXPECT_FALSE(Text(1, TPositionColumn::Theta).startsWith(u'-')) << "a short one earns";
    EXPECT_FALSE(Text(2, TPositionColumn::DeltaShares).isEmpty()) << "the underlying's subtotal";
    EXPECT_EQ(Text(3, TPositionColumn::DeltaShares), QString()) << "no shares summed across underlyings";
}

TEST_F(PositionsPageTest, aMutedPriceMutesItsPositionWithTheGridsReason) {
    TfrmNewMain &window = OpenWindow();
    HoldTwoOptions();
    ClickCalculate();
    const int warrantPrice = int(TGridColumn::WarrantClose);
    window.Grid().SetMuted(warrantPrice, 3, true);
    window.Grid().SetToolTip(warrantPrice, 3, QStringLiteral("未更新：超时"));
    // The marks were set after the first pass; this second one takes them to the page.
    ClickCalculate();
    // The muted colour is read from the code's cell, which shows no gain or loss, so the test need
    // not know its value.
    const QColor muted = Page()->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color();
    EXPECT_NE(muted, QColor::fromRgb(ProfitRed));
    EXPECT_EQ(Ink(1, TPositionColumn::Profit), muted) << "muted before coloured";
    EXPECT_EQ(Page()->index(1, int(TPositionColumn::Profit)).data(Qt::ToolTipRole).toString(),
              QStringLiteral("未更新：超时"));
    EXPECT_TRUE(Text(1, TPositionColumn::Note).contains(QStringLiteral("未更新：超时")));
    EXPECT_EQ(Ink(0, TPositionColumn::Profit), QColor::fromRgb(ProfitRed)) << "the other row is fresh";
}

TEST_F(PositionsPageTest, ctrlCCopiesTheSelectedLinesUnderTheHeader) {
    OpenWindow();
    HoldTwoOptions();
    ClickCalculate();
    Child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    QTableView *table = PositionsTable();
    table->setFocus();
    table->selectRow(3);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    // Header, total and the empty string after the closing line break make three.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].split(u'\t'), PositionHeader());
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("合计\t")));
}

TEST_F(PositionsPageTest, removingExpiredRowsNamesTheHeldOnes) {
    OpenWindow();
    HoldTwoOptions();
    LocalSetInfo->Stocks[0].XQRQ = double(QDate(1899, 12, 30).daysTo(QDate::currentDate().addDays(-2)));
    // Record 1 expires too but holds nothing, so the question counts two rows to delete and names
    // only the held one.
    LocalSetInfo->Stocks[1].XQRQ = LocalSetInfo->Stocks[0].XQRQ;
    Grid()->findChild<QAction *>(QStringLiteral("actRemoveExpired"))->trigger();
    EXPECT_EQ(m_answerer.texts(),
              QStringList{QStringLiteral("删除 2 支已到期（行权日期早于今天）的权证或期权？\n"
                                         "其中持仓的 1 支将连同持仓一并删除：\n10011230 50ETF购4月3000（数量 2）")});
}

TEST_F(PositionsPageTest, pnlChartOpensForTheCurrentLinesUnderlying) {
    TfrmNewMain &window = OpenWindow();
    HoldTwoOptions();
    Grid()->findChild<QAction *>(QStringLiteral("actValuation"))->setChecked(true);
    ClickCalculate();
    QTableView *table = PositionsTable();
    // A subtotal has no contract of its own, so the chart must take its underlying from the line.
    table->setCurrentIndex(table->model()->index(2, 0)); // the subtotal of 510050
    table->findChild<QAction *>(QStringLiteral("actPnlChartPositions"))->trigger();
    QWidget *chart = window.findChild<QWidget *>(QStringLiteral("frmPnlChart"));
    ASSERT_NE(chart, nullptr);
    // The comparison ends before the cost's amount, which is left unchecked.
    EXPECT_TRUE(chart->windowTitle().startsWith(QStringLiteral("盈亏图 — 510050 50ETF 持仓盈亏  成本 ")));
    EXPECT_NE(chart->findChild<QWidget *>(QStringLiteral("chartView")), nullptr);
    chart->close();
}

TEST_F(PositionsPageTest, columnWidthsAreKeptAcrossUpdatesAndRestarts) {
    TfrmNewMain &window = OpenWindow();
    HoldTwoOptions();
    QTableView *table = PositionsTable();
    table->horizontalHeader()->resizeSection(int(TPositionColumn::Profit), 133);
    ClickCalculate();
    EXPECT_EQ(table->columnWidth(int(TPositionColumn::Profit)), 133) << "an update keeps them";
    window.close();
    // Destroys the window, so neither `window` nor `table` may be used below; the table is asked
    // for again from the new window.
    m_window.reset();
    OpenWindow();
    EXPECT_EQ(PositionsTable()->columnWidth(int(TPositionColumn::Profit)), 133);
    // A column that was not resized still has its width of 120 beside the restored 133.
    EXPECT_EQ(PositionsTable()->columnWidth(int(TPositionColumn::Name)), 120);
}

// An expired call held: the page asks the window's quote server once for 510050's unadjusted
// closes and shows the call at its exercise close when they come; an ordinary list asks nothing.
TEST_F(PositionsPageTest, anExpiredRowIsShownAtItsExerciseCloseFetchedOnce) {
    LoopbackQuoteServer server;
    // The handler runs on the server's thread while the test reads the count, hence the atomic.
    std::atomic<int> asked = 0;
    const QDate exercise = QDate::currentDate().addDays(-2);
    server.SetHandler([&asked, exercise](const httplib::Request &request, httplib::Response &response) {
        // Only the exact question is counted and answered. Another symbol or adjustment gets 404,
        // and the wait for the price below would then fail.
        if (request.path != "/history/daily" || request.get_param_value("symbol") != "510050.ss" ||
            request.get_param_value("adjust") != "none") {
            response.status = 404;
            return;
        }
        ++asked;
        // The call's strike is 3.0, so a close of 3.10 makes it worth 0.1000 a share, distinct
        // from its last price of 0.0528.
        response.set_content(QStringLiteral(R"({"symbol":"510050.ss","adjustment":"none","closes":[["%1",3.10]]})")
                                 .arg(exercise.toString(Qt::ISODate))
                                 .toStdString(),
                             "application/json");
    });
    WriteSettings("[General]\nQuoteServer=" + server.Address().toUtf8() + "\n");
    OpenWindow();
    // Called for its effect: the page must exist before the passes below for them to have a page
    // to fill.
    PositionsTable();
    HoldTwoOptions();
    ClickCalculate();
    EXPECT_EQ(asked, 0) << "no row has expired";

    LocalSetInfo->Stocks[0].XQRQ = double(QDate(1899, 12, 30).daysTo(exercise));
    ClickCalculate();
    // The answer comes later, through the event loop, and the page updates without another click;
    // the wait lets that happen for up to ten seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text(0, TPositionColumn::Price) == QStringLiteral("0.1000"); }, 10000))
        << Text(0, TPositionColumn::Note).toStdString();
    EXPECT_TRUE(Text(0, TPositionColumn::Note).startsWith(QStringLiteral("已到期：行权价值按行权日收盘价 3.1000")))
        << Text(0, TPositionColumn::Note).toStdString();
    ClickCalculate();
    // Gives a mistaken second request time to reach the server before the count is checked.
    QTest::qWait(100);
    EXPECT_EQ(asked, 1) << "the closes are kept";
    EXPECT_EQ(Text(0, TPositionColumn::Price), QStringLiteral("0.1000"));
}
