// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AddChainDialog.h"

#include "quotes/AddByCode.h"
#include "store/ListFileError.h"
#include "store/uXMLControl.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QRegularExpression FundPattern(QStringLiteral("^\\d{6}$"));
const QRegularExpression MonthPattern(QStringLiteral("^\\d{2}(0[1-9]|1[0-2])$"));

QLineEdit *NewField(const char *name, const QString &text, const QString &pattern, QWidget *parent) {
    auto *field = new QLineEdit(text, parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
    return field;
}

} // namespace

TAddChainDialog::TAddChainDialog(THooks hooks, QWidget *parent) : QDialog(parent), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("dlgAddChain"));
    setWindowTitle(QStringLiteral("加入期权链"));
    edtFund = NewField("edtFund", QStringLiteral("510050"), QStringLiteral("\\d{0,6}"), this);
    edtMonth = NewField("edtMonth", QDate::currentDate().toString(QStringLiteral("yyMM")),
                        QStringLiteral("\\d{0,4}"), this);
    spnStrikes = new QSpinBox(this);
    spnStrikes->setObjectName(QStringLiteral("spnStrikes"));
    spnStrikes->setRange(0, 30);
    spnStrikes->setValue(3);
    spnStrikes->setSpecialValueText(QStringLiteral("全部"));
    spnStrikes->setToolTip(QStringLiteral("现价两侧各取几档最接近的行权价；“全部”加入整条期权链"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("基金代码："), edtFund);
    form->addRow(QStringLiteral("到期月份（YYMM）："), edtMonth);
    form->addRow(QStringLiteral("最接近现价的行权价（每侧）："), spnStrikes);

    memChainResult = new QPlainTextEdit(this);
    memChainResult->setObjectName(QStringLiteral("memChainResult"));
    memChainResult->setReadOnly(true);
    memChainResult->setMinimumSize(360, 120);

    auto *buttons = new QDialogButtonBox(this);
    btnAddChain = buttons->addButton(QStringLiteral("加入"), QDialogButtonBox::ActionRole);
    btnAddChain->setObjectName(QStringLiteral("btnAddChain"));
    btnAddChain->setDefault(true);
    QPushButton *close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnCloseChain"));
    // While "加入" waits for the gateway, focus falls to "关闭": Enter pressed again must not close.
    close->setAutoDefault(false);
    connect(btnAddChain, &QPushButton::clicked, this, &TAddChainDialog::AddClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(memChainResult, 1);
    layout->addWidget(buttons);
}

void TAddChainDialog::Say(const QStringList &lines) {
    memChainResult->setPlainText(lines.join(u'\n'));
}

void TAddChainDialog::AddClick() {
    if (m_lookingUp)
        return; // the look-up under way answers for both clicks
    const QString fund = edtFund->text().trimmed();
    const QString month = edtMonth->text().trimmed();
    if (!FundPattern.match(fund).hasMatch()) {
        Say({QStringLiteral("基金代码应为 6 位数字，例如 510050")});
        return;
    }
    if (!MonthPattern.match(month).hasMatch()) {
        Say({QStringLiteral("到期月份应为 YYMM（年份后两位和月份），例如 %1")
                 .arg(QDate::currentDate().toString(QStringLiteral("yyMM")))});
        return;
    }
    if (m_hooks.ListBusy()) {
        Say({QStringLiteral("正在获取实盘数据：结束后再加入")});
        return;
    }
    m_lookingUp = true;
    btnAddChain->setEnabled(false);
    Say({QStringLiteral("正在查询 %1 %2 的期权链……").arg(fund, month)});
    const int strikes = spnStrikes->value();
    // The dialog may be closed before the gateway answers.
    m_hooks.Gateway().Chain(fund, month, [dialog = QPointer(this), fund, month, strikes](const auto &answer) {
        if (dialog)
            dialog->ChainAnswered(fund, month, strikes, answer);
    });
}

void TAddChainDialog::ChainAnswered(const QString &fund, const QString &month, int strikes,
                                    const TGatewayOptions::TChainAnswer &answer) {
    m_lookingUp = false;
    btnAddChain->setEnabled(true);
    if (!answer.Chain) {
        Say({QStringLiteral("%1 %2：%3").arg(fund, month, answer.Failure)});
        return;
    }
    if (!LocalSetInfo || m_hooks.ListBusy()) {
        Say({QStringLiteral("正在获取实盘数据：未加入，结束后请再按“加入”")});
        return;
    }
    Say(AddRows(fund, month, strikes, *answer.Chain));
}

QStringList TAddChainDialog::AddRows(const QString &fund, const QString &month, int strikes,
                                     const TOptionChain &chain) {
    QList<TStockInfo> rows;
    for (const QList<TStockInfo> &side : {chain.Calls, chain.Puts})
        rows += strikes > 0 ? NearestStrikes(side, chain.UnderlyingLast, strikes) : side;
    TAddToListResult result;
    try {
        result = AddToList(*LocalSetInfo, rows);
    } catch (const EListFileError &error) {
        return QStringList{error.message()};
    }
    QStringList lines;
    for (const QString &code : result.Listed)
        lines << QStringLiteral("%1：已在列表中").arg(code);
    if (!result.Refused.isEmpty())
        return lines << result.Refused + QStringLiteral("：请减少行权价档数");
    if (!result.Written)
        return lines; // the store has shown its message
    if (result.Added.isEmpty()) // also what a second "加入" of the same chain meets
        return QStringList{lines.isEmpty() ? QStringLiteral("%1 %2：期权链中没有合约").arg(fund, month)
                                           : QStringLiteral("%1 %2：没有新的合约可加入").arg(fund, month)} +
               lines;
    m_hooks.ListChanged();
    for (const TStockInfo &row : result.Added)
        lines << QStringLiteral("已加入：%1 %2").arg(row.QZCode, row.QZName);
    return lines;
}
