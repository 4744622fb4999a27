#include "QuoteSettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace {
const auto AppFolder = QStringLiteral("/velmora");
}

QString QuoteSettingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + AppFolder +
           QStringLiteral("/velmora.ini");
}

QString QuoteServerSetting() {
    const QSettings settings(QuoteSettingsFilePath(), QSettings::IniFormat);
    const QString server = settings.value(QStringLiteral("QuoteServer")).toString().trimmed();
    return server.isEmpty() ? QString::fromLatin1(DefaultQuoteServer) : server;
}

QString AnswerFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + AppFolder +
           QStringLiteral("/kemo.htm");
}
