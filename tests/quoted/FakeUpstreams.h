// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LoopbackQuoteServer.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <string>

// Answers of fake upstream services on loopback, in the services' own formats.

// A recorded answer body from tests/quoted/answers.
inline std::string RecordedAnswer(const char *name) {
    QFile file(QStringLiteral(QUOTED_ANSWERS_DIR "/") + QString::fromLatin1(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

// The symbols of a Tencent or Sina request path ("/q=sh600019,sz000898", "/list=..."), prefixed.
inline QStringList AskedSymbols(const httplib::Request &request) {
    const QString path = QString::fromStdString(request.path);
    return path.mid(path.indexOf(u'=') + 1).split(u',', Qt::SkipEmptyParts);
}

// A Tencent line for a prefixed symbol ("sh600019") whose last price is its code / 10^5
// (600019 gives 6.00019), so that every symbol has a price of its own.
inline std::string TencentLineFor(const QString &prefixed) {
    const QString code = prefixed.mid(2);
    const QString price = QString::number(code.toDouble() / 1e5, 'g', 10);
    return QStringLiteral("v_%1=\"1~name~%2~%3~%3~%3~0~0~0\";\n").arg(prefixed, code, price).toStdString();
}

// A Tencent service answering every symbol asked with TencentLineFor.
inline LoopbackQuoteServer::Handler TencentForEverySymbol() {
    return [](const httplib::Request &request, httplib::Response &response) {
        std::string body;
        for (const QString &prefixed : AskedSymbols(request))
            body += TencentLineFor(prefixed);
        response.set_content(body, "text/html; charset=GBK");
    };
}
