// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// The statements of an answer of Sina's quote text service, var hq_str_<key>="<payload>";, by
// key; or why the whole answer is a failure: a body that is no GBK text, the refusal
// var hq_str_sys_auth="FAILED"; or no statement at all (an error page).
struct TSinaStatements {
    std::optional<QString> Failure;
    QHash<QString, QString> Payloads;
};
TSinaStatements ReadSinaStatements(const QByteArray &Body);
