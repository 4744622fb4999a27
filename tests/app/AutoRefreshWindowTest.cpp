// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "app/AutoRefresh.h"
#include "DialogDriver.h"
#include "LoopbackQuoteServer.h"
#include "ScopedZone.h"
#include "common/TradingSessions.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QSignalSpy>
#include <QTimer>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// "yyyy-MM-dd HH:mm:ss" in Beijing time. 2026-12-16 is a Wednesday.
QDateTime Beijing(const char *text) {
    const QDateTime local =
        QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return BeijingMoment(local.date(), local.time());
}

} // namespace

// The window with three mainland warrants against a loopback quote server that answers 1.5 for
// every symbol, one request at a time, and a clock the test sets. The machine's zone is
// Beijing's unless a test says otherwise.
class AutoRefreshWindowTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        QDir().mkpath(ConfigHome() + QStringLiteral("/velmora"));
        QFile settings(SettingsFile());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[General]\nQuoteServer=" + m_server.Address().toUtf8() + "\nQuoteConnections=1\n");
        settings.close();
        m_server.AnswerAlways("1.5\r\n");
        WriteList(3);
    }

    QString SettingsFile() const { return ConfigHome() + QStringLiteral("/velmora/velmora.ini"); }

    TfrmNewMain &OpenClockedWindow(const char *now) {
        m_now = Beijing(now);
        TfrmNewMain &window = OpenWindow();
        window.SetClock([this] { return m_now; });
        return window;
    }

    QAction *MenuItem(const char *name) const {
        for (QAction *action : Grid()->actions())
            if (action->objectName() == u"actAutoRefresh")
                for (QAction *item : action->menu()->actions())
                    if (item->objectName() == QLatin1String(name))
                        return item;
        ADD_FAILURE() << name << " is not in the grid's submenu 自动刷新";
        return nullptr;
    }
    QAction *Switch() const { return Child<QMenu>("mnuAutoRefresh")->menuAction(); }

    std::string StatusText() const {
        return Child<QStatusBar>("StatusBar1")->currentMessage().toStdString();
    }
    // Chooses the menu item and lets the first look at the clock run, with the refresh it starts.
    void Choose(const char *item) {
        const std::string before = StatusText();
        QSignalSpy looked(m_window->AutoRefresh(), &TAutoRefresh::Looked);
        MenuItem(item)->trigger();
        if (std::string(item) != "actAutoRefreshOff") {
            EXPECT_TRUE(looked.wait(30000)) << "no look at the clock after " << item;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return StatusText() != before; }))
            << "the status bar stayed \"" << before << "\" after " << item;
    }
    // Looks at the clock and waits for the refresh it starts to end.
    void Tick(TfrmNewMain &window) {
        QSignalSpy looked(window.AutoRefresh(), &TAutoRefresh::Looked);
        window.AutoRefresh()->Tick();
        if (looked.isEmpty()) {
            EXPECT_TRUE(looked.wait(30000)) << "the look at the clock did not end";
        }
    }
    std::string ToolTip(int col, int row) const {
        return m_window->Grid().ToolTip(col, row).toStdString();
    }
    QString Setting() const {
        return QSettings(SettingsFile(), QSettings::IniFormat).value(QStringLiteral("AutoRefreshSeconds")).toString();
    }

    std::optional<ScopedZone> m_zone{std::in_place, "Asia/Shanghai"};
    QDateTime m_now;
    LoopbackQuoteServer m_server;
};

