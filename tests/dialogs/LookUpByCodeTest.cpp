// SPDX-License-Identifier: GPL-3.0-or-later
// The editing dialog's "按代码填写" over the quote gateway's terms form, faked on loopback with
// recorded answers.

#include "EditingForm.h"
#include "FakeOptionGateway.h"
#include "StoreFixture.h"
#include "../support/ModalAnswerer.h"

#include "common/DateText.h"
#include "quotes/GatewayOptions.h"
#include "dialogs/uSetStockInfo.h"

#include <QApplication>
#include <QDate>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>

namespace {

class LookUpByCodeTest : public StoreFixture {
protected:
    void Open(TEditMode mode, int row, TTermsLookup *lookup) {
        m_dialog = std::make_unique<TfrmSetStockInfo>(nullptr, lookup);
        m_dialog->SetEditMode(mode);
        m_dialog->ShowStock(row);
        m_dialog->show();
        m_form = std::make_unique<EditingForm>(*m_dialog);
        m_lookUp = m_dialog->findChild<QPushButton *>(QStringLiteral("btnLookUp"));
        ASSERT_NE(m_lookUp, nullptr);
    }

    // Presses "按代码填写" and waits until the look-up has ended (its message is replaced).
    void LookUp() {
        QTest::mouseClick(m_lookUp, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_form->msg->text().startsWith(u"正在查询"); }, 10000));
    }

    FakeOptionGateway m_gateway;
    TGatewayOptions m_options{m_gateway.Address()};
    ModalAnswerer m_answerer;
    std::unique_ptr<TfrmSetStockInfo> m_dialog;
    std::unique_ptr<EditingForm> m_form;
    QPushButton *m_lookUp = nullptr;
};

TEST_F(LookUpByCodeTest, fillsTheTermsPricesAndRuleAndKeepsVolatilityAndCost) {
    // GIVEN the add form with a volatility and a cost typed and an option's code
    Open(emAdd, -1, &m_options);
    EditingForm::Type(m_form->jgbdl, QStringLiteral("0.25"));
    EditingForm::Type(m_form->cbj, QStringLiteral("0.1"));
    EditingForm::Type(m_form->qzCode, QStringLiteral("10008123"));
    // WHEN the user presses "按代码填写"
    LookUp();
    // THEN the contract's terms and prices are in the form, the user's own figures stay
    EXPECT_EQ(m_form->qzName->text(), QStringLiteral("50ETF购12月2600"));
    EXPECT_EQ(m_form->qzCode->text(), QStringLiteral("10008123"));
    EXPECT_EQ(m_form->gpName->text(), QStringLiteral("50ETF"));
    EXPECT_EQ(m_form->gpCode->text(), QStringLiteral("510050"));
    EXPECT_EQ(m_form->qzlx->currentIndex(), 0);
    EXPECT_EQ(m_form->xqbl->text(), QStringLiteral("1"));
    EXPECT_EQ(m_form->xqjg->text(), QStringLiteral("2.6"));
    EXPECT_EQ(m_form->xqrq->date(), QDate(2026, 12, 23));
    EXPECT_EQ(m_form->sflx->currentText(), QStringLiteral("ETF期权算法"));
    EXPECT_EQ(m_form->zxqzjg->text(), QStringLiteral("0.1301"));
    EXPECT_EQ(m_form->zxgpjg->text(), QStringLiteral("2.655"));
    EXPECT_EQ(m_form->jgbdl->text(), QStringLiteral("0.25"));
    EXPECT_EQ(m_form->cbj->text(), QStringLiteral("0.1"));

    // AND saving stores the contract with its limit bases
    QTest::mouseClick(m_form->save, Qt::LeftButton);
    EXPECT_EQ(m_answerer.texts(), QStringList{QStringLiteral("保存成功!")});
    const auto restarted = Restart(); // the record is read while its store lives
    const TStockInfo &added = restarted->Stocks[15];
    EXPECT_EQ(added.QZCode, QStringLiteral("10008123"));
    EXPECT_EQ(added.SFLX, 2);
    EXPECT_EQ(added.HYQJSJ, 0.1234);
    EXPECT_EQ(added.BDQSPJ, 2.641);
    EXPECT_EQ(added.JGBDL, 0.25);
}

