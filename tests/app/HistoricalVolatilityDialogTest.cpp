// SPDX-License-Identifier: GPL-3.0-or-later
// The editing dialog's "取历史波动率" with the window's look-up, against a quote server on loopback
// that plays the gateway's daily-history form.

#include "EditingForm.h"
#include "LoopbackQuoteServer.h"

#include "calc/HistoricalVolatility.h"
#include "app/WindowVolatilityLookup.h"
#include "dialogs/uSetStockInfo.h"
#include "store/uXMLControl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The gateway's answer: Count closes alternating 10 and 10.5 on the days up to 2026-11-30.
std::string AlternatingCloses(const std::string &symbol, int count) {
    QJsonArray closes;
    QDate day = QDate(2026, 11, 30).addDays(1 - count);
    for (int i = 0; i < count; ++i, day = day.addDays(1))
        closes.append(QJsonArray{day.toString(Qt::ISODate), i % 2 == 0 ? 10.0 : 10.5});
    return QJsonDocument(QJsonObject{{QStringLiteral("symbol"), QString::fromStdString(symbol)},
                                     {QStringLiteral("source"), QStringLiteral("eastmoney")},
                                     {QStringLiteral("adjustment"), QStringLiteral("hfq")},
                                     {QStringLiteral("closes"), closes}})
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

struct ButtonRow {
    const char *name;
    const char *code;
    bool serverUp;
    const char *message; // lblMsg afterwards; for a failure its start
    bool filled;
};

// The dialog reads its warrant from the store: one with the built-in list in a folder of its own.
// The store's message handler stays the window's.
class HistoricalVolatilityDialogTest : public ::testing::TestWithParam<ButtonRow> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_before = LocalSetInfo;
        LocalSetInfo = new TLocalSetInfo(m_dir.filePath(QStringLiteral("QZ_Info.XML")));
        LocalSetInfo->LoadAll();
    }

    void TearDown() override {
        delete LocalSetInfo;
        LocalSetInfo = m_before;
    }

    QTemporaryDir m_dir;
    TLocalSetInfo *m_before = nullptr;
};

