// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The warrant grid's columns, in their order; column 0 is the fixed index column.
enum class TGridColumn : int {
    Index,             // the row's number
    WarrantName,       // "权证名称": code-name
    WarrantClose,      // "权证昨收"
    StockClose,        // "正股昨收"
    Rise,              // "最大涨幅"
    Upper,             // "今日最高"
    Lower,             // "今日跌幅"
    Strike,            // "行权价格"
    Intrinsic,         // "内在价值"
    TimeValue,         // "时间价值"
    Deviation,         // "价值偏离"
    Leverage,          // "杠杆比例"
    Premium,           // "溢价比例"
    ImpliedVolatility, // "隐含波动率"
    StockInfo,         // "正股信息": code---name
    Method,            // "计算方法": the row's limit rule
};

inline constexpr int StockGridColumns = 16;

// The column's place in the grid, as the string grid numbers it.
constexpr int ColumnIndex(TGridColumn column) { return static_cast<int>(column); }

// The header row's text of the column ("" for the index column).
QString ColumnTitle(TGridColumn column);
