// SPDX-License-Identifier: GPL-3.0-or-later
// The process the crash-safety test kills: runs the crash sequence on the list file named by its
// one argument and tells its progress on standard output, one line at a time and unbuffered, so
// that every line written before a kill reaches the test:
//
//     ready       the store is open and loaded; the sequence begins
//     begin <n>   step n starts
//     end <n>     step n is done

#include "CrashSequence.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

void Tell(const std::string &line) {
    const std::string text = line + '\n';
    if (::write(STDOUT_FILENO, text.data(), text.size()) != ssize_t(text.size()))
        std::_Exit(3); // the test stopped listening
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: store_crash_child LIST_FILE\n", stderr);
        return 2;
    }
    TLocalSetInfo store(QString::fromLocal8Bit(argv[1]));
    store.LoadAll();
    Tell("ready");
    for (int step = 0; step < CrashSequenceSteps; ++step) {
        Tell("begin " + std::to_string(step));
        RunCrashStep(store, step);
        Tell("end " + std::to_string(step));
    }
    return 0;
}