TEST_P(HistoricalVolatilityDialogTest, shouldFillTheSixtyDayFigureOrSayWhyAndChangeNothing) {
    const ButtonRow &row = GetParam();
    LoopbackQuoteServer gateway;
    gateway.SetHandler([](const httplib::Request &request, httplib::Response &response) {
        const std::string symbol = request.get_param_value("symbol");
        if (request.path == "/history/daily" && symbol == "600019.ss" && request.get_param_value("days") == "251") {
            response.set_content(AlternatingCloses(symbol, 61), "application/json");
        } else if (symbol == "000858.sz") {
            response.set_content(AlternatingCloses(symbol, 30), "application/json");
        } else {
            response.status = 404;
            response.set_content(R"({"reason":")" + symbol + "：eastmoney 没有这个代码的日线\"}", "application/json");
        }
    });
    TWindowVolatilityLookup lookup(row.serverUp ? gateway.Address() : QStringLiteral("http://127.0.0.1:1"));
    TfrmSetStockInfo dialog;
    dialog.SetEditMode(emUpdate);
    dialog.SetVolatilityLookup(&lookup);
    dialog.ShowStock(1);
    dialog.show();
    EditingForm form(dialog);
    auto *button = dialog.findChild<QPushButton *>(QStringLiteral("btnHistoricalVolatility"));
    ASSERT_TRUE(button && button->isVisible());
    form.gpCode->setText(QString::fromLatin1(row.code));
    const double before = form.jgbdl->GetValue();

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.msg->text().startsWith(QStringLiteral("正在取")); }, 15000));

    EXPECT_TRUE(form.msg->text().startsWith(QString::fromUtf8(row.message))) << form.msg->text().toStdString();
    const double r = std::log(1.05);
    if (row.filled) {
        // 0.76698... as the tooltip shows it, 76.70 %.
        EXPECT_DOUBLE_EQ(form.jgbdl->GetValue(), 0.767);
        EXPECT_EQ(form.jgbdl->toolTip(),
                  QStringLiteral("600019 的历史波动率（截至 2026-11-30）：20日 %1，60日 %2，250日 数据不足")
                      .arg(VolatilityText(r * std::sqrt(20.0 / 19 * TradingDaysPerYear)),
                           VolatilityText(r * std::sqrt(60.0 / 59 * TradingDaysPerYear))));
        ASSERT_TRUE(lookup.Fetched(QStringLiteral("600019")));
        EXPECT_EQ(lookup.Fetched(QStringLiteral("600019"))->LastClose, QDate(2026, 11, 30));
    } else {
        EXPECT_EQ(form.jgbdl->GetValue(), before);
        EXPECT_TRUE(form.jgbdl->toolTip().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HistoricalVolatilityDialogTest,
    ::testing::Values(ButtonRow{"Fetched", "600019", true, "已填入 600019 的60日历史波动率", true},
                      ButtonRow{"UnknownCode", "600999", true, "取历史波动率失败：600999.ss：eastmoney 没有这个代码的日线",
                                false},
                      ButtonRow{"TooShortForSixtyDays", "000858", true, "取历史波动率失败：000858 的日线不足 61 个交易日",
                                false},
                      ButtonRow{"ServerClosed", "600019", false, "取历史波动率失败：无法访问行情服务器 http://127.0.0.1:1",
                                false},
                      ButtonRow{"NoCode", "", true, "请先填写正股代码", false}),
    [](const auto &info) { return std::string(info.param.name); });

// Once fetched, the 60-day figure stands beside the model's figures in "隐含波动率"'s tooltip.
TEST(HistoricalVolatilityToolTipTest, shouldAddTheFetchedFigureToTheImpliedVolatilitysTooltip) {
    LoopbackQuoteServer gateway;
    gateway.SetHandler([](const httplib::Request &request, httplib::Response &response) {
        response.set_content(AlternatingCloses(request.get_param_value("symbol"), 61), "application/json");
    });
    TWindowVolatilityLookup lookup(gateway.Address());
    bool fetched = false;
    lookup.LookUp(QStringLiteral("600019"), KindOfBareCode(QStringLiteral("600019")), [&](const TVolatilityResult &) { fetched = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetched; }, 15000));
    TGridModel grid;
    grid.SetColCount(16);
    grid.SetRowCount(4);
    TStockTable stocks{};
    stocks[0].GPCode = QStringLiteral("600019");
    stocks[1].GPCode = QStringLiteral("600019"); // the model off: no tooltip
    stocks[2].GPCode = QStringLiteral("600000"); // never fetched
    grid.SetToolTip(13, 1, QStringLiteral("理论价格：1.000"));
    grid.SetToolTip(13, 3, QStringLiteral("理论价格：2.000"));

    AddHistoricalVolatilityToolTips(grid, stocks, 3, lookup);

    const double r = std::log(1.05);
    EXPECT_EQ(grid.ToolTip(13, 1), QStringLiteral("理论价格：1.000\n正股60日历史波动率：%1（截至 2026-11-30）")
                                       .arg(VolatilityText(r * std::sqrt(60.0 / 59 * TradingDaysPerYear))));
    EXPECT_TRUE(grid.ToolTip(13, 2).isEmpty());
    EXPECT_EQ(grid.ToolTip(13, 3), QStringLiteral("理论价格：2.000"));
}

TEST(HistoricalVolatilityButtonTest, shouldBeHiddenWithoutALookupAndWhenDeleting) {
    TfrmSetStockInfo dialog;
    dialog.SetEditMode(emUpdate);
    dialog.show();
    auto *button = dialog.findChild<QPushButton *>(QStringLiteral("btnHistoricalVolatility"));
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isVisible());
    TWindowVolatilityLookup lookup(QStringLiteral("http://127.0.0.1:1"));
    dialog.SetVolatilityLookup(&lookup);
    EXPECT_TRUE(button->isVisible());
    dialog.SetEditMode(emDelete);
    EXPECT_FALSE(button->isVisible());
}

} // namespace
