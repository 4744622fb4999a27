// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "DialogDriver.h"
#include "EditingForm.h"
#include "FakeUpstreams.h"
#include "FreshPass.h"
#include "GatewayProcesses.h"
#include "ImmutableFile.h"
#include "LoopbackQuoteServer.h"
#include "calc/PositionLines.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QRegularExpression>
#include <QTimer>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Codes = std::vector<std::pair<QString, QString>>; // warrant code, stock code

// Three warrants whose six symbols each have an answer of their own.
const Codes ThreeWarrants = {{"580000", "600000"}, {"030002", "000002"}, {"031005", "000012"}};
const std::map<std::string, std::string> Prices = {{"580000.ss", "1.5"},    {"600000.ss", "8.25"},
                                                   {"030002.sz", "0.875"},  {"000002.sz", "6.5"},
                                                   {"031005.sz", "2.0625"}, {"000012.sz", "12"}};

// The answer for `symbol`: its price, then the symbol, in CR LF lines.
std::string Answer(const std::string &symbol) {
    return Prices.at(symbol) + "\r\n" + symbol + "\r\n";
}

QByteArray ReadBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets an environment variable while it lives and puts the old value back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QString &value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value.toUtf8());
    }
    ~ScopedEnv() {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_old;
};

// Calls `onEvent` for each event of `type` that reaches `target`.
class EventWatcher final : public QObject {
public:
    EventWatcher(QObject *target, QEvent::Type type, std::function<void(QObject *)> onEvent)
        : m_target(target), m_type(type), m_onEvent(std::move(onEvent)) {
        m_target->installEventFilter(this);
    }
    ~EventWatcher() override { m_target->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == m_type)
            m_onEvent(watched);
        return false;
    }

private:
    QObject *m_target;
    QEvent::Type m_type;
    std::function<void(QObject *)> m_onEvent;
};

} // namespace

