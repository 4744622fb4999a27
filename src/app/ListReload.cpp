// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ListReload.h"

#include "common/DateText.h"
#include "common/InstrumentKind.h"
#include "common/NumberText.h"
#include "grid/GridModel.h"
#include "quotes/PriceMarks.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

QString BaseText(const std::optional<double> &base) {
    return base ? FloatToStr(*base) : QString();
}

// The record's fields in the texts the list file holds them in; the option bases only on rows
// of a kind that keeps them, as the store writes them.
QStringList ListedTexts(const TStockInfo &stock) {
    QStringList texts = {stock.QZCode, stock.QZName, stock.GPCode, stock.GPName,
                         QString::number(stock.QZLX), FloatToStr(stock.XQJG), FloatToStr(stock.XQBL),
                         DateTimeToStr(stock.XQRQ), FloatToStr(stock.JGBDL),
                         QString::number(stock.SFLX), FloatToStr(stock.CBJ),
                         FloatToStr(stock.ZXQZJG), FloatToStr(stock.ZXGPJG)};
    if (KindOf(stock.SFLX).LimitBases)
        texts << BaseText(stock.HYQJSJ) << BaseText(stock.BDQSPJ);
    // What the user holds and a bull/bear contract's terms, which another program may change alone.
    texts << QString::number(stock.CCSL) << (stock.HYDW ? QString::number(*stock.HYDW) : QString())
          << BaseText(stock.SHJ) << stock.NRLB << BaseText(stock.ZRSPJ);
    return texts;
}

bool SameWarrant(const TStockInfo &a, const TStockInfo &b) {
    return a.QZCode == b.QZCode && a.GPCode == b.GPCode;
}

// The record of `stocks` that holds `warrant`, or nullptr.
const TStockInfo *Listed(const TStockTable &stocks, int count, const TStockInfo &warrant) {
    const int row = RowOfWarrant(stocks, count, warrant, 1);
    return row > 0 ? &stocks[row - 1] : nullptr;
}

} // namespace

bool SameListing(const TStockTable &a, int aCount, const TStockTable &b, int bCount) {
    if (aCount != bCount)
        return false;
    for (int i = 0; i < aCount; ++i)
        if (ListedTexts(a[i]) != ListedTexts(b[i]))
            return false;
    return true;
}

int RowOfWarrant(const TStockTable &stocks, int count, const TStockInfo &warrant, int nearRow) {
    int found = 0;
    for (int row = 1; row <= count && row <= MaxStocks; ++row)
        if (SameWarrant(stocks[row - 1], warrant) &&
            (found == 0 || std::abs(row - nearRow) < std::abs(found - nearRow)))
            found = row;
    return found;
}

int FollowedRow(const TStockTable &before, int beforeCount, const TStockTable &after, int afterCount,
                int row) {
    const int moved = row >= 1 && row <= beforeCount && row <= MaxStocks
                          ? RowOfWarrant(after, afterCount, before[row - 1], row)
                          : 0;
    return moved > 0 ? moved : std::min(row, afterCount);
}

bool GridShowsCalculation(const TGridModel &grid, int count) {
    for (int row = 1; row <= count; ++row)
        if (const TGridRowValues *values = grid.RowValues(row); values && values->Calculation)
            return true;
    return false;
}

void KeepMarksOfKeptPrices(TPriceMarks &marks, const TStockTable &before, int beforeCount,
                           const TStockTable &after, int afterCount) {
    for (int i = 0; i < beforeCount && i < MaxStocks; ++i) {
        const TStockInfo &old = before[i];
        const TStockInfo *now = Listed(after, afterCount, old);
        const bool warrantKept = now && FloatToStr(now->ZXQZJG) == FloatToStr(old.ZXQZJG);
        const bool stockKept = now && FloatToStr(now->ZXGPJG) == FloatToStr(old.ZXGPJG);
        if (warrantKept && stockKept)
            continue;
        // The marks live by warrant, both together: the kept one is set again after both go.
        std::optional<TPriceMarks::TMark> keep;
        const TPriceMarks::TPrice kept = warrantKept ? TPriceMarks::WarrantPrice : TPriceMarks::StockPrice;
        if (warrantKept || stockKept)
            if (const TPriceMarks::TMark *mark = marks.Find(old, kept))
                keep = *mark;
        marks.Forget(old);
        if (keep)
            marks.Set(old, kept, *keep);
    }
}
