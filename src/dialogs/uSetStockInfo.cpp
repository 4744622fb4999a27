// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/uSetStockInfo.h"

#include "common/DateText.h"
#include "common/FormatSettings.h"
#include "common/Gb2312Text.h"
#include "common/InstrumentKind.h"
#include "controls/PressOnEnter.h"
#include "common/TermsLookup.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/ElidingLabel.h"
#include "dialogs/HoldingPage.h"
#include "dialogs/VolatilityLookup.h"
#include "controls/uNumberEdit.h"
#include "store/TableSnapshot.h"
#include "store/uXMLControl.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>
#include <exception>
#include <variant>

namespace {

const auto MessageBoxTitle = QStringLiteral("Velmora");

// Removes leading and trailing characters of code 32 or less (blanks and control characters),
// and nothing else: an ideographic space is text.
QString TrimControls(const QString &text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32)
        ++first;
    while (last > first && text[last - 1].unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

TDateTime DateOnly(const QDate &date) { return ToDateTime(QDateTime(date, QTime(0, 0))); }

} // namespace

// One row of the form: its caption, its control, the record member the control shows, and where
// the row sits. A text member goes with a line edit, an integer with a list's item index (any
// value but 0 shows as the second item), a double with a numeric edit or, as a date, a date
// picker.
struct TfrmSetStockInfo::TFieldRow {
    using TMember = std::variant<QString TStockInfo::*, qint32 TStockInfo::*, double TStockInfo::*>;
    // A full line, a separator line and then a full line, or the left or right half of a line.
    enum class TRowPlace { Line, LineAfterSeparator, LeftHalf, RightHalf };
    using enum TRowPlace;

    QString caption;
    QWidget *field;
    TMember member;
    TRowPlace place = Line;

    void Show(const TStockInfo &stock) const {
        if (const auto *text = std::get_if<QString TStockInfo::*>(&member)) {
            static_cast<QLineEdit *>(field)->setText(stock.**text);
        } else if (const auto *item = std::get_if<qint32 TStockInfo::*>(&member)) {
            // A value the list has no item for means the Shenzhen rule or a put, as the calculation
            // reads it, also one edited by hand in the file.
            auto *list = static_cast<QComboBox *>(field);
            const qint32 value = stock.**item;
            list->setCurrentIndex(value >= 0 && value < list->count() ? value : 1);
        } else if (auto *date = qobject_cast<QDateEdit *>(field)) {
            date->setDate(FromDateTime(stock.*std::get<double TStockInfo::*>(member)).date());
        } else {
            static_cast<TNumberEdit *>(field)->SetValue(stock.*std::get<double TStockInfo::*>(member));
        }
    }

