// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the picture of the option board shown in README.md: the recorded chain of 510050's
// March 2027 contracts (tests/quotes/answers) from a loopback gateway, valued at 10:00 Beijing on
// 2027-03-01 with a rate of 1.5 %, the contract 10009006 in the list.
// Usage: QT_QPA_PLATFORM=offscreen velmora-board-picture PATH.png
// It works on a list file and a settings file in a temporary folder and leaves the user's alone.

#include "FakeOptionGateway.h"
#include "PictureProgram.h"
#include "app/OptionBoardWindow.h"
#include "common/TradingSessions.h"
#include "store/uXMLControl.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

int main(int argc, char **argv) {
    const TPictureProgram program(argc, argv);
    if (program.Failure())
        return program.Failure();
    auto list = std::make_unique<TLocalSetInfo>(program.FilePath(QStringLiteral("list.xml")));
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
    return program.Save(board.grab());
}
