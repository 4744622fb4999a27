// SPDX-License-Identifier: GPL-3.0-or-later
// A first look that leads somewhere: the status bar's hint for a list of expired rows, and the
// grid menu's "加入期权链…" over the gateway's chain form, faked on loopback with recorded answers.

#include "FakeOptionGateway.h"
#include "MainWindowFixture.h"
#include "common/DateText.h"

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStatusBar>

namespace {

const QString ThisMonth = QDate::currentDate().toString(QStringLiteral("yyMM"));

QString Hint(const char *state) {
    return QStringLiteral("%1：右键选择“加入期权链…”，或运行 velmora-cli add --chain 510050 --month %2")
        .arg(QString::fromUtf8(state), ThisMonth);
}

class FirstLookTest : public MainWindowFixture {
protected:
    QString StatusText() const { return Child<QStatusBar>("StatusBar1")->currentMessage(); }

    // A list of the built-in rows, the first `current` of them exercised a year from today.
    void WriteListWithCurrentRows(int count, int current) {
        WriteList(count);
        auto store = OpenList();
        for (int i = 0; i < current; ++i) {
            store->Stocks[i].XQRQ = ToDateTime(QDateTime(QDate::currentDate().addYears(1), QTime(0, 0)));
            ASSERT_TRUE(store->SaveStock(i));
        }
    }
};

struct HintRow {
    const char *name;
    int rows;    // -1: the built-in list of a fresh start
    int current; // rows not expired
    const char *state; // nullptr: no hint
};

void PrintTo(const HintRow &row, std::ostream *os) { *os << row.name; }

class ListHintTest : public FirstLookTest, public testing::WithParamInterface<HintRow> {};

TEST_P(ListHintTest, theStatusBarSaysHowToGetTodaysContracts) {
    const HintRow &row = GetParam();
    if (row.rows >= 0)
        WriteListWithCurrentRows(row.rows, row.current);
    OpenWindow();
    EXPECT_EQ(StatusText(), row.state ? Hint(row.state) : QString());
}

INSTANTIATE_TEST_SUITE_P(Lists, ListHintTest,
                         testing::Values(HintRow{"fresh_start", -1, 0, "列表中的合约均已到期"},
                                         HintRow{"one_row_current", 3, 1, nullptr},
                                         HintRow{"all_current", 2, 2, nullptr},
                                         HintRow{"empty", 0, 0, "列表为空"}),
                         [](const testing::TestParamInfo<HintRow> &info) { return std::string(info.param.name); });

TEST_F(FirstLookTest, theHintFollowsTheListAndLeavesOtherMessages) {
    TfrmNewMain &window = OpenWindow();
    // A refill that changes nothing leaves the message that replaced the hint.
    Child<QStatusBar>("StatusBar1")->showMessage(QStringLiteral("实盘数据已更新"));
    window.FillGrid(window.Grid(), LocalSetInfo->Count);
    EXPECT_EQ(StatusText(), QStringLiteral("实盘数据已更新"));

    // "删除已到期…" empties the list: the hint says so.
    m_answerer.AnswerWith([](QMessageBox &box) { box.button(QMessageBox::Yes)->click(); });
    Child<QAction>("actRemoveExpired")->trigger();
    EXPECT_EQ(StatusText(), Hint("列表为空"));
}

// The dialog of "加入期权链…" against the fake gateway, over the built-in list of 15 rows.
class AddChainTest : public FirstLookTest {
protected:
    void SetUp() override {
        FirstLookTest::SetUp();
        WriteSettings("[General]\nQuoteServer=" + m_gateway.Address().toUtf8() + "\n");
    }

    // Opens the dialog from the grid's menu.
    QDialog *OpenDialog() {
        Child<QAction>("actAddChain")->trigger();
        auto *dialog = m_window->findChild<QDialog *>(QStringLiteral("dlgAddChain"));
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        }
        return dialog;
    }