    void Read(TStockInfo &stock) const {
        if (const auto *text = std::get_if<QString TStockInfo::*>(&member)) {
            stock.**text = static_cast<QLineEdit *>(field)->text(); // as typed, blanks included
        } else if (const auto *item = std::get_if<qint32 TStockInfo::*>(&member)) {
            stock.**item = static_cast<QComboBox *>(field)->currentIndex();
        } else if (auto *date = qobject_cast<QDateEdit *>(field)) {
            stock.*std::get<double TStockInfo::*>(member) = DateOnly(date->date());
        } else {
            stock.*std::get<double TStockInfo::*>(member) = static_cast<TNumberEdit *>(field)->GetValue();
        }
    }
};

namespace {

// Places each row's caption and field on `page`, top to bottom; returns the top of the room
// below the last row. Rows 26 pixels apart leave the note under the last field room for a full
// line.
int LayOutFieldRows(QWidget *page, const std::vector<TfrmSetStockInfo::TFieldRow> &rows) {
    using TRowPlace = TfrmSetStockInfo::TFieldRow::TRowPlace;
    constexpr int rowPitch = 26;
    constexpr int fieldLeft = 112;
    constexpr int fieldWidth = 224;
    constexpr int halfWidth = 72;
    constexpr int fieldHeight = 20;
    int top = 36;
    for (const TfrmSetStockInfo::TFieldRow &row : rows) {
        switch (row.place) {
        case TRowPlace::LineAfterSeparator:
            AddSeparator(page, top);
            top += 10;
            [[fallthrough]];
        case TRowPlace::Line:
            AddCaption(page, row.caption, 12, top);
            row.field->setGeometry(fieldLeft, top, fieldWidth, fieldHeight);
            top += rowPitch;
            break;
        case TRowPlace::LeftHalf: // the right half follows on the same line
            AddCaption(page, row.caption, 12, top);
            row.field->setGeometry(fieldLeft, top, halfWidth, fieldHeight);
            break;
        case TRowPlace::RightHalf:
            AddCaption(page, row.caption, 188, top, halfWidth);
            row.field->setGeometry(fieldLeft + fieldWidth - halfWidth, top, halfWidth, fieldHeight);
            top += rowPitch;
            break;
        }
    }
    return top;
}

} // namespace

TfrmSetStockInfo::TfrmSetStockInfo(QWidget *parent, TTermsLookup *Lookup)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint),
      m_lookup(Lookup) {
    setWindowTitle(QStringLiteral("修改权证信息"));
    setFixedSize(377, 496);
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("WenQuanYi Zen Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(12);
    setFont(font);

    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    PageControl1->setGeometry(8, 8, 361, 416);
    auto *page = Named(new QWidget, "TabSheet1");
    PageControl1->addTab(page, QStringLiteral("权证基本内容"));

    lblEditState = Named(new QLabel(page), "lblEditState");
    lblEditState->setGeometry(176, 6, 168, 16);
    lblEditState->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont stateFont = font;
    stateFont.setBold(true);
    stateFont.setUnderline(true);
    lblEditState->setFont(stateFont);
    lblEditState->setStyleSheet(QStringLiteral("color: red;"));
    AddSeparator(page, 26);

    m_fieldRows = {
        {QStringLiteral("权证名称："), edtQZName = Named(new QLineEdit(page), "edtQZName"),
         &TStockInfo::QZName},
        {QStringLiteral("权证代码："), edtQZCode = Named(new QLineEdit(page), "edtQZCode"),
         &TStockInfo::QZCode},
        {QStringLiteral("权证类型："), cbQZLX = Named(new QComboBox(page), "cbQZLX"), &TStockInfo::QZLX},
        {QStringLiteral("正股名称："), edtGPName = Named(new QLineEdit(page), "edtGPName"),
         &TStockInfo::GPName},
        {QStringLiteral("正股代码："), edtGPCode = Named(new QLineEdit(page), "edtGPCode"),
         &TStockInfo::GPCode},
        {QStringLiteral("行权比例："), neXQBL = Named(new TNumberEdit(page), "neXQBL"), &TStockInfo::XQBL,
         TFieldRow::LeftHalf},
        {QStringLiteral("行权价格："), neXQJG = Named(new TNumberEdit(page), "neXQJG"), &TStockInfo::XQJG,
         TFieldRow::RightHalf},
        {QStringLiteral("行权日期："), dtpkXQRQ = Named(new QDateEdit(page), "dtpkXQRQ"),
         &TStockInfo::XQRQ},
        {QStringLiteral("价格算法依据："), cbSFLX = Named(new QComboBox(page), "cbSFLX"),
         &TStockInfo::SFLX},
        {QStringLiteral("价格的波动率："), neJGBDL = Named(new TNumberEdit(page), "neJGBDL"),
         &TStockInfo::JGBDL, TFieldRow::LineAfterSeparator},
        {QStringLiteral("持仓平均成本："), neCBJ = Named(new TNumberEdit(page), "neCBJ"), &TStockInfo::CBJ},
        {QStringLiteral("权证昨收价格："), neZXQZJG = Named(new TNumberEdit(page), "neZXQZJG"),
         &TStockInfo::ZXQZJG},
        {QStringLiteral("股票昨收价格："), neZXGPJG = Named(new TNumberEdit(page), "neZXGPJG"),
         &TStockInfo::ZXGPJG},
    };
    cbQZLX->addItems({QStringLiteral("认购证"), QStringLiteral("认沽证")});
    dtpkXQRQ->setDisplayFormat(QString::fromUtf8(FormatSettings::LongDateFormat));
    dtpkXQRQ->setCalendarPopup(true);
    dtpkXQRQ->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    cbSFLX->addItems(KindItems());
    connect(cbSFLX, &QComboBox::activated, this, [this] { m_ruleChosen = true; });
    neXQBL->setToolTip(QStringLiteral("行权比例 A：每份权证（期权）对应的正股股数。\n"
                                      "港交所权证报的是换股比率（每股所需权证份数），A = 1 / 换股比率：\n"
                                      "换股比率 10 即 A = 0.1。按代码填写港交所权证时自动换算。"));
    const int top = LayOutFieldRows(page, m_fieldRows);
    // "按代码填写" takes the right end of the code's line.
    btnLookUp = Named(new QPushButton(QStringLiteral("按代码填写"), page), "btnLookUp");
    const QRect code = edtQZCode->geometry();
    constexpr int lookUpWidth = 80;
    btnLookUp->setGeometry(code.right() + 1 - lookUpWidth, code.top() - 1, lookUpWidth, code.height() + 2);
    edtQZCode->setFixedWidth(code.width() - lookUpWidth - 4);
    btnLookUp->setAutoDefault(false);
    btnLookUp->setVisible(m_lookup != nullptr);
    PressOnEnter(btnLookUp);
    connect(btnLookUp, &QPushButton::clicked, this, &TfrmSetStockInfo::btnLookUpClick);
    // "取历史波动率" takes the right end of the volatility's line; shown once a look-up is given.
    btnHistoricalVolatility =
        Named(new QPushButton(QStringLiteral("取历史波动率"), page), "btnHistoricalVolatility");
    const QRect volatility = neJGBDL->geometry();
    constexpr int fetchWidth = 92;
    btnHistoricalVolatility->setGeometry(volatility.right() + 1 - fetchWidth, volatility.top() - 1, fetchWidth,
                                         volatility.height() + 2);
    neJGBDL->setFixedWidth(volatility.width() - fetchWidth - 4);
    btnHistoricalVolatility->setAutoDefault(false);
    btnHistoricalVolatility->setVisible(false);
    PressOnEnter(btnHistoricalVolatility);
    connect(btnHistoricalVolatility, &QPushButton::clicked, this, &TfrmSetStockInfo::btnHistoricalVolatilityClick);

    auto *note = Named(new QLabel(QStringLiteral("其中：价格的波动率 = 正股上市以来的年收益率"), page),
                       "lblNote");
    note->setGeometry(12, top + 4, 332, qMax(16, note->fontMetrics().height()));
    note->setStyleSheet(QStringLiteral("color: navy;"));

    // Neither button is the window's default: Enter in a field presses neither. Enter on a
    // focused button presses it, as Space does.
    Button1 = Named(new QPushButton(QStringLiteral("保存变动"), this), "Button1");
    Button1->setGeometry(80, 434, 96, 25);
    Button1->setAutoDefault(false);
    PressOnEnter(Button1);
    connect(Button1, &QPushButton::clicked, this, &TfrmSetStockInfo::Button1Click);
    Button2 = Named(new QPushButton(QStringLiteral("退出操作"), this), "Button2");
    Button2->setGeometry(200, 434, 96, 25);
    Button2->setAutoDefault(false);
    PressOnEnter(Button2);
    connect(Button2, &QPushButton::clicked, this, &TfrmSetStockInfo::Button2Click);

    // A long message (a failed look-up's reasons) ends in "…"; its tooltip holds it whole.
    lblMsg = Named(new TElidingLabel(this), "lblMsg");
    lblMsg->setGeometry(0, 472, 377, 18);
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setStyleSheet(QStringLiteral("color: red;"));

    m_holdingPage = new THoldingPage;
    PageControl1->addTab(m_holdingPage, QStringLiteral("持仓信息"));
    connect(cbSFLX, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_holdingPage->SetKind(KindOf(index)); });
    m_holdingPage->SetKind(KindOf(cbSFLX->currentIndex()));

    // The tab first, then the fields in the dialog's long-standing order (not top to bottom),
    // then the second page's.
    QList<QWidget *> focusOrder{PageControl1->tabBar(), edtQZName, edtQZCode, btnLookUp, edtGPName,
                                edtGPCode, neXQBL, neXQJG, dtpkXQRQ, neJGBDL, btnHistoricalVolatility, neZXQZJG,
                                neZXGPJG, cbSFLX, cbQZLX, neCBJ};
    focusOrder << m_holdingPage->FocusOrder() << Button1 << Button2;
    for (qsizetype i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder[i - 1], focusOrder[i]);

    FormCreate();
}

