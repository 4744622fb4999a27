#include "uSetStockInfo.h"

#include "DateText.h"
#include "FormatSettings.h"
#include "Gb2312Text.h"
#include "uNumberEdit.h"
#include "uXMLControl.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <exception>
#include <iterator>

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

void AddLabel(QWidget *parent, const QString &caption, int left, int top, int width = 96) {
    auto *label = new QLabel(caption, parent);
    label->setGeometry(left, top + 3, width, 14);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void AddSeparator(QWidget *parent, int top) {
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, top, 336, 2);
}

template <typename Widget>
Widget *Named(Widget *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

TDateTime DateOnly(const QDate &date) { return ToDateTime(QDateTime(date, QTime(0, 0))); }

} // namespace

TfrmSetStockInfo::TfrmSetStockInfo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint) {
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

    constexpr int fieldLeft = 112;
    constexpr int fieldWidth = 224;
    constexpr int fieldHeight = 20;
    int top = 36;
    auto nextRow = [&top] {
        const int row = top;
        top += 27;
        return row;
    };
    // One full-width row: the caption at the left, the field beside it.
    auto addRow = [&](const QString &caption, auto *field, const char *name) {
        const int row = nextRow();
        AddLabel(page, caption, 12, row);
        Named(field, name)->setGeometry(fieldLeft, row, fieldWidth, fieldHeight);
        return field;
    };

    edtQZName = addRow(QStringLiteral("权证名称："), new QLineEdit(page), "edtQZName");
    edtQZCode = addRow(QStringLiteral("权证代码："), new QLineEdit(page), "edtQZCode");
    cbQZLX = addRow(QStringLiteral("权证类型："), new QComboBox(page), "cbQZLX");
    cbQZLX->addItems({QStringLiteral("认购证"), QStringLiteral("认沽证")});

    edtGPName = addRow(QStringLiteral("正股名称："), new QLineEdit(page), "edtGPName");
    edtGPCode = addRow(QStringLiteral("正股代码："), new QLineEdit(page), "edtGPCode");

    const int ratioRow = nextRow();
    AddLabel(page, QStringLiteral("行权比例："), 12, ratioRow);
    neXQBL = Named(new TNumberEdit(page), "neXQBL");
    neXQBL->setGeometry(fieldLeft, ratioRow, 72, fieldHeight);
    AddLabel(page, QStringLiteral("行权价格："), 188, ratioRow, 72);
    neXQJG = Named(new TNumberEdit(page), "neXQJG");
    neXQJG->setGeometry(264, ratioRow, 72, fieldHeight);

    dtpkXQRQ = addRow(QStringLiteral("行权日期："), new QDateEdit(page), "dtpkXQRQ");
    dtpkXQRQ->setDisplayFormat(QString::fromUtf8(FormatSettings::LongDateFormat));
    dtpkXQRQ->setCalendarPopup(true);
    dtpkXQRQ->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));

    cbSFLX = addRow(QStringLiteral("价格算法依据："), new QComboBox(page), "cbSFLX");
    cbSFLX->addItems({QStringLiteral("上交所算法"), QStringLiteral("深交所算法")});

    AddSeparator(page, top);
    top += 10;

    neJGBDL = addRow(QStringLiteral("价格的波动率："), new TNumberEdit(page), "neJGBDL");
    neCBJ = addRow(QStringLiteral("持仓平均成本："), new TNumberEdit(page), "neCBJ");
    neZXQZJG = addRow(QStringLiteral("权证昨收价格："), new TNumberEdit(page), "neZXQZJG");
    neZXGPJG = addRow(QStringLiteral("股票昨收价格："), new TNumberEdit(page), "neZXGPJG");

    auto *note = Named(new QLabel(QStringLiteral("其中：价格的波动率 = 正股上市以来的年收益率"), page),
                       "lblNote");
    note->setGeometry(12, top + 4, 332, 16);
    note->setStyleSheet(QStringLiteral("color: navy;"));

    // Neither button is the window's default: Enter presses neither.
    Button1 = Named(new QPushButton(QStringLiteral("保存变动"), this), "Button1");
    Button1->setGeometry(80, 434, 96, 25);
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TfrmSetStockInfo::Button1Click);
    Button2 = Named(new QPushButton(QStringLiteral("退出操作"), this), "Button2");
    Button2->setGeometry(200, 434, 96, 25);
    Button2->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, &TfrmSetStockInfo::Button2Click);

    lblMsg = Named(new QLabel(this), "lblMsg");
    lblMsg->setGeometry(0, 472, 377, 18);
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setStyleSheet(QStringLiteral("color: red;"));

    // The tab first, then the fields in the dialog's long-standing order (not top to bottom).
    QWidget *const focusOrder[] = {PageControl1->tabBar(), edtQZName, edtQZCode, edtGPName,
                                   edtGPCode, neXQBL, neXQJG, dtpkXQRQ, neJGBDL, neZXQZJG,
                                   neZXGPJG, cbSFLX, cbQZLX, neCBJ, Button1, Button2};
    for (std::size_t i = 1; i < std::size(focusOrder); ++i)
        setTabOrder(focusOrder[i - 1], focusOrder[i]);

    FormCreate();
}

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
}

