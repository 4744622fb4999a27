#include "GridCommand.h"

#include "CalculateGrid.h"
#include "ConvertError.h"
#include "GridModel.h"
#include "GridText.h"
#include "ListFileError.h"
#include "StockGrid.h"
#include "uXMLControl.h"

#include <memory>

namespace {

void PrintLine(std::FILE *stream, const QString &line) {
    std::fputs((line + u'\n').toUtf8().constData(), stream);
}

} // namespace

int RunGridCommand(const TGridOptions &options, std::FILE *out, std::FILE *err) {
    SetStoreMessageHandler([err](const QString &message) { PrintLine(err, message); });
    try {
        TLocalSetInfo store(options.FileName);
        store.LoadAll();
        TGridModel grid;
        FillStockGrid(grid, store, store.Count);
        if (options.Calculate && CalculateGrid(grid, store, store.Count))
            PrintLine(err, QString::fromUtf8(PriceWarning));
        PrintLine(out, GridLine(grid, 0, QStringLiteral("PriceValid")));
        for (int row = 1; row <= store.Count; ++row)
            PrintLine(out, GridLine(grid, row,
                                    store.Stocks[row - 1].PriceValid ? QStringLiteral("1")
                                                                     : QStringLiteral("0")));
    } catch (const EListFileError &error) {
        PrintLine(err, error.message());
        return 1;
    } catch (const EConvertError &error) {
        PrintLine(err, error.message());
        return 1;
    }
    std::fflush(out);
    return 0;
}
