// SPDX-License-Identifier: GPL-3.0-or-later
// One of the two programs of the sharing test: loads the list file, waits until the start file
// exists (so that both programs begin together), runs its rounds and exits 0 when every store
// operation did its work, 1 when one was refused.
//
//     store_sharing_child LIST_FILE add|remove|edit|prices ID START_FILE

#include "SharedListRounds.h"

#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <thread>

int main(int argc, char **argv) {
    if (argc != 5) {
        std::fputs("usage: store_sharing_child LIST_FILE add|remove|edit|prices ID START_FILE\n", stderr);
        return 2;
    }
    const char *roles[] = {"add", "remove", "edit", "prices"};
    int role = 0;
    while (role < 4 && std::strcmp(argv[2], roles[role]) != 0)
        ++role;
    if (role == 4)
        return 2;
    TLocalSetInfo store(QString::fromLocal8Bit(argv[1]));
    if (!store.LoadAll())
        return 1;
    while (!QFileInfo::exists(QString::fromLocal8Bit(argv[4])))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return RunSharingRounds(store, TSharingRole(role), std::atoi(argv[3])) ? 0 : 1;
}
