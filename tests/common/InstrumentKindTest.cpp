// SPDX-License-Identifier: GPL-3.0-or-later
// The table of instrument kinds: which row an SFLX value and a code alone select.

#include "common/InstrumentKind.h"

#include <gtest/gtest.h>

namespace {

struct KindOfRow {
    const char *name;
    qint32 SFLX;
    qint32 row; // the SFLX of the row selected
};

class KindOfTest : public ::testing::TestWithParam<KindOfRow> {};

TEST_P(KindOfTest, shouldSelectTheRowOfTheValueOrTheShenzhenRule) {
    EXPECT_EQ(KindOf(GetParam().SFLX).SFLX, GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(Values, KindOfTest,
                         ::testing::Values(KindOfRow{"Shanghai", 0, 0}, KindOfRow{"Shenzhen", 1, 1},
                                           KindOfRow{"EtfOption", 2, 2}, KindOfRow{"HongKong", 3, 3},
                                           KindOfRow{"HongKongCbbc", 4, 4},
                                           KindOfRow{"NextValue", 5, 1}, KindOfRow{"Negative", -1, 1},
                                           KindOfRow{"Large", 1000, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(InstrumentKindTest, shouldListTheDialogsItemsInSflxOrder) {
    EXPECT_EQ(KindItems(), (QStringList{QStringLiteral("上交所算法"), QStringLiteral("深交所算法"),
                                        QStringLiteral("ETF期权算法"), QStringLiteral("港交所算法"),
                                        QStringLiteral("港交所牛熊证算法")}));
    for (size_t i = 0; i < InstrumentKinds().size(); ++i)
        EXPECT_EQ(InstrumentKinds()[i].SFLX, qint32(i));
}

struct BareCodeRow {
    const char *name;
    const char *code;
    qint32 kind;      // the SFLX of KindOfBareCode's row
    bool lookedUp;    // whether KindLookedUpByCode gives that row
};

class BareCodeTest : public ::testing::TestWithParam<BareCodeRow> {};

TEST_P(BareCodeTest, shouldChooseTheKindOfACodeGivenAlone) {
    const QString code = QString::fromUtf8(GetParam().code);
    EXPECT_EQ(KindOfBareCode(code).SFLX, GetParam().kind);
    const TInstrumentKind *lookedUp = KindLookedUpByCode(code);
    EXPECT_EQ(lookedUp, GetParam().lookedUp ? &KindOfBareCode(code) : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, BareCodeTest,
    ::testing::Values(BareCodeRow{"OptionContract", "10008123", EtfOptionRule, true},
                      BareCodeRow{"HongKongWarrant", "12345", HongKongRule, true},
                      // an underlying's code alone: Hong Kong's, but no warrant to look up
                      BareCodeRow{"HongKongIndex", "HSI", HongKongRule, false},
                      BareCodeRow{"SixLettersAreAnIndexName", "ABCDEF", HongKongRule, false},
                      BareCodeRow{"ThirteenLettersAreNot", "ABCDEFGHIJKLM", ShenzhenRule, false},
                      BareCodeRow{"MainlandStock", "600019", ShenzhenRule, false},
                      BareCodeRow{"SevenDigits", "1000812", ShenzhenRule, false},
                      BareCodeRow{"BlanksAroundAreNotTrimmed", " 12345", ShenzhenRule, false},
                      BareCodeRow{"Empty", "", ShenzhenRule, false}),
    [](const auto &info) { return std::string(info.param.name); });

struct PriceRow {
    const char *name;
    double value;
    qint32 SFLX;
    const char *text;
};

class FormatRowPriceTest : public ::testing::TestWithParam<PriceRow> {};

TEST_P(FormatRowPriceTest, shouldShowThePriceWithItsKindsDecimals) {
    EXPECT_EQ(FormatRowPrice(GetParam().value, GetParam().SFLX), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Prices, FormatRowPriceTest,
                         ::testing::Values(PriceRow{"Warrant", 1.2346, 0, "1.235"}, PriceRow{"Option", 0.12346, 2, "0.1235"},
                                           PriceRow{"HongKong", 0.152, 3, "0.152"},
                                           PriceRow{"OtherValueAsShenzhen", 2.5, 7, "2.500"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
