// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/OptionBoard.h"

#include "common/DateText.h"

#include "common/TradingSessions.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

struct TColumnName {
    TBoardColumn Column;
    const char *Title;
    const char *Key;
};

const TColumnName ColumnNames[] = {
    {TBoardColumn::Bid, "买价", "bid"},
    {TBoardColumn::Ask, "卖价", "ask"},
    {TBoardColumn::Last, "最新价", "last"},
    {TBoardColumn::ChangePercent, "涨跌幅", "change"},
    {TBoardColumn::Volume, "成交量", "volume"},
    {TBoardColumn::OpenInterest, "持仓量", "openInterest"},
    {TBoardColumn::Volatility, "隐含波动率", "iv"},
    {TBoardColumn::Delta, "Delta", "delta"},
    {TBoardColumn::Gamma, "Gamma", "gamma"},
    {TBoardColumn::Vega, "Vega", "vega"},
    {TBoardColumn::Theta, "Theta", "theta"},
    {TBoardColumn::BidSize, "买量", "bidSize"},
    {TBoardColumn::AskSize, "卖量", "askSize"},
    {TBoardColumn::UpperLimit, "涨停价", "upperLimit"},
    {TBoardColumn::LowerLimit, "跌停价", "lowerLimit"},
    {TBoardColumn::TimeValue, "时间价值", "timeValue"},
    {TBoardColumn::Leverage, "实际杠杆", "leverage"},
};

const TColumnName &NameOf(TBoardColumn column) { return ColumnNames[static_cast<int>(column)]; }

QString Price(double value) { return QString::number(value, 'f', 4); }
QString Price(const std::optional<double> &value) { return value ? Price(*value) : QString(); }
QString Whole(const std::optional<qint64> &value) { return value ? QString::number(*value) : QString(); }
const QString NoFigure = QStringLiteral("—");

QString PriceUsedText(const TBoardContract &contract) {
    const TContractFigures &figures = contract.Figures;
    switch (figures.PriceUsed) {
    case TBoardPrice::Mid:
        return QStringLiteral("由买卖价的中间价 %1 求得（买价 %2，卖价 %3）")
            .arg(Price(figures.Price), Price(contract.Book.Bid), Price(contract.Book.Ask));
    case TBoardPrice::Last:
        return QStringLiteral("由最新价 %1 求得（今日成交 %2 张，无完整的买卖价）")
            .arg(Price(figures.Price), Whole(contract.Book.Volume));
    case TBoardPrice::None:
        break;
    }
    return QStringLiteral("无可用价格：没有完整的买卖价，今日也没有成交（最新价是昨日结算价）");
}

QString GreeksPerContract(const TBoardContract &contract) {
    const double unit = contract.Book.ContractUnit.value_or(10000);
    const TOptionGreeks each = ScaledGreeks(*contract.Figures.Greeks, unit);
    return QStringLiteral("每张合约（%1 份）：Delta %2，Gamma %3，Vega %4，Theta %5，Rho %6\n"
                          "每份：Rho %7（利率每 1 个百分点）")
        .arg(QString::number(unit, 'f', 0), QString::number(each.Delta, 'f', 2), QString::number(each.Gamma, 'f', 2),
             QString::number(each.Vega, 'f', 2), QString::number(each.Theta, 'f', 2), QString::number(each.Rho, 'f', 2),
             QString::number(contract.Figures.Greeks->Rho, 'f', 4));
}

QString GreekText(const TBoardContract &contract, double TOptionGreeks::*greek, int decimals) {
    return contract.Figures.Greeks ? QString::number((*contract.Figures.Greeks).*greek, 'f', decimals) : NoFigure;
}

bool IsGreek(TBoardColumn column) {
    return column == TBoardColumn::Delta || column == TBoardColumn::Gamma || column == TBoardColumn::Vega ||
           column == TBoardColumn::Theta;
}

// The years left of each expiry, worked out once per board: the dates' conversions cost more
// than a contract's figures.
class TYearsByExpiry {
public:
    explicit TYearsByExpiry(const QDateTime &now) : m_now(now) {}
    std::optional<double> operator()(TDateTime expiry) {
        const auto known = m_years.find(expiry);
        if (known != m_years.end())
            return known->second;
        return m_years[expiry] = BoardYears(FromDateTime(expiry).date(), m_now);
    }

private:
    QDateTime m_now;
    std::map<TDateTime, std::optional<double>> m_years;
};

} // namespace

