// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/RowLimits.h"

#include "common/InstrumentKind.h"

namespace {

// An option row's base: the attribute when it holds a price, else the price column.
double BaseOr(const std::optional<double> &base, double price) {
    return base && *base > 0 ? *base : price;
}

TPriceLimits OptionRowLimits(const TStockInfo &stock, const TOptionLimitOverrides &optionLimits) {
    TOptionLimitInputs inputs;
    inputs.call = stock.QZLX == 0;
    inputs.S = BaseOr(stock.HYQJSJ, stock.ZXQZJG);
    inputs.U = BaseOr(stock.BDQSPJ, stock.ZXGPJG);
    inputs.K = stock.XQJG;
    inputs.p = OptionLimitParameter(stock.GPCode, optionLimits);
    return CalcOptionLimits(inputs);
}

} // namespace

TPriceLimits RowLimits(const TStockInfo &stock, const TOptionLimitOverrides &optionLimits) {
    switch (KindOf(stock.SFLX).Limits) {
    case TLimitRule::None: break;
    case TLimitRule::ShanghaiWarrant: return CalcLimitsShanghai(stock.ZXGPJG, stock.ZXQZJG, stock.XQBL);
    case TLimitRule::ShenzhenWarrant: return CalcLimitsShenzhen(stock.ZXGPJG, stock.ZXQZJG, stock.XQBL);
    case TLimitRule::EtfOption: return OptionRowLimits(stock, optionLimits);
    }
    return {};
}