TfrmSetStockInfo::~TfrmSetStockInfo() = default;

void TfrmSetStockInfo::FormCreate() {
    // The dialog's numeric fields show no drop-down button; F4 still opens the pad.
    for (TNumberEdit *edit : findChildren<TNumberEdit *>()) {
        edit->Button()->setFixedWidth(0);
        edit->Button()->setVisible(false);
    }
}

void TfrmSetStockInfo::SetEditMode(TEditMode Mode) {
    m_editMode = Mode;
    switch (Mode) {
    case emAdd: lblEditState->setText(QStringLiteral("新增一支权证")); break;
    case emUpdate: lblEditState->setText(QStringLiteral("修改这支权证")); break;
    case emDelete: lblEditState->setText(QStringLiteral("删除这支权证")); break;
    case emManualPrice: lblEditState->setText(QStringLiteral("手工修改权证价格")); break;
    }
    const bool termsEditable = Mode == emAdd || Mode == emUpdate;
    QWidget *const terms[] = {edtQZName, edtQZCode, edtGPName, edtGPCode, neXQBL,
                              neXQJG,    dtpkXQRQ,  cbSFLX,    cbQZLX};
    for (QWidget *field : terms)
        field->setEnabled(termsEditable);
    m_holdingPage->SetTermsEditable(termsEditable);
    btnLookUp->setVisible(m_lookup != nullptr && termsEditable);
    btnHistoricalVolatility->setVisible(m_volatilityLookup != nullptr && m_editMode != emDelete);
}

