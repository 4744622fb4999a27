// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <vector>

class TLocalSetInfo;

// What a refresh received for one warrant: the codes its requests were sent for, and each price
// and base that arrived (none where its request failed or was not sent).
struct TArrivedPrices {
    int Index = 0; // in the store's table
    QString WarrantCode;
    QString StockCode;
    std::optional<double> WarrantPrice;
    std::optional<double> StockPrice;
    std::optional<double> WarrantBase;
    std::optional<double> StockBase;
    std::optional<double> PreviousClose; // the warrant's, of a held row without limit bases
};

enum class TCommitResult { Written, SaveRefused, WriteFailed };

// The refresh's group commit: puts what arrived into the records and writes it in one store
// operation, only the values that arrived; a warrant whose codes are no longer the ones asked
// for keeps its record as it is. Written when nothing needed writing too. When the store refuses
// the write every record goes back as it was: SaveRefused when the file could not be read (after
// the store's message), WriteFailed when it could not be replaced, Error then holding the store's
// exception. The write goes to the rows of the file that hold each warrant's codes, wherever they
// are now; Dropped counts the warrants no row of the file holds any more (another program removed
// them), whose prices stay in the records only.
TCommitResult CommitPrices(TLocalSetInfo &Store, const std::vector<TArrivedPrices> &Arrived,
                           std::exception_ptr &Error, int &Dropped);
