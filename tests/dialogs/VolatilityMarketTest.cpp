// SPDX-License-Identifier: GPL-3.0-or-later
// The market "取历史波动率" asks the underlying's code on: the rule chosen for the warrant, or the
// code alone on the add form before a rule is chosen.

#include "EditingForm.h"
#include "StoreFixture.h"

#include "dialogs/VolatilityLookup.h"

#include <memory>

namespace {

// Records the symbols asked; never answers.
class RecordingVolatilityLookup final : public TVolatilityLookup {
public:
    void LookUp(const QString &code, const TInstrumentKind &kind, TDone) override { Symbols << kind.Symbol(code); }
    QStringList Symbols;
};

struct MarketRow {
    const char *name;
    int row;            // 1-based grid row for the change form; 0 for the add form
    qint32 storedSFLX;  // of that row
    bool pickNextRule;  // the user moves the rule's list one item down
    const char *gpCode; // typed into the underlying's code
    const char *symbol; // asked
};

void PrintTo(const MarketRow &row, std::ostream *os) { *os << row.name; }

class VolatilityMarketTest : public StoreFixture, public ::testing::WithParamInterface<MarketRow> {};

TEST_P(VolatilityMarketTest, shouldAskTheUnderlyingOnTheMarketOfTheRuleChosen) {
    const MarketRow &row = GetParam();
    if (row.row > 0)
        LocalSetInfo->Stocks[row.row - 1].SFLX = row.storedSFLX;
    RecordingVolatilityLookup lookup;
    TfrmSetStockInfo dialog;
    dialog.SetEditMode(row.row > 0 ? emUpdate : emAdd);
    dialog.SetVolatilityLookup(&lookup);
    dialog.ShowStock(row.row);
    dialog.show();
    EditingForm form(dialog);
    if (row.pickNextRule)
        QTest::keyClick(form.sflx, Qt::Key_Down);
    EditingForm::Type(form.gpCode, QString::fromLatin1(row.gpCode));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnHistoricalVolatility")), Qt::LeftButton);
    EXPECT_EQ(lookup.Symbols, QStringList{QString::fromLatin1(row.symbol)});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, VolatilityMarketTest,
    ::testing::Values(
        // before a rule is chosen the code alone decides: 5 digits or letters only are Hong Kong's
        MarketRow{"AddFormFiveDigitsAlone", 0, 0, false, "00700", "00700.hk"},
        MarketRow{"AddFormIndexNameAlone", 0, 0, false, "HSI", "HSI.hk"},
        MarketRow{"AddFormMainlandCodeAlone", 0, 0, false, "600019", "600019.ss"},
        // a rule picked decides, mainland or not
        MarketRow{"AddFormShenzhenRulePicked", 0, 0, true, "00700", "00700.sz"},
        MarketRow{"ShanghaiRowsFiveDigits", 1, 0, false, "12345", "12345.ss"},
        MarketRow{"ShenzhenRowsLetters", 1, 1, false, "HSCEI", "HSCEI.ss"},
        MarketRow{"HongKongRowsShortCode", 1, 3, false, "700", "00700.hk"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
