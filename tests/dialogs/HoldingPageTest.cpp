// SPDX-License-Identifier: GPL-3.0-or-later
// The editing dialog's second page "持仓信息": the quantity with its side, the contract unit and,
// on a kind with a call level, the call level and category; their tab order, checks and saves.

#include "EditingForm.h"
#include "StoreFixture.h"
#include "../support/ModalAnswerer.h"

#include "common/InstrumentKind.h"
#include "dialogs/uSetStockInfo.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>

#include <memory>
#include <vector>

namespace {

constexpr qint32 CallableRule = 4;

// The Hong Kong row again under SFLX 4, with a call level: a bull/bear contract's kind.
std::vector<TInstrumentKind> BuiltinAndCallable() {
    std::vector<TInstrumentKind> rows(InstrumentKinds().begin(), InstrumentKinds().end());
    TInstrumentKind callable = KindOf(HongKongRule);
    callable.SFLX = CallableRule;
    callable.Name = "牛熊证";
    callable.CallLevel = true;
    rows.push_back(callable);
    return rows;
}

// A bull contract on 00700 that passes the first page's checks.
TStockInfo CallableRow() {
    TStockInfo stock;
    stock.QZCode = QStringLiteral("61234");
    stock.QZName = QStringLiteral("腾讯摩通六甲牛R");
    stock.GPCode = QStringLiteral("00700");
    stock.GPName = QStringLiteral("腾讯控股");
    stock.XQJG = 300;
    stock.XQBL = 0.01;
    stock.XQRQ = 46500;
    stock.SFLX = CallableRule;
    stock.CCSL = 20000;
    stock.SHJ = 310;
    stock.NRLB = QStringLiteral("R");
    stock.PriceValid = true;
    return stock;
}

struct HoldingForm {
    explicit HoldingForm(TfrmSetStockInfo &dialog)
        : pages(dialog.findChild<QTabWidget *>(QStringLiteral("PageControl1"))),
          quantity(dialog.findChild<TNumberEdit *>(QStringLiteral("neCCSL"))),
          side(dialog.findChild<QComboBox *>(QStringLiteral("cbCCFX"))),
          unit(dialog.findChild<QLineEdit *>(QStringLiteral("edtHYDW"))),
          callLevel(dialog.findChild<QLineEdit *>(QStringLiteral("edtSHJ"))),
          category(dialog.findChild<QComboBox *>(QStringLiteral("cbNRLB"))) {}
    bool Found() const { return pages && quantity && side && unit && callLevel && category; }

    QTabWidget *pages;
    TNumberEdit *quantity;
    QComboBox *side;
    QLineEdit *unit, *callLevel;
    QComboBox *category;
};

class HoldingPageTest : public StoreFixture {
protected:
    void Open(TEditMode mode, int row) {
        m_dialog = std::make_unique<TfrmSetStockInfo>();
        m_dialog->SetEditMode(mode);
        m_dialog->ShowStock(row);
        m_dialog->show();
        m_form = std::make_unique<EditingForm>(*m_dialog);
        m_holding = std::make_unique<HoldingForm>(*m_dialog);
        ASSERT_TRUE(m_holding->Found());
    }
    // Opens the change form of a bull/bear contract added as row 16.
    void OpenCallable() {
        ASSERT_TRUE(LocalSetInfo->AddStock(CallableRow()));
        Open(emUpdate, 16);
    }
    void ClickSave() { QTest::mouseClick(m_form->save, Qt::LeftButton); }

    // The names of the widgets Tab walks from the tab bar of the second page, back to it.
    QString TabWalk() {
        m_holding->pages->setCurrentIndex(1);
        QApplication::setActiveWindow(m_dialog.get());
        if (!QTest::qWaitForWindowActive(m_dialog.get()))
            return QStringLiteral("(not active)");
        m_holding->pages->tabBar()->setFocus();
        QStringList order{QStringLiteral("tab")};
        for (int press = 0; press < 12; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            order << (qobject_cast<QTabBar *>(focus) ? QStringLiteral("tab") : focus->objectName());
            if (order.last() == u"tab")
                break;
        }
        return order.join(u' ');
    }

