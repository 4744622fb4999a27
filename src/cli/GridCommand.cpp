#include "GridCommand.h"

#include "CalculateGrid.h"
#include "ConvertError.h"
#include "GridExport.h"
#include "GridModel.h"
#include "GridText.h"
#include "ListFileError.h"
#include "QuoteRefresh.h"
#include "QuoteSettings.h"
#include "StockGrid.h"
#include "uXMLControl.h"

#include <QObject>

namespace {

void PrintLine(std::FILE *stream, const QString &line) {
    std::fputs((line + u'\n').toUtf8().constData(), stream);
}

// Runs one quote refresh over the loaded store, its progress and summary on `err`. Returns
// whether it ended without a save of the prices that the list file refused (deleted or
// unreadable: the store has shown its message, and the refresh stopped there); a file that
// cannot be written throws EListFileError as the store does.
bool RefreshPrices(TLocalSetInfo &store, TGridModel &grid, const QString &server, std::FILE *err) {
    TQuoteRefresh refresh(store, grid, server, AnswerFilePath(), TQuoteLimits{},
                          QuoteConnectionsSetting(server));
    QObject::connect(&refresh, &TQuoteRefresh::ProgressChanged, [err](int position) {
        PrintLine(err, QStringLiteral("获取实盘数据：%1%").arg(position));
    });
    refresh.RefreshRealPrices();
    PrintLine(err, refresh.SummaryText());
    return !refresh.SaveFailed();
}

} // namespace

int RunGridCommand(const TGridOptions &options, std::FILE *out, std::FILE *err) {
    SetStoreMessageHandler([err](const QString &message) { PrintLine(err, message); });
    bool pricesSaved = true;
    try {
        TLocalSetInfo store(options.FileName);
        if (!store.LoadAll())
            return 1; // the store has shown its message
        TGridModel grid;
        FillStockGrid(grid, store, store.Count);
        if (options.Refresh)
            pricesSaved = RefreshPrices(
                store, grid, options.QuoteServer.isEmpty() ? QuoteServerSetting() : options.QuoteServer,
                err);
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
            PrintLine(out, GridLine(grid, 0, QStringLiteral("PriceValid")));
            for (int row = 1; row <= store.Count; ++row)
                PrintLine(out, GridLine(grid, row,
                                        store.Stocks[row - 1].PriceValid ? QStringLiteral("1")
                                                                         : QStringLiteral("0")));
        }
    } catch (const EListFileError &error) {
        PrintLine(err, error.message());
        return 1;
    } catch (const EConvertError &error) {
        PrintLine(err, error.message());
        return 1;
    }
    std::fflush(out);
    return pricesSaved ? 0 : 1;
}
