// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/terms/KeptOptionLists.h"

#include "quoted/terms/ListedMonths.h"

namespace {

// Far more months than the funds with options list (some ten funds, four months each): the
// lists of months asked beyond it (any YYMM is a valid question) are dropped, to be asked again.
constexpr qsizetype MaxKept = 1024;

QString Key(const QString &fund, const QString &month) {
    return fund + u' ' + month;
}

} // namespace

const TKeptOptionLists::TMonth *TKeptOptionLists::Find(const QString &Fund, const QString &Month,
                                                       const QDateTime &Now) const {
    const auto found = m_entries.constFind(Key(Fund, Month));
    if (found == m_entries.cend() || Now >= found->Until)
        return nullptr;
    return &found->Lists;
}

void TKeptOptionLists::Keep(const QString &Fund, const QString &Month, const QStringList &Calls,
                            const QStringList &Puts, const QDateTime &Now) {
    m_entries.removeIf([&Now](const auto &entry) { return Now >= entry.value().Until; });
    if (m_entries.size() >= MaxKept)
        m_entries.clear();
    m_entries.insert(Key(Fund, Month), {{Calls, Puts, std::nullopt}, ListsKeptUntil(Now)});
}

void TKeptOptionLists::KeepExpiry(const QString &Fund, const QString &Month, const QString &Expiry) {
    const auto found = m_entries.find(Key(Fund, Month));
    if (found != m_entries.end())
        found->Lists.Expiry = Expiry;
}
