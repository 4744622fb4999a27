// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PositionsCommand.h"

#include "calc/ExerciseClose.h"
#include "calc/OptionModel.h"
#include "calc/PositionLines.h"
#include "cli/RunUntilDone.h"
#include "common/ConvertError.h"
#include "grid/PositionsExport.h"
#include "quotes/ExerciseHistory.h"
#include "quotes/QuoteSettings.h"
#include "store/ListFileError.h"
#include "store/uXMLControl.h"

namespace {

void PrintLine(std::FILE *stream, const QString &line) {
    std::fputs((line + u'\n').toUtf8().constData(), stream);
}

// The unadjusted closes the expired held rows are exercised at, one request per underlying;
// nothing asked (and no gateway started) when no held row has expired. The underlyings without
// them are named on `err`: those rows are valued at the last price, as their note says.
TExerciseCloses FetchExerciseCloses(const TLocalSetInfo &store, const QDate &today, std::FILE *err) {
    const QHash<QString, int> needed = ExpiredUnderlyings(store.Stocks, store.Count, today);
    if (needed.isEmpty())
        return {};
    TVolatilityClient client(QuoteServerSetting());
    TExerciseHistory history;
    RunUntilDone([&](std::function<void()> done) {
        FetchExerciseHistory(client, needed, [&history, done](const TExerciseHistory &fetched) {
            history = fetched;
            done();
        });
    });
    for (const QString &failure : history.Failures)
        PrintLine(err, QStringLiteral("velmora-cli: 无行权日收盘价：%1").arg(failure));
    return history.Closes;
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
        const TExerciseCloses closes = FetchExerciseCloses(store, today, err);
        TPositionInputs inputs{.Today = today, .Model = std::nullopt, .ExerciseClose = ExerciseCloseFrom(closes)};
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
