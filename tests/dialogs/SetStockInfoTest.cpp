// SPDX-License-Identifier: GPL-3.0-or-later
// The editing dialog itself, shown without a modal loop: its form, its modes, its input checks,
// its saves and its refusal to close.

#include "EditingForm.h"
#include "StoreFixture.h"
#include "../support/ModalAnswerer.h"

#include "common/DateText.h"
#include "controls/uNumberEdit.h"
#include "dialogs/uSetStockInfo.h"

#include <QApplication>
#include <QDate>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const QString NameMessage = QStringLiteral("请正确填写权证名称...");
const QString CodeMessage = QStringLiteral("请正确填写权证代码...");
const QString StockNameMessage = QStringLiteral("请正确填写股票名称...");
const QString RatioMessage = QStringLiteral("行权比例不能小于等于0...");
const QString Saved = QStringLiteral("保存成功!");
const QString SaveFailed = QStringLiteral("保存失败!");

class SetStockInfoTest : public StoreFixture {
protected:
    // Opens the dialog as the main window's buttons do, but without a modal loop.
    void Open(TEditMode mode, int row) {
        m_dialog = std::make_unique<TfrmSetStockInfo>();
        m_dialog->SetEditMode(mode);
        m_dialog->ShowStock(row);
        m_dialog->show();
        m_form = std::make_unique<EditingForm>(*m_dialog);
    }

    void ClickSave() { QTest::mouseClick(m_form->save, Qt::LeftButton); }

    // THEN the dialog is still open, shows `message`, showed no box and stored nothing.
    void ExpectRefused(const QString &message, const QByteArray &fileBefore, int countBefore) {
        EXPECT_EQ(m_form->msg->text(), message);
        EXPECT_TRUE(m_dialog->isVisible());
        EXPECT_TRUE(m_answerer.texts().isEmpty()) << m_answerer.texts().join(u'|').toStdString();
        EXPECT_EQ(LocalSetInfo->Count, countBefore);
        EXPECT_EQ(ListBytes(), fileBefore);
    }

    // THEN the save succeeded and closed the dialog with OK.
    void ExpectSaved() {
        EXPECT_EQ(m_answerer.texts(), QStringList{Saved});
        EXPECT_FALSE(m_dialog->isVisible());
        EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    }

    ModalAnswerer m_answerer;
    std::unique_ptr<TfrmSetStockInfo> m_dialog;
    std::unique_ptr<EditingForm> m_form;
};

