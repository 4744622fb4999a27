// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// Sina's lists of a fund's contracts by month, kept until the next trading day (ListsKeptUntil),
// so that a board's refresh asks only for prices; with the month's expiry once a contract's
// line has given it.
class TKeptOptionLists {
public:
    struct TMonth {
        QStringList Calls, Puts; // in the lists' order
        std::optional<QString> Expiry; // YYYY-MM-DD, as the month's contracts state it
    };

    // The lists of Fund's Month kept at Now; null when none are.
    const TMonth *Find(const QString &Fund, const QString &Month, const QDateTime &Now) const;
    // Keeps the lists of Fund's Month as fetched at Now, replacing any kept.
    void Keep(const QString &Fund, const QString &Month, const QStringList &Calls, const QStringList &Puts,
              const QDateTime &Now);
    // Adds the expiry to the lists of Fund's Month, when they are kept.
    void KeepExpiry(const QString &Fund, const QString &Month, const QString &Expiry);

private:
    struct TEntry {
        TMonth Lists;
        QDateTime Until;
    };
    QHash<QString, TEntry> m_entries; // by fund and month, "510050 2612"
};
