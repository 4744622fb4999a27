// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/upstream/UpstreamRegistry.h"

#include "quoted/hongkong/HkexWarrantList.h"

TGatewayOption HkexListAddress() {
    return {QStringLiteral("HkexUrl"), QStringLiteral("hkex-url"), QStringLiteral("URL"),
            QStringLiteral("The Hong Kong exchange's base address, to which %1 is appended for the "
                           "derivative-warrant list")
                .arg(QString::fromLatin1(THkexWarrantList::ListPath)),
            THkexWarrantList::TOptions().BaseUrl};
}
