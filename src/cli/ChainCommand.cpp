// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ChainCommand.h"

#include "calc/OptionBoard.h"
#include "cli/RunUntilDone.h"
#include "common/TradingSessions.h"
#include "grid/GridExport.h"
#include "quotes/GatewayOptions.h"
#include "quotes/QuoteSettings.h"
#include "store/ListFileError.h"
#include "store/uXMLControl.h"

namespace {

void PrintLine(std::FILE *stream, const QString &line) {
    std::fputs((line + u'\n').toUtf8().constData(), stream);
}

// The board's columns of one side and its limits' check.
QStringList SideTitles(const QString &side) {
    QStringList titles;
    for (TBoardColumn column : DefaultBoardColumns())
        titles << side + BoardColumnTitle(column);
    return titles << side + QStringLiteral("涨跌停核对");
}

QStringList SideCells(const std::optional<TBoardContract> &contract) {
    QStringList cells;
    for (TBoardColumn column : DefaultBoardColumns())
        cells << (contract ? BoardCellText(*contract, column) : QString());
    return cells << (contract ? BoardLimitsCheckText(*contract) : QString());
}

// The list's risk-free rate; 0 when the list cannot be read.
double ListRate(const QString &fileName, std::FILE *err) {
    SetStoreMessageHandler([err](const QString &message) { PrintLine(err, message); });
    try {
        TLocalSetInfo store(fileName);
        return store.GetRiskFreeRate();
    } catch (const EListFileError &error) {
        PrintLine(err, error.message());
    }
    return 0;
}

int PrintMonths(TGatewayOptions &gateway, const TChainOptions &options, std::FILE *out, std::FILE *err) {
    TGatewayOptions::TMonthsAnswer answer;
    RunUntilDone([&](std::function<void()> done) {
        gateway.Months(options.Fund, [&answer, done](const auto &given) {
            answer = given;
            done();
        });
    });
    if (!answer.Months) {
        PrintLine(err, QStringLiteral("%1：%2").arg(options.Fund, answer.Failure));
        return 1;
    }
    const auto line = [&](const QStringList &fields) {
        return options.Format == TGridFormat::Csv ? CsvLine(fields) : TabSeparatedLine(fields);
    };
    PrintLine(out, line({QStringLiteral("月份"), QStringLiteral("到期日")}));
    for (const TOptionMonth &month : *answer.Months)
        PrintLine(out, line({month.Month, month.Expiry.toString(Qt::ISODate)}));
    return 0;
}

} // namespace

int RunChainCommand(const TChainOptions &options, std::FILE *out, std::FILE *err) {
    TGatewayOptions gateway(options.QuoteServer.isEmpty() ? QuoteServerSetting() : options.QuoteServer);
    if (options.ListMonths)
        return PrintMonths(gateway, options, out, err);
    TGatewayOptions::TChainAnswer answer;
    RunUntilDone([&](std::function<void()> done) {
        gateway.Chain(options.Fund, options.Month, [&answer, done](const auto &given) {
            answer = given;
            done();
        });
    });
    if (!answer.Chain) {
        PrintLine(err, QStringLiteral("%1 %2：%3").arg(options.Fund, options.Month, answer.Failure));
        return 1;
    }
    const TOptionChain &chain = *answer.Chain;
    TBoardInputs inputs;
    inputs.FundLast = chain.UnderlyingLast;
    inputs.Rate = ListRate(options.FileName, err);
    inputs.Now = options.Date ? BeijingMoment(*options.Date, QTime(9, 30)) : SystemClock();
    inputs.LimitOverrides = OptionLimitsSetting();
    const TOptionBoard board = BuildOptionBoard(chain.Calls, chain.Puts, chain.Books, inputs);

    const bool csv = options.Format == TGridFormat::Csv;
    if (csv)
        std::fputs("\xEF\xBB\xBF", out); // the byte-order mark of the grid's CSV
    const auto print = [&](const QStringList &fields) {
        if (csv)
            std::fputs((CsvLine(fields) + QStringLiteral("\r\n")).toUtf8().constData(), out);
        else
            PrintLine(out, TabSeparatedLine(fields));
    };
    print(SideTitles(QStringLiteral("购")) + QStringList{QStringLiteral("行权价")} + SideTitles(QStringLiteral("沽")));
    for (const TBoardLine &line : board.Lines)
        print(SideCells(line.Call) + QStringList{BoardStrikeText(line)} + SideCells(line.Put));
    PrintLine(err, QStringLiteral("%1 %2 最新价 %3，%4 月到期日 %5，平值隐含波动率 %6")
                       .arg(chain.UnderlyingCode, chain.UnderlyingName, QString::number(chain.UnderlyingLast, 'f', 3),
                            chain.Month, chain.Expiry.toString(Qt::ISODate),
                            board.AtmVolatility ? QString::number(*board.AtmVolatility * 100, 'f', 2) + u'%'
                                                : QStringLiteral("—")));
    PrintLine(err, board.LimitsSummary());
    if (board.Unquoted > 0) {
        PrintLine(err, QStringLiteral("%1 个合约没有行情").arg(board.Unquoted));
        return PricesKeptStatus;
    }
    return 0;
}