// The window against a loopback quote server named in the settings file of a temporary
// $XDG_CONFIG_HOME; the answer file lies in a temporary $XDG_CACHE_HOME. Every warrant starts
// with the prices 9 and 19, so a new price shows where the refresh reached.
class QuoteRefreshWindowTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(m_home.isValid());
        m_configHome.emplace("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")));
        m_cacheHome.emplace("XDG_CACHE_HOME", m_home.filePath(QStringLiteral("cache")));
        QDir().mkpath(m_home.filePath(QStringLiteral("config/velmora")));
        QFile settings(m_home.filePath(QStringLiteral("config/velmora/velmora.ini")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        // One request at a time, so that the tests can tell which request a moment falls in.
        settings.write("[General]\nQuoteServer=" + m_server.Address().toUtf8() + "\nQuoteConnections=1\n");
        settings.close();
        AnswerBySymbol({});
        WriteWarrants(ThreeWarrants);
    }

    QString AnswerFile() const { return m_home.filePath(QStringLiteral("cache/velmora/kemo.htm")); }

    // Each symbol gets Answer(symbol); `failing` gets 404, and every symbol for "*".
    void AnswerBySymbol(const std::string &failing) {
        m_server.SetHandler(
            [failing](const httplib::Request &request, httplib::Response &response) {
                const std::string symbol = request.get_param_value("SYMBOLS");
                if (symbol == failing || failing == "*" || !Prices.count(symbol))
                    response.status = 404;
                else
                    response.set_content(Answer(symbol), "text/plain");
            });
    }

    void WriteWarrants(const Codes &codes) const {
        auto list = OpenList();
        const TStockInfo model = list->Stocks[0];
        list->Count = static_cast<int>(codes.size());
        for (int i = 0; i < list->Count; ++i) {
            TStockInfo &record = list->Stocks[i];
            record = model;
            record.QZCode = codes[i].first;
            record.GPCode = codes[i].second;
            record.ZXQZJG = 9;
            record.ZXGPJG = 19;
        }
        list->SaveAllStocks();
    }

    // Clicks the button; a click that starts a quote refresh waits for its end.
    void Click(const char *button) {
        auto *pushButton = Child<QPushButton>(button);
        const bool startsRefresh = std::string(button) == "btnGetRealPrice" && pushButton->isEnabled();
        QSignalSpy ended(m_window.get(), &TfrmNewMain::RefreshEnded);
        QTest::mouseClick(pushButton, Qt::LeftButton);
        if (startsRefresh && ended.isEmpty()) {
            ASSERT_TRUE(ended.wait(30000)) << "the refresh did not end";
        }
    }

    // The window's FetchQuote, its answer waited for.
    static double FetchQuote(TfrmNewMain &window, const QString &symbol, const QString &format) {
        std::optional<double> price;
        window.FetchQuote(symbol, format, [&price](double given) { price = given; });
        EXPECT_TRUE(QTest::qWaitFor([&price] { return price.has_value(); }, 30000));
        return price.value_or(-1);
    }

    void SelectRow(int row) {
        QTableView *view = Grid();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row - 1, 0)).center());
        ASSERT_EQ(m_window->SelectedRow(), row);
    }

    // Runs `action` once the refresh started by the next click is under way: inside the event
    // processing of its first request.
    static void DuringTheFirstRequest(std::function<void()> action) {
        QTimer::singleShot(0, std::move(action));
    }

    // Texts come back as std::string, which GoogleTest prints readably.
    std::vector<std::string> EnabledButtons() const {
        std::vector<std::string> enabled;
        for (const std::string &name : AllButtons)
            if (Child<QPushButton>(name.c_str())->isEnabled())
                enabled.push_back(name);
        return enabled;
    }
    std::string Cell(int col, int row) const {
        return m_window->Grid().Cell(col, row).toStdString();
    }
    std::string StatusText() const {
        return Child<QStatusBar>("StatusBar1")->currentMessage().toStdString();
    }
    std::string AnswerMemo() const {
        return Child<QPlainTextEdit>("mmhtml")->toPlainText().toStdString();
    }
    QProgressBar *ProgressBar() const { return Child<QProgressBar>("ProgressBar1"); }

    const std::vector<std::string> AllButtons = {"btnAdd",   "btnUpdate",       "btnDelete",
                                                 "btnOther", "btnGetRealPrice", "btnRefresh",
                                                 "btnClose"};

    QTemporaryDir m_home;
    std::optional<ScopedEnv> m_configHome;
    std::optional<ScopedEnv> m_cacheHome;
    // Made immutable by a test from the server's thread; undone before the folders go.
    std::mutex m_readOnlyMutex;
    std::optional<ImmutableFile> m_readOnly;
    LoopbackQuoteServer m_server;
};

struct RefreshRow {
    const char *name;
    const char *failingSymbol; // answered with 404
    const char *secondStockCell;
    double secondStockPrice;
    const char *status; // %1 is the quote server
};

class QuoteRefreshWindowRefreshTest : public QuoteRefreshWindowTest,
                                      public ::testing::WithParamInterface<RefreshRow> {};