TEST_F(SetStockInfoTest, AddFormShowsANewWarrant) {
    Open(emAdd, -1);
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("修改权证信息"));
    EXPECT_EQ(m_dialog->size(), QSize(377, 496));
    EXPECT_EQ(m_dialog->font().family(), QStringLiteral("宋体"));
    EXPECT_EQ(m_dialog->font().pixelSize(), 12);
    auto *pages = m_dialog->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 2); // the holdings' page "持仓信息" follows (HoldingPageTest)
    EXPECT_EQ(pages->tabText(0), QStringLiteral("权证基本内容"));
    EXPECT_EQ(m_form->editState->text(), QStringLiteral("新增一支权证"));
    EXPECT_LT(m_dialog->StockIndex(), 0);

    EXPECT_EQ(m_form->qzName->text(), QString());
    EXPECT_EQ(m_form->qzCode->text(), QString());
    EXPECT_EQ(m_form->qzlx->currentText(), QStringLiteral("认购证"));
    EXPECT_EQ(m_form->gpName->text(), QString());
    EXPECT_EQ(m_form->gpCode->text(), QString());
    EXPECT_EQ(m_form->xqbl->text(), QStringLiteral("1"));
    EXPECT_EQ(m_form->xqjg->text(), QStringLiteral("0"));
    EXPECT_EQ(m_form->xqrq->date(), QDate::currentDate().addDays(1));
    EXPECT_EQ(m_form->xqrq->displayFormat(), QStringLiteral("yyyy年M月d日"));
    EXPECT_TRUE(m_form->xqrq->calendarPopup());
    EXPECT_EQ(m_form->sflx->currentText(), QStringLiteral("上交所算法"));
    EXPECT_EQ(m_form->jgbdl->text(), QStringLiteral("0"));
    EXPECT_EQ(m_form->cbj->text(), QStringLiteral("0"));
    EXPECT_EQ(m_form->zxqzjg->text(), QStringLiteral("0"));
    EXPECT_EQ(m_form->zxgpjg->text(), QStringLiteral("0"));
    EXPECT_EQ(m_form->msg->text(), QString());
    EXPECT_EQ(m_form->save->text(), QStringLiteral("保存变动"));
    EXPECT_EQ(m_form->leave->text(), QStringLiteral("退出操作"));
    EXPECT_FALSE(m_form->save->isDefault() || m_form->save->autoDefault());
    EXPECT_FALSE(m_form->leave->isDefault() || m_form->leave->autoDefault());
    auto *note = m_dialog->findChild<QLabel *>(QStringLiteral("lblNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("其中：价格的波动率 = 正股上市以来的年收益率"));

    for (QWidget *field : std::initializer_list<QWidget *>{
             m_form->qzName, m_form->qzCode, m_form->gpName, m_form->gpCode, m_form->xqbl,
             m_form->xqjg, m_form->xqrq, m_form->sflx, m_form->qzlx, m_form->jgbdl, m_form->cbj,
             m_form->zxqzjg, m_form->zxgpjg})
        EXPECT_TRUE(field->isEnabled()) << field->objectName().toStdString();
    for (TNumberEdit *edit : m_dialog->findChildren<TNumberEdit *>())
        EXPECT_FALSE(edit->Button()->isVisible()) << edit->objectName().toStdString();
}

TEST_F(SetStockInfoTest, LabelsStandLeftOfTheirFieldsTopToBottom) {
    Open(emAdd, -1);
    // Each caption with the field on its line, in the order a reader meets them.
    const std::vector<std::pair<QString, QString>> lines = {
        {QStringLiteral("权证名称："), QStringLiteral("edtQZName")},
        {QStringLiteral("权证代码："), QStringLiteral("edtQZCode")},
        {QStringLiteral("权证类型："), QStringLiteral("cbQZLX")},
        {QStringLiteral("正股名称："), QStringLiteral("edtGPName")},
        {QStringLiteral("正股代码："), QStringLiteral("edtGPCode")},
        {QStringLiteral("行权比例："), QStringLiteral("neXQBL")},
        {QStringLiteral("行权价格："), QStringLiteral("neXQJG")},
        {QStringLiteral("行权日期："), QStringLiteral("dtpkXQRQ")},
        {QStringLiteral("价格算法依据："), QStringLiteral("cbSFLX")},
        {QStringLiteral("价格的波动率："), QStringLiteral("neJGBDL")},
        {QStringLiteral("持仓平均成本："), QStringLiteral("neCBJ")},
        {QStringLiteral("权证昨收价格："), QStringLiteral("neZXQZJG")},
        {QStringLiteral("股票昨收价格："), QStringLiteral("neZXGPJG")},
    };
    const QList<QLabel *> labels = m_dialog->findChildren<QLabel *>();
    int previousTop = -1;
    for (const auto &[caption, fieldName] : lines) {
        const auto label = std::find_if(labels.begin(), labels.end(),
                                        [&](QLabel *l) { return l->text() == caption; });
        ASSERT_NE(label, labels.end()) << caption.toStdString();
        auto *field = m_dialog->findChild<QWidget *>(fieldName);
        ASSERT_NE(field, nullptr) << fieldName.toStdString();
        EXPECT_LE((*label)->geometry().right(), field->geometry().left()) << fieldName.toStdString();
        EXPECT_LT((*label)->geometry().top(), field->geometry().bottom()) << fieldName.toStdString();
        EXPECT_GT((*label)->geometry().bottom(), field->geometry().top()) << fieldName.toStdString();
        EXPECT_GE(field->geometry().top(), previousTop) << fieldName.toStdString();
        previousTop = field->geometry().top();
    }
}

struct ModeRow {
    const char *name;
    TEditMode mode;
    const char *stateText;
    bool termsEnabled;
};

void PrintTo(const ModeRow &row, std::ostream *os) { *os << row.name; }

class SetStockInfoModeTest : public SetStockInfoTest, public ::testing::WithParamInterface<ModeRow> {};

TEST_P(SetStockInfoModeTest, LabelAndEnabledFieldsFollowTheMode) {
    const ModeRow &row = GetParam();
    Open(row.mode, row.mode == emAdd ? -1 : 1);
    EXPECT_EQ(m_dialog->EditMode(), row.mode);
    EXPECT_EQ(m_form->editState->text(), QString::fromUtf8(row.stateText));
    for (QWidget *field : std::initializer_list<QWidget *>{
             m_form->qzName, m_form->qzCode, m_form->gpName, m_form->gpCode, m_form->xqbl,
             m_form->xqjg, m_form->xqrq, m_form->sflx, m_form->qzlx})
        EXPECT_EQ(field->isEnabled(), row.termsEnabled) << field->objectName().toStdString();
    for (QWidget *field : std::initializer_list<QWidget *>{m_form->jgbdl, m_form->cbj,
                                                           m_form->zxqzjg, m_form->zxgpjg,
                                                           m_form->save, m_form->leave})
        EXPECT_TRUE(field->isEnabled()) << field->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modes, SetStockInfoModeTest,
                         ::testing::Values(ModeRow{"Add", emAdd, "新增一支权证", true},
                                           ModeRow{"Update", emUpdate, "修改这支权证", true},
                                           ModeRow{"Delete", emDelete, "删除这支权证", false},
                                           ModeRow{"ManualPrice", emManualPrice, "手工修改权证价格", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SetStockInfoTest, UpdateFormShowsTheWarrantOfTheRow) {
    Open(emUpdate, 1);
    EXPECT_EQ(m_dialog->StockIndex(), 0);
    EXPECT_EQ(m_form->qzName->text(), QStringLiteral("宝钢JTB1"));
    EXPECT_EQ(m_form->qzCode->text(), QStringLiteral("580000"));
    EXPECT_EQ(m_form->gpName->text(), LocalSetInfo->Stocks[0].GPName);
    EXPECT_EQ(m_form->gpCode->text(), LocalSetInfo->Stocks[0].GPCode);
    EXPECT_EQ(m_form->xqjg->text(), QStringLiteral("4.5"));
    EXPECT_EQ(m_form->xqbl->text(), QStringLiteral("1"));
    EXPECT_EQ(m_form->jgbdl->text(), QStringLiteral("0.2936"));
    EXPECT_EQ(m_form->xqrq->date(), QDate(2006, 1, 1));
    EXPECT_EQ(m_form->sflx->currentIndex(), 0);
    EXPECT_EQ(m_form->qzlx->currentIndex(), LocalSetInfo->Stocks[0].QZLX);

    Open(emUpdate, 10);
    EXPECT_EQ(m_form->qzCode->text(), QStringLiteral("030001"));
    EXPECT_EQ(m_form->sflx->currentText(), QStringLiteral("深交所算法"));
    EXPECT_EQ(m_form->sflx->count(), 5);
    EXPECT_EQ(m_form->sflx->itemText(2), QStringLiteral("ETF期权算法"));
    EXPECT_EQ(m_form->sflx->itemText(3), QStringLiteral("港交所算法"));
    EXPECT_EQ(m_form->sflx->itemText(4), QStringLiteral("港交所牛熊证算法"));
    // The ratio is shares per warrant; Hong Kong's entitlement ratio is its inverse.
    EXPECT_TRUE(m_form->xqbl->toolTip().contains(QStringLiteral("A = 1 / 换股比率"))) << m_form->xqbl->toolTip().toStdString();
}

TEST_F(SetStockInfoTest, ShowsPutWarrantAndPrices) {
    TStockInfo stock = ValidStock(QStringLiteral("580999"));
    stock.QZLX = 1;
    stock.CBJ = 0.75;
    stock.ZXQZJG = 1.25;
    stock.ZXGPJG = 13.6;
    ASSERT_TRUE(LocalSetInfo->AddStock(stock));
    Open(emManualPrice, 16);
    EXPECT_EQ(m_form->qzlx->currentText(), QStringLiteral("认沽证"));
    EXPECT_EQ(m_form->cbj->text(), QStringLiteral("0.75"));
    EXPECT_EQ(m_form->zxqzjg->text(), QStringLiteral("1.25"));
    EXPECT_EQ(m_form->zxgpjg->text(), QStringLiteral("13.6"));
    EXPECT_EQ(m_form->jgbdl->text(), QStringLiteral("0.3"));
}

TEST_F(SetStockInfoTest, RowBeyondTheListLeavesTheFieldsAsTheyAre) {
    Open(emUpdate, 16);
    EXPECT_EQ(m_dialog->StockIndex(), 15);
    EXPECT_EQ(m_form->qzName->text(), QString());
    EXPECT_EQ(m_form->xqbl->text(), QStringLiteral("0"));
}

// The name of the dialog widget that holds `widget` (the tab bar, a field, a button).
QString FocusOwner(QWidget *widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (qobject_cast<QTabBar *>(widget))
            return QStringLiteral("tab");
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_"))
            return widget->objectName();
    }
    return QStringLiteral("(none)");
}

TEST_F(SetStockInfoTest, TabWalksTheFieldsInTheirFocusOrder) {
    Open(emAdd, -1);
    QApplication::setActiveWindow(m_dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    m_dialog->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->tabBar()->setFocus();

    QStringList order{FocusOwner(QApplication::focusWidget())};
    for (int press = 0; press < 40 && order.size() < 17; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString owner = FocusOwner(QApplication::focusWidget());
        if (owner != order.last()) // the date picker takes a Tab per date part
            order.append(owner);
    }
    EXPECT_EQ(order.join(u' '),
              QStringLiteral("tab edtQZName edtQZCode edtGPName edtGPCode neXQBL neXQJG dtpkXQRQ "
                             "neJGBDL neZXQZJG neZXGPJG cbSFLX cbQZLX neCBJ Button1 Button2 tab"));
}

TEST_F(SetStockInfoTest, NoteAndFieldsFitInsideThePage) {
    Open(emUpdate, 1);
    auto *page = m_dialog->findChild<QWidget *>(QStringLiteral("TabSheet1"));
    ASSERT_NE(page, nullptr);
    const QList<QWidget *> children = page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(children.isEmpty());
    for (QWidget *child : children) {
        if (child->isVisible()) {
            EXPECT_TRUE(page->rect().contains(child->geometry()))
                << child->objectName().toStdString() << " " << child->metaObject()->className();
        }
    }
    auto *note = m_dialog->findChild<QLabel *>(QStringLiteral("lblNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_GE(note->height(), note->fontMetrics().height()) << "the note is cut";
}

// Enter and Return on a focused button press it, as Space does; in a field they press nothing,
// also after a button had the focus.
struct EnterRow {
    const char *name;
    const char *button;
    Qt::Key key;
    QDialog::DialogCode result;
    const char *answer; // the message box shown, if any
};

void PrintTo(const EnterRow &row, std::ostream *os) { *os << row.name; }

class SetStockInfoEnterTest : public SetStockInfoTest, public ::testing::WithParamInterface<EnterRow> {};

TEST_P(SetStockInfoEnterTest, EnterOnAFocusedButtonPressesIt) {
    const EnterRow &row = GetParam();
    Open(emUpdate, 1);
    QApplication::setActiveWindow(m_dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    auto *button = m_dialog->findChild<QPushButton *>(QString::fromLatin1(row.button));
    ASSERT_NE(button, nullptr);
    EditingForm::Type(m_form->qzCode, QStringLiteral("58"));

    // GIVEN a button had the focus, WHEN Enter is pressed in a field, THEN nothing is pressed
    button->setFocus();
    m_form->qzCode->setFocus();
    QTest::keyClick(QApplication::focusWidget(), row.key);
    ASSERT_TRUE(m_dialog->isVisible());
    ASSERT_EQ(m_form->msg->text(), QString());
    EditingForm::Type(m_form->qzCode, QStringLiteral("580000"));

    // WHEN Enter is pressed on the focused button THEN it is pressed
    button->setFocus();
    QTest::keyClick(QApplication::focusWidget(), row.key);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), row.result);
    const QStringList answers =
        *row.answer ? QStringList{QString::fromUtf8(row.answer)} : QStringList();
    EXPECT_EQ(m_answerer.texts(), answers);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, SetStockInfoEnterTest,
    ::testing::Values(EnterRow{"ReturnOnSave", "Button1", Qt::Key_Return, QDialog::Accepted, "保存成功!"},
                      EnterRow{"KeypadEnterOnSave", "Button1", Qt::Key_Enter, QDialog::Accepted, "保存成功!"},
                      EnterRow{"ReturnOnLeave", "Button2", Qt::Key_Return, QDialog::Rejected, ""},
                      EnterRow{"KeypadEnterOnLeave", "Button2", Qt::Key_Enter, QDialog::Rejected, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SetStockInfoTest, SavingTheEmptyAddFormAsksForTheName) {
    const QByteArray fileBefore = ListBytes();
    Open(emAdd, -1);
    ClickSave();
    ExpectRefused(NameMessage, fileBefore, 15);
    EXPECT_FALSE(m_dialog->AllowClose());
}

// One row of the input checks: what the user typed on the add form and the message expected,
// empty when every check passes.
struct CheckRow {
    const char *name;
    const char *qzName;
    const char *qzCode;
    const char *gpName;
    const char *gpCode;
    const char *xqbl;
    const char *xqjg;
    const char *message;
    int sflx = 0; // the item of "价格算法依据"
};

void PrintTo(const CheckRow &row, std::ostream *os) { *os << row.name; }

class SetStockInfoCheckTest : public SetStockInfoTest, public ::testing::WithParamInterface<CheckRow> {
protected:
    // Control characters cannot be typed: they arrive by pasting.
    static void Enter(QLineEdit *edit, const char *utf8) {
        const QString text = QString::fromUtf8(utf8);
        if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 32; }))
            edit->setText(text);
        else
            EditingForm::Type(edit, text);
        ASSERT_EQ(edit->text(), text) << edit->objectName().toStdString();
    }
};

TEST_P(SetStockInfoCheckTest, SaveChecksTheInputInOrder) {
    const CheckRow &row = GetParam();
    const QByteArray fileBefore = ListBytes();
    Open(emAdd, -1);
    // GIVEN the add form filled in as the row says
    Enter(m_form->qzName, row.qzName);
    Enter(m_form->qzCode, row.qzCode);
    Enter(m_form->gpName, row.gpName);
    Enter(m_form->gpCode, row.gpCode);
    Enter(m_form->xqbl, row.xqbl);
    Enter(m_form->xqjg, row.xqjg);
    m_form->sflx->setCurrentIndex(row.sflx);
    // WHEN the user saves
    ClickSave();
    // THEN the first failing check speaks, or the warrant is added as typed
    const QString message = QString::fromUtf8(row.message);
    if (!message.isEmpty()) {
        ExpectRefused(message, fileBefore, 15);
        return;
    }
    ExpectSaved();
    ASSERT_EQ(LocalSetInfo->Count, 16);
    const TStockInfo &added = LocalSetInfo->Stocks[15];
    EXPECT_EQ(added.QZName, QString::fromUtf8(row.qzName));
    EXPECT_EQ(added.QZCode, QString::fromUtf8(row.qzCode));
    EXPECT_EQ(added.GPName, QString::fromUtf8(row.gpName));
    EXPECT_EQ(added.GPCode, QString::fromUtf8(row.gpCode));
    EXPECT_EQ(Restart()->Stocks[15].QZCode, QString::fromUtf8(row.qzCode));
}

INSTANTIATE_TEST_SUITE_P(
    Checks, SetStockInfoCheckTest,
    ::testing::Values(
        CheckRow{"AllValid", "宝钢JTB1", "580000", "宝钢股份", "600019", "1", "4.5", ""},
        CheckRow{"EverythingEmptyAsksForTheNameFirst", "", "", "", "", "", "", "请正确填写权证名称..."},
        CheckRow{"BlankName", "   ", "580000", "宝钢股份", "600019", "1", "4.5", "请正确填写权证名称..."},
        CheckRow{"ControlCharacterName", "\t\x01", "580000", "宝钢股份", "600019", "1", "4.5",
                 "请正确填写权证名称..."},
        CheckRow{"NameKeepsItsBlanks", " 宝钢JTB1 ", "580000", "宝钢股份", "600019", "1", "4.5", ""},
        CheckRow{"FiveDigitCode", "宝钢JTB1", "58000", "宝钢股份", "600019", "1", "4.5",
                 "请正确填写权证代码..."},
        CheckRow{"SevenDigitCode", "宝钢JTB1", "5800001", "宝钢股份", "600019", "1", "4.5",
                 "请正确填写权证代码..."},
        CheckRow{"CodeWithBlanksAroundPassesAndKeepsThem", "宝钢JTB1", " 580000 ", "宝钢股份",
                 "600019", "1", "4.5", ""},
        CheckRow{"SixLettersPassAsCode", "宝钢JTB1", "abcdef", "宝钢股份", "600019", "1", "4.5", ""},
        CheckRow{"CodeCountsChineseAsTwoBytes", "宝钢JTB1", "宝钢JT", "宝钢股份", "600019", "1",
                 "4.5", ""},
        CheckRow{"CodeCheckedBeforeStockCode", "宝钢JTB1", "1", "", "1", "0", "0",
                 "请正确填写权证代码..."},
        CheckRow{"FiveDigitStockCode", "宝钢JTB1", "580000", "宝钢股份", "60001", "1", "4.5",
                 "请正确填写股票代码..."},
        CheckRow{"StockCodeCheckedBeforeStockName", "宝钢JTB1", "580000", "宝", "60001", "1", "4.5",
                 "请正确填写股票代码..."},
        CheckRow{"OneChineseCharacterStockName", "宝钢JTB1", "580000", "宝", "600019", "1", "4.5",
                 "请正确填写股票名称..."},
        CheckRow{"TwoChineseCharacterStockName", "宝钢JTB1", "580000", "宝钢", "600019", "1", "4.5", ""},
        CheckRow{"ThreeLetterStockName", "宝钢JTB1", "580000", "abc", "600019", "1", "4.5",
                 "请正确填写股票名称..."},
        CheckRow{"FourLetterStockName", "宝钢JTB1", "580000", "abcd", "600019", "1", "4.5", ""},
        CheckRow{"StockNameIsTrimmedBeforeCounting", "宝钢JTB1", "580000", "  宝  ", "600019", "1",
                 "4.5", "请正确填写股票名称..."},
        CheckRow{"ZeroRatio", "宝钢JTB1", "580000", "宝钢股份", "600019", "0", "4.5",
                 "行权比例不能小于等于0..."},
        CheckRow{"EmptyRatio", "宝钢JTB1", "580000", "宝钢股份", "600019", "", "4.5",
                 "行权比例不能小于等于0..."},
        CheckRow{"RatioCheckedBeforeStrike", "宝钢JTB1", "580000", "宝钢股份", "600019", "0", "0",
                 "行权比例不能小于等于0..."},
        CheckRow{"ZeroStrike", "宝钢JTB1", "580000", "宝钢股份", "600019", "1", "0",
                 "行权价格不能小于等于0..."},
        CheckRow{"EmptyStrike", "宝钢JTB1", "580000", "宝钢股份", "600019", "1", "",
                 "行权价格不能小于等于0..."},
        CheckRow{"FractionalRatioAndStrike", "宝钢JTB1", "580000", "宝钢股份", "600019", "0.5",
                 "0.01", ""},
        // The ETF option rule: an 8-digit contract code on a 6-digit fund code.
        CheckRow{"OptionCodes", "50ETF购12月2500", "10008123", "50ETF", "510050", "1", "2.5", "", 2},
        CheckRow{"OptionCodeWithBlanksAround", "50ETF购12月2500", " 90005043 ", "创业板ETF", "159915",
                 "1", "2.5", "", 2},
        CheckRow{"OptionSixDigitCode", "50ETF购12月2500", "580000", "50ETF", "510050", "1", "2.5",
                 "请正确填写期权代码（8位数字）...", 2},
        CheckRow{"OptionCodeWithALetter", "50ETF购12月2500", "1000812a", "50ETF", "510050", "1", "2.5",
                 "请正确填写期权代码（8位数字）...", 2},
        CheckRow{"OptionEightDigitFundCode", "50ETF购12月2500", "10008123", "50ETF", "51005000", "1",
                 "2.5", "请正确填写基金代码（6位数字）...", 2},
        CheckRow{"OptionSixLetterFundCode", "50ETF购12月2500", "10008123", "50ETF", "abcdef", "1",
                 "2.5", "请正确填写基金代码（6位数字）...", 2},
        // The Hong Kong rule: a 5-digit warrant code on a 5-digit stock or an index's name.
        CheckRow{"HongKongCodes", "腾讯摩通六甲购A", "12345", "腾讯控股", "00700", "0.1", "380", "", 3},
        CheckRow{"HongKongIndex", "恒指汇丰一二沽A", "24567", "恒生指数", "HSI", "0.0001", "26000", "", 3},
        CheckRow{"HongKongSixDigitCode", "腾讯摩通六甲购A", "123456", "腾讯控股", "00700", "0.1", "380",
                 "请正确填写港交所权证代码（5位数字）...", 3},
        CheckRow{"HongKongThreeDigitStock", "腾讯摩通六甲购A", "12345", "腾讯控股", "700", "0.1", "380",
                 "请正确填写正股代码（5位数字，或指数名称如 HSI）...", 3},
        CheckRow{"HongKongIndexWithADigit", "恒指汇丰一二沽A", "24567", "恒生指数", "HSI1", "0.0001", "26000",
                 "请正确填写正股代码（5位数字，或指数名称如 HSI）...", 3},
        CheckRow{"WarrantRuleRefusesAHongKongCode", "腾讯摩通六甲购A", "12345", "腾讯控股", "00700", "0.1", "380",
                 "请正确填写权证代码...", 0},
        // The warrant rules keep their 6-byte checks.
        CheckRow{"WarrantRuleRefusesAnOptionCode", "50ETF购12月2500", "10008123", "50ETF", "510050", "1",
                 "2.5", "请正确填写权证代码...", 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SetStockInfoTest, EmptyRatioFailsAndThenShowsZero) {
    Open(emAdd, -1);
    EditingForm::Type(m_form->qzName, QStringLiteral("宝钢JTB1"));
    EditingForm::Type(m_form->qzCode, QStringLiteral("580000"));
    EditingForm::Type(m_form->gpName, QStringLiteral("宝钢股份"));
    EditingForm::Type(m_form->gpCode, QStringLiteral("600019"));
    m_form->xqbl->clear();
    ClickSave();
    EXPECT_EQ(m_form->msg->text(), RatioMessage);
    EXPECT_EQ(m_form->xqbl->text(), QStringLiteral("0"));
}

TEST_F(SetStockInfoTest, LaterFailureReplacesTheEarlierMessage) {
    Open(emAdd, -1);
    ClickSave();
    ASSERT_EQ(m_form->msg->text(), NameMessage);
    EditingForm::Type(m_form->qzName, QStringLiteral("宝钢JTB1"));
    ClickSave();
    EXPECT_EQ(m_form->msg->text(), CodeMessage);
}

TEST_F(SetStockInfoTest, OnlyLeaveClosesTheDialogBeforeASave) {
    const QByteArray fileBefore = ListBytes();
    Open(emUpdate, 2);
    EditingForm::Type(m_form->qzName, QStringLiteral("改过的名字"));
    EditingForm::Type(m_form->qzCode, QStringLiteral("123"));

    // The window's close command, Escape and Enter neither close nor save.
    EXPECT_FALSE(m_dialog->close());
    EXPECT_TRUE(m_dialog->isVisible());
    QTest::keyClick(m_form->qzName, Qt::Key_Escape);
    EXPECT_TRUE(m_dialog->isVisible());
    QTest::keyClick(m_form->qzName, Qt::Key_Return);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_form->msg->text(), QString()) << "Enter must not press 保存变动";

    ClickSave();
    ExpectRefused(CodeMessage, fileBefore, 15);
    EXPECT_FALSE(m_dialog->close());

    QTest::mouseClick(m_form->leave, Qt::LeftButton);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(m_dialog->AllowClose());
    EXPECT_EQ(LocalSetInfo->Stocks[1].QZName, Restart()->Stocks[1].QZName);
    EXPECT_EQ(ListBytes(), fileBefore);
    EXPECT_TRUE(m_answerer.texts().isEmpty());
}

TEST_F(SetStockInfoTest, ManualPriceCannotSaveAWarrantWithAShortStockName) {
    TStockInfo stock = ValidStock(QStringLiteral("580999"));
    stock.GPName = QStringLiteral("宝");
    ASSERT_TRUE(LocalSetInfo->AddStock(stock));
    const QByteArray fileBefore = ListBytes();
    Open(emManualPrice, 16);
    EditingForm::Type(m_form->zxqzjg, QStringLiteral("1.5"));
    ClickSave();
    ExpectRefused(StockNameMessage, fileBefore, 16);
    EXPECT_EQ(LocalSetInfo->Stocks[15].ZXQZJG, 0);
}

TEST_F(SetStockInfoTest, DeleteRunsNoCheck) {
    TStockInfo stock = ValidStock(QStringLiteral("580999"));
    stock.GPName = QStringLiteral("宝");
    stock.XQBL = 0;
    stock.XQJG = 0;
    ASSERT_TRUE(LocalSetInfo->AddStock(stock));
    Open(emDelete, 16);
    ClickSave();
    ExpectSaved();
    EXPECT_EQ(m_form->msg->text(), QString());
    EXPECT_EQ(LocalSetInfo->Count, 15);
    EXPECT_EQ(Restart()->Count, 15);
}

TEST_F(SetStockInfoTest, UpdateWritesEveryFieldButThePricesAndMarksTheRecord) {
    LocalSetInfo->Stocks[2].PriceValid = false; // as a calculation pass leaves a bad row
    Open(emUpdate, 3);
    EditingForm::Type(m_form->qzName, QStringLiteral("新名字"));
    EditingForm::Type(m_form->xqjg, QStringLiteral("7.25"));
    EditingForm::Type(m_form->cbj, QStringLiteral("0.5"));
    EditingForm::Type(m_form->zxqzjg, QStringLiteral("2.5"));
    m_form->qzlx->setCurrentIndex(1);
    m_form->sflx->setCurrentIndex(1);
    m_form->xqrq->setDate(QDate(2007, 3, 9));
    ClickSave();
    ExpectSaved();

    const TStockInfo &changed = LocalSetInfo->Stocks[2];
    EXPECT_EQ(changed.QZName, QStringLiteral("新名字"));
    EXPECT_EQ(changed.ZXQZJG, 2.5);
    EXPECT_TRUE(changed.PriceValid);
    EXPECT_EQ(changed.RecState, 1);
    const auto reread = Restart();
    const TStockInfo &stored = reread->Stocks[2];
    EXPECT_EQ(stored.QZName, QStringLiteral("新名字"));
    EXPECT_EQ(stored.XQJG, 7.25);
    EXPECT_EQ(stored.CBJ, 0.5);
    EXPECT_EQ(stored.QZLX, 1);
    EXPECT_EQ(stored.SFLX, 1);
    EXPECT_EQ(FromDateTime(stored.XQRQ), QDateTime(QDate(2007, 3, 9), QTime(0, 0)));
    EXPECT_EQ(stored.ZXQZJG, 0) << "a hand-changed price stays out of the file";
}

// A rule type or warrant type edited by hand in the list file to something other than 0 or 1.
struct StoredTypeRow {
    const char *name;
    qint32 stored;    // SFLX and QZLX of the record
    int shownIndex;   // the item of cbQZLX, and of cbSFLX unless sflxIndex says otherwise
    int sflxIndex = -1;
};

void PrintTo(const StoredTypeRow &row, std::ostream *os) { *os << row.name; }

class SetStockInfoStoredTypeTest : public SetStockInfoTest,
                                   public ::testing::WithParamInterface<StoredTypeRow> {};

TEST_P(SetStockInfoStoredTypeTest, ManualPriceShowsAnyNonZeroTypeAsTheSecondItemAndKeepsTheTerms) {
    // GIVEN a warrant with its types as stored and an exercise date with a time of day (under
    // the option rule an option's 8-digit code, which its checks ask)
    TStockInfo stock = ValidStock(GetParam().stored == 2 ? QStringLiteral("10008123")
                                                         : QStringLiteral("580999"));
    stock.SFLX = GetParam().stored;
    stock.QZLX = GetParam().stored;
    stock.XQRQ = 40000.5;
    ASSERT_TRUE(LocalSetInfo->AddStock(stock));
    Open(emManualPrice, 16);
    const int sflxIndex = GetParam().sflxIndex >= 0 ? GetParam().sflxIndex : GetParam().shownIndex;
    EXPECT_EQ(m_form->sflx->currentIndex(), sflxIndex);
    EXPECT_EQ(m_form->qzlx->currentIndex(), GetParam().shownIndex);

    // WHEN a price is changed by hand and saved
    EditingForm::Type(m_form->zxqzjg, QStringLiteral("1.5"));
    ClickSave();

    // THEN the price is taken and the disabled terms stay exactly as the record held them
    ExpectSaved();
    for (const TStockInfo &saved : {LocalSetInfo->Stocks[15], Restart()->Stocks[15]}) {
        EXPECT_EQ(saved.SFLX, GetParam().stored);
        EXPECT_EQ(saved.QZLX, GetParam().stored);
        EXPECT_EQ(saved.XQRQ, 40000.5);
    }
    EXPECT_EQ(LocalSetInfo->Stocks[15].ZXQZJG, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Types, SetStockInfoStoredTypeTest,
                         ::testing::Values(StoredTypeRow{"Zero", 0, 0}, StoredTypeRow{"One", 1, 1},
                                           // SFLX 2 is the ETF option rule, its third item.
                                           StoredTypeRow{"Two", 2, 1, 2},
                                           StoredTypeRow{"Five", 5, 1},
                                           StoredTypeRow{"MinusOne", -1, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SetStockInfoTest, UpdateSavesAHandEditedTypeAsTheItemShown) {
    TStockInfo stock = ValidStock(QStringLiteral("580999"));
    stock.SFLX = 5;
    stock.QZLX = 2;
    ASSERT_TRUE(LocalSetInfo->AddStock(stock));
    Open(emUpdate, 16);
    ClickSave();
    ExpectSaved();
    EXPECT_EQ(Restart()->Stocks[15].SFLX, 1);
    EXPECT_EQ(Restart()->Stocks[15].QZLX, 1);
}

// Saving fails, either because the list file cannot be replaced (made immutable: the store
// throws) or because it cannot be read (moved away while in use: the store shows its message and
// returns false). Either way the user is told which file failed and then "保存失败!", the dialog
// stays open with its input, and pressing the button again, once the file is back to normal,
// retries the same change.
enum class WriteFault { ReadOnly, Vanished };

class SetStockInfoWriteFailureTest : public SetStockInfoTest,
                                     public ::testing::WithParamInterface<WriteFault> {
protected:
    void SetUp() override {
        SetStockInfoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (GetParam() == WriteFault::Vanished) {
            ASSERT_TRUE(QFile::rename(ListPath(), AsidePath()));
        } else if (!SetImmutable(true)) {
            GTEST_SKIP() << "chattr +i is not possible here (needs root and a file system with "
                            "the immutable flag)";
        }
        m_faulty = true;
    }
    void TearDown() override {
        Repair();
        SetStockInfoTest::TearDown();
    }

    QString AsidePath() const { return ListPath() + QStringLiteral(".aside"); }

    // Makes the list file writable and readable again.
    bool Repair() {
        if (!m_faulty)
            return true;
        m_faulty = false;
        return GetParam() == WriteFault::Vanished ? QFile::rename(AsidePath(), ListPath())
                                                  : SetImmutable(false);
    }

    bool SetImmutable(bool on) {
        const QByteArray command = QByteArray("chattr ") + (on ? "+i '" : "-i '") +
                                   ListPath().toLocal8Bit() + "' 2>/dev/null";
        return std::system(command.constData()) == 0;
    }

    // THEN the user was told once which file failed, then "保存失败!"; the dialog stays open and
    // the file is as it was (still absent when it vanished).
    void ExpectFailureShown(const QByteArray &fileBefore) {
        ASSERT_FALSE(m_answerer.texts().isEmpty());
        EXPECT_EQ(m_answerer.texts().last(), SaveFailed);
        const QStringList why = m_storeMessages + m_answerer.texts().mid(0, m_answerer.texts().size() - 1);
        ASSERT_EQ(why.size(), 1) << why.join(u'|').toStdString();
        EXPECT_TRUE(why[0].startsWith(QStringLiteral("保存失败：") + ListPath())) << why[0].toStdString();
        EXPECT_TRUE(m_dialog->isVisible());
        EXPECT_FALSE(m_dialog->AllowClose());
        EXPECT_EQ(QFile::exists(ListPath()), GetParam() == WriteFault::ReadOnly);
        EXPECT_EQ(ListBytes(), fileBefore);
    }

    static void ExpectSameRecord(const TStockInfo &actual, const TStockInfo &expected) {
        EXPECT_EQ(actual.QZName, expected.QZName);
        EXPECT_EQ(actual.QZCode, expected.QZCode);
        EXPECT_EQ(actual.CBJ, expected.CBJ);
        EXPECT_EQ(actual.ZXQZJG, expected.ZXQZJG);
        EXPECT_EQ(actual.ZXGPJG, expected.ZXGPJG);
        EXPECT_EQ(actual.PriceValid, expected.PriceValid);
        EXPECT_EQ(actual.RecState, expected.RecState);
    }

    bool m_faulty = false;
};

TEST_P(SetStockInfoWriteFailureTest, FailedUpdateLeavesTheRecordAsItWasAndARetrySaves) {
    const QByteArray fileBefore = ListBytes();
    LocalSetInfo->Stocks[0].PriceValid = false; // as a calculation pass leaves a bad row
    const TStockInfo before = LocalSetInfo->Stocks[0];
    Open(emUpdate, 1);
    EditingForm::Type(m_form->qzName, QStringLiteral("新名字"));
    EditingForm::Type(m_form->zxqzjg, QStringLiteral("1.25"));
    ClickSave();
    ExpectFailureShown(fileBefore);
    ExpectSameRecord(LocalSetInfo->Stocks[0], before);

    ASSERT_TRUE(Repair());
    ClickSave();
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(Restart()->Stocks[0].QZName, QStringLiteral("新名字"));
}

TEST_P(SetStockInfoWriteFailureTest, FailedManualPriceLeavesTheRecordAsItWasForLaterWrites) {
    const QByteArray fileBefore = ListBytes();
    const TStockInfo before = LocalSetInfo->Stocks[1];
    Open(emManualPrice, 2);
    EditingForm::Type(m_form->zxqzjg, QStringLiteral("1.25"));
    EditingForm::Type(m_form->zxgpjg, QStringLiteral("8.8"));
    EditingForm::Type(m_form->cbj, QStringLiteral("3"));
    ClickSave();
    ExpectFailureShown(fileBefore);
    ExpectSameRecord(LocalSetInfo->Stocks[1], before);

    // WHEN the user leaves and a later operation writes the whole list
    QTest::mouseClick(m_form->leave, Qt::LeftButton);
    ASSERT_TRUE(Repair());
    ASSERT_TRUE(LocalSetInfo->SaveAllStocks());
    // THEN the file holds none of the prices the user was told were not saved
    const std::unique_ptr<TLocalSetInfo> restarted = Restart();
    const TStockInfo &stored = restarted->Stocks[1];
    EXPECT_EQ(stored.ZXQZJG, before.ZXQZJG);
    EXPECT_EQ(stored.ZXGPJG, before.ZXGPJG);
    EXPECT_EQ(stored.CBJ, before.CBJ);
}

TEST_P(SetStockInfoWriteFailureTest, FailedAddAddsNothingAndARetryAddsOnce) {
    const QByteArray fileBefore = ListBytes();
    Open(emAdd, -1);
    EditingForm::Type(m_form->qzName, QStringLiteral("宝钢JTB2"));
    EditingForm::Type(m_form->qzCode, QStringLiteral("580099"));
    EditingForm::Type(m_form->gpName, QStringLiteral("宝钢股份"));
    EditingForm::Type(m_form->gpCode, QStringLiteral("600019"));
    EditingForm::Type(m_form->xqjg, QStringLiteral("4"));
    ClickSave();
    ExpectFailureShown(fileBefore);
    EXPECT_EQ(LocalSetInfo->Count, 15);

    ASSERT_TRUE(Repair());
    ClickSave();
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(LocalSetInfo->Count, 16);
    const auto reread = Restart();
    EXPECT_EQ(reread->Count, 16);
    EXPECT_EQ(reread->Stocks[15].QZCode, QStringLiteral("580099"));
}

TEST_P(SetStockInfoWriteFailureTest, FailedDeleteRemovesNothingAndARetryRemovesOne) {
    const QByteArray fileBefore = ListBytes();
    const QString first = LocalSetInfo->Stocks[0].QZCode;
    const QString second = LocalSetInfo->Stocks[1].QZCode;
    Open(emDelete, 1);
    ClickSave();
    ExpectFailureShown(fileBefore);
    EXPECT_EQ(LocalSetInfo->Count, 15);
    EXPECT_EQ(LocalSetInfo->Stocks[0].QZCode, first);

    ASSERT_TRUE(Repair());
    ClickSave();
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(LocalSetInfo->Count, 14);
    const auto reread = Restart();
    EXPECT_EQ(reread->Count, 14);
    EXPECT_EQ(reread->Stocks[0].QZCode, second);
}

INSTANTIATE_TEST_SUITE_P(Faults, SetStockInfoWriteFailureTest,
                         ::testing::Values(WriteFault::ReadOnly, WriteFault::Vanished),
                         [](const auto &info) {
                             return std::string(info.param == WriteFault::ReadOnly ? "ReadOnly"
                                                                                   : "Vanished");
                         });

} // namespace