TEST_F(LookUpByCodeTest, aFailedLookUpSaysWhyAndChangesNoField) {
    Open(emUpdate, 1, &m_options);
    EditingForm::Type(m_form->qzCode, QStringLiteral("10099999"));
    LookUp();
    EXPECT_TRUE(m_form->msg->text().startsWith(QStringLiteral("按代码填写失败：行情服务器 ")))
        << m_form->msg->text().toStdString();
    EXPECT_TRUE(m_form->msg->text().contains(QStringLiteral("HTTP 404")));
    EXPECT_EQ(m_form->qzName->text(), QStringLiteral("宝钢JTB1"));
    EXPECT_EQ(m_form->xqjg->text(), QStringLiteral("4.5"));
    EXPECT_EQ(m_form->sflx->currentIndex(), 0);
}

TEST_F(LookUpByCodeTest, aHongKongWarrantsCodeFillsTheHongKongRuleAndTheRatioAsSharesPerWarrant) {
    Open(emAdd, -1, &m_options);
    EditingForm::Type(m_form->qzCode, QStringLiteral("12345"));
    LookUp();
    EXPECT_EQ(m_form->msg->text(), QStringLiteral("已按代码 12345 填写"));
    EXPECT_EQ(m_form->qzName->text(), QStringLiteral("腾讯摩通六甲购A"));
    EXPECT_EQ(m_form->gpCode->text(), QStringLiteral("00700"));
    EXPECT_EQ(m_form->gpName->text(), QStringLiteral("腾讯控股"));
    EXPECT_EQ(m_form->xqbl->text(), QStringLiteral("0.1"));
    EXPECT_EQ(m_form->xqjg->text(), QStringLiteral("380"));
    EXPECT_EQ(m_form->xqrq->date(), QDate(2026, 6, 29));
    EXPECT_EQ(m_form->sflx->currentText(), QStringLiteral("港交所算法"));
    EXPECT_EQ(m_form->zxqzjg->text(), QStringLiteral("0.152"));
}

TEST_F(LookUpByCodeTest, aCodeThatIsNoOptionCodeIsNotLookedUp) {
    Open(emAdd, -1, &m_options);
    EditingForm::Type(m_form->qzCode, QStringLiteral("580000"));
    QTest::mouseClick(m_lookUp, Qt::LeftButton);
    EXPECT_EQ(m_form->msg->text(), QStringLiteral("请先填写8位期权代码或5位港交所权证代码，再按代码填写..."));
    EXPECT_TRUE(m_gateway.Server().Requests().empty());
}

TEST_F(LookUpByCodeTest, theButtonFollowsTheCodeInTheTabOrderAndPressesWithSpace) {
    Open(emAdd, -1, &m_options);
    QApplication::setActiveWindow(m_dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    m_form->qzCode->setFocus();
    EditingForm::Type(m_form->qzCode, QStringLiteral("90005043"));
    QTest::keyClick(m_form->qzCode, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), m_lookUp);
    QTest::keyClick(m_lookUp, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_form->gpCode->text() == u"159915"; }, 10000));
    EXPECT_EQ(m_form->qzlx->currentText(), QStringLiteral("认沽证"));
    QTest::keyClick(m_lookUp, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), m_form->gpName);
}

TEST_F(LookUpByCodeTest, onlyTheAddAndChangeFormsWithALookUpShowTheButton) {
    for (const auto &[mode, lookup, shown] :
         {std::tuple{emAdd, true, true}, std::tuple{emUpdate, true, true},
          std::tuple{emDelete, true, false}, std::tuple{emManualPrice, true, false},
          std::tuple{emAdd, false, false}}) {
        Open(mode, mode == emAdd ? -1 : 1, lookup ? &m_options : nullptr);
        EXPECT_EQ(m_lookUp->isVisible(), shown) << int(mode) << lookup;
    }
}

} // namespace
