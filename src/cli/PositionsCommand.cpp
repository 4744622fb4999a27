// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PositionsCommand.h"

#include "calc/OptionModel.h"
#include "calc/PositionLines.h"
#include "common/ConvertError.h"
#include "grid/PositionsExport.h"
#include "store/ListFileError.h"
#include "store/uXMLControl.h"

namespace {

void PrintLine(std::FILE *stream, const QString &line) {
    std::fputs((line + u'\n').toUtf8().constData(), stream);
}

} // namespace

int RunPositionsCommand(const TPositionsOptions &options, const QDate &today, std::FILE *out, std::FILE *err) {
    SetStoreMessageHandler([err](const QString &message) { PrintLine(err, message); });
    if (options.ValuationDate) {
        if (const QString error = OptionModelError(); !error.isEmpty()) {
            PrintLine(err, QStringLiteral("期权模型不可用：%1").arg(error));
            return 1;
        }
    }
    QList<TPositionLine> lines;
    try {
        TLocalSetInfo store(options.FileName);
        if (!store.LoadAll())
            return 1; // the store has shown its message
        TPositionInputs inputs{.Today = today, .Model = std::nullopt, .ExerciseClose = nullptr};
        if (options.ValuationDate)
            inputs.Model = TValuationInputs{*options.ValuationDate, store.GetRiskFreeRate()};
        lines = PositionLines(PositionTable(store.Stocks, store.Count, inputs), inputs.Model.has_value());
    } catch (const EListFileError &error) {
        PrintLine(err, error.message());
        return 1;
    } catch (const EConvertError &error) {
        PrintLine(err, error.message());
        return 1;
    }
    const QByteArray text = options.Csv ? PositionsCsv(lines) : PositionsTabSeparated(lines).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), out);
    std::fflush(out);
    return 0;
}
