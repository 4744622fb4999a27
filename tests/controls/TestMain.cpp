// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

namespace {

QtMessageHandler standardHandler = nullptr;

// The headless platform reports every pop-up it cannot raise or grab the keyboard for; the
// pad's tests open many.
void DropHeadlessPlatformNotices(QtMsgType type, const QMessageLogContext &context,
                                 const QString &message) {
    if (!message.startsWith(QStringLiteral("This plugin does not support")))
        standardHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv) {
    standardHandler = qInstallMessageHandler(DropHeadlessPlatformNotices);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    NotifyGuardApplication app(argc, argv);
    app.setApplicationDisplayName(QStringLiteral("Velmora"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
