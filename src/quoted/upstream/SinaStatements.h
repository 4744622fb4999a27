// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

// The statements of an answer of Sina's quote text service, var hq_str_<key>="<payload>";, by
// key; or why the whole answer is a failure: a body that is no GBK text, the refusal
// var hq_str_sys_auth="FAILED"; or no statement at all (an error page). A key stated more than
// once is in Repeated, its payload the last: which one is true cannot be told.
struct TSinaStatements {
    std::optional<QString> Failure;
    QHash<QString, QString> Payloads;
    QSet<QString> Repeated;
};
TSinaStatements ReadSinaStatements(const QByteArray &Body);
