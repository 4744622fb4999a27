// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/BoardFigures.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The option board (T型报价) of one fund and month: the lines of strikes, each with its call and
// its put, their figures and the cells' texts, shared by the board window and velmora-cli chain.

// A column of one side of the board.
enum class TBoardColumn {
    Bid, Ask, Last, ChangePercent, Volume, OpenInterest, Volatility, Delta, Gamma, Vega, Theta,
    BidSize, AskSize, UpperLimit, LowerLimit, TimeValue, Leverage,
};
// 买价, 卖价, …, Theta, 买量, 卖量, 涨停价, 跌停价, 时间价值, 实际杠杆.
QString BoardColumnTitle(TBoardColumn column);
// Its name in the settings file ("bid", "ask", …).
QString BoardColumnKey(TBoardColumn column);
std::optional<TBoardColumn> BoardColumnFromKey(const QString &key);
// 买价 to Theta.
QList<TBoardColumn> DefaultBoardColumns();
// Every column, in the order above.
QList<TBoardColumn> AllBoardColumns();

struct TBoardContract {
    TStockInfo Row;
    TContractBook Book;
    TContractFigures Figures;
};

// One strike of the board: the call and the put there (either may be missing). An adjusted line
// holds only contracts of its flag and unit.
struct TBoardLine {
    double Strike = 0;
    bool Adjusted = false;
    QString Adjustment;                // the contracts' flag ("A", "B"), when adjusted
    std::optional<double> ContractUnit; // the contracts' unit, when adjusted and given
    std::optional<TBoardContract> Call;
    std::optional<TBoardContract> Put;
};

struct TOptionBoard {
    QList<TBoardLine> Lines; // the standard strikes rising, then the adjusted ones rising
    int NearestLine = -1;    // the standard line whose strike is nearest the fund's price
    // The mean implied volatility of the call and put at the nearest line (those solved).
    std::optional<double> AtmVolatility;
    int LimitsChecked = 0;   // contracts with both their own and the exchange's limits
    int LimitsAgreeing = 0;
    QStringList Disagreeing; // codes of the others, in board order
    int Unquoted = 0;        // contracts no source gave a market for

    // "涨跌停价与交易所一致：46/46" or "涨跌停价与交易所一致：45/46，不一致的合约：10008123".
    QString LimitsSummary() const;
};

// The board of `calls` and `puts` (rows of one fund and month), `books` by code.
TOptionBoard BuildOptionBoard(const QList<TStockInfo> &calls, const QList<TStockInfo> &puts,
                              const QHash<QString, TContractBook> &books, const TBoardInputs &inputs);

// A cell's text: prices to 0.0001, 涨跌幅 and 隐含波动率 in percent to 0.01, sizes, volume and open
// interest whole, the Greeks per share (Delta and Gamma to 0.0001, Vega and Theta to 0.00001),
// 实际杠杆 to 0.01. A field no source gave is
// empty; a figure that cannot be computed is "—" ("无解" for a volatility outside the bounds).
QString BoardCellText(const TBoardContract &contract, TBoardColumn column);
// The cell's tooltip: the price the volatility came from, the Greeks per contract with Rho, both
// limits when they disagree; empty when there is nothing to add.
QString BoardCellToolTip(const TBoardContract &contract, TBoardColumn column);
// "2.500", or "2.452 A 10226" for an adjusted line.
QString BoardStrikeText(const TBoardLine &line);
// The limits' check of one contract: "一致", "不一致" or empty when it cannot be checked.
QString BoardLimitsCheckText(const TBoardContract &contract);
