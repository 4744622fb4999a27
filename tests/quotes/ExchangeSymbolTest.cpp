// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/ExchangeSymbol.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct SymbolRow {
    const char *name;
    const char *code;
    const char *symbol;
};

class ExchangeSymbolTest : public ::testing::TestWithParam<SymbolRow> {};

TEST_P(ExchangeSymbolTest, shouldAppendTheSuffixOfTheCodesExchange) {
    EXPECT_EQ(ExchangeSymbol(QString::fromUtf8(GetParam().code)),
              QString::fromUtf8(GetParam().symbol));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ExchangeSymbolTest,
    ::testing::Values(
        // The codes of the covered warrants' era keep their suffixes.
        SymbolRow{"ShanghaiWarrant", "580000", "580000.ss"},
        SymbolRow{"ShanghaiStock", "600000", "600000.ss"},
        SymbolRow{"ShenzhenWarrant", "030002", "030002.sz"},
        SymbolRow{"ShenzhenPutWarrant", "038004", "038004.sz"},
        SymbolRow{"ShenzhenStock", "000002", "000002.sz"},
        // Today's codes by their exchange's range.
        SymbolRow{"ShenzhenFund", "159915", "159915.sz"},
        SymbolRow{"ShenzhenLof", "160105", "160105.sz"},
        SymbolRow{"ShenzhenBond", "123001", "123001.sz"},
        SymbolRow{"ShenzhenBShare", "200002", "200002.sz"},
        SymbolRow{"ChiNextStock", "300750", "300750.sz"},
        SymbolRow{"ShanghaiFund", "510050", "510050.ss"},
        SymbolRow{"StarMarketFund", "588080", "588080.ss"},
        SymbolRow{"StarMarketStock", "688981", "688981.ss"},
        SymbolRow{"ShanghaiBond", "113050", "113050.ss"},
        SymbolRow{"ShanghaiBShare", "900901", "900901.ss"},
        SymbolRow{"ShanghaiOption", "10008123", "10008123.ss"},
        SymbolRow{"ShanghaiOptionPast10010000", "10012127", "10012127.ss"},
        SymbolRow{"ShenzhenOption", "90005043", "90005043.sz"},
        SymbolRow{"ShenzhenOption91", "91000001", "91000001.sz"},
        // A code in no range keeps the first character's rule.
        SymbolRow{"SixDigitsStartingWith10", "100001", "100001.ss"},
        SymbolRow{"SixDigitsStartingWith4", "400001", "400001.ss"},
        SymbolRow{"EightDigitsStartingWith0", "01234567", "01234567.sz"},
        SymbolRow{"EightDigitsStartingWith2", "20000001", "20000001.ss"},
        SymbolRow{"LettersAndDigits", "abc123", "abc123.ss"},
        SymbolRow{"ThirteenLetters", "ABCDEFGHIJKLM", "ABCDEFGHIJKLM.ss"},
        // Hong Kong: 5 digits, or an index's name.
        SymbolRow{"HongKongWarrant", "12345", "12345.hk"},
        SymbolRow{"HongKongStock", "00700", "00700.hk"},
        SymbolRow{"HongKongIndex", "HSI", "HSI.hk"},
        SymbolRow{"HongKongIndexLowerCase", "hscei", "hscei.hk"},
        SymbolRow{"Empty", "", ".ss"},
        SymbolRow{"LeadingBlankNotTrimmed", " 000002", " 000002.ss"},
        SymbolRow{"TrailingBlankNotTrimmed", "159915 ", "159915 .ss"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

struct RowSymbolRow {
    const char *name;
    const char *code;
    int SFLX;
    const char *symbol;
};

class RowSymbolTest : public ::testing::TestWithParam<RowSymbolRow> {};

TEST_P(RowSymbolTest, shouldQuoteBothCodesOfAHongKongRowInHongKong) {
    EXPECT_EQ(RowSymbol(QString::fromUtf8(GetParam().code), GetParam().SFLX), QString::fromUtf8(GetParam().symbol));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RowSymbolTest,
    ::testing::Values(RowSymbolRow{"HongKongWarrant", "12345", 3, "12345.hk"},
                      RowSymbolRow{"HongKongStockZeroPadded", "700", 3, "00700.hk"},
                      RowSymbolRow{"HongKongStockPadded", "00700", 3, "00700.hk"},
                      RowSymbolRow{"HongKongIndex", "HSCEI", 3, "HSCEI.hk"},
                      RowSymbolRow{"HongKongCodeTrimmed", " 5 ", 3, "00005.hk"},
                      RowSymbolRow{"ShanghaiRowKeepsItsSuffix", "580000", 0, "580000.ss"},
                      RowSymbolRow{"ShenzhenRowKeepsItsSuffix", "000002", 1, "000002.sz"},
                      RowSymbolRow{"OptionRowKeepsItsSuffix", "90005043", 2, "90005043.sz"},
                      RowSymbolRow{"OtherRuleValueIsShenzhen", "159915", 7, "159915.sz"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// The row's kind decides the market of its codes: a code of 5 digits or of letters only on a
// mainland row is asked on its mainland exchange (by the code ranges, else its first character),
// never as ".hk"; only the Hong Kong kind's rows are.
struct MainlandRowRow {
    const char *name;
    const char *code;
    int SFLX;
    const char *symbol;
};

class MainlandRowSymbolTest : public ::testing::TestWithParam<MainlandRowRow> {};

TEST_P(MainlandRowSymbolTest, shouldNeverAskAMainlandRowsCodeInHongKong) {
    const QString symbol = RowSymbol(QString::fromUtf8(GetParam().code), GetParam().SFLX);
    EXPECT_EQ(symbol, QString::fromUtf8(GetParam().symbol));
    EXPECT_FALSE(symbol.endsWith(QStringLiteral(".hk")));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MainlandRowSymbolTest,
    ::testing::Values(MainlandRowRow{"FiveDigitsOnAShanghaiRow", "12345", 0, "12345.ss"},
                      MainlandRowRow{"FiveDigitsLeadingZeroOnAShenzhenRow", "00700", 1, "00700.sz"},
                      MainlandRowRow{"FiveDigitsOnAnOptionRow", "58000", 2, "58000.ss"},
                      MainlandRowRow{"SixLettersOnAShanghaiRow", "ABCDEF", 0, "ABCDEF.ss"},
                      MainlandRowRow{"IndexNameOnAShenzhenRow", "HSI", 1, "HSI.ss"},
                      MainlandRowRow{"LowerCaseLettersOnAnOptionRow", "hscei", 2, "hscei.ss"},
                      MainlandRowRow{"FiveDigitsOnAnOtherRuleValue", "01234", 9, "01234.sz"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
