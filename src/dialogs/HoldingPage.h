// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/StockInfo.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class TNumberEdit;
struct TInstrumentKind;

// The editing dialog's second page "持仓信息": what the user holds of the warrant — the quantity
// (持仓数量, a number of contracts or warrants with 多 or 空 for its sign) and the contract unit
// (合约单位, shares per contract; empty for the kind's default) — and, on rows of a kind with a
// call level (TInstrumentKind::CallLevel), the call level (收回价) and category (类别 N or R).
//
// Its fields carry their names (neCCSL, cbCCFX, edtHYDW, edtSHJ, cbNRLB) as object names.
class THoldingPage final : public QWidget {
    Q_OBJECT

public:
    explicit THoldingPage(QWidget *parent = nullptr);

    // The fields in their tab order.
    QList<QWidget *> FocusOrder() const;

    // Whether the unit, the call level and the category may change (the add and change forms);
    // the quantity always may, as the cost on the first page.
    void SetTermsEditable(bool editable);
    // The kind of the rule chosen: the call level and category are enabled for a kind with one.
    void SetKind(const TInstrumentKind &kind);

    void Show(const TStockInfo &stock);
    // The unit, the call level and the category only (a look-up by code fills the terms; the
    // quantity is the user's).
    void ShowTerms(const TStockInfo &stock);
    // The checks of "保存变动" for this page, in order; the first that fails sets `Message` and
    // makes the result false.
    bool CheckInput(QString &Message);
    // The enabled fields into Stock; a row of a kind without a call level keeps none. Only after
    // CheckInput passed.
    void Read(TStockInfo &Stock) const;

private:
    void UpdateEnabled();

    TNumberEdit *neCCSL;
    QComboBox *cbCCFX;
    QLineEdit *edtHYDW;
    QLineEdit *edtSHJ;
    QComboBox *cbNRLB;
    bool m_termsEditable = true;
    bool m_callLevel = false;
};
