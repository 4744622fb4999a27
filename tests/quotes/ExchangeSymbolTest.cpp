#include "ExchangeSymbol.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct SymbolRow {
    const char *name;
    const char *code;
    const char *symbol;
};

class ExchangeSymbolTest : public ::testing::TestWithParam<SymbolRow> {};

TEST_P(ExchangeSymbolTest, shouldAppendTheSuffixChosenByTheFirstCharacter) {
    EXPECT_EQ(ExchangeSymbol(QString::fromUtf8(GetParam().code)),
              QString::fromUtf8(GetParam().symbol));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ExchangeSymbolTest,
    ::testing::Values(SymbolRow{"ShanghaiWarrant", "580000", "580000.ss"},
                      SymbolRow{"ShanghaiStock", "600000", "600000.ss"},
                      SymbolRow{"ShenzhenWarrant", "030002", "030002.sz"},
                      SymbolRow{"ShenzhenStock", "000002", "000002.sz"},
                      SymbolRow{"StartsWith3", "300001", "300001.ss"},
                      SymbolRow{"StartsWith1", "100001", "100001.ss"},
                      SymbolRow{"Empty", "", ".ss"},
                      SymbolRow{"LeadingBlankNotTrimmed", " 000002", " 000002.ss"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
