// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FigureText.h"

#include "common/InstrumentKind.h"
#include "common/NumberText.h"

QString NoFigureText(TNoFigure reason) {
    switch (reason) {
    case TNoFigure::NoValue: return QStringLiteral("***");
    case TNoFigure::NoDailyLimit: return QString::fromUtf8(NoLimitText);
    case TNoFigure::NoSolution: return QStringLiteral("无解");
    }
    return {};
}

QString FigureText(const TFigure &figure, TFigureKind kind, int priceDecimals) {
    if (const TNoFigure *reason = std::get_if<TNoFigure>(&figure))
        return NoFigureText(*reason);
    const double value = std::get<double>(figure);
    return kind == TFigureKind::Price ? FormatFixed(value, priceDecimals) : FormatPercent(value);
}