TEST_F(AutoRefreshWindowTest, theGridsSubmenuOffersTheIntervalsAndKeepsTheChoice) {
    OpenClockedWindow("2026-12-19 10:00:00"); // a Saturday: nothing is asked
    std::vector<std::string> items;
    for (QAction *item : Child<QMenu>("mnuAutoRefresh")->actions())
        items.push_back(item->text().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"每 10 秒", "每 30 秒", "每 60 秒", "关闭"}));
    EXPECT_EQ(Switch()->text().toStdString(), "自动刷新");
    EXPECT_TRUE(MenuItem("actAutoRefreshOff")->isChecked()) << "off by default";
    EXPECT_FALSE(Switch()->isChecked());

    Choose("actAutoRefresh30");

    EXPECT_EQ(Setting(), "30");
    EXPECT_TRUE(Switch()->isChecked());
    EXPECT_EQ(m_window->AutoRefresh()->IntervalSeconds(), 30);
    EXPECT_EQ(StatusText(), "自动刷新：休市中，下次 周一 09:30");
    EXPECT_EQ(m_server.RequestCount(), 0u);

    // The next start reads the setting.
    m_window.reset();
    OpenClockedWindow("2026-12-19 10:00:00");
    EXPECT_TRUE(MenuItem("actAutoRefresh30")->isChecked());
    EXPECT_TRUE(Switch()->isChecked());
    EXPECT_EQ(m_window->AutoRefresh()->IntervalSeconds(), 30);

    Choose("actAutoRefreshOff");

    EXPECT_EQ(Setting(), "0");
    EXPECT_FALSE(Switch()->isChecked());
    EXPECT_EQ(StatusText(), "自动刷新已关闭");
    EXPECT_FALSE(m_window->AutoRefresh()->NextRefresh().isValid());
}

struct SwitchOnCase {
    const char *name;
    const char *zone;
    const char *now;
    size_t requests;
    const char *status; // %1: the quote server
};

void PrintTo(const SwitchOnCase &c, std::ostream *os) { *os << c.name; }

class AutoRefreshSwitchOnTest : public AutoRefreshWindowTest,
                                public testing::WithParamInterface<SwitchOnCase> {};

