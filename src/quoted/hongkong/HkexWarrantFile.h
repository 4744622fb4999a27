// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

// One derivative warrant (or bull/bear contract) of the Hong Kong exchange's full list, with the
// terms Velmora keeps.
struct THkexWarrant {
    QString Code;             // 5 digits, "12345"
    QString Underlying;       // a stock's code zero-padded to 5 digits ("00700"), or an index's name ("HSI")
    bool Call = true;
    double Strike = 0;
    double EntitlementRatio = 0; // warrants for one share or index unit: 10 means ten warrants a share
    QDate Maturity;
    // A callable bull/bear contract's (HkexCbbcFile.h; Call is a bull): its call level and its
    // category "N" or "R"; and whether it left the exchange's list before its maturity (called).
    std::optional<double> CallLevel;
    QString Category;
    bool Called = false;
};

// The warrants (contracts) of the list by code, or why the file cannot be read.
struct THkexWarrantFile {
    std::optional<QString> Failure;
    QHash<QString, THkexWarrant> Warrants;
};

// Reads the exchange's full derivative-warrant list (dwFullList.csv). Despite its name it is
// UTF-16 text (HkexTabFile.h); columns are found by their header's name:
// DW Code, UL, Call/Put, Strike, Entitlement Ratio, Maturity (DD-MM-YYYY); numbers may hold
// thousands separators; "-" is a missing value. A row without a 5-digit code, or missing any
// of these terms, is left out (the footnotes, a warrant whose strike is not known). A file that
// is no UTF-16 text with a byte-order mark, or that has no header with these columns, is a
// failure; so is one without a single warrant.
THkexWarrantFile ReadHkexWarrantFile(const QByteArray &Bytes);