    template <typename T>
    static T *In(QDialog *dialog, const char *name) {
        T *child = dialog->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Types the three fields and presses "加入"; waits until the dialog has said what happened.
    QStringList Add(QDialog *dialog, const QString &fund, const QString &month, int strikes) {
        In<QLineEdit>(dialog, "edtFund")->setText(fund);
        In<QLineEdit>(dialog, "edtMonth")->setText(month);
        In<QSpinBox>(dialog, "spnStrikes")->setValue(strikes);
        QTest::mouseClick(In<QPushButton>(dialog, "btnAddChain"), Qt::LeftButton);
        return Result(dialog);
    }

    static QStringList Result(QDialog *dialog) {
        auto *result = In<QPlainTextEdit>(dialog, "memChainResult");
        EXPECT_TRUE(QTest::qWaitFor([result] { return !result->toPlainText().startsWith(u"正在查询"); }, 10000));
        return result->toPlainText().split(u'\n');
    }

    QStringList ListedCodes() const {
        QStringList codes;
        auto store = OpenList();
        for (int i = 15; i < store->Count; ++i)
            codes << store->Stocks[i].QZCode;
        return codes;
    }

    FakeOptionGateway m_gateway;
};

struct ChainRow {
    const char *name;
    const char *fund;
    const char *month;
    int strikes;
    QStringList result; // "%1" stands for the gateway's address
    QStringList added;  // codes appended to the list
};

void PrintTo(const ChainRow &row, std::ostream *os) { *os << row.name; }

class AddChainRowsTest : public AddChainTest, public testing::WithParamInterface<ChainRow> {};

TEST_P(AddChainRowsTest, addsTheChainsRowsOrSaysWhyNot) {
    const ChainRow &row = GetParam();
    OpenWindow();
    QDialog *dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal) << "the window stays, the menu waits";

    const QStringList result = Add(dialog, QString::fromUtf8(row.fund), QString::fromUtf8(row.month), row.strikes);

    QStringList expected;
    for (const QString &line : row.result)
        expected << (line.contains(u"%1") ? line.arg(m_gateway.Address()) : line);
    EXPECT_EQ(result, expected);
    EXPECT_EQ(ListedCodes(), row.added);
    EXPECT_EQ(Grid()->model()->rowCount(), 15 + row.added.size()) << "the grid is refilled";
    EXPECT_TRUE(In<QPushButton>(dialog, "btnAddChain")->isEnabled());
    EXPECT_TRUE(m_answerer.texts().isEmpty()) << m_answerer.texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Chains, AddChainRowsTest,
    testing::Values(
        ChainRow{"nearest_strike",
                 "510050",
                 "2612",
                 1,
                 {"已加入：10008124 50ETF购12月2650", "已加入：10008125 50ETF购12月2700",
                  "已加入：10008133 50ETF沽12月2650", "已加入：10008134 50ETF沽12月2700"},
                 {"10008124", "10008125", "10008133", "10008134"}},
        ChainRow{"whole_chain",
                 "510050",
                 "2612",
                 0,
                 {"已加入：10008120 50ETF购12月2500", "已加入：10008121 50ETF购12月2550",
                  "已加入：10008123 50ETF购12月2600", "已加入：10008124 50ETF购12月2650",
                  "已加入：10008125 50ETF购12月2700", "已加入：10008126 50ETF购12月2800",
                  "已加入：10008130 50ETF沽12月2500", "已加入：10008131 50ETF沽12月2550",
                  "已加入：10008132 50ETF沽12月2600", "已加入：10008133 50ETF沽12月2650",
                  "已加入：10008134 50ETF沽12月2700", "已加入：10008135 50ETF沽12月2800"},
                 {"10008120", "10008121", "10008123", "10008124", "10008125", "10008126", "10008130",
                  "10008131", "10008132", "10008133", "10008134", "10008135"}},
        ChainRow{"month_not_answered",
                 "510050",
                 "2701",
                 3,
                 {"510050 2701：行情服务器 %1 返回 HTTP 404：10099999：sina 没有这个合约；eastmoney 没有这个合约"},
                 {}},
        ChainRow{"month_not_yymm", "510050", "2613", 3, {"到期月份应为 YYMM（年份后两位和月份），例如 " + ThisMonth}, {}},
        ChainRow{"fund_too_short", "51005", "2612", 3, {"基金代码应为 6 位数字，例如 510050"}, {}}),
    [](const testing::TestParamInfo<ChainRow> &info) { return std::string(info.param.name); });