void TfrmSetStockInfo::btnLookUpClick() {
    const QString code = TrimControls(edtQZCode->text());
    if (!KindLookedUpByCode(code)) {
        lblMsg->setText(QStringLiteral("请先填写8位期权代码或5位港交所权证代码，再按代码填写..."));
        return;
    }
    // The button keeps the focus while the look-up runs; a second press meanwhile does nothing.
    if (m_lookingUp)
        return;
    m_lookingUp = true;
    lblMsg->setText(QStringLiteral("正在查询 %1 ...").arg(code));
    // The look-up may answer after the dialog is gone.
    m_lookup->LookUp(code, [dialog = QPointer<TfrmSetStockInfo>(this), code](const TTermsAnswer &answer) {
        if (dialog)
            dialog->LookUpEnded(code, answer);
    });
}

void TfrmSetStockInfo::LookUpEnded(const QString &Code, const TTermsAnswer &Answer) {
    m_lookingUp = false;
    if (!Answer.Row) {
        lblMsg->setText(QStringLiteral("按代码填写失败：%1").arg(Answer.Failure));
        return;
    }
    // Every term and both prices; the volatility and the cost are the user's own.
    for (const TFieldRow &row : m_fieldRows)
        if (row.field != neJGBDL && row.field != neCBJ)
            row.Show(*Answer.Row);
    m_holdingPage->ShowTerms(*Answer.Row);
    m_lookedUp = Answer.Row;
    m_ruleChosen = true; // the look-up filled the kind's rule
    lblMsg->setText(QStringLiteral("已按代码 %1 填写").arg(Code));
}

