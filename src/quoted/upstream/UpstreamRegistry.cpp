// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/upstream/UpstreamRegistry.h"

#include "quoted/hongkong/HkexWarrantList.h"

TGatewayOption HkexListAddress() {
    return {QStringLiteral("HkexUrl"), QStringLiteral("hkex-url"), QStringLiteral("URL"),
            QStringLiteral("The Hong Kong exchange's base address, to which %1 is appended for the "
                           "derivative-warrant list and %2 for the callable bull/bear contract list")
                .arg(QString::fromLatin1(THkexWarrantList::ListPath), QString::fromLatin1(THkexWarrantList::CbbcListPath)),
            THkexWarrantList::TOptions().BaseUrl};
}
