// SPDX-License-Identifier: GPL-3.0-or-later
// A row's contract unit: its HYDW, else its kind's default, none for an adjusted option.

#include "common/InstrumentKind.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct UnitRow {
    const char *name;
    qint32 SFLX;
    const char *QZName;
    std::optional<qint64> HYDW;
    std::optional<qint64> unit;
};

class ContractUnitTest : public ::testing::TestWithParam<UnitRow> {};

TEST_P(ContractUnitTest, shouldTakeTheRowsUnitElseItsKindsDefault) {
    TStockInfo stock;
    stock.SFLX = GetParam().SFLX;
    stock.QZName = QString::fromUtf8(GetParam().QZName);
    stock.HYDW = GetParam().HYDW;
    EXPECT_EQ(RowContractUnit(stock), GetParam().unit);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ContractUnitTest,
    ::testing::Values(UnitRow{"StandardOption", EtfOptionRule, "50ETF购4月3000", std::nullopt, 10000},
                      UnitRow{"OptionWithItsUnit", EtfOptionRule, "50ETF购4月3000", 10200, 10200},
                      UnitRow{"AdjustedOptionA", EtfOptionRule, "50ETF购3月2451A", std::nullopt, std::nullopt},
                      UnitRow{"AdjustedOptionB", EtfOptionRule, "50ETF沽3月2451B ", std::nullopt, std::nullopt},
                      UnitRow{"AdjustedOptionTyped", EtfOptionRule, "50ETF购3月2451A", 10200, 10200},
                      UnitRow{"ZeroTypedIsNone", EtfOptionRule, "50ETF购4月3000", 0, std::nullopt},
                      UnitRow{"ShanghaiWarrant", ShanghaiRule, "宝钢JTB1", std::nullopt, 1},
                      UnitRow{"ShenzhenWarrant", ShenzhenRule, "中集ZYP1", std::nullopt, 1},
                      // A Hong Kong warrant's name may end in a letter; it is no adjusted contract.
                      UnitRow{"HongKongNameEndingInA", HongKongRule, "TENCT@EC2412A", std::nullopt, 1}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