void TfrmSetStockInfo::SetVolatilityLookup(TVolatilityLookup *Lookup) {
    m_volatilityLookup = Lookup;
    btnHistoricalVolatility->setVisible(m_volatilityLookup != nullptr && m_editMode != emDelete);
}

void TfrmSetStockInfo::btnHistoricalVolatilityClick() {
    const QString code = TrimControls(edtGPCode->text());
    if (code.isEmpty()) {
        lblMsg->setText(QStringLiteral("请先填写正股代码，再取历史波动率..."));
        return;
    }
    // A second press while the look-up runs does nothing.
    if (m_fetchingVolatility)
        return;
    m_fetchingVolatility = true;
    lblMsg->setText(QStringLiteral("正在取 %1 的历史波动率 ...").arg(code));
    // The look-up may answer after the dialog is gone.
    // The row's kind decides the market of its codes; before a rule was chosen, the code alone.
    const TInstrumentKind &kind = m_ruleChosen ? KindOf(cbSFLX->currentIndex()) : KindOfBareCode(code);
    m_volatilityLookup->LookUp(code, kind, [dialog = QPointer<TfrmSetStockInfo>(this), code](const TVolatilityResult &result) {
        if (dialog)
            dialog->HistoricalVolatilityFetched(code, result);
    });
}

void TfrmSetStockInfo::HistoricalVolatilityFetched(const QString &Code, const TVolatilityResult &Result) {
    m_fetchingVolatility = false;
    if (!Result.Figures) {
        lblMsg->setText(QStringLiteral("取历史波动率失败：%1").arg(Result.Failure));
        return;
    }
    const THistoricalVolatility &figures = *Result.Figures;
    if (!figures.Figures[FilledWindow]) {
        lblMsg->setText(QStringLiteral("取历史波动率失败：%1 的日线不足 %2 个交易日")
                            .arg(Code)
                            .arg(VolatilityWindows[FilledWindow] + 1));
        return;
    }
    // As the tooltip shows it (two decimals of a percent), not to the last binary digit.
    neJGBDL->SetValue(std::round(*figures.Figures[FilledWindow] * 1e4) / 1e4);
    QStringList windows;
    for (size_t i = 0; i < VolatilityWindows.size(); ++i)
        windows << QStringLiteral("%1日 %2").arg(VolatilityWindows[i]).arg(VolatilityText(figures.Figures[i]));
    neJGBDL->setToolTip(QStringLiteral("%1 的历史波动率（截至 %2）：%3")
                            .arg(Code, figures.LastClose.toString(Qt::ISODate), windows.join(QStringLiteral("，"))));
    lblMsg->setText(QStringLiteral("已填入 %1 的60日历史波动率").arg(Code));
}

void TfrmSetStockInfo::ShowStock(int Row) {
    m_stockIndex = Row - 1;
    if (m_stockIndex >= LocalSetInfo->Count)
        return;
    TStockInfo shown;
    if (m_stockIndex >= 0) {
        shown = LocalSetInfo->Stocks[m_stockIndex];
    } else { // a new warrant: empty texts, ratio 1, tomorrow, the first items, zeros
        shown.XQBL = 1;
        shown.XQRQ = DateOnly(QDate::currentDate().addDays(1));
    }
    for (const TFieldRow &row : m_fieldRows)
        row.Show(shown);
    m_holdingPage->Show(shown);
    m_ruleChosen = m_stockIndex >= 0;
}

bool TfrmSetStockInfo::CheckInput(QString &Message) {
    const TInstrumentKind &kind = KindOf(cbSFLX->currentIndex());
    if (TrimControls(edtQZName->text()).isEmpty())
        Message = QStringLiteral("请正确填写权证名称...");
    else if (!kind.Code.Accepts(TrimControls(edtQZCode->text())))
        Message = QString::fromUtf8(kind.Code.Message);
    else if (!kind.Underlying.Accepts(TrimControls(edtGPCode->text())))
        Message = QString::fromUtf8(kind.Underlying.Message);
    else if (Gb2312ByteLength(TrimControls(edtGPName->text())) < 4)
        Message = QStringLiteral("请正确填写股票名称...");
    else if (!(neXQBL->GetValue() > 0))
        Message = QStringLiteral("行权比例不能小于等于0...");
    else if (!(neXQJG->GetValue() > 0))
        Message = QStringLiteral("行权价格不能小于等于0...");
    else if (!m_holdingPage->CheckInput(Message))
        PageControl1->setCurrentWidget(m_holdingPage); // where the field to correct is
    else
        return true;
    return false;
}

