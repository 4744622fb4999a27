// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/server/GatewayLimits.h"

#include <QSettings>
#include <QtMath>

std::optional<TGatewayLimits> ReadGatewayLimits(const QString &Path, QString &Error) {
    QSettings settings(Path, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Gateway"));
    TGatewayLimits limits;
    // Each value read is a number from Least to Most; false (with Error set) for any other.
    const auto number = [&](const char *key, double least, double most, double &value) {
        const QString text = settings.value(QString::fromLatin1(key)).toString().trimmed();
        if (text.isEmpty())
            return true;
        bool ok = false;
        value = text.toDouble(&ok);
        if (ok && value >= least && value <= most)
            return true;
        Error = QStringLiteral("invalid %1 (%2 to %3 expected): %4").arg(QString::fromLatin1(key)).arg(least).arg(most).arg(text);
        return false;
    };
    double headerBytes = double(limits.MaxHeaderBytes);
    double headerLines = limits.MaxHeaderLines;
    double requestTimeout = limits.RequestTimeout.count() / 1000.0;
    double keepAlive = limits.KeepAlive.count() / 1000.0;
    double connections = double(limits.MaxConnections);
    if (!number("MaxHeaderBytes", 1024, 1024 * 1024, headerBytes) || !number("MaxHeaderLines", 1, 10000, headerLines) ||
        !number("RequestTimeout", 0.01, 600, requestTimeout) || !number("KeepAliveTimeout", 0.01, 600, keepAlive) ||
        !number("MaxConnections", 1, 100000, connections))
        return std::nullopt;
    limits.MaxHeaderBytes = size_t(headerBytes);
    limits.MaxHeaderLines = int(headerLines);
    limits.RequestTimeout = std::chrono::milliseconds(qRound64(requestTimeout * 1000));
    limits.KeepAlive = std::chrono::milliseconds(qRound64(keepAlive * 1000));
    limits.MaxConnections = size_t(connections);
    return limits;
}
