// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/GridCommand.h"

#include "calc/CalculateGrid.h"
#include "common/ConvertError.h"
#include "grid/GridExport.h"
#include "grid/GridModel.h"
#include "cli/CallLevelFields.h"
#include "cli/GridText.h"
#include "cli/RunUntilDone.h"
#include "store/ListFileError.h"
#include "calc/OptionModel.h"
#include "quotes/QuoteRefresh.h"
#include "quotes/QuoteSettings.h"
#include "grid/GridPass.h"
#include "store/uXMLControl.h"

#include <QObject>

#include <exception>
#include <optional>

#include <unistd.h>

namespace {

void PrintLine(std::FILE *stream, const QString &line) {
    std::fputs((line + u'\n').toUtf8().constData(), stream);
}

// How a refresh of the command line ended.
enum class TRefreshEnd { AllFetched, PricesKept, SaveFailed };

// Runs one quote refresh over the loaded store, its summary on `err`, and its progress too when
// `err` is a terminal: one line rewritten in place, so that logs get the summary alone. A file
// that cannot be written throws EListFileError as the store does; a list file that refused the
// save of the prices (deleted or unreadable: the store has shown its message, and the refresh
// stopped there) gives SaveFailed. The gateway the refresh started is let go at its end.
TRefreshEnd RefreshPrices(TQuoteRefresh &refresh, std::FILE *err) {
    const bool terminal = ::isatty(::fileno(err)) == 1;
    if (terminal)
        QObject::connect(&refresh, &TQuoteRefresh::ProgressChanged, [err](int position) {
            std::fputs(QStringLiteral("\r获取实盘数据：%1%").arg(position).toUtf8().constData(), err);
            std::fflush(err);
        });
    RunUntilDone([&refresh](std::function<void()> done) {
        QObject::connect(&refresh, &TQuoteRefresh::Finished, &refresh, done);
        refresh.Start();
    });
    refresh.ReleaseGateway();
    if (const std::exception_ptr error = refresh.WriteError())
        std::rethrow_exception(error);
    if (terminal)
        std::fputs("\r\x1b[K", err); // the progress line gives way to the summary
    PrintLine(err, refresh.SummaryText());
    if (refresh.SaveFailed())
        return TRefreshEnd::SaveFailed;
    return refresh.FailureCount() > 0 ? TRefreshEnd::PricesKept : TRefreshEnd::AllFetched;
}

} // namespace

int RunGridCommand(const TGridOptions &options, std::FILE *out, std::FILE *err) {
    SetStoreMessageHandler([err](const QString &message) { PrintLine(err, message); });
    TRefreshEnd refreshEnd = TRefreshEnd::AllFetched;
    // The option model's module is loaded before anything is read or fetched.
    if (options.ValuationDate) {
        if (const QString error = OptionModelError(); !error.isEmpty()) {
            PrintLine(err, QStringLiteral("期权模型不可用：%1").arg(error));
            return 1;
        }
    }
    try {
        TLocalSetInfo store(options.FileName);
        if (!store.LoadAll())
            return 1; // the store has shown its message
        TGridModel grid;
        FillStockGrid(grid, store, store.Count);
        // Kept to the end, so that the gateway it started ends while the grid is printed.
        std::optional<TQuoteRefresh> refresh;
        if (options.Refresh) {
            const QString server = options.QuoteServer.isEmpty() ? QuoteServerSetting() : options.QuoteServer;
            refresh.emplace(store, grid, server, AnswerFilePath(), TQuoteLimits{}, QuoteConnectionsSetting(server));
            refreshEnd = RefreshPrices(*refresh, err);
        }
        std::optional<TValuationInputs> model;
        if (options.ValuationDate)
            model = TValuationInputs{*options.ValuationDate, store.GetRiskFreeRate()};
        if (options.Calculate &&
            CalculateGrid(grid, store.Stocks, store.Count, model, OptionLimitsSetting()))
            PrintLine(err, QString::fromUtf8(PriceWarning));
        if (options.Format == TGridFormat::Csv) {
            const QByteArray csv = GridCsv(grid);
            std::fwrite(csv.constData(), 1, size_t(csv.size()), out);
        } else {
            const bool callLevels = HasCallLevels(grid, store.Count);
            const auto callLevelFields = [&](int row) { return callLevels ? CallLevelFields(grid, row) : QString(); };
            PrintLine(out, GridLine(grid, 0, QStringLiteral("PriceValid")) + callLevelFields(0));
            for (int row = 1; row <= store.Count; ++row)
                PrintLine(out, GridLine(grid, row,
                                        store.Stocks[row - 1].PriceValid ? QStringLiteral("1")
                                                                         : QStringLiteral("0")) +
                                   callLevelFields(row));
        }
    } catch (const EListFileError &error) {
        PrintLine(err, error.message());
        return 1;
    } catch (const EConvertError &error) {
        PrintLine(err, error.message());
        return 1;
    }
    std::fflush(out);
    switch (refreshEnd) {
    case TRefreshEnd::AllFetched: return 0;
    case TRefreshEnd::PricesKept: return PricesKeptStatus;
    case TRefreshEnd::SaveFailed: return 1;
    }
    return 1;
}
