// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the picture of the option board shown in README.md: the recorded chain of 510050's
// March 2027 contracts (tests/quotes/answers) from a loopback gateway, valued at 10:00 Beijing on
// 2027-03-01 with a rate of 1.5 %, the contract 10009006 in the list.
// Usage: QT_QPA_PLATFORM=offscreen velmora-board-picture PATH.png
// It works on a list file and a settings file in a temporary folder and leaves the user's alone.

#include "FakeOptionGateway.h"
#include "app/OptionBoardWindow.h"
#include "app/VelmoraApplication.h"
#include "common/TradingSessions.h"
#include "store/uXMLControl.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TVelmoraApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH.png\n", argv[0]);
        return 2;
    }
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    auto list = std::make_unique<TLocalSetInfo>(home.filePath(QStringLiteral("list.xml")));
    if (!list->LoadAll())
        return 1;
    list->Stocks[0].QZCode = QStringLiteral("10009006"); // listed: written in blue on the board
    LocalSetInfo = list.get();

    FakeOptionGateway gateway;
    TOptionBoardWindow board(gateway.Address(), {[] { return false; }, [] {}, [] { return 0; }, [] { return 0.015; }},
                             QStringLiteral("510050"), QStringLiteral("2703"));
    board.SetClock([] { return BeijingMoment(QDate(2027, 3, 1), QTime(10, 0)); });
    board.resize(1250, 340);
    board.show();
    QSignalSpy refreshed(&board, &TOptionBoardWindow::Refreshed);
    const bool drawn = QTest::qWaitForWindowExposed(&board) && refreshed.wait(10000);
    QTest::qWait(100); // the labels' new texts laid out
    LocalSetInfo = nullptr;
    if (!drawn)
        return 1;
    if (!board.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