void TfrmSetStockInfo::ReadEnabledFieldsInto(TStockInfo &Stock) const {
    const QString codeBefore = Stock.QZCode;
    for (const TFieldRow &row : m_fieldRows)
        if (row.field->isEnabled())
            row.Read(Stock);
    m_holdingPage->Read(Stock);
    // The bases of the contract looked up go with its code; a row keeps its own while its code
    // stays; only rows of a kind with limit bases keep them.
    const bool keepsBases = KindOf(Stock.SFLX).LimitBases;
    if (m_lookedUp && keepsBases && TrimControls(Stock.QZCode) == m_lookedUp->QZCode) {
        Stock.HYQJSJ = m_lookedUp->HYQJSJ;
        Stock.BDQSPJ = m_lookedUp->BDQSPJ;
    } else if (!keepsBases || Stock.QZCode != codeBefore) {
        Stock.HYQJSJ.reset();
        Stock.BDQSPJ.reset();
    }
    if (Stock.QZCode != codeBefore)
        Stock.ZRSPJ.reset(); // the previous close was the old code's
    Stock.PriceValid = true;
}

bool TfrmSetStockInfo::SaveByMode() {
    TLocalSetInfo &store = *LocalSetInfo;
    // Only a warrant in use can be changed or deleted.
    if (m_editMode != emAdd && (m_stockIndex < 0 || m_stockIndex >= store.Count))
        return false;
    // A change or delete that was not written puts the table back: a delete, so that a retry
    // deletes the same warrant and no other; a change, so that a later write of the whole list
    // (a delete, a quote refresh) cannot put into the file what the user was told was not saved.
    // Exceptions must not unwind through Qt's event handling, which calls this slot; the table
    // is back before the message shows.
    try {
        TTableSnapshot tableBefore(store);
        bool written = false;
        switch (m_editMode) {
        case emAdd: {
            TStockInfo stock;
            ReadEnabledFieldsInto(stock);
            stock.RecState = 0;
            written = store.AddStock(stock);
            break;
        }
        case emDelete:
            written = store.RemoveStocks({m_stockIndex});
            break;
        case emUpdate:
        case emManualPrice: {
            TStockInfo &stock = store.Stocks[m_stockIndex];
            ReadEnabledFieldsInto(stock);
            stock.RecState = 1;
            // The prices typed in this mode are what it is for: they go into the file too.
            written = m_editMode == emUpdate ? store.SaveStock(m_stockIndex)
                                             : store.SaveStockWithPrices(m_stockIndex);
            break;
        }
        }
        if (written)
            tableBefore.Keep();
        return written;
    } catch (const std::exception &error) {
        QMessageBox::critical(this, MessageBoxTitle, QString::fromUtf8(error.what()));
    }
    return false;
}

void TfrmSetStockInfo::Button1Click() {
    m_allowClose = false;
    if (m_editMode != emDelete) {
        QString message;
        if (!CheckInput(message)) {
            lblMsg->setText(message);
            return;
        }
    }
    m_allowClose = SaveByMode();
    QMessageBox::information(this, MessageBoxTitle,
                             m_allowClose ? QStringLiteral("保存成功!") : QStringLiteral("保存失败!"));
    accept(); // granted only after a successful save
}

void TfrmSetStockInfo::Button2Click() {
    m_allowClose = true;
    reject();
}

void TfrmSetStockInfo::done(int result) {
    if (!FormCloseQuery())
        return;
    QDialog::done(result);
}
