// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RunUntilDone.h"

#include <QEventLoop>

#include <memory>

void RunUntilDone(const std::function<void(std::function<void()> Done)> &Start) {
    QEventLoop loop;
    // Shared, so that a Done called after this returned (the work outlived the loop) finds it gone.
    const auto done = std::make_shared<bool>(false);
    Start([done, &loop] {
        if (*done)
            return;
        *done = true;
        loop.quit();
    });
    if (!*done)
        loop.exec();
    *done = true;
}