TEST_P(AutoRefreshSwitchOnTest, switchedOnItRefreshesInSessionAndSaysWhenItComesNext) {
    m_zone.reset();
    m_zone.emplace(GetParam().zone);
    OpenClockedWindow(GetParam().now);

    Choose("actAutoRefresh10");

    EXPECT_EQ(m_server.RequestCount(), GetParam().requests);
    const QString status = QString::fromUtf8(GetParam().status);
    EXPECT_EQ(StatusText(),
              (status.contains(u"%1") ? status.arg(m_server.Address()) : status).toStdString());
    // The calculation pass follows a refresh: the limits are there.
    EXPECT_EQ(m_window->Grid().Cell(5, 1).isEmpty(), GetParam().requests == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, AutoRefreshSwitchOnTest,
    testing::Values(
        SwitchOnCase{"InSession", "Asia/Shanghai", "2026-12-16 10:41:20", 6,
                     "实盘数据已更新：6 次请求全部成功（行情服务器 %1）；自动刷新：下次 10:41:30"},
        SwitchOnCase{"AtLunch", "Asia/Shanghai", "2026-12-16 12:10:00", 0, "自动刷新：休市中，下次 13:00"},
        SwitchOnCase{"FridayEvening", "Asia/Shanghai", "2026-12-18 18:00:00", 0,
                     "自动刷新：休市中，下次 周一 09:30"},
        SwitchOnCase{"MachineInUtc", "UTC", "2026-12-16 10:41:20", 6,
                     "实盘数据已更新：6 次请求全部成功（行情服务器 %1）；自动刷新：下次 10:41:30（北京时间）"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AutoRefreshWindowTest, aPriceNotRefreshedForTwoIntervalsIsMutedWithWhenItLastArrived) {
    TfrmNewMain &window = OpenClockedWindow("2026-12-16 10:00:00");
    Choose("actAutoRefresh10");
    ASSERT_EQ(m_server.RequestCount(), 6u);
    ASSERT_EQ(ToolTip(2, 3), "更新于 10:00:00");

    // GIVEN a refresh under way 25 s later, WHEN automatic refresh looks at the clock meanwhile
    m_now = Beijing("2026-12-16 10:00:25");
    std::optional<bool> mutedMeanwhile;
    std::string toolTipMeanwhile;
    QTimer::singleShot(0, [&] {
        window.AutoRefresh()->Tick();
        mutedMeanwhile = window.Grid().Muted(2, 3);
        toolTipMeanwhile = ToolTip(2, 3);
    });
    QSignalSpy ended(&window, &TfrmNewMain::RefreshEnded);
    QTest::mouseClick(Child<QPushButton>("btnGetRealPrice"), Qt::LeftButton);
    ASSERT_TRUE(ended.wait(30000)) << "the refresh did not end";

    // THEN it starts no refresh of its own, and the prices not yet asked for are stale
    ASSERT_TRUE(mutedMeanwhile.has_value()) << "nothing ran during the refresh";
    EXPECT_TRUE(*mutedMeanwhile);
    EXPECT_EQ(toolTipMeanwhile, "未更新：超过两个刷新间隔没有新价格（上次更新 10:00:00）");
    EXPECT_EQ(m_server.RequestCount(), 12u);
    // AND the refresh makes them fresh again
    EXPECT_FALSE(window.Grid().Muted(2, 3));
    EXPECT_EQ(ToolTip(2, 3), "更新于 10:00:25");
}

TEST_F(AutoRefreshWindowTest, neverStartsWhileTheEditingDialogIsOpen) {
    TfrmNewMain &window = OpenClockedWindow("2026-12-16 10:00:00");
    Choose("actAutoRefresh10");
    ASSERT_EQ(m_server.RequestCount(), 6u);
    m_now = Beijing("2026-12-16 10:00:10");
    std::optional<size_t> requestsMeanwhile;
    DialogDriver driver([&](TfrmSetStockInfo &) {
        window.AutoRefresh()->Tick();
        requestsMeanwhile = m_server.RequestCount();
    });

    QTest::mouseClick(Child<QPushButton>("btnAdd"), Qt::LeftButton);
    ASSERT_EQ(driver.opened(), 1);
    EXPECT_EQ(requestsMeanwhile, 6u);

    Tick(window);

    EXPECT_EQ(m_server.RequestCount(), 12u);
    EXPECT_EQ(StatusText(), QStringLiteral("实盘数据已更新：6 次请求全部成功（行情服务器 %1）；自动刷新：下次 10:00:20")
                                .arg(m_server.Address())
                                .toStdString());
}

TEST_F(AutoRefreshWindowTest, aListFileThatCannotTakeThePricesPausesItAfterOneMessage) {
    TfrmNewMain &window = OpenClockedWindow("2026-12-16 10:00:00");
    Choose("actAutoRefresh10");
    ASSERT_EQ(m_server.RequestCount(), 6u);
    const QString aside = ListFile() + QStringLiteral(".aside");
    ASSERT_TRUE(QFile::rename(ListFile(), aside));

    m_now = Beijing("2026-12-16 10:00:10");
    Tick(window);

    EXPECT_EQ(m_answerer.texts().size(), 1) << "the store's one message";
    const QString status = QString::fromStdString(StatusText());
    EXPECT_TRUE(status.startsWith(QStringLiteral("实盘数据获取中止：价格未能保存到 ") + ListFile()))
        << status.toStdString();
    EXPECT_TRUE(status.endsWith(QStringLiteral("；自动刷新已暂停，重新选择刷新间隔后继续"))) << status.toStdString();
    EXPECT_FALSE(window.AutoRefresh()->NextRefresh().isValid());
    const size_t requests = m_server.RequestCount();
    m_now = Beijing("2026-12-16 10:00:20");
    Tick(window);
    EXPECT_EQ(m_server.RequestCount(), requests) << "paused";

    // Choosing an interval again goes on.
    ASSERT_TRUE(QFile::rename(aside, ListFile()));
    Choose("actAutoRefresh10");
    EXPECT_EQ(m_server.RequestCount(), requests + 6);
    EXPECT_EQ(m_answerer.texts().size(), 1);
}
