// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// One setting of the gateway: its key in the group [Gateway] of velmora.ini, its command-line
// option, what it is and its default, from which --help says "Title (default Default).".
struct TGatewayOption {
    QString SettingsKey; // "TencentUrl"
    QString Option;      // "tencent-url", given as --tencent-url
    QString ValueName;   // "URL", as --help shows the value
    QString Title;       // "Tencent's base address"
    QString Default;     // "https://qt.gtimg.cn"

    QString Help() const { return QStringLiteral("%1 (default %2).").arg(Title, Default); }
};
