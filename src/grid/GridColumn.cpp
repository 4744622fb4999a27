// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/GridColumn.h"

namespace {

constexpr const char *Titles[StockGridColumns] = {
    "",         "权证名称", "权证昨收", "正股昨收", "最大涨幅", "今日最高",
    "今日跌幅", "行权价格", "内在价值", "时间价值", "价值偏离", "杠杆比例",
    "溢价比例", "隐含波动率", "正股信息", "计算方法",
};

} // namespace

QString ColumnTitle(TGridColumn column) {
    return QString::fromUtf8(Titles[ColumnIndex(column)]);
}
