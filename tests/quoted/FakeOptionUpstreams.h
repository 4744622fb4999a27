// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FakeUpstreams.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

// Fake Sina and Eastmoney services that answer options and their funds from recorded answers:
// each request is answered with the recorded lines (rows) of exactly the symbols it asks for,
// as the services do, so that one recording serves every batch the gateway may send.

// A Sina service answering each key asked with its statement in the recorded answer `name`
// (GBK), and with an empty string (Sina's unknown security) for a key not in it.
inline LoopbackQuoteServer::Handler SinaFromRecordedLines(const char *name) {
    QMap<QByteArray, QByteArray> lines; // by key
    for (const QByteArray &line : QByteArray::fromStdString(RecordedAnswer(name)).split('\n')) {
        const qsizetype start = line.indexOf("hq_str_"), end = line.indexOf('=');
        if (start >= 0 && end > start)
            lines.insert(line.mid(start + 7, end - start - 7), line + '\n');
    }
    return [lines](const httplib::Request &request, httplib::Response &response) {
        std::string body;
        for (const QString &key : AskedSymbols(request))
            body += lines.value(key.toLatin1(), "var hq_str_" + key.toLatin1() + "=\"\";\n").toStdString();
        response.set_content(body, "application/javascript; charset=GB18030");
    };
}

// An Eastmoney service answering the secids asked with their rows in the recorded answer
// `name`, and "data": null when it has none of them.
inline LoopbackQuoteServer::Handler EastmoneyFromRecordedRows(const char *name) {
    QMap<QString, QJsonObject> rows; // by secid
    const QJsonObject recorded = QJsonDocument::fromJson(QByteArray::fromStdString(RecordedAnswer(name))).object();
    for (const QJsonValue &row : recorded.value(QStringLiteral("data")).toObject().value(QStringLiteral("diff")).toArray())
        rows.insert(QString::number(row[QStringLiteral("f13")].toInt()) + u'.' + row[QStringLiteral("f12")].toString(),
                    row.toObject());
    return [rows](const httplib::Request &request, httplib::Response &response) {
        QJsonArray diff;
        for (const QString &secid : QString::fromStdString(request.get_param_value("secids")).split(u','))
            if (rows.contains(secid))
                diff.append(rows.value(secid));
        QJsonObject answer{{QStringLiteral("rc"), 0}, {QStringLiteral("data"), QJsonValue::Null}};
        if (!diff.isEmpty())
            answer.insert(QStringLiteral("data"), QJsonObject{{QStringLiteral("total"), diff.size()},
                                                              {QStringLiteral("diff"), diff}});
        response.set_content(QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString(),
                             "application/json; charset=UTF-8");
    };
}
