// SPDX-License-Identifier: GPL-3.0-or-later
// The second program of the refresh-beside-an-edit test: loads the list once, as the window keeps
// it, then ROUNDS times sets the cost of the row holding CODE to the round's number (from 1) and
// saves that row alone, the form's "修改". Exits 0 when every save was written, 1 when one was
// refused or the list could not be read.
//
//     cli_shared_editor LIST_FILE CODE ROUNDS

#include "store/uXMLControl.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fputs("usage: cli_shared_editor LIST_FILE CODE ROUNDS\n", stderr);
        return 2;
    }
    TLocalSetInfo store(QString::fromLocal8Bit(argv[1]));
    if (!store.LoadAll())
        return 1;
    const QString code = QString::fromLocal8Bit(argv[2]);
    int row = 0;
    while (row < store.Count && store.Stocks[row].QZCode != code)
        ++row;
    if (row == store.Count)
        return 1;
    const int rounds = std::atoi(argv[3]);
    for (int round = 1; round <= rounds; ++round) {
        store.Stocks[row].CBJ = round;
        if (!store.SaveStock(row))
            return 1;
        // Spreads the saves over the refresh's requests; no result depends on it.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}