void TfrmSetStockInfo::ShowStock(int Row) {
    m_stockIndex = Row - 1;
    if (m_stockIndex >= LocalSetInfo->Count)
        return;
    if (m_stockIndex < 0) {
        edtQZName->clear();
        edtQZCode->clear();
        edtGPName->clear();
        edtGPCode->clear();
        neXQBL->SetValue(1);
        neXQJG->SetValue(0);
        dtpkXQRQ->setDate(QDate::currentDate().addDays(1));
        cbSFLX->setCurrentIndex(0);
        cbQZLX->setCurrentIndex(0);
        neZXQZJG->SetValue(0);
        neZXGPJG->SetValue(0);
        neCBJ->SetValue(0);
        return; // neJGBDL keeps the "0" of a new field
    }
    const TStockInfo &stock = LocalSetInfo->Stocks[m_stockIndex];
    edtQZName->setText(stock.QZName);
    edtQZCode->setText(stock.QZCode);
    edtGPName->setText(stock.GPName);
    edtGPCode->setText(stock.GPCode);
    neXQBL->SetValue(stock.XQBL);
    neXQJG->SetValue(stock.XQJG);
    dtpkXQRQ->setDate(FromDateTime(stock.XQRQ).date());
    neJGBDL->SetValue(stock.JGBDL);
    // Any value but 0 means the Shenzhen rule and a put, also one edited by hand in the file.
    cbSFLX->setCurrentIndex(stock.SFLX != 0 ? 1 : 0);
    neZXQZJG->SetValue(stock.ZXQZJG);
    neZXGPJG->SetValue(stock.ZXGPJG);
    neCBJ->SetValue(stock.CBJ);
    cbQZLX->setCurrentIndex(stock.QZLX != 0 ? 1 : 0);
}

bool TfrmSetStockInfo::CheckInput(QString &Message) {
    if (TrimControls(edtQZName->text()).isEmpty())
        Message = QStringLiteral("请正确填写权证名称...");
    else if (Gb2312ByteLength(TrimControls(edtQZCode->text())) != 6)
        Message = QStringLiteral("请正确填写权证代码...");
    else if (Gb2312ByteLength(TrimControls(edtGPCode->text())) != 6)
        Message = QStringLiteral("请正确填写股票代码...");
    else if (Gb2312ByteLength(TrimControls(edtGPName->text())) < 4)
        Message = QStringLiteral("请正确填写股票名称...");
    else if (!(neXQBL->GetValue() > 0))
        Message = QStringLiteral("行权比例不能小于等于0...");
    else if (!(neXQJG->GetValue() > 0))
        Message = QStringLiteral("行权价格不能小于等于0...");
    else
        return true;
    return false;
}

void TfrmSetStockInfo::ReadControlsInto(TStockInfo &Stock) const {
    Stock.QZCode = edtQZCode->text(); // as typed, blanks included
    Stock.QZName = edtQZName->text();
    Stock.GPCode = edtGPCode->text();
    Stock.GPName = edtGPName->text();
    Stock.QZLX = cbQZLX->currentIndex();
    Stock.XQJG = neXQJG->GetValue();
    Stock.XQRQ = DateOnly(dtpkXQRQ->date());
    Stock.XQBL = neXQBL->GetValue();
    Stock.SFLX = cbSFLX->currentIndex();
    ReadEnabledControlsInto(Stock);
}

void TfrmSetStockInfo::ReadEnabledControlsInto(TStockInfo &Stock) const {
    Stock.JGBDL = neJGBDL->GetValue();
    Stock.ZXQZJG = neZXQZJG->GetValue();
    Stock.ZXGPJG = neZXGPJG->GetValue();
    Stock.CBJ = neCBJ->GetValue();
    Stock.PriceValid = true;
}

bool TfrmSetStockInfo::SaveByMode() {
    TLocalSetInfo &store = *LocalSetInfo;
    // Only a warrant in use can be changed or deleted.
    if (m_editMode != emAdd && (m_stockIndex < 0 || m_stockIndex >= store.Count))
        return false;
    const auto tableBefore = store.Stocks;
    const int countBefore = store.Count;
    // A delete that was not written puts the warrant back, so that a retry deletes the same
    // warrant and no other.
    const auto restoreTable = [&] {
        store.Stocks = tableBefore;
        store.Count = countBefore;
    };
    // Exceptions must not unwind through Qt's event handling, which calls this slot.
    try {
        switch (m_editMode) {
        case emAdd: {
            TStockInfo stock;
            ReadControlsInto(stock);
            stock.RecState = 0;
            return store.AddStock(stock);
        }
        case emDelete:
            store.RemoveStock(m_stockIndex);
            if (store.SaveAllStocks())
                return true;
            restoreTable();
            return false;
        case emUpdate:
        case emManualPrice: {
            TStockInfo &stock = store.Stocks[m_stockIndex];
            if (m_editMode == emUpdate)
                ReadControlsInto(stock);
            else
                ReadEnabledControlsInto(stock);
            stock.RecState = 1;
            return store.SaveStock(m_stockIndex);
        }
        }
    } catch (const std::exception &error) {
        if (m_editMode == emDelete)
            restoreTable();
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