QString BoardColumnTitle(TBoardColumn column) { return QString::fromUtf8(NameOf(column).Title); }

QString BoardColumnKey(TBoardColumn column) { return QString::fromLatin1(NameOf(column).Key); }

std::optional<TBoardColumn> BoardColumnFromKey(const QString &key) {
    for (const TColumnName &name : ColumnNames)
        if (key == QLatin1String(name.Key))
            return name.Column;
    return std::nullopt;
}

QList<TBoardColumn> DefaultBoardColumns() {
    QList<TBoardColumn> columns;
    for (int i = 0; i <= static_cast<int>(TBoardColumn::Theta); ++i)
        columns << static_cast<TBoardColumn>(i);
    return columns;
}

QList<TBoardColumn> AllBoardColumns() {
    QList<TBoardColumn> columns;
    for (const TColumnName &name : ColumnNames)
        columns << name.Column;
    return columns;
}

QString TOptionBoard::LimitsSummary() const {
    QString text = QStringLiteral("涨跌停价与交易所一致：%1/%2").arg(LimitsAgreeing).arg(LimitsChecked);
    if (!Disagreeing.isEmpty())
        text += QStringLiteral("，不一致的合约：") + Disagreeing.join(QStringLiteral("、"));
    return text;
}

TOptionBoard BuildOptionBoard(const QList<TStockInfo> &calls, const QList<TStockInfo> &puts,
                              const QHash<QString, TContractBook> &books, const TBoardInputs &inputs) {
    // A line per (adjusted, flag, unit, strike): adjusted contracts never share a standard line.
    using TKey = std::tuple<bool, QString, double, double>;
    std::map<TKey, TBoardLine> lines;
    TYearsByExpiry years(BeijingTime(inputs.Now));
    const auto place = [&](const TStockInfo &row, bool call) {
        TContractBook book = books.value(row.QZCode);
        const bool adjusted = book.Adjusted();
        const TKey key{adjusted, adjusted ? book.Adjustment : QString(),
                       adjusted ? book.ContractUnit.value_or(0) : 0, row.XQJG};
        TBoardLine &line = lines[key];
        line.Strike = row.XQJG;
        line.Adjusted = adjusted;
        if (adjusted) {
            line.Adjustment = book.Adjustment;
            line.ContractUnit = book.ContractUnit;
        }
        TContractFigures figures = BoardContractFigures(row, book, inputs, years(row.XQRQ));
        (call ? line.Call : line.Put) = TBoardContract{row, std::move(book), std::move(figures)};
    };
    for (const TStockInfo &row : calls)
        place(row, true);
    for (const TStockInfo &row : puts)
        place(row, false);
    TOptionBoard board;
    // Reserved: growing would copy every line made so far, each with two whole contracts.
    board.Lines.reserve(qsizetype(lines.size()));
    for (auto &[key, line] : lines)
        board.Lines.append(std::move(line));
    // The standard lines come first in the map, by rising strike; adjusted ones by flag and unit:
    // order those by rising strike too.
    const auto firstAdjusted = std::find_if(board.Lines.begin(), board.Lines.end(),
                                            [](const TBoardLine &line) { return line.Adjusted; });
    std::stable_sort(firstAdjusted, board.Lines.end(),
                     [](const TBoardLine &a, const TBoardLine &b) { return a.Strike < b.Strike; });
    double nearest = 0;
    for (int i = 0; i < board.Lines.size(); ++i) {
        const TBoardLine &line = board.Lines[i];
        for (const std::optional<TBoardContract> *contract : {&line.Call, &line.Put}) {
            if (!*contract)
                continue;
            const TContractFigures &figures = (*contract)->Figures;
            board.Unquoted += (*contract)->Book.Quoted() ? 0 : 1;
            if (!figures.LimitsAgree)
                continue;
            ++board.LimitsChecked;
            if (*figures.LimitsAgree)
                ++board.LimitsAgreeing;
            else
                board.Disagreeing << (*contract)->Row.QZCode;
        }
        const double distance = std::abs(line.Strike - inputs.FundLast);
        if (!line.Adjusted && (board.NearestLine < 0 || distance < nearest)) {
            board.NearestLine = i;
            nearest = distance;
        }
    }
    if (board.NearestLine >= 0) {
        double sum = 0;
        int solved = 0;
        const TBoardLine &atm = board.Lines[board.NearestLine];
        for (const std::optional<TBoardContract> *contract : {&atm.Call, &atm.Put})
            if (*contract && (*contract)->Figures.Volatility == TBoardVolatility::Solved) {
                sum += (*contract)->Figures.Sigma;
                ++solved;
            }
        if (solved > 0)
            board.AtmVolatility = sum / solved;
    }
    return board;
}

