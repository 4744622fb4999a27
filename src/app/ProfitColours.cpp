// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProfitColours.h"

#include "quotes/QuoteSettings.h"

#include <QSettings>

TProfitColours ProfitColoursSetting() {
    const QSettings settings(QuoteSettingsFilePath(), QSettings::IniFormat);
    const bool greenUp = settings.value(QStringLiteral("ProfitColours")).toString().trimmed() == u"green-up";
    const QColor red = QColor::fromRgb(ProfitRed), green = QColor::fromRgb(ProfitGreen);
    return greenUp ? TProfitColours{green, red} : TProfitColours{red, green};
}
