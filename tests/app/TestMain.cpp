// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/VelmoraApplication.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The window tests run inside Velmora's own application object, so that its default error
// handler and its store message boxes are the ones under test.
int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No test reads or writes the user's settings or cache: tests without folders of their own
    // get these.
    QTemporaryDir homes;
    qputenv("XDG_CONFIG_HOME", (homes.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (homes.path() + QStringLiteral("/cache")).toUtf8());
    TVelmoraApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
