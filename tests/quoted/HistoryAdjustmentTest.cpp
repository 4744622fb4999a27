// SPDX-License-Identifier: GPL-3.0-or-later
// Why the gateway asks backward-adjusted closes: the recorded answers hold one made-up stock's 31
// closes around a 10-for-10 bonus issue (ex-date 2026-12-02), backward-adjusted and unadjusted.

#include "FakeUpstreams.h"
#include "calc/HistoricalVolatility.h"
#include "quoted/history/HistorySource.h"

#include <gtest/gtest.h>

namespace {

struct AdjustmentRow {
    const char *name;
    const char *answer;
    double twentyDays; // the 20-day figure over both sides of the ex-date
};

class HistoryAdjustmentTest : public ::testing::TestWithParam<AdjustmentRow> {};

TEST_P(HistoryAdjustmentTest, shouldGiveTheVolatilityOfTheseCloses) {
    const auto eastmoney = MakeHistorySource(QStringLiteral("eastmoney"), QStringLiteral("http://127.0.0.1"));
    const THistoryAnswer answer = eastmoney->Read(QByteArray::fromStdString(RecordedAnswer(GetParam().answer)),
                                                  *ParseGatewaySymbol(QStringLiteral("600123.ss")));
    ASSERT_EQ(answer.Kind, THistoryAnswer::TKind::Closes) << answer.Reason.toStdString();
    ASSERT_EQ(answer.Closes.size(), 31u);

    const THistoricalVolatility figures = HistoricalVolatilities(answer.Closes);

    ASSERT_TRUE(figures.Figures[0]);
    EXPECT_NEAR(*figures.Figures[0], GetParam().twentyDays, 5e-5);
    EXPECT_FALSE(figures.Figures[1]) << "31 closes are too few for 60 returns";
    EXPECT_EQ(figures.LastClose, QDate(2026, 12, 16));
}

INSTANTIATE_TEST_SUITE_P(
    ExDate, HistoryAdjustmentTest,
    ::testing::Values(
        // About 1.5 % a day, as the closes were made.
        AdjustmentRow{"BackwardAdjusted", "eastmoney-history-exdate-hfq.json", 0.22521},
        // The ex-date's ln(0.5) alone makes it ten times as much.
        AdjustmentRow{"Unadjusted", "eastmoney-history-exdate-unadjusted.json", 2.45205}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