TEST_F(AddChainTest, aSecondClickWhileTheLookUpRunsAsksOnce) {
    OpenWindow();
    QDialog *dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    auto *add = In<QPushButton>(dialog, "btnAddChain");
    In<QSpinBox>(dialog, "spnStrikes")->setValue(1);
    In<QLineEdit>(dialog, "edtMonth")->setText(QStringLiteral("2612"));

    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_FALSE(add->isEnabled()) << "disabled until the gateway answers";
    QTest::mouseClick(add, Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Return);
    const QPointer<QDialog> watched(dialog);
    QTest::qWait(50);
    ASSERT_TRUE(watched) << "Enter while it waits does not close the dialog";
    const QStringList result = Result(dialog);

    EXPECT_EQ(result.size(), 4) << result.join(u'\n').toStdString();
    EXPECT_EQ(m_gateway.Server().Requests().size(), 1u);
    EXPECT_EQ(ListedCodes().size(), 4);
    // The menu item while the dialog is open shows the same dialog.
    Child<QAction>("actAddChain")->trigger();
    EXPECT_EQ(m_window->findChildren<QDialog *>(QStringLiteral("dlgAddChain")).size(), 1);
}

TEST_F(AddChainTest, aChainAskedAgainAddsOnlyWhatIsNotListed) {
    OpenWindow();
    QDialog *dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    Add(dialog, QStringLiteral("510050"), QStringLiteral("2612"), 1);

    const QStringList again = Add(dialog, QStringLiteral("510050"), QStringLiteral("2612"), 2);

    EXPECT_EQ(again, QStringList({"10008124：已在列表中", "10008125：已在列表中", "10008133：已在列表中",
                                  "10008134：已在列表中", "已加入：10008123 50ETF购12月2600",
                                  "已加入：10008126 50ETF购12月2800", "已加入：10008132 50ETF沽12月2600",
                                  "已加入：10008135 50ETF沽12月2800"}));
    EXPECT_EQ(ListedCodes().size(), 8);

    // Asked a third time, nothing is new: the first line says so.
    EXPECT_EQ(Add(dialog, QStringLiteral("510050"), QStringLiteral("2612"), 1),
              QStringList({"510050 2612：没有新的合约可加入", "10008124：已在列表中", "10008125：已在列表中",
                           "10008133：已在列表中", "10008134：已在列表中"}));
    EXPECT_EQ(ListedCodes().size(), 8);
}

TEST_F(AddChainTest, aChainThatDoesNotFitAddsNothing) {
    WriteList(58);
    OpenWindow();
    QDialog *dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);

    EXPECT_EQ(Add(dialog, QStringLiteral("510050"), QStringLiteral("2612"), 1),
              QStringList{"列表最多 60 支，还能加入 2 支，需要 4 支：请减少行权价档数"});
    EXPECT_EQ(OpenList()->Count, 58);
}

TEST_F(AddChainTest, closingTheDialogDuringTheLookUpDropsItsAnswer) {
    OpenWindow();
    QDialog *dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    In<QLineEdit>(dialog, "edtMonth")->setText(QStringLiteral("2612"));
    QTest::mouseClick(In<QPushButton>(dialog, "btnAddChain"), Qt::LeftButton);
    const QPointer<QDialog> watched(dialog);

    dialog->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }));
    QTest::qWait(300); // the gateway's answer arrives meanwhile

    EXPECT_EQ(OpenList()->Count, 15);
}

} // namespace
