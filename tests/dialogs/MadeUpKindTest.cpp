// SPDX-License-Identifier: GPL-3.0-or-later
// A sixth kind of instrument laid over the built-in table in this test alone: a rule with its own
// code forms, no daily limits, two decimals and a market of its own. It reaches the grid fill, the
// calculation pass, the editing dialog's list and checks, the quote symbols and the sessions
// without any other change.

#include "EditingForm.h"
#include "StoreFixture.h"
#include "../support/ModalAnswerer.h"

#include "grid/GridPass.h"
#include "common/CodeForms.h"
#include "grid/GridModel.h"
#include "common/InstrumentKind.h"
#include "common/TradingSessions.h"
#include "dialogs/uSetStockInfo.h"
#include "quotes/ExchangeSymbol.h"
#include "store/StockGrid.h"

#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr qint32 MadeUpRule = 5; // after the built-in rows

// Its warrants: "X" and 5 digits; its underlyings: "U" and 1 to 4 digits.
bool MadeUpCode(const QString &code) { return code.startsWith(u'X') && AllDigits(code.mid(1), 5); }
bool MadeUpUnderlying(const QString &code) {
    return code.size() >= 2 && code.size() <= 5 && code.startsWith(u'U') && OnlyDigits(code.mid(1));
}
QString MadeUpSymbol(const QString &code) { return code.trimmed() + QStringLiteral(".xm"); }

const TInstrumentKind MadeUpKind{
    MadeUpRule, "测试所", {MadeUpCode, "请正确填写测试所权证代码..."}, {MadeUpUnderlying, "请正确填写测试所标的代码..."},
    MadeUpCode, MadeUpSymbol, TMarket::HongKong, TLimitRule::None, 2, false, false, false, 0s,
    {0.01, 1e4}, {0.01, 1e6}};

std::vector<TInstrumentKind> BuiltinAndMadeUp() {
    std::vector<TInstrumentKind> rows(InstrumentKinds().begin(), InstrumentKinds().end());
    rows.push_back(MadeUpKind);
    return rows;
}

TStockInfo MadeUpRow() {
    TStockInfo stock;
    stock.QZCode = QStringLiteral("X12345");
    stock.QZName = QStringLiteral("测试购1");
    stock.GPCode = QStringLiteral("U7");
    stock.GPName = QStringLiteral("测试标的");
    stock.XQJG = 9;
    stock.XQBL = 1;
    stock.XQRQ = 46000;
    stock.ZXQZJG = 1.5;
    stock.ZXGPJG = 10;
    stock.SFLX = MadeUpRule;
    return stock;
}

class MadeUpKindTest : public StoreFixture {
protected:
    TKindTableScope m_kinds{BuiltinAndMadeUp()};
};

TEST_F(MadeUpKindTest, flowsThroughTheGridFillAndTheCalculationPass) {
    LocalSetInfo->Stocks[0] = MadeUpRow();
    TGridModel grid;
    FillStockGrid(grid, *LocalSetInfo, 1);
    EXPECT_FALSE(CalculateGrid(grid, LocalSetInfo->Stocks, 1));
    // its own name, its decimals, no limits, the mainland formulas
    EXPECT_EQ(grid.Cell(15, 1), QStringLiteral("测试所"));
    const char *expected[][2] = {{"2", "1.50"}, {"3", "10.00"}, {"4", "—"}, {"5", "—"}, {"6", "—"},
                                 {"7", "9.00"}, {"8", "1.00"},  {"10", "-0.50"}, {"11", "666.67%"}};
    for (const auto &[column, text] : expected)
        EXPECT_EQ(grid.Cell(QString::fromLatin1(column).toInt(), 1), QString::fromUtf8(text)) << "column " << column;
    EXPECT_TRUE(LocalSetInfo->Stocks[0].PriceValid);
}

TEST_F(MadeUpKindTest, choosesItsOwnMarketForItsCodes) {
    EXPECT_EQ(RowSymbol(QStringLiteral("X12345"), MadeUpRule), QStringLiteral("X12345.xm"));
    EXPECT_EQ(RowSymbol(QStringLiteral("U7"), MadeUpRule), QStringLiteral("U7.xm"));
    // a code alone in its form is its own too, and it is not looked up by code
    EXPECT_EQ(ExchangeSymbol(QStringLiteral("X12345")), QStringLiteral("X12345.xm"));
    EXPECT_EQ(KindLookedUpByCode(QStringLiteral("X12345")), nullptr);
    EXPECT_EQ(MarketOfRule(MadeUpRule), TMarket::HongKong);
    // the built-in kinds keep theirs
    EXPECT_EQ(RowSymbol(QStringLiteral("580000"), ShanghaiRule), QStringLiteral("580000.ss"));
    EXPECT_EQ(ExchangeSymbol(QStringLiteral("12345")), QStringLiteral("12345.hk"));
}

struct MadeUpCheckRow {
    const char *name;
    const char *qzCode;
    const char *gpCode;
    const char *message; // empty: saved
};

void PrintTo(const MadeUpCheckRow &row, std::ostream *os) { *os << row.name; }

class MadeUpKindCheckTest : public MadeUpKindTest, public ::testing::WithParamInterface<MadeUpCheckRow> {};

TEST_P(MadeUpKindCheckTest, theDialogListsItAndChecksItsCodeForms) {
    const MadeUpCheckRow &row = GetParam();
    ModalAnswerer answerer;
    TfrmSetStockInfo dialog;
    dialog.SetEditMode(emAdd);
    dialog.ShowStock(-1);
    dialog.show();
    EditingForm form(dialog);
    ASSERT_EQ(form.sflx->count(), 6);
    EXPECT_EQ(form.sflx->itemText(MadeUpRule), QStringLiteral("测试所算法"));
    EditingForm::Type(form.qzName, QStringLiteral("测试购1"));
    EditingForm::Type(form.qzCode, QString::fromLatin1(row.qzCode));
    EditingForm::Type(form.gpName, QStringLiteral("测试标的"));
    EditingForm::Type(form.gpCode, QString::fromLatin1(row.gpCode));
    EditingForm::Type(form.xqjg, QStringLiteral("9"));
    form.sflx->setCurrentIndex(MadeUpRule);
    QTest::mouseClick(form.save, Qt::LeftButton);
    const QString message = QString::fromUtf8(row.message);
    if (!message.isEmpty()) {
        EXPECT_EQ(form.msg->text(), message);
        EXPECT_EQ(LocalSetInfo->Count, 15);
        return;
    }
    EXPECT_EQ(answerer.texts(), QStringList{QStringLiteral("保存成功!")});
    ASSERT_EQ(LocalSetInfo->Count, 16);
    EXPECT_EQ(Restart()->Stocks[15].SFLX, MadeUpRule);
    EXPECT_EQ(Restart()->Stocks[15].QZCode, QString::fromLatin1(row.qzCode));
}

INSTANTIATE_TEST_SUITE_P(
    Checks, MadeUpKindCheckTest,
    ::testing::Values(MadeUpCheckRow{"ItsOwnFormsAreSaved", "X12345", "U7", ""},
                      // a code the warrant rules take (6 bytes) is not this kind's
                      MadeUpCheckRow{"AWarrantRuleCodeIsRefused", "580000", "U7", "请正确填写测试所权证代码..."},
                      MadeUpCheckRow{"AStockCodeIsRefusedAsItsUnderlying", "X12345", "600019",
                                     "请正确填写测试所标的代码..."}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