TEST_P(QuoteRefreshWindowRefreshTest, buttonFetchesEveryPriceAndTheStatusBarSumsUpTheFailures) {
    AnswerBySymbol(GetParam().failingSymbol);
    OpenWindow();
    ASSERT_FALSE(ProgressBar()->isVisible());

    Click("btnGetRealPrice");

    EXPECT_EQ(m_server.Symbols(),
              (std::vector<std::string>{"580000.ss", "600000.ss", "030002.sz", "000002.sz",
                                        "031005.sz", "000012.sz"}));
    const bool allFail = std::string(GetParam().failingSymbol) == "*";
    const std::vector<std::string> warrantCells =
        allFail ? std::vector<std::string>{"9.000", "9.000", "9.000"}
                : std::vector<std::string>{"1.500", "0.875", "2.063"};
    const std::vector<std::string> stockCells = {allFail ? "19.000" : "8.250",
                                                 GetParam().secondStockCell,
                                                 allFail ? "19.000" : "12.000"};
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(Cell(2, row), warrantCells[row - 1]) << "row " << row;
        EXPECT_EQ(Cell(3, row), stockCells[row - 1]) << "row " << row;
    }
    const auto list = OpenList();
    EXPECT_EQ(list->Stocks[1].ZXQZJG, allFail ? 9 : 0.875);
    EXPECT_EQ(list->Stocks[1].ZXGPJG, GetParam().secondStockPrice);
    EXPECT_EQ(list->Stocks[2].ZXGPJG, allFail ? 19 : 12);
    if (!allFail) { // The answer file and the hidden memo hold the last answer.
        EXPECT_EQ(ReadBytes(AnswerFile()), QByteArray::fromStdString(Answer("000012.sz")));
        EXPECT_EQ(AnswerMemo(), "12\n000012.sz\n");
    }
    EXPECT_TRUE(ProgressBar()->isVisible());
    EXPECT_EQ(ProgressBar()->value(), 100);
    EXPECT_EQ(StatusText(),
              QString::fromUtf8(GetParam().status).arg(m_server.Address()).toStdString());
    EXPECT_EQ(EnabledButtons(), AllButtons);
    EXPECT_TRUE(m_answerer.texts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, QuoteRefreshWindowRefreshTest,
    ::testing::Values(
        RefreshRow{"AllSucceed", "", "6.500", 6.5,
                   "实盘数据已更新：6 次请求全部成功（行情服务器 %1）"},
        RefreshRow{"OneFails", "000002.sz", "19.000", 19,
                   "实盘数据部分更新：6 次请求中 1 次失败，未更新的价格保持原值；第一次失败的是 "
                   "000002.sz：行情服务器 %1 返回 HTTP 404 Not Found"},
        RefreshRow{"AllFail", "*", "19.000", 19,
                   "实盘数据未更新：6 次请求全部失败，价格保持原值；第一次失败的是 580000.ss：行情服务器 "
                   "%1 返回 HTTP 404 Not Found"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(QuoteRefreshWindowTest, refreshAfterAPassGivesTheNewPricesTheirResults) {
    TfrmNewMain &window = OpenWindow();
    Click("btnRefresh");
    const std::string intrinsicBefore = Cell(8, 1);

    Click("btnGetRealPrice");

    ASSERT_EQ(Cell(3, 1), "8.250");
    EXPECT_NE(Cell(8, 1), intrinsicBefore) << "made from the new stock price, not from 19";
    ExpectTheComputedColumnsOfAFreshPass(window.Grid());
}

// Held warrants ask their previous close too (format p), and the positions page takes their day
// P&L against it; the watched one between them asks its two prices only.
TEST_F(QuoteRefreshWindowTest, heldWarrantsGetTheirPreviousCloseAndTheirDayProfit) {
    {
        auto list = OpenList();
        const double inAMonth = double(QDate(1899, 12, 30).daysTo(QDate::currentDate().addDays(30)));
        for (int i = 0; i < list->Count; ++i)
            list->Stocks[i].XQRQ = inAMonth;
        list->Stocks[0].CCSL = 1000;
        list->Stocks[2].CCSL = -500;
        list->SaveAllStocks();
    }
    m_server.SetHandler([](const httplib::Request &request, httplib::Response &response) {
        const std::string symbol = request.get_param_value("SYMBOLS");
        const std::map<std::string, std::string> previous = {{"580000.ss", "1.4"}, {"031005.sz", "2.125"}};
        if (request.get_param_value("format") == "a")
            response.set_content(Answer(symbol), "text/plain");
        else if (previous.count(symbol))
            response.set_content(previous.at(symbol) + "\r\n", "text/plain");
        else
            response.status = 404;
    });
    OpenWindow();

    Click("btnGetRealPrice");

    std::vector<std::string> asked;
    for (const auto &request : m_server.Requests())
        asked.push_back(request.symbol + ' ' + request.format);
    EXPECT_EQ(asked, (std::vector<std::string>{"580000.ss a", "600000.ss a", "580000.ss p", "030002.sz a",
                                               "000002.sz a", "031005.sz a", "000012.sz a", "031005.sz p"}));
    EXPECT_EQ(StatusText(), QStringLiteral("实盘数据已更新：8 次请求全部成功（行情服务器 %1）")
                                .arg(m_server.Address()).toStdString());
    const QAbstractItemModel *page = PositionsTable()->model();
    const auto day = [page](int line) {
        return page->index(line, int(TPositionColumn::DayProfit)).data().toString().toStdString();
    };
    ASSERT_EQ(page->rowCount(), 5); // two positions on two underlyings, their subtotals, the total
    EXPECT_EQ(day(0), "+100.00") << "(1.5 − 1.4) × 1000";
    EXPECT_EQ(day(2), "+31.25") << "(2.0625 − 2.125) × −500";
    EXPECT_EQ(day(4), "+131.25");
}

// The darkest text pixel painted in grid cell (col, row): black for a normal text, grey for a
// muted one.
int DarkestLightness(QTableView *view, int col, int row) {
    view->clearSelection(); // a selected row is drawn in the highlight's colours
    const QImage image = view->viewport()->grab().toImage();
    const QRect cell = view->visualRect(view->model()->index(row - 1, col - 1)).adjusted(2, 2, -2, -2);
    int darkest = 255;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            darkest = qMin(darkest, image.pixelColor(x, y).lightness());
    return darkest;
}

TEST_F(QuoteRefreshWindowTest, aPriceThatDidNotArriveIsMutedAndSaysWhyWhereverItsWarrantGoes) {
    AnswerBySymbol("000002.sz");
    TfrmNewMain &window = OpenWindow();
    Click("btnGetRealPrice");
    QTableView *view = Grid();
    const auto toolTip = [view](int col, int row) {
        return view->model()->index(row - 1, col - 1).data(Qt::ToolTipRole).toString().toStdString();
    };
    const std::string notUpdated =
        QStringLiteral("未更新：行情服务器 %1 返回 HTTP 404 Not Found").arg(m_server.Address()).toStdString();

    // GIVEN the stock price of row 2 kept: grey, with the reason
    EXPECT_EQ(Cell(3, 2), "19.000");
    EXPECT_EQ(toolTip(3, 2), notUpdated);
    EXPECT_GE(DarkestLightness(view, 3, 2), 100) << "a kept price is drawn grey";
    EXPECT_LT(DarkestLightness(view, 3, 1), 60) << "a fresh price is drawn black";
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^更新于 \\d\\d:\\d\\d:\\d\\d(（北京时间）)?$"))
                    .match(QString::fromStdString(toolTip(2, 2)))
                    .hasMatch())
        << toolTip(2, 2);

    // WHEN the first warrant goes, THEN the mark follows its warrant to row 1
    LocalSetInfo->RemoveStock(0);
    LocalSetInfo->SaveAllStocks();
    window.FillGrid(window.Grid(), LocalSetInfo->Count);
    EXPECT_EQ(toolTip(3, 1), notUpdated);
    EXPECT_TRUE(window.Grid().Muted(3, 1));
    EXPECT_FALSE(window.Grid().Muted(3, 2));

    // WHEN its prices are written by hand, THEN the mark is gone
    SelectRow(1);
    DialogDriver driver([](TfrmSetStockInfo &dialog) { EditingForm(dialog).save->click(); });
    Click("btnOther");
    ASSERT_EQ(driver.opened(), 1);
    EXPECT_FALSE(window.Grid().Muted(3, 1));
    EXPECT_EQ(toolTip(3, 1), "");
    EXPECT_LT(DarkestLightness(view, 3, 1), 60);
}

TEST_F(QuoteRefreshWindowTest,
       progressBarMovesVisiblyFromZeroEachRefreshUntilTheCalculationHidesIt) {
    OpenWindow();
    QProgressBar *bar = ProgressBar();
    std::vector<int> positions;
    QObject::connect(bar, &QProgressBar::valueChanged,
                     [&](int value) { positions.push_back(value); });
    std::vector<int> paintedMidway;
    EventWatcher painted(bar, QEvent::Paint, [&](QObject *) {
        if (bar->value() > 0 && bar->value() < 100)
            paintedMidway.push_back(bar->value());
    });

    Click("btnGetRealPrice");
    const std::vector<int> first = std::exchange(positions, {});
    Click("btnGetRealPrice");

    EXPECT_EQ(first, (std::vector<int>{33, 66, 100}));
    EXPECT_EQ(positions, (std::vector<int>{0, 33, 66, 100})) << "the second starts from 0";
    EXPECT_FALSE(paintedMidway.empty()) << "the bar was not repainted during the refresh";
    EXPECT_TRUE(bar->isVisible());

    Click("btnRefresh");

    EXPECT_FALSE(bar->isVisible());
}

TEST_F(QuoteRefreshWindowTest, buttonsThatChangeTheListOrRefreshAgainDoNothingDuringARefresh) {
    OpenWindow();
    SelectRow(2); // so that each editing button would open its dialog
    DialogDriver driver([](TfrmSetStockInfo &) {});
    std::optional<std::vector<std::string>> enabledMeanwhile;
    bool rateFieldEnabled = false;
    DuringTheFirstRequest([&] {
        enabledMeanwhile = EnabledButtons();
        rateFieldEnabled = Child<QLineEdit>("nedtfxll")->isEnabled();
        for (const char *name : {"btnAdd", "btnUpdate", "btnDelete", "btnOther", "btnGetRealPrice"})
            Click(name);
        // The calculation may run meanwhile; the bar stays, since it is the refresh's.
        Click("btnRefresh");
    });

    Click("btnGetRealPrice");

    ASSERT_TRUE(enabledMeanwhile.has_value()) << "nothing ran during the refresh";
    EXPECT_EQ(*enabledMeanwhile, (std::vector<std::string>{"btnRefresh", "btnClose"}));
    EXPECT_TRUE(rateFieldEnabled);
    EXPECT_EQ(driver.opened(), 0);
    EXPECT_EQ(m_server.RequestCount(), 6u) << "one refresh only";
    EXPECT_EQ(OpenList()->Count, 3);
    EXPECT_EQ(EnabledButtons(), AllButtons);
    EXPECT_TRUE(ProgressBar()->isVisible());
    EXPECT_EQ(Cell(2, 3), "2.063");
    EXPECT_TRUE(m_answerer.texts().isEmpty());
}

TEST_F(QuoteRefreshWindowTest, closingDuringARefreshStopsItAfterTheRequestAndThenFreesTheStore) {
    TfrmNewMain &window = OpenWindow();
    std::optional<bool> visibleAfterClose;
    bool storeAfterClose = false;
    DuringTheFirstRequest([&] {
        Click("btnClose");
        visibleAfterClose = window.isVisible();
        storeAfterClose = LocalSetInfo != nullptr;
    });

    Click("btnGetRealPrice");
    const bool closed = QTest::qWaitFor([&] { return !window.isVisible(); });

    ASSERT_TRUE(visibleAfterClose.has_value()) << "nothing ran during the refresh";
    EXPECT_TRUE(*visibleAfterClose);
    EXPECT_TRUE(storeAfterClose);
    EXPECT_TRUE(closed);
    EXPECT_EQ(LocalSetInfo, nullptr);
    EXPECT_EQ(m_server.RequestCount(), 1u) << "the refresh went on after the close";
    // The first warrant's stock was never asked for, so it keeps its old prices.
    EXPECT_EQ(OpenList()->Stocks[0].ZXQZJG, 9);
    EXPECT_EQ(StatusText().rfind("实盘数据获取已停止：", 0), 0u) << StatusText();
    EXPECT_TRUE(m_answerer.texts().isEmpty());
}

// The list file stops taking the prices when the second warrant's stock request arrives, after
// the first warrant has been written (the second warrant's own request goes out before that
// write): it turns read-only (the store throws), or it is moved away (the store cannot read it
// to save and says so).
enum class ListFault { ReadOnly, Vanished };

class QuoteRefreshWindowListFaultTest : public QuoteRefreshWindowTest,
                                        public ::testing::WithParamInterface<ListFault> {
protected:
    QString AsideFile() const { return ListFile() + QStringLiteral(".aside"); }
};

TEST_P(QuoteRefreshWindowListFaultTest, listFileFailingEndsTheRefreshWithOneMessageAndKeepsWhatWasDone) {
    OpenWindow();
    const ListFault fault = GetParam();
    m_server.SetHandler([this, fault](const httplib::Request &request, httplib::Response &response) {
        if (m_server.RequestCount() == 4) {
            if (fault == ListFault::ReadOnly) {
                const std::lock_guard lock(m_readOnlyMutex);
                m_readOnly.emplace(ListFile());
            } else {
                QFile::rename(ListFile(), AsideFile());
            }
        }
        response.set_content(Answer(request.get_param_value("SYMBOLS")), "text/plain");
    });
    QList<std::pair<QString, QString>> boxes;
    EventWatcher shown(qApp, QEvent::Show, [&](QObject *watched) {
        if (auto *box = qobject_cast<QMessageBox *>(watched))
            boxes.append({box->windowTitle(), box->text()});
    });

    Click("btnGetRealPrice");

    if (fault == ListFault::ReadOnly) {
        const std::lock_guard lock(m_readOnlyMutex);
        if (!m_readOnly || !m_readOnly->Ok())
            GTEST_SKIP() << "chattr +i is not available here";
    } else {
        ASSERT_FALSE(QFile::exists(ListFile())) << "the refresh re-created the list file";
        ASSERT_TRUE(QFile::rename(AsideFile(), ListFile()));
    }
    ASSERT_EQ(boxes.size(), 1);
    const QString message = boxes[0].second;
    EXPECT_EQ(boxes[0].first.toStdString(), "Velmora");
    EXPECT_TRUE(message.startsWith(QStringLiteral("保存失败：") + ListFile()))
        << message.toStdString();
    // The third warrant's request, sent before the second's write failed, may or may not have
    // reached the server; nothing was sent after it.
    EXPECT_GE(m_server.RequestCount(), 4u);
    EXPECT_LE(m_server.RequestCount(), 5u);
    // The first warrant is complete everywhere; the second keeps its old prices everywhere.
    const auto list = OpenList();
    EXPECT_EQ(list->Stocks[0].ZXQZJG, 1.5);
    EXPECT_EQ(list->Stocks[1].ZXQZJG, 9);
    EXPECT_EQ(Cell(2, 1), "1.500");
    EXPECT_EQ(Cell(2, 2), "9.000");
    EXPECT_EQ(LocalSetInfo->Stocks[1].ZXQZJG, 9);
    EXPECT_EQ(LocalSetInfo->Stocks[1].ZXGPJG, 19);
    EXPECT_EQ(Cell(3, 2), "19.000");
    EXPECT_EQ(LocalSetInfo->Stocks[2].ZXQZJG, 9);
    EXPECT_EQ(ProgressBar()->value(), 33);
    const QString why = fault == ListFault::ReadOnly
                            ? QStringLiteral("（") + message + QStringLiteral("）：")
                            : QStringLiteral("：价格未能保存到 ") + ListFile() + QStringLiteral("：");
    EXPECT_EQ(StatusText(), (QStringLiteral("实盘数据获取中止") + why +
                             QStringLiteral("4 次请求全部成功（行情服务器 ") + m_server.Address() +
                             QStringLiteral("）；未更新的价格保持原值"))
                                .toStdString());
    EXPECT_EQ(EnabledButtons(), AllButtons);
}

INSTANTIATE_TEST_SUITE_P(Faults, QuoteRefreshWindowListFaultTest,
                         ::testing::Values(ListFault::ReadOnly, ListFault::Vanished),
                         [](const auto &info) {
                             return std::string(info.param == ListFault::ReadOnly ? "ReadOnly"
                                                                                  : "Vanished");
                         });

TEST_F(QuoteRefreshWindowTest, fetchQuoteGivesThePriceAndKeepsTheLastStoredAnswerInTheMemo) {
    TfrmNewMain &window = OpenWindow();
    ASSERT_EQ(AnswerMemo(), "mmhtml");

    EXPECT_EQ(FetchQuote(window, QStringLiteral("580000.ss"), QStringLiteral("a")), 1.5);
    EXPECT_EQ(AnswerMemo(), "1.5\n580000.ss\n");
    EXPECT_EQ(FetchQuote(window, QStringLiteral("999999.ss"), QStringLiteral("a")), 0);
    EXPECT_EQ(AnswerMemo(), "1.5\n580000.ss\n") << "an error status stores no answer";
    EXPECT_EQ(ReadBytes(AnswerFile()), "1.5\r\n580000.ss\r\n");
}

TEST_F(QuoteRefreshWindowTest, fetchQuoteAndTheRefreshShareOneConnection) {
    TfrmNewMain &window = OpenWindow();

    FetchQuote(window, QStringLiteral("580000.ss"), QStringLiteral("a"));
    Click("btnGetRealPrice");
    FetchQuote(window, QStringLiteral("600000.ss"), QStringLiteral("a"));

    const auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 8u);
    for (const auto &request : requests)
        EXPECT_EQ(request.remotePort, requests[0].remotePort) << request.symbol;
}

// The real gateway end to end through the button: with the default quote server and nothing
// listening there, the window starts velmora-quoted (its [Gateway] settings point at a fake
// Tencent on loopback), gets every price through it with the default number of connections,
// names the gateway's reason for the first failure in the status bar, and the gateway ends
// with the window.
TEST_F(QuoteRefreshWindowTest, buttonStartsTheBundledGatewayWhichEndsWithTheWindow) {
    if (LoopbackPortListens(8765))
        GTEST_SKIP() << "something already listens at the default quote server 127.0.0.1:8765";
    ASSERT_EQ(ProcessesRunning(QStringLiteral(VELMORA_QUOTED)), 0);
    LoopbackQuoteServer tencent;
    tencent.SetHandler([](const httplib::Request &request, httplib::Response &response) {
        std::string body;
        for (const QString &prefixed : AskedSymbols(request))
            body += prefixed == u"sz031005" ? "v_pv_none_match=\"1\";\n" : TencentLineFor(prefixed);
        response.set_content(body, "text/html; charset=GBK");
    });
    QFile settings(m_home.filePath(QStringLiteral("config/velmora/velmora.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Gateway]\nSources=tencent\nTencentUrl=" + tencent.Address().toUtf8() + "\n");
    settings.close();
    OpenWindow();

    Click("btnGetRealPrice");

    // Each price is its code / 10^5 at the fake Tencent; 031005 is unknown there and keeps its
    // price, and 000002 and 000012 give 0.00002 and 0.00012, below a stock's tick: no price, so
    // they keep theirs too.
    const std::vector<std::string> warrantCells = {"5.800", "0.300", "9.000"};
    const std::vector<std::string> stockCells = {"6.000", "19.000", "19.000"};
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(Cell(2, row), warrantCells[row - 1]) << "row " << row;
        EXPECT_EQ(Cell(3, row), stockCells[row - 1]) << "row " << row;
    }
    EXPECT_EQ(OpenList()->Stocks[2].ZXGPJG, 19);
    EXPECT_EQ(StatusText(), "实盘数据部分更新：6 次请求中 3 次失败，未更新的价格保持原值；第一次失败的是 "
                            "000002.sz：行情服务器 http://127.0.0.1:8765 返回 HTTP 502 Bad Gateway：000002.sz："
                            "所有行情来源都失败：tencent 价格不合理：2E-5");
    EXPECT_EQ(ProcessesRunning(QStringLiteral(VELMORA_QUOTED)), 1);

    m_window->close();

    EXPECT_TRUE(NoProcessLeft(QStringLiteral(VELMORA_QUOTED)));
    EXPECT_FALSE(LoopbackPortListens(8765));
}
