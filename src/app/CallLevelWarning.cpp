// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CallLevelWarning.h"

#include "quotes/QuoteSettings.h"

#include <QSettings>

double CallLevelWarningSetting() {
    const QSettings settings(QuoteSettingsFilePath(), QSettings::IniFormat);
    bool ok = false;
    const double percent = settings.value(QStringLiteral("CallLevelWarning")).toString().trimmed().toDouble(&ok);
    return ok && percent >= 0 && percent <= 100 ? percent : 2;
}
