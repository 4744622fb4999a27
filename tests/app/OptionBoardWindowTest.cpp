// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeOptionGateway.h"
#include "MainWindowFixture.h"

#include "app/OptionBoardOpening.h"
#include "app/OptionBoardSettings.h"
#include "common/DateText.h"
#include "common/InstrumentKind.h"
#include "common/TradingSessions.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

namespace {

// The board opened from the main window's grid against the fake gateway, which answers the
// recorded chain of 510050's 2703 (eleven strikes, an adjusted pair at 2.900) and its months.
class OptionBoardWindowTest : public MainWindowFixture {
protected:
    // The gateway is a member and already has its address here. The settings are written after the
    // base class has set up its folders and before a test opens the window, so the board asks the
    // fake server.
    void SetUp() override {
        MainWindowFixture::SetUp();
        WriteSettings("[General]\nQuoteServer=" + m_gateway.Address().toUtf8() + "\n");
    }

    // Opens the board with Ctrl+T's action and waits for its first refresh.
    TOptionBoardWindow *OpenBoard() {
        OpenWindow();
        Child<QAction>("actOptionBoard")->trigger();
        auto *board = m_window->findChild<TOptionBoardWindow *>(QStringLiteral("frmOptionBoard"));
        // Googletest's ASSERT macros can't be used in a function that returns a value. The helper
        // therefore only records the failure and returns null, and each caller stops on its own
        // ASSERT_NE.
        EXPECT_NE(board, nullptr);
        if (board) {
            // Rows are the sign that the chain has arrived. qWaitFor keeps the event loop running
            // meanwhile, which the answer needs to reach the board.
            EXPECT_TRUE(QTest::qWaitFor([board] { return board->Model().rowCount() > 0; }, 10000));
        }
        return board;
    }

    static QString Status(TOptionBoardWindow *board) {
        return board->findChild<QStatusBar *>(QStringLiteral("StatusBar1"))->currentMessage();
    }

    // The table index of `side`'s (true: the call's) cell of `column` on the line whose strike
    // text is `strike`.
    static QModelIndex Cell(TOptionBoardModel &model, const QString &strike, bool call, TBoardColumn column) {
        // Lines are matched by the text shown, so "2.900" doesn't find the adjusted line, which
        // reads "2.900 A 10226". Columns left of the strike are calls, those right of it puts:
        // with 11 a side the strike is column 11 and the calls are 0 to 10. If nothing matches,
        // the index is invalid and its data() is empty.
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row, model.StrikeColumn()).data().toString() != strike)
                continue;
            for (int c = 0; c < model.columnCount(); ++c)
                if ((c < model.StrikeColumn()) == call && model.ColumnAt(c) == column)
                    return model.index(row, c);
        }
        return {};
    }

    // One gateway for each test, so a handler that one test installs doesn't reach the next.
    FakeOptionGateway m_gateway;
};

} // namespace

