// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ChartCommand.h"

#include "charts/ChartView.h"
#include "common/ConvertError.h"
#include "store/ListFileError.h"
#include "calc/PnlChart.h"
#include "calc/SmileChart.h"
#include "calc/ValueChart.h"
#include "store/uXMLControl.h"

#include <QImage>
#include <QSaveFile>
#include <QWidget>

#include <memory>

namespace {

void PrintLine(std::FILE *stream, const QString &line) {
    std::fputs(QStringLiteral("velmora-cli: %1\n").arg(line).toUtf8().constData(), stream);
}

// The chart's view, or its reason; nothing of a chart whose Reason is set.
template <typename Chart>
std::unique_ptr<QWidget> View(const Chart &chart, QWidget *(*newView)(const Chart &), QString &reason) {
    if (!chart.Reason.isEmpty()) {
        reason = chart.Reason;
        return nullptr;
    }
    if (const QString error = ChartModuleError(); !error.isEmpty()) {
        reason = QStringLiteral("图表模块不可用：%1").arg(error);
        return nullptr;
    }
    return std::unique_ptr<QWidget>(newView(chart));
}

bool WritePng(const QImage &image, const QString &path, QString &reason) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        reason = QStringLiteral("保存失败：%1（%2）").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

int RunChartCommand(const TChartOptions &options, std::FILE *err) {
    SetStoreMessageHandler([err](const QString &message) {
        std::fputs((message + u'\n').toUtf8().constData(), err);
    });
    try {
        TLocalSetInfo store(options.FileName);
        if (!store.LoadAll())
            return 1; // the store has shown its message
        const bool byUnderlying = options.Pnl && !options.Underlying.isEmpty();
        if (!byUnderlying && (options.Row < 1 || options.Row > store.Count)) {
            PrintLine(err, QStringLiteral("--row %1 is not in the list (rows 1 to %2)").arg(options.Row).arg(store.Count));
            return 1;
        }
        const TValuationInputs model{options.ValuationDate, store.GetRiskFreeRate()};
        QString reason;
        std::unique_ptr<QWidget> view;
        if (options.Pnl)
            view = View(PnlChart(store.Stocks, store.Count,
                                 byUnderlying ? options.Underlying : store.Stocks[options.Row - 1].GPCode, model),
                        &NewPnlChartView, reason);
        else if (options.Smile)
            view = View(SmileChart(store.Stocks, store.Count, options.Row - 1, model, std::nullopt), &NewSmileChartView,
                        reason);
        else
            view = View(ValueChart(store.Stocks[options.Row - 1], model), &NewValueChartView, reason);
        if (!view || !WritePng(RenderChartView(*view, options.Size), options.Out, reason)) {
            PrintLine(err, reason);
            return 1;
        }
    } catch (const EListFileError &error) {
        PrintLine(err, error.message());
        return 1;
    } catch (const EConvertError &error) {
        PrintLine(err, error.message());
        return 1;
    }
    return 0;
}
