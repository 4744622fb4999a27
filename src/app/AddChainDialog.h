// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/GatewayOptions.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// "加入期权链": the grid menu's way to what velmora-cli add --chain FUND --month YYMM
// [--strikes N] does. The fund's code (edtFund, 510050 to begin with), the month (edtMonth, this
// month's YYMM) and the strikes nearest the fund's price on each side (spnStrikes, 0 "全部" for
// the whole chain); "加入" (btnAddChain) asks the gateway for the chain and appends its calls,
// then its puts, by rising strike, to LocalSetInfo in one rewrite, leaving out the codes listed
// already. The look-up answers from the event loop: the dialog and the window stay responsive,
// and "加入" is disabled until it has answered. memChainResult says what happened, in the CLI's
// words: "已加入：<code> <name>", "<code>：已在列表中" (after "<fund> <month>：没有新的合约可加入" when
// nothing is new), "<fund> <month>：<why>" and the list's room.
// Object name dlgAddChain.
class TAddChainDialog final : public QDialog {
    Q_OBJECT

public:
    struct THooks {
        // The look-up of chains, the window's; asked for at each "加入".
        std::function<TGatewayOptions &()> Gateway;
        // True while the list may not change (a quote refresh runs): nothing is added then.
        std::function<bool()> ListBusy;
        // The list has grown: the window refills its grid.
        std::function<void()> ListChanged;
    };

    TAddChainDialog(THooks hooks, QWidget *parent);

private:
    void AddClick();
    void ChainAnswered(const QString &fund, const QString &month, int strikes,
                       const TGatewayOptions::TChainAnswer &answer);
    // Appends the chain's new rows; the lines that say what became of them.
    QStringList AddRows(const QString &fund, const QString &month, int strikes, const TOptionChain &chain);
    void Say(const QStringList &lines);

    THooks m_hooks;
    bool m_lookingUp = false;
    QLineEdit *edtFund = nullptr;
    QLineEdit *edtMonth = nullptr;
    QSpinBox *spnStrikes = nullptr;
    QPushButton *btnAddChain = nullptr;
    QPlainTextEdit *memChainResult = nullptr;
};