QString BoardCellText(const TBoardContract &contract, TBoardColumn column) {
    const TContractBook &book = contract.Book;
    const TContractFigures &figures = contract.Figures;
    switch (column) {
    case TBoardColumn::Bid: return Price(book.Bid);
    case TBoardColumn::Ask: return Price(book.Ask);
    case TBoardColumn::Last: return contract.Row.ZXQZJG > 0 ? Price(contract.Row.ZXQZJG) : QString();
    case TBoardColumn::ChangePercent:
        return book.ChangePercent ? QString::number(*book.ChangePercent, 'f', 2) + u'%' : QString();
    case TBoardColumn::Volume: return Whole(book.Volume);
    case TBoardColumn::OpenInterest: return Whole(book.OpenInterest);
    case TBoardColumn::Volatility:
        switch (figures.Volatility) {
        case TBoardVolatility::Solved: return QString::number(figures.Sigma * 100, 'f', 2) + u'%';
        case TBoardVolatility::NoSolution: return QStringLiteral("无解");
        default: return NoFigure;
        }
    case TBoardColumn::Delta: return GreekText(contract, &TOptionGreeks::Delta, 4);
    case TBoardColumn::Gamma: return GreekText(contract, &TOptionGreeks::Gamma, 4);
    case TBoardColumn::Vega: return GreekText(contract, &TOptionGreeks::Vega, 5);
    case TBoardColumn::Theta: return GreekText(contract, &TOptionGreeks::Theta, 5);
    case TBoardColumn::BidSize: return Whole(book.BidSize);
    case TBoardColumn::AskSize: return Whole(book.AskSize);
    case TBoardColumn::UpperLimit: return Price(book.UpperLimit);
    case TBoardColumn::LowerLimit: return Price(book.LowerLimit);
    case TBoardColumn::TimeValue: return figures.TimeValue ? Price(*figures.TimeValue) : NoFigure;
    case TBoardColumn::Leverage: return figures.Leverage ? QString::number(*figures.Leverage, 'f', 2) : NoFigure;
    }
    return {};
}

QString BoardCellToolTip(const TBoardContract &contract, TBoardColumn column) {
    const TContractFigures &figures = contract.Figures;
    if (column == TBoardColumn::Volatility) {
        if (figures.Volatility == TBoardVolatility::NoTime)
            return QStringLiteral("已过到期日 15:00，不再计算");
        QString text = PriceUsedText(contract);
        if (figures.Volatility == TBoardVolatility::NoSolution)
            text += QStringLiteral("；该价格不在无套利区间内，无解");
        return text;
    }
    if (IsGreek(column) && figures.Greeks)
        return GreeksPerContract(contract);
    if ((column == TBoardColumn::UpperLimit || column == TBoardColumn::LowerLimit) && figures.OwnLimits) {
        const bool upper = column == TBoardColumn::UpperLimit;
        const QString own = Price(upper ? figures.OwnLimits->upper : figures.OwnLimits->lower);
        const QString exchange = Price(upper ? contract.Book.UpperLimit : contract.Book.LowerLimit);
        if (figures.LimitsAgree && !*figures.LimitsAgree)
            return QStringLiteral("与交易所不一致：交易所 %1，Velmora 按规则算得 %2").arg(exchange, own);
        return QStringLiteral("Velmora 按规则算得 %1").arg(own);
    }
    return {};
}

QString BoardStrikeText(const TBoardLine &line) {
    const double thousandths = line.Strike * 1000;
    QString text = QString::number(line.Strike, 'f', std::abs(thousandths - std::round(thousandths)) < 1e-6 ? 3 : 4);
    if (line.Adjusted) {
        text += u' ' + (line.Adjustment.isEmpty() ? QStringLiteral("调整") : line.Adjustment);
        if (line.ContractUnit)
            text += u' ' + QString::number(*line.ContractUnit, 'f', 0);
    }
    return text;
}

QString BoardLimitsCheckText(const TBoardContract &contract) {
    if (!contract.Figures.LimitsAgree)
        return {};
    return *contract.Figures.LimitsAgree ? QStringLiteral("一致") : QStringLiteral("不一致");
}
