// SPDX-License-Identifier: GPL-3.0-or-later
// The grid's "波动率…": the selected rows' volatility from their underlyings' history or from the
// last pass, in one rewrite, and what the status bar says of it; and the Greeks the tooltips of
// "时间价值" and "隐含波动率" show with the model on.

#include "MainWindowFixture.h"
#include "LoopbackQuoteServer.h"

#include "app/CellToolTips.h"
#include "calc/WarrantGreeks.h"
#include "calc/WarrantValuation.h"
#include "common/DateText.h"
#include "controls/uNumberEdit.h"

#include <QAction>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QStatusBar>

#include <cmath>

namespace {

const QDate ValuationDay(2005, 8, 1);

// The gateway's daily history of 61 closes alternating 10 and 10.5: a 60-day figure of 0.767.
std::string AlternatingCloses(const std::string &symbol) {
    QJsonArray closes;
    QDate day = QDate(2026, 11, 30).addDays(-60);
    for (int i = 0; i < 61; ++i, day = day.addDays(1))
        closes.append(QJsonArray{day.toString(Qt::ISODate), i % 2 == 0 ? 10.0 : 10.5});
    return QJsonDocument(QJsonObject{{QStringLiteral("symbol"), QString::fromStdString(symbol)},
                                     {QStringLiteral("closes"), closes}})
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

// The built-in list, its first warrant (on 600019) priced with an exercise date 300 days after
// the valuation date; the window's quote server a loopback one that has the history of 600019
// and 600010 only.
class VolatilityFillTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        WriteSettings("[General]\nQuoteServer=" + m_server.Address().toUtf8() + "\n");
        m_server.SetHandler([](const httplib::Request &request, httplib::Response &response) {
            const std::string symbol = request.get_param_value("symbol");
            if (request.path == "/history/daily" && (symbol == "600019.ss" || symbol == "600010.ss")) {
                response.set_content(AlternatingCloses(symbol), "application/json");
                return;
            }
            response.status = 404;
            response.set_content(R"({"reason":"没有这个代码的日线"})", "application/json");
        });
        auto list = OpenList();
        TStockInfo &first = list->Stocks[0];
        first.ZXQZJG = 0.712;
        first.ZXGPJG = 4.95;
        first.JGBDL = 0.2936;
        first.XQRQ = ToDateTime(QDateTime(ValuationDay.addDays(300), QTime(0, 0)));
        list->SaveStockWithPrices(0);
    }

    TfrmNewMain &OpenCalculatedWindow() {
        TfrmNewMain &window = OpenWindow();
        Child<QDateEdit>("DateTimePicker1")->setDate(ValuationDay);
        Child<QAction>("actValuation")->trigger();
        QTest::mouseClick(Child<QPushButton>("btnRefresh"), Qt::LeftButton);
        return window;
    }

    void SelectRows(int first, int last) {
        QTableView *view = Grid();
        const auto center = [view](int row) { return view->visualRect(view->model()->index(row - 1, 1)).center(); };
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, center(first));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, center(last));
    }

    QString StatusText() const { return Child<QStatusBar>("StatusBar1")->currentMessage(); }
    QString Volatility(int row) const {
        return FileAttribute(QStringLiteral("Stock%1").arg(row), QStringLiteral("JGBDL"));
    }
    QString FileAttribute(const QString &element, const QString &name) const {
        QVariant value;
        OpenList()->ReadValue(QStringLiteral("StockInfo"), element, name, value);
        return value.toString();
    }

    LoopbackQuoteServer m_server;
};

TEST_F(VolatilityFillTest, theMenuItemHoldsBothFills) {
    OpenWindow();
    QStringList texts;
    for (const QAction *item : Child<QMenu>("mnuVolatilityFill")->actions())
        texts << item->text();
    EXPECT_EQ(texts, QStringList({"以历史波动率填写（60日）", "以隐含波动率填写"}));
    EXPECT_EQ(Child<QAction>("actVolatilityFill")->text(), QStringLiteral("波动率…"));
}

TEST_F(VolatilityFillTest, impliedFillWritesEachRowsFigureOfTheLastPassAndSaysWhyOthersWereLeft) {
    OpenCalculatedWindow();
    const QString second = Volatility(2);
    const double rate = Child<TNumberEdit>("nedtfxll")->GetValue();
    const TWarrantValuation valuation = ValueWarrant(LocalSetInfo->Stocks[0], {ValuationDay, rate});
    ASSERT_GT(valuation.Implied, 0);
    SelectRows(1, 2);

    Child<QAction>("actImpliedVolatilityFill")->trigger();

    EXPECT_EQ(Volatility(1).toDouble(), std::round(valuation.Implied * 1e4) / 1e4);
    EXPECT_EQ(Volatility(2), second);
    EXPECT_EQ(LocalSetInfo->Stocks[0].JGBDL, Volatility(1).toDouble());
    EXPECT_EQ(StatusText(), QStringLiteral("已以隐含波动率填写 1 行；1 行未改：580001：无隐含波动率"));
}

TEST_F(VolatilityFillTest, impliedFillWithoutAPassOfTheModelChangesNothing) {
    OpenWindow();
    const QString before = Volatility(1);
    SelectRows(1, 1);
    Child<QAction>("actImpliedVolatilityFill")->trigger();
    EXPECT_EQ(Volatility(1), before);
    EXPECT_EQ(StatusText(), QStringLiteral("已以隐含波动率填写 0 行；1 行未改：580000：未按期权模型计算"));
}

TEST_F(VolatilityFillTest, historicalFillFetchesEachUnderlyingOnceAndWritesEveryRowOnIt) {
    OpenWindow();
    const QString second = Volatility(2);
    SelectRows(1, 5); // on 600019, 600005, 600010, 600001 and 600010 again

    Child<QAction>("actHistoricalVolatilityFill")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return StatusText().startsWith(QStringLiteral("已以")); }, 15000))
        << StatusText().toStdString();

    EXPECT_EQ(Volatility(1), QStringLiteral("0.767"));
    EXPECT_EQ(Volatility(2), second);
    EXPECT_EQ(Volatility(3), QStringLiteral("0.767"));
    EXPECT_EQ(Volatility(5), QStringLiteral("0.767"));
    EXPECT_EQ(StatusText(), QStringLiteral("已以60日历史波动率填写 3 行；2 行未改：600005：没有这个代码的日线；"
                                           "600001：没有这个代码的日线"));
    int requests = 0;
    for (const auto &request : m_server.Requests())
        requests += request.path == "/history/daily";
    EXPECT_EQ(requests, 4);
}

TEST_F(VolatilityFillTest, restingThePointerOnTheModelsCellsShowsTheRowsGreeks) {
    OpenCalculatedWindow();
    const double rate = Child<TNumberEdit>("nedtfxll")->GetValue();
    const TWarrantValuation valuation = ValueWarrant(LocalSetInfo->Stocks[0], {ValuationDay, rate});
    ASSERT_TRUE(valuation.Priced);
    const QString greeks = GreeksToolTip(valuation.Greeks());
    for (const int column : {8, 12}) { // "时间价值" and "隐含波动率" of row 1
        const QModelIndex cell = Grid()->model()->index(0, column);
        EXPECT_TRUE(CellToolTip(*Grid(), cell).endsWith(u'\n' + greeks)) << CellToolTip(*Grid(), cell).toStdString();
    }
    // A row the model could not price shows none.
    EXPECT_FALSE(CellToolTip(*Grid(), Grid()->model()->index(1, 8)).contains(QStringLiteral("敏感度")));
}

} // namespace