    TKindTableScope m_kinds{BuiltinAndCallable()};
    ModalAnswerer m_answerer;
    std::unique_ptr<TfrmSetStockInfo> m_dialog;
    std::unique_ptr<EditingForm> m_form;
    std::unique_ptr<HoldingForm> m_holding;
};

TEST_F(HoldingPageTest, isTheSecondPageAndLeavesTheDialogsSize) {
    Open(emAdd, -1);
    ASSERT_EQ(m_holding->pages->count(), 2);
    EXPECT_EQ(m_holding->pages->tabText(0), QStringLiteral("权证基本内容"));
    EXPECT_EQ(m_holding->pages->tabText(1), QStringLiteral("持仓信息"));
    EXPECT_EQ(m_holding->pages->currentIndex(), 0);
    EXPECT_EQ(m_dialog->size(), QSize(377, 496));
    EXPECT_EQ(m_holding->quantity->text(), QStringLiteral("0"));
    EXPECT_EQ(m_holding->side->currentText(), QStringLiteral("多"));
    EXPECT_EQ(m_holding->unit->text(), QString());
    QWidget *page = m_holding->pages->widget(1);
    for (QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(page->rect().contains(child->geometry())) << child->objectName().toStdString();
}

TEST_F(HoldingPageTest, tabWalksTheQuantityItsSideAndTheUnitThenTheButtons) {
    Open(emUpdate, 1); // Shanghai's rule: no call level
    EXPECT_FALSE(m_holding->callLevel->isEnabled());
    EXPECT_FALSE(m_holding->category->isEnabled());
    EXPECT_EQ(TabWalk(), QStringLiteral("tab neCCSL cbCCFX edtHYDW Button1 Button2 tab"));
}

TEST_F(HoldingPageTest, aKindWithACallLevelAddsItsTwoFieldsToTheTabOrder) {
    OpenCallable();
    EXPECT_EQ(m_holding->callLevel->text(), QStringLiteral("310"));
    EXPECT_EQ(m_holding->category->currentText(), QStringLiteral("R类（有剩余价值）"));
    EXPECT_EQ(TabWalk(), QStringLiteral("tab neCCSL cbCCFX edtHYDW edtSHJ cbNRLB Button1 Button2 tab"));
    // Choosing a rule without one disables them again.
    m_form->sflx->setCurrentIndex(HongKongRule);
    EXPECT_FALSE(m_holding->callLevel->isEnabled());
}

TEST_F(HoldingPageTest, theFormsThatKeepTheTermsLeaveOnlyTheQuantityEnabled) {
    ASSERT_TRUE(LocalSetInfo->AddStock(CallableRow()));
    for (const TEditMode mode : {emManualPrice, emDelete}) {
        Open(mode, 16);
        EXPECT_TRUE(m_holding->quantity->isEnabled());
        EXPECT_TRUE(m_holding->side->isEnabled());
        EXPECT_FALSE(m_holding->unit->isEnabled());
        EXPECT_FALSE(m_holding->callLevel->isEnabled());
        EXPECT_FALSE(m_holding->category->isEnabled());
    }
}

// What the user typed on the second page of a bull/bear contract's change form, and the message
// of the save, empty when it passes.
struct HoldingCheckRow {
    const char *name;
    const char *quantity;
    const char *unit;
    const char *callLevel;
    const char *message;
};

void PrintTo(const HoldingCheckRow &row, std::ostream *os) { *os << row.name; }

class HoldingCheckTest : public HoldingPageTest, public ::testing::WithParamInterface<HoldingCheckRow> {};

TEST_P(HoldingCheckTest, saveChecksTheSecondPageAfterTheFirst) {
    const HoldingCheckRow &row = GetParam();
    OpenCallable();
    const QByteArray fileBefore = ListBytes();
    m_holding->quantity->setText(QString::fromUtf8(row.quantity)); // pasted: the field filters keys
    EditingForm::Type(m_holding->unit, QString::fromUtf8(row.unit));
    EditingForm::Type(m_holding->callLevel, QString::fromUtf8(row.callLevel));
    ClickSave();
    const QString message = QString::fromUtf8(row.message);
    if (message.isEmpty()) {
        EXPECT_EQ(m_answerer.texts(), QStringList{QStringLiteral("保存成功!")});
        return;
    }
    EXPECT_EQ(m_form->msg->text(), message);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_holding->pages->currentIndex(), 1) << "the page with the field to correct";
    EXPECT_TRUE(m_answerer.texts().isEmpty());
    EXPECT_EQ(ListBytes(), fileBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, HoldingCheckTest,
    ::testing::Values(HoldingCheckRow{"AllValid", "300", "100", "21.5", ""},
                      HoldingCheckRow{"EmptyUnitAndCallLevelAreNone", "300", "", "", ""},
                      HoldingCheckRow{"FractionalQuantity", "1.5", "", "", "持仓数量必须是整数（空头请选“空”）..."},
                      HoldingCheckRow{"NegativeQuantity", "-300", "", "", "持仓数量必须是整数（空头请选“空”）..."},
                      HoldingCheckRow{"QuantityBeyondWholeNumbers", "1E17", "", "",
                                      "持仓数量必须是整数（空头请选“空”）..."},
                      HoldingCheckRow{"QuantityCheckedBeforeUnit", "1.5", "0", "", "持仓数量必须是整数（空头请选“空”）..."},
                      HoldingCheckRow{"UnitNoNumber", "300", "abc", "", "请正确填写合约单位..."},
                      HoldingCheckRow{"ZeroUnit", "300", "0", "", "合约单位必须是大于0的整数..."},
                      HoldingCheckRow{"FractionalUnit", "300", "10.5", "", "合约单位必须是大于0的整数..."},
                      HoldingCheckRow{"UnitCheckedBeforeCallLevel", "300", "0", "0", "合约单位必须是大于0的整数..."},
                      HoldingCheckRow{"CallLevelNoNumber", "300", "", "x", "请正确填写收回价..."},
                      HoldingCheckRow{"ZeroCallLevel", "300", "", "0", "收回价不能小于等于0..."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HoldingPageTest, theFirstPagesChecksComeFirst) {
    OpenCallable();
    EditingForm::Type(m_form->qzName, QString());
    m_holding->quantity->setText(QStringLiteral("1.5"));
    ClickSave();
    EXPECT_EQ(m_form->msg->text(), QStringLiteral("请正确填写权证名称..."));
    EXPECT_EQ(m_holding->pages->currentIndex(), 0);
}

TEST_F(HoldingPageTest, aShortQuantityAndAUnitAreSavedAndReadAfterARestart) {
    Open(emUpdate, 1);
    EditingForm::Type(m_holding->quantity, QStringLiteral("300"));
    m_holding->side->setCurrentIndex(1);
    EditingForm::Type(m_holding->unit, QStringLiteral("1000"));
    ClickSave();
    ASSERT_EQ(m_answerer.texts(), QStringList{QStringLiteral("保存成功!")});
    const auto reread = Restart();
    EXPECT_EQ(reread->Stocks[0].CCSL, -300);
    EXPECT_EQ(reread->Stocks[0].HYDW, 1000);
    EXPECT_FALSE(reread->Stocks[0].SHJ);

    Open(emUpdate, 1);
    EXPECT_EQ(m_holding->quantity->text(), QStringLiteral("300"));
    EXPECT_EQ(m_holding->side->currentText(), QStringLiteral("空"));
    EXPECT_EQ(m_holding->unit->text(), QStringLiteral("1000"));
}

TEST_F(HoldingPageTest, theManualPriceFormSavesTheQuantityAndKeepsTheTerms) {
    ASSERT_TRUE(LocalSetInfo->AddStock(CallableRow()));
    Open(emManualPrice, 16);
    EditingForm::Type(m_holding->quantity, QStringLiteral("500"));
    ClickSave();
    ASSERT_EQ(m_answerer.texts(), QStringList{QStringLiteral("保存成功!")});
    const TStockInfo stored = Restart()->Stocks[15];
    EXPECT_EQ(stored.CCSL, 500);
    EXPECT_EQ(stored.SHJ, 310);
    EXPECT_EQ(stored.NRLB, QStringLiteral("R"));
}

TEST_F(HoldingPageTest, theCallLevelAndCategoryAreSavedOnlyForAKindWithThem) {
    OpenCallable();
    EditingForm::Type(m_holding->callLevel, QStringLiteral("305.5"));
    m_holding->category->setCurrentIndex(1);
    ClickSave();
    ASSERT_EQ(m_answerer.texts(), QStringList{QStringLiteral("保存成功!")});
    TStockInfo stored = Restart()->Stocks[15];
    EXPECT_EQ(stored.SHJ, 305.5);
    EXPECT_EQ(stored.NRLB, QStringLiteral("N"));

    // Saved as a Hong Kong warrant, the row keeps no call level.
    Open(emUpdate, 16);
    m_form->sflx->setCurrentIndex(HongKongRule);
    ClickSave();
    stored = Restart()->Stocks[15];
    EXPECT_FALSE(stored.SHJ);
    EXPECT_EQ(stored.NRLB, QString());
    EXPECT_EQ(stored.CCSL, 20000);
}

} // namespace
