// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/CallLevel.h"

#include "common/InstrumentKind.h"
#include "common/NumberText.h"

TCallLevelState CallLevelState(const TStockInfo &stock) {
    TCallLevelState state;
    const double S = stock.ZXGPJG;
    if (!KindOf(stock.SFLX).CallLevel || !stock.SHJ || !(S > 0))
        return state;
    const double bullDistance = (S - *stock.SHJ) / S;
    state.Distance = stock.QZLX == 0 ? bullDistance : -bullDistance;
    state.Called = *state.Distance <= 0;
    if (state.Called)
        state.Residual = stock.NRLB.trimmed() == u"R" ? TResidualValue::NotYetFixed : TResidualValue::None;
    return state;
}

bool NearCallLevel(const TCallLevelState &state, double warning) {
    return state.Distance && !state.Called && *state.Distance <= warning;
}

QString CalledText() { return QStringLiteral("已收回（强制收回事件）"); }

QString CallLevelToolTip(const TCallLevelState &state) {
    if (!state.Distance)
        return {};
    const QString distance = QStringLiteral("距收回价 %1").arg(FormatPercent(*state.Distance * 100));
    return state.Called ? CalledText() + u'\n' + distance : distance;
}
