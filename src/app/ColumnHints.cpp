// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ColumnHints.h"

#include "app/ValuationSwitch.h"
#include "common/InstrumentKind.h"

#include <QStringList>

namespace {

// The names of the kinds `take` accepts, joined by "、".
template <typename Take>
QString KindNames(Take take) {
    QStringList names;
    for (const TInstrumentKind &kind : InstrumentKinds())
        if (take(kind))
            names << QString::fromUtf8(kind.Name);
    return names.join(u'、');
}

QString KindNames(bool perWarrant) {
    return KindNames([perWarrant](const TInstrumentKind &kind) { return kind.PerWarrant == perWarrant; });
}

QString LeverageHint() {
    QString hint = QStringLiteral("杠杆比例：正股价格相对权证价格的倍数，以百分比表示"
                                  "（S 正股昨收，W 权证昨收，A 行权比例）。");
    if (const QString mainland = KindNames(false); !mainland.isEmpty())
        hint += QStringLiteral("\n%1：S ÷ (W × A) × 100").arg(mainland);
    // One line per kind measured per warrant, each read alone ("港交所：…", "牛熊证：…").
    for (const TInstrumentKind &kind : InstrumentKinds())
        if (kind.PerWarrant)
            hint += QStringLiteral("\n%1：S × A ÷ W × 100（按每份权证计）").arg(QString::fromUtf8(kind.Name));
    return hint;
}

} // namespace

QString ColumnHint(TGridColumn column) {
    switch (column) {
    case TGridColumn::Index:
        return {};
    case TGridColumn::WarrantName:
        return QStringLiteral("权证名称：权证（期权）代码-名称，新增或修改时填写。");
    case TGridColumn::WarrantClose:
        return QStringLiteral("权证昨收：权证（期权）的最新价格，由“获取实盘数据”取得或手工填写。");
    case TGridColumn::StockClose:
        return QStringLiteral("正股昨收：正股（基金）的最新价格，由“获取实盘数据”取得或手工填写。");
    case TGridColumn::Rise:
        return QStringLiteral("最大涨幅：今日涨停价高出权证昨收的比例，以百分比表示。");
    case TGridColumn::Upper:
        return QStringLiteral("今日最高：权证今日的涨停价格（价格上限）。");
    case TGridColumn::Lower:
        return QStringLiteral("今日跌幅：权证今日的跌停价格（价格下限）。");
    case TGridColumn::Strike:
        return QStringLiteral("行权价格：行权时每股（每份基金）支付或收取的价格。");
    case TGridColumn::Intrinsic:
        return QStringLiteral("内在价值：认购为正股昨收减行权价格，认沽为行权价格减正股昨收；"
                              "为负时权证处于价外。");
    case TGridColumn::TimeValue:
        return TimeValueHeaderHint();
    case TGridColumn::Deviation:
        return QStringLiteral("价值偏离：内在价值减权证昨收。");
    case TGridColumn::Leverage:
        return LeverageHint();
    case TGridColumn::Premium:
        return QStringLiteral("溢价比例：权证昨收高出内在价值的部分相对正股昨收的比例，以百分比表示。");
    case TGridColumn::ImpliedVolatility:
        return ImpliedVolatilityHeaderHint();
    case TGridColumn::StockInfo:
        return QStringLiteral("正股信息：正股（基金）代码---名称。");
    case TGridColumn::Method:
        return QStringLiteral("计算方法：计算涨跌停价格和各项指标所依据的规则（%1）。")
            .arg(KindNames([](const TInstrumentKind &) { return true; }));
    }
    return {};
}
