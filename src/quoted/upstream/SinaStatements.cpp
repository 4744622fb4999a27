// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/upstream/SinaStatements.h"

#include "quoted/upstream/UpstreamSource.h"

#include <QRegularExpression>

TSinaStatements ReadSinaStatements(const QByteArray &Body) {
    TSinaStatements statements;
    const std::optional<QString> text = DecodeGbk(Body);
    if (!text) {
        statements.Failure = QStringLiteral("应答不是 GBK 文本");
        return statements;
    }
    static const QRegularExpression statement(QStringLiteral(R"(hq_str_(\w+)="([^"]*)\")"));
    for (auto it = statement.globalMatch(*text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (statements.Payloads.contains(match.captured(1)))
            statements.Repeated.insert(match.captured(1));
        statements.Payloads.insert(match.captured(1), match.captured(2));
    }
    if (statements.Payloads.value(QStringLiteral("sys_auth")) == u"FAILED")
        statements.Failure = QStringLiteral("拒绝访问（sys_auth=FAILED）");
    else if (statements.Payloads.isEmpty())
        statements.Failure = QStringLiteral("应答无法识别");
    return statements;
}
