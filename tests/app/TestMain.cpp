#include "VelmoraApplication.h"

#include <gtest/gtest.h>

// The window tests run inside Velmora's own application object, so that its default error
// handler and its store message boxes are the ones under test.
int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TVelmoraApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
