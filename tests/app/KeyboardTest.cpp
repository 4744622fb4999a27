// SPDX-License-Identifier: GPL-3.0-or-later
// The main window by keyboard alone: Tab walks its controls and leaves the grid at once, and
// Enter on a focused button presses it.

#include "MainWindowFixture.h"

#include "DialogDriver.h"

#include <QApplication>
#include <QFile>
#include <QProgressBar>
#include <QSignalSpy>

#include <algorithm>

namespace {

class KeyboardTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // A quote server nobody listens on: a refresh ends at once, each request refused.
        ASSERT_TRUE(m_configHome.isValid());
        m_hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_configHome.path().toUtf8());
        QDir().mkpath(m_configHome.path() + QStringLiteral("/velmora"));
        QFile settings(m_configHome.path() + QStringLiteral("/velmora/velmora.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[General]\nQuoteServer=http://127.0.0.1:9\n");
    }

    void TearDown() override {
        MainWindowFixture::TearDown();
        if (m_hadConfigHome)
            qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    TfrmNewMain &OpenActiveWindow() {
        TfrmNewMain &window = OpenWindow();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return window;
    }

    // The name of the control that has the focus, not of Qt's inner parts of it.
    static QString FocusName() {
        QWidget *focus = QApplication::focusWidget();
        while (focus && (focus->objectName().isEmpty() || focus->objectName().startsWith(u"qt_")))
            focus = focus->parentWidget();
        return focus ? focus->objectName() : QStringLiteral("(none)");
    }

    // Presses `key` on the focused control until the focus returns to where it began; the names
    // of the controls met on the way, the first one included. The date picker takes a press per
    // date part.
    static QStringList Walk(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QStringList names{FocusName()};
        for (int press = 0; press < 40; ++press) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            if (FocusName() == names.first())
                break;
            if (FocusName() != names.last())
                names.append(FocusName());
        }
        return names;
    }

    QTemporaryDir m_configHome;
    bool m_hadConfigHome = false;
    QByteArray m_oldConfigHome;
};

TEST_F(KeyboardTest, tabWalksFromTheRateFieldThroughTheButtonsAndTheGridAndOutAgain) {
    TfrmNewMain &window = OpenActiveWindow();
    QTableView *grid = Grid();
    const QModelIndex currentBefore = grid->currentIndex();
    Child<QWidget>("nedtfxll")->setFocus(Qt::TabFocusReason);

    const QStringList forward = Walk(Qt::Key_Tab);
    const QStringList controls = {QStringLiteral("nedtfxll"),   QStringLiteral("btnAdd"),
                                  QStringLiteral("btnUpdate"),  QStringLiteral("btnDelete"),
                                  QStringLiteral("sgStockList"), QStringLiteral("btnOther"),
                                  QStringLiteral("btnGetRealPrice"), QStringLiteral("btnRefresh"),
                                  QStringLiteral("btnClose")};
    EXPECT_EQ(forward.mid(0, controls.size()), controls) << forward.join(u' ').toStdString();
    EXPECT_EQ(FocusName(), QStringLiteral("nedtfxll")) << "Tab comes round to where it began";
    EXPECT_EQ(grid->currentIndex(), currentBefore) << "Tab through the grid moves no selection";
    EXPECT_EQ(window.SelectedRow(), 0);

    // Shift+Tab walks the same ring backwards.
    QStringList backward = Walk(Qt::Key_Backtab, Qt::ShiftModifier);
    std::reverse(backward.begin() + 1, backward.end());
    EXPECT_EQ(backward, forward);
}

// Each main-window button, pressed with Enter while it has the focus.
class EnterTest : public KeyboardTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(EnterTest, enterOnAFocusedButtonPressesIt) {
    OpenActiveWindow();
    auto *button = Child<QPushButton>(GetParam());
    ASSERT_NE(button, nullptr);
    QSignalSpy clicks(button, &QPushButton::clicked);
    // A dialog that opens is left at once.
    DialogDriver driver([](TfrmSetStockInfo &dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);
    });

    button->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), button);
    QTest::keyClick(button, Qt::Key_Return);

    EXPECT_EQ(clicks.count(), 1);
    const std::string name = GetParam();
    if (name == "btnAdd" || name == "btnUpdate" || name == "btnDelete" || name == "btnOther") {
        EXPECT_EQ(driver.opened(), 1);
    } else if (name == "btnGetRealPrice") {
        EXPECT_TRUE(Child<QProgressBar>("ProgressBar1")->isVisible());
        // The refresh ends at the refused server and gives the buttons back.
        EXPECT_TRUE(QTest::qWaitFor([button] { return button->isEnabled(); }, 30000));
    } else if (name == "btnClose") {
        EXPECT_FALSE(m_window->isVisible());
        EXPECT_EQ(LocalSetInfo, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, EnterTest,
                         ::testing::Values("btnAdd", "btnUpdate", "btnDelete", "btnOther",
                                           "btnGetRealPrice", "btnRefresh", "btnClose"),
                         [](const auto &info) { return std::string(info.param); });

TEST_F(KeyboardTest, enterInTheRateFieldPressesNothing) {
    OpenActiveWindow();
    QSignalSpy clicks(Child<QPushButton>("btnClose"), &QPushButton::clicked);
    Child<QPushButton>("btnClose")->setFocus(Qt::TabFocusReason);
    auto *rate = Child<QWidget>("nedtfxll");
    rate->setFocus(Qt::TabFocusReason);

    QTest::keyClick(rate, Qt::Key_Return);

    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(m_window->isVisible());
}

} // namespace
