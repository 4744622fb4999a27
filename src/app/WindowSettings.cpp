// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowSettings.h"

#include "quotes/QuoteSettings.h"

#include <QSettings>
#include <QStringList>

namespace {

const auto GeometryKey = QStringLiteral("Window/Geometry");

QSettings File() {
    return QSettings(QuoteSettingsFilePath(), QSettings::IniFormat);
}

} // namespace

QByteArray WindowGeometrySetting() {
    return File().value(GeometryKey).toByteArray();
}

void SetWindowGeometrySetting(const QByteArray &geometry) {
    File().setValue(GeometryKey, geometry);
}

QList<int> ColumnWidthsSetting(const QList<int> &defaults, int least, const QString &key) {
    // QSettings reads "130,56" as a list of texts, and a single number as one text.
    const QStringList texts = File().value(QStringLiteral("Window/") + key).toStringList();
    if (texts.size() != defaults.size())
        return defaults;
    QList<int> widths;
    for (const QString &text : texts) {
        bool ok = false;
        const int width = text.trimmed().toInt(&ok);
        if (!ok || width < least)
            return defaults;
        widths << width;
    }
    return widths;
}

void SetColumnWidthsSetting(const QList<int> &widths, const QString &key) {
    QStringList texts;
    for (int width : widths)
        texts << QString::number(width);
    File().setValue(QStringLiteral("Window/") + key, texts);
}
