// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/HoldingPage.h"

#include "common/InstrumentKind.h"
#include "common/NumberText.h"
#include "controls/uNumberEdit.h"
#include "dialogs/DialogLayout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace {

// The first page's metrics: captions right-aligned left of fields 26 pixels apart.
constexpr int RowPitch = 26;
constexpr int FieldLeft = 112;
constexpr int FieldWidth = 224;
constexpr int FieldHeight = 20;
constexpr int SideWidth = 56;

// Categories as the combo lists them; item 0 is a row without one.
const QString CategoryItems[] = {QStringLiteral("—"), QStringLiteral("N类（无剩余价值）"),
                                 QStringLiteral("R类（有剩余价值）")};
const QString CategoryCodes[] = {QString(), QStringLiteral("N"), QStringLiteral("R")};

// Whole numbers up to 2^53 are exact in the number field's double.
bool IsWholeNumber(double value) {
    return std::isfinite(value) && std::trunc(value) == value && std::abs(value) < 9007199254740992.0;
}

// The text's number; nothing for an empty text (blanks only).
std::optional<double> NumberOf(const QLineEdit *edit) { return TryStrToFloat(edit->text().trimmed()); }

} // namespace

THoldingPage::THoldingPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet2"));
    AddSeparator(this, 26);
    int top = 36;
    AddCaption(this, QStringLiteral("持仓数量："), 12, top);
    neCCSL = Named(new TNumberEdit(this), "neCCSL");
    neCCSL->setGeometry(FieldLeft, top, FieldWidth - SideWidth - 4, FieldHeight);
    neCCSL->Button()->setFixedWidth(0); // as on the first page: F4 opens the pad
    neCCSL->Button()->setVisible(false);
    cbCCFX = Named(new QComboBox(this), "cbCCFX");
    cbCCFX->addItems({QStringLiteral("多"), QStringLiteral("空")});
    cbCCFX->setGeometry(FieldLeft + FieldWidth - SideWidth, top, SideWidth, FieldHeight);
    cbCCFX->setToolTip(QStringLiteral("多：买入持有；空：卖出开仓（义务方）"));
    top += RowPitch;
    AddCaption(this, QStringLiteral("合约单位："), 12, top);
    edtHYDW = Named(new QLineEdit(this), "edtHYDW");
    edtHYDW->setGeometry(FieldLeft, top, FieldWidth, FieldHeight);
    edtHYDW->setAlignment(Qt::AlignRight);
    edtHYDW->setPlaceholderText(QStringLiteral("留空按品种默认"));
    edtHYDW->setToolTip(QStringLiteral("每张合约（每份权证）对应的股数；留空则按品种默认：\n"
                                       "标准ETF期权 10000，权证 1；调整过的合约须填写。"));
    top += RowPitch;
    AddSeparator(this, top);
    top += 10;
    AddCaption(this, QStringLiteral("收回价："), 12, top);
    edtSHJ = Named(new QLineEdit(this), "edtSHJ");
    edtSHJ->setGeometry(FieldLeft, top, FieldWidth, FieldHeight);
    edtSHJ->setAlignment(Qt::AlignRight);
    edtSHJ->setToolTip(QStringLiteral("牛熊证的收回价：正股触及即强制收回"));
    top += RowPitch;
    AddCaption(this, QStringLiteral("类别："), 12, top);
    cbNRLB = Named(new QComboBox(this), "cbNRLB");
    for (const QString &item : CategoryItems)
        cbNRLB->addItem(item);
    cbNRLB->setGeometry(FieldLeft, top, FieldWidth, FieldHeight);
    top += RowPitch;
    auto *note = Named(new QLabel(QStringLiteral("持仓数量：期权为张数，权证为份数；\n"
                                                 "收回价与类别只用于牛熊证。"),
                                  this),
                       "lblHoldingNote");
    note->setGeometry(12, top + 4, 332, 2 * note->fontMetrics().lineSpacing() + 4);
    note->setStyleSheet(QStringLiteral("color: navy;"));
    UpdateEnabled();
}

QList<QWidget *> THoldingPage::FocusOrder() const { return {neCCSL, cbCCFX, edtHYDW, edtSHJ, cbNRLB}; }

void THoldingPage::SetTermsEditable(bool editable) {
    m_termsEditable = editable;
    UpdateEnabled();
}

void THoldingPage::SetKind(const TInstrumentKind &kind) {
    m_callLevel = kind.CallLevel;
    UpdateEnabled();
}

void THoldingPage::UpdateEnabled() {
    edtHYDW->setEnabled(m_termsEditable);
    edtSHJ->setEnabled(m_termsEditable && m_callLevel);
    cbNRLB->setEnabled(m_termsEditable && m_callLevel);
}

void THoldingPage::Show(const TStockInfo &stock) {
    neCCSL->SetValue(double(stock.CCSL < 0 ? -stock.CCSL : stock.CCSL));
    cbCCFX->setCurrentIndex(stock.CCSL < 0 ? 1 : 0);
    ShowTerms(stock);
}

void THoldingPage::ShowTerms(const TStockInfo &stock) {
    edtHYDW->setText(stock.HYDW ? QString::number(*stock.HYDW) : QString());
    edtSHJ->setText(stock.SHJ ? FloatToStr(*stock.SHJ) : QString());
    const auto category = std::find(std::begin(CategoryCodes), std::end(CategoryCodes), stock.NRLB);
    cbNRLB->setCurrentIndex(category != std::end(CategoryCodes) ? int(category - std::begin(CategoryCodes)) : 0);
}

bool THoldingPage::CheckInput(QString &Message) {
    const double quantity = neCCSL->GetValue();
    const std::optional<double> unit = NumberOf(edtHYDW);
    const std::optional<double> callLevel = NumberOf(edtSHJ);
    if (!IsWholeNumber(quantity) || quantity < 0)
        Message = QStringLiteral("持仓数量必须是整数（空头请选“空”）...");
    else if (edtHYDW->isEnabled() && !edtHYDW->text().trimmed().isEmpty() && !unit)
        Message = QStringLiteral("请正确填写合约单位...");
    else if (edtHYDW->isEnabled() && unit && !(IsWholeNumber(*unit) && *unit > 0))
        Message = QStringLiteral("合约单位必须是大于0的整数...");
    else if (edtSHJ->isEnabled() && !edtSHJ->text().trimmed().isEmpty() && !callLevel)
        Message = QStringLiteral("请正确填写收回价...");
    else if (edtSHJ->isEnabled() && callLevel && !(*callLevel > 0))
        Message = QStringLiteral("收回价不能小于等于0...");
    else
        return true;
    return false;
}

void THoldingPage::Read(TStockInfo &Stock) const {
    if (neCCSL->isEnabled()) {
        const qint64 quantity = qint64(neCCSL->GetValue());
        Stock.CCSL = cbCCFX->currentIndex() == 1 ? -quantity : quantity;
    }
    if (edtHYDW->isEnabled()) {
        const std::optional<double> unit = NumberOf(edtHYDW);
        Stock.HYDW = unit ? std::optional(qint64(*unit)) : std::nullopt;
    }
    if (!KindOf(Stock.SFLX).CallLevel) {
        Stock.SHJ.reset();
        Stock.NRLB.clear();
    } else if (edtSHJ->isEnabled()) {
        Stock.SHJ = NumberOf(edtSHJ);
        Stock.NRLB = CategoryCodes[qMax(0, cbNRLB->currentIndex())];
    }
}