TEST_F(OptionBoardWindowTest, showsCallsStrikesAndPutsWithShadingAndMarks) {
    TOptionBoardWindow *board = OpenBoard();
    ASSERT_NE(board, nullptr);
    TOptionBoardModel &model = board->Model();
    // Eleven lines for the ordinary strikes and one for the adjusted pair, which isn't merged with
    // the ordinary 2.900.
    ASSERT_EQ(model.rowCount(), 12);
    ASSERT_EQ(model.columnCount(), 23); // 11 default columns a side and the strike
    EXPECT_EQ(model.headerData(model.StrikeColumn(), Qt::Horizontal, Qt::DisplayRole).toString(), "行权价");
    // The calls' side is mirrored: 买价 stands next to the strike on both sides.
    EXPECT_EQ(model.headerData(model.StrikeColumn() - 1, Qt::Horizontal, Qt::DisplayRole).toString(), "买价");
    EXPECT_EQ(model.headerData(model.StrikeColumn() + 1, Qt::Horizontal, Qt::DisplayRole).toString(), "买价");
    // The mirroring puts the last column of a side outermost, so the calls begin with Theta.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Theta");

    EXPECT_EQ(Cell(model, "2.950", true, TBoardColumn::Bid).data().toString(), "0.0549");
    EXPECT_EQ(Cell(model, "2.950", false, TBoardColumn::Volume).data().toString(), "1685");
    // Only the form is checked here, a figure in per cent. The value itself is computed and not
    // part of the recorded answer.
    EXPECT_TRUE(Cell(model, "2.950", true, TBoardColumn::Volatility).data().toString().endsWith(u'%'));
    // The put that did not trade has no volatility, and its tooltip says why.
    const QModelIndex untraded = Cell(model, "2.700", false, TBoardColumn::Volatility);
    EXPECT_EQ(untraded.data().toString(), "—");
    EXPECT_TRUE(untraded.data(Qt::ToolTipRole).toString().contains(u"无可用价格"));

    // In the money: the call at 2.700 is shaded, its put is not; the put at 3.200 is.
    const auto background = [&](const QString &strike, bool call) {
        return Cell(model, strike, call, TBoardColumn::Last).data(Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(background("2.700", true), TOptionBoardModel::InTheMoneyColor());
    // An unshaded cell must give no background at all, which leaves the colour to the view.
    // Comparing colours wouldn't show the difference between an unset one and a wrong one as
    // clearly.
    EXPECT_FALSE(Cell(model, "2.700", false, TBoardColumn::Last).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(background("3.200", false), TOptionBoardModel::InTheMoneyColor());

    // The strike nearest 2.951 is marked, the adjusted line comes last with its flag and unit.
    EXPECT_EQ(model.index(5, model.StrikeColumn()).data().toString(), "2.950");
    EXPECT_EQ(model.index(5, model.StrikeColumn()).data(Qt::BackgroundRole).value<QColor>(),
              TOptionBoardModel::NearestColor());
    // Row 11 stands below the strike 3.200 although 2.900 is smaller: adjusted lines are kept out
    // of the ascending order and go to the end.
    EXPECT_EQ(model.index(11, model.StrikeColumn()).data().toString(), "2.900 A 10226");
    EXPECT_EQ(model.index(11, model.StrikeColumn()).data(Qt::BackgroundRole).value<QColor>(),
              TOptionBoardModel::AdjustedColor());

    EXPECT_TRUE(Status(board).contains(u"涨跌停价与交易所一致：23/23")) << Status(board).toStdString();
    EXPECT_TRUE(board->findChild<QLabel *>(QStringLiteral("lblAtm"))->text().startsWith(u"平值隐含波动率 "));
    // The first 14 characters are the title, a blank and the ten of the date. Whatever follows in
    // the label is left unchecked.
    EXPECT_EQ(board->findChild<QLabel *>(QStringLiteral("lblExpiry"))->text().left(14), "到期日 2027-03-24");
}

TEST_F(OptionBoardWindowTest, aDoubleClickAddsTheContractAndMarksIt) {
    TOptionBoardWindow *board = OpenBoard();
    ASSERT_NE(board, nullptr);
    TOptionBoardModel &model = board->Model();
    const int before = LocalSetInfo->Count;
    // A cell of a figure rather than the strike, as AddContract takes its contract from the side
    // and the line of the index. The test calls it directly instead of sending mouse events.
    const QModelIndex cell = Cell(model, "2.950", true, TBoardColumn::Delta);
    // No colour of its own means that the contract isn't in the list yet. The same index is asked
    // again after the adding.
    EXPECT_FALSE(cell.data(Qt::ForegroundRole).isValid());

    board->AddContract(cell);
    EXPECT_EQ(LocalSetInfo->Count, before + 1);
    // New rows go to the end, so the old count is the index of the added one.
    EXPECT_EQ(LocalSetInfo->Stocks[before].QZCode, "10009006");
    EXPECT_EQ(Status(board), "已加入：10009006 50ETF购3月2950");
    // rowCount is the model's count of data rows. The grid's RowCount would be one more, for the
    // header.
    EXPECT_EQ(m_window->Grid().rowCount(), before + 1); // the main grid at once
    EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QColor>(), TOptionBoardModel::ListedColor());
    EXPECT_TRUE(cell.data(Qt::ToolTipRole).toString().contains(u"已在列表中"));
    EXPECT_EQ(OpenList()->Stocks[before].QZCode, "10009006"); // written to the list file

    // Adding twice is allowed and changes nothing but the status line, so the list holds no
    // duplicate.
    board->AddContract(cell);
    EXPECT_EQ(LocalSetInfo->Count, before + 1);
    EXPECT_EQ(Status(board), "10009006：已在列表中");
}

TEST_F(OptionBoardWindowTest, aFailedRefreshKeepsTheFiguresGreyedAndSaysWhy) {
    TOptionBoardWindow *board = OpenBoard();
    ASSERT_NE(board, nullptr);
    // Installed only now, after OpenBoard has seen the first rows, so that the board has good
    // figures to keep when the refresh fails.
    m_gateway.Server().SetHandler([](const httplib::Request &, httplib::Response &response) {
        response.status = 502;
        response.set_content(R"({"reason": "上游无回答"})", "application/json");
    });
    // The spy must exist before the click, or a quick answer could be missed. Refreshed has to
    // come after a failed refresh as well, otherwise the wait below runs into its limit.
    QSignalSpy refreshed(board, &TOptionBoardWindow::Refreshed);
    board->findChild<QPushButton *>(QStringLiteral("btnRefresh"))->click();
    ASSERT_TRUE(refreshed.wait(10000));
    TOptionBoardModel &model = board->Model();
    // The bid is still the one from the first answer. Only its colour tells that it is out of
    // date.
    EXPECT_EQ(Cell(model, "2.950", true, TBoardColumn::Bid).data().toString(), "0.0549");
    EXPECT_EQ(Cell(model, "2.950", true, TBoardColumn::Bid).data(Qt::ForegroundRole).value<QColor>(),
              TOptionBoardModel::StaleColor());
    EXPECT_TRUE(Status(board).startsWith(u"刷新失败")) << Status(board).toStdString();
    EXPECT_TRUE(Status(board).contains(u"上游无回答")) << Status(board).toStdString();
}

// A refresh changes the figures in place: the current cell and a widened column stay, and every
// column is as wide as its title.
TEST_F(OptionBoardWindowTest, aRefreshKeepsTheCurrentCellAndTheColumnWidths) {
    TOptionBoardWindow *board = OpenBoard();
    ASSERT_NE(board, nullptr);
    auto *table = board->findChild<QTableView *>(QStringLiteral("tblBoard"));
    const QHeaderView *header = table->horizontalHeader();
    for (int col = 0; col < board->Model().columnCount(); ++col) {
        const QString title = board->Model().headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
        // The width is measured with the header's own font, so the check holds with whatever font
        // the machine offers.
        EXPECT_GE(header->sectionSize(col), header->fontMetrics().horizontalAdvance(title)) << title.toStdString();
    }
    const QModelIndex bid = Cell(board->Model(), "2.950", true, TBoardColumn::Bid);
    table->setCurrentIndex(bid);
    // A width set by hand, as a user would drag it. A refresh that sized the columns anew would
    // lose it.
    table->horizontalHeader()->resizeSection(bid.column(), 140);

    QSignalSpy refreshed(board, &TOptionBoardWindow::Refreshed);
    board->findChild<QPushButton *>(QStringLiteral("btnRefresh"))->click();
    ASSERT_TRUE(refreshed.wait(10000));

    // Equality covers row, column and model. Had the refresh reset the model, the view would have
    // dropped its current index and this would compare with an invalid one.
    EXPECT_EQ(table->currentIndex(), bid);
    EXPECT_EQ(header->sectionSize(bid.column()), 140);
}

// The months failing when the board opens leave it without a month: 刷新 asks them again, and
// the board fills once they answer.
TEST_F(OptionBoardWindowTest, refreshAsksTheMonthsAgainWhenTheyFailedAtOpening) {
    // The handler runs on a thread of the server while the test reads the count, hence the atomic.
    // The shared pointer keeps the counter alive for as long as the gateway holds the handler,
    // which outlives this function's locals.
    const auto monthsAsked = std::make_shared<std::atomic<int>>(0);
    m_gateway.Server().SetHandler([monthsAsked](const httplib::Request &request, httplib::Response &response) {
        std::string name;
        if (request.path == "/option/months") {
            // The increment returns the old value, so only the first request for the months sees 0
            // and fails. Later ones fall through to the recorded answer.
            if ((*monthsAsked)++ == 0) {
                response.status = 502;
                response.set_content(R"({"reason": "上游无回答"})", "application/json");
                return;
            }
            name = "option-months-" + request.get_param_value("underlying") + ".json";
        } else if (request.path == "/option/chain") {
            // Gives, for instance, option-chain-510050-2703.json. A path that is neither of the
            // two leaves the name empty.
            name = "option-chain-" + request.get_param_value("underlying") + "-" + request.get_param_value("month") +
                   ".json";
        }
        // An empty body is taken as no recording of that name and is answered with 404, so a wrong
        // request shows up as an error and not as an empty chain.
        const std::string body = FakeOptionGateway::Recorded(name);
        response.status = body.empty() ? 404 : 200;
        response.set_content(body.empty() ? std::string(R"({"reason": "unknown"})") : body, "application/json");
    });
    // OpenBoard can't be used here: it waits for rows, and without a month there are none.
    OpenWindow();
    Child<QAction>("actOptionBoard")->trigger();
    auto *board = m_window->findChild<TOptionBoardWindow *>(QStringLiteral("frmOptionBoard"));
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([board] { return Status(board).startsWith(u"读取月份失败"); }, 10000))
        << Status(board).toStdString();
    // The chain can't be asked for without a month, so the model must still be empty before the
    // button is pressed.
    EXPECT_EQ(board->Model().rowCount(), 0);

    board->findChild<QPushButton *>(QStringLiteral("btnRefresh"))->click();

    EXPECT_TRUE(QTest::qWaitFor([board] { return board->Model().rowCount() > 0; }, 10000)) << Status(board).toStdString();
    // One request at opening and one from the button. A higher count would mean that the board
    // also asks on its own.
    EXPECT_EQ(monthsAsked->load(), 2);
    EXPECT_EQ(board->findChild<QComboBox *>(QStringLiteral("cboMonth"))->currentData().toString(), "2703");
}

TEST_F(OptionBoardWindowTest, theColumnsChosenAreKept) {
    // Stored before the board opens, since it takes its columns from the settings at that time.
    SetOptionBoardColumnsSetting({TBoardColumn::Last, TBoardColumn::UpperLimit, TBoardColumn::Leverage});
    TOptionBoardWindow *board = OpenBoard();
    ASSERT_NE(board, nullptr);
    // Three columns for the calls, the same three for the puts, and the strike.
    EXPECT_EQ(board->Model().columnCount(), 7);
    // Read again after opening, to show that the board hasn't written its default columns over the
    // choice.
    EXPECT_EQ(OptionBoardColumnsSetting(),
              QList<TBoardColumn>({TBoardColumn::Last, TBoardColumn::UpperLimit, TBoardColumn::Leverage}));
}

TEST(OptionBoardChoiceTest, anEtfOptionRowOpensItsFundAndMonthElse510050sNearest) {
    TStockInfo option;
    option.SFLX = EtfOptionRule;
    option.GPCode = QStringLiteral("510300");
    // The expiry decides the month: 23 June 2027 becomes "2706", two digits of the year and two of
    // the month.
    option.XQRQ = ToDateTime(QDateTime(QDate(2027, 6, 23), QTime(0, 0)));
    EXPECT_EQ(OptionBoardChoice(&option), std::pair(QStringLiteral("510300"), QStringLiteral("2706")));
    // A copy that keeps the code 510300 and the date and differs only in its rule. So it is the
    // rule, and not the code, that decides whether the row's fund is used.
    TStockInfo warrant = option;
    warrant.SFLX = ShanghaiRule;
    EXPECT_EQ(OptionBoardChoice(&warrant), std::pair(QStringLiteral("510050"), QString()));
    // Null gives the same answer as a row of another kind: 510050 and an empty month, which leaves
    // the month to the board.
    EXPECT_EQ(OptionBoardChoice(nullptr), std::pair(QStringLiteral("510050"), QString()));
}

TEST(OptionBoardModelTest, aLimitsDisagreementIsMarkedOnTheContractsPriceAndLimitCells) {
    TStockInfo put;
    put.QZCode = QStringLiteral("10009105");
    put.GPCode = QStringLiteral("510050");
    put.QZLX = 1;
    put.XQJG = 2.9;
    put.XQRQ = ToDateTime(QDateTime(QDate(2027, 3, 24), QTime(0, 0)));
    put.ZXQZJG = 0.03;
    put.HYQJSJ = 0.04;
    put.BDQSPJ = 2.94;
    QHash<QString, TContractBook> books;
    books[put.QZCode].UpperLimit = 0.3220; // made up: Velmora's rule gives 0.3260
    books[put.QZCode].LowerLimit = 0.0001;
    TBoardInputs inputs;
    inputs.FundLast = 2.951;
    // A fixed moment before the expiry of 24 March, so the result doesn't depend on the day of the
    // run.
    inputs.Now = BeijingMoment(QDate(2027, 3, 1), QTime(10, 0));
    TOptionBoardModel model;
    // All columns are switched on, because the test looks for both limits and would get an invalid
    // index for a column that isn't shown.
    model.SetColumns(AllBoardColumns());
    // No calls and a single put: the board has one line, row 0, and only its right half is filled.
    model.SetBoard(BuildOptionBoard({}, {put}, books, inputs));
    const auto cell = [&](TBoardColumn column) {
        // The search starts one past the strike and so sees only the puts' side, where the same
        // columns stand a second time.
        for (int c = model.StrikeColumn() + 1; c < model.columnCount(); ++c)
            if (model.ColumnAt(c) == column)
                return model.index(0, c);
        return QModelIndex();
    };
    // The mark goes on the price and on both limits, so it is seen even when the limit columns are
    // not shown. The bid stays without a background.
    for (const TBoardColumn column : {TBoardColumn::Last, TBoardColumn::UpperLimit, TBoardColumn::LowerLimit})
        EXPECT_EQ(cell(column).data(Qt::BackgroundRole).value<QColor>(), TOptionBoardModel::DisagreementColor());
    EXPECT_FALSE(cell(TBoardColumn::Bid).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(cell(TBoardColumn::Last).data(Qt::ToolTipRole).toString().contains(u"交易所 0.3220，Velmora 按规则算得 0.3260"));
    EXPECT_EQ(cell(TBoardColumn::UpperLimit).data().toString(), "0.3220");
}

struct TSessionCase {
    // Used as the last part of the test's name, so it must be unique and free of blanks.
    const char *Name;
    int Seconds;   // the main window's interval
    QTime Beijing; // the clock
    bool Again;    // whether the board refreshes again by itself
};

// Needs no main window: the board gets the interval and whatever else it asks of its opener as
// functions.
class OptionBoardAutoRefreshTest : public testing::TestWithParam<TSessionCase> {};

TEST_P(OptionBoardAutoRefreshTest, followsTheMainWindowsIntervalInSession) {
    // Settings of its own, the test's folder given back at the end.
    QTemporaryDir config;
    // Read before the next line replaces it, since the guard below needs the old value.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // The deleter of a shared pointer runs even when the pointer is null, which makes this a guard
    // that also works when an ASSERT leaves the test early. Locals are destroyed in reverse order,
    // so the board and the gateway are gone before the variable is put back, and the temporary
    // folder is removed last.
    const std::shared_ptr<void> restore(nullptr, [&oldConfig](void *) { qputenv("XDG_CONFIG_HOME", oldConfig); });
    FakeOptionGateway gateway;
    const TSessionCase &c = GetParam();
    // The third function hands over the case's interval. It refers to the parameter, which lives
    // as long as the test does.
    TOptionBoardWindow board(gateway.Address(), {[] { return false; }, [] {}, [&c] { return c.Seconds; }, [] { return 0.015; }},
                             QStringLiteral("510050"), QStringLiteral("2703"));
    // A clock that runs from the case's time on.
    QElapsedTimer running;
    running.start();
    // The clock starts at the case's time and moves on with real time, so the board sees seconds
    // pass as it would in use, without waiting for a real session.
    board.SetClock([&c, &running] { return BeijingMoment(QDate(2027, 3, 1), c.Beijing).addMSecs(running.elapsed()); });
    QSignalSpy refreshed(&board, &TOptionBoardWindow::Refreshed);
    // The first refresh comes in every case, in the lunch break and with the interval switched off
    // too. Only what follows depends on the clock.
    ASSERT_TRUE(refreshed.wait(10000)); // the first board
    // 2.5 seconds leave room for two intervals of one second. Where no refresh is expected, the
    // wait runs its full length and returns false.
    EXPECT_EQ(refreshed.wait(2500), c.Again);
}

// Each of the last two cases changes one thing against the first: the time to 12:00, which is
// outside the session, or the interval to 0, which switches the refreshing off.
INSTANTIATE_TEST_SUITE_P(
    Clocks, OptionBoardAutoRefreshTest,
    testing::Values(TSessionCase{"inSession", 1, QTime(10, 0), true},
                    TSessionCase{"lunchBreak", 1, QTime(12, 0), false},
                    TSessionCase{"autoRefreshOff", 0, QTime(10, 0), false}),
    [](const auto &info) { return std::string(info.param.Name); });
