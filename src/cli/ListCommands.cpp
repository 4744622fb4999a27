// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ListCommands.h"

#include "cli/AddedRows.h"
#include "cli/RunUntilDone.h"
#include "common/ConvertError.h"
#include "common/DateText.h"
#include "quotes/AddByCode.h"
#include "quotes/GatewayOptions.h"
#include "store/ListFileError.h"
#include "store/uXMLControl.h"

#include <QDate>

#include <algorithm>
#include <functional>

namespace {

void PrintLine(std::FILE *stream, const QString &line) {
    std::fputs((line + u'\n').toUtf8().constData(), stream);
}

// Runs `operation` on a loaded store of `fileName`, turning the store's failures into status 1.
int WithStore(const QString &fileName, std::FILE *err,
              const std::function<int(TLocalSetInfo &)> &operation) {
    SetStoreMessageHandler([err](const QString &message) { PrintLine(err, message); });
    try {
        TLocalSetInfo store(fileName);
        if (!store.LoadAll())
            return 1; // the store has shown its message
        return operation(store);
    } catch (const EListFileError &error) {
        PrintLine(err, error.message());
    } catch (const EConvertError &error) {
        PrintLine(err, error.message());
    }
    return 1;
}

} // namespace

int RunAddCommand(const TAddOptions &options, std::FILE *out, std::FILE *err) {
    return WithStore(options.FileName, err, [&](TLocalSetInfo &store) {
        TGatewayOptions gateway(options.QuoteServer);
        QList<TStockInfo> added;
        QStringList listed; // already in the list, or named twice
        bool lookUpFailed = false;
        const auto isNew = [&](const QString &code) {
            const bool known = ListedInStore(store, code) ||
                               std::any_of(added.begin(), added.end(),
                                           [&](const TStockInfo &row) { return row.QZCode == code; });
            if (known && !listed.contains(code))
                listed << code;
            return !known;
        };
        if (!options.ChainFund.isEmpty()) {
            TGatewayOptions::TChainAnswer answer;
            RunUntilDone([&](std::function<void()> done) {
                gateway.Chain(options.ChainFund, options.ChainMonth, [&answer, done](const auto &given) {
                    answer = given;
                    done();
                });
            });
            if (!answer.Chain) {
                PrintLine(err, QStringLiteral("%1 %2：%3").arg(options.ChainFund, options.ChainMonth, answer.Failure));
                return 3;
            }
            for (const QList<TStockInfo> &side : {answer.Chain->Calls, answer.Chain->Puts})
                for (const TStockInfo &row :
                     options.Strikes ? NearestStrikes(side, answer.Chain->UnderlyingLast, *options.Strikes) : side)
                    if (isNew(row.QZCode))
                        added.append(row);
        } else {
            // One look-up after another, in the order typed, within one event loop.
            std::function<void(qsizetype)> lookUpFrom;
            RunUntilDone([&](std::function<void()> done) {
                lookUpFrom = [&, done](qsizetype next) {
                    while (next < options.Codes.size() && !isNew(options.Codes[next].trimmed()))
                        ++next;
                    if (next == options.Codes.size()) {
                        done();
                        return;
                    }
                    const QString code = options.Codes[next].trimmed();
                    gateway.LookUp(code, [&, next, code](const TTermsAnswer &answer) {
                        if (answer.Row) {
                            added.append(*answer.Row);
                        } else {
                            PrintLine(err, QStringLiteral("%1：%2").arg(code, answer.Failure));
                            lookUpFailed = true;
                        }
                        lookUpFrom(next + 1);
                    });
                };
                lookUpFrom(0);
            });
        }
        if (!FillAddedRows(options, added, err)) // --quantity, --cost, --volatility hv60
            lookUpFailed = true;
        // Codes known already are left out before their look-ups; AddToList finds none more.
        const TAddToListResult result = AddToList(store, added);
        for (const QString &code : listed + result.Listed)
            PrintLine(err, QStringLiteral("%1：已在列表中").arg(code));
        if (!result.Refused.isEmpty()) {
            PrintLine(err, result.Refused);
            return 1;
        }
        if (!result.Written)
            return 1; // the store has shown its message
        for (const TStockInfo &row : result.Added)
            PrintLine(out, QStringLiteral("已加入：%1 %2").arg(row.QZCode, row.QZName));
        return lookUpFailed ? 3 : 0;
    });
}

int RunRemoveExpiredCommand(const QString &fileName, const QDate &today, std::FILE *out,
                            std::FILE *err) {
    return WithStore(fileName, err, [&](TLocalSetInfo &store) {
        const QList<int> expired = store.ExpiredStocks(today);
        if (expired.isEmpty()) {
            PrintLine(err, QStringLiteral("没有已到期的权证或期权（行权日期早于 %1）").arg(today.toString(Qt::ISODate)));
            return 0;
        }
        QStringList removed;
        for (const int index : expired)
            removed << QStringLiteral("已删除：%1 %2（行权日期 %3）")
                           .arg(store.Stocks[index].QZCode, store.Stocks[index].QZName,
                                FromDateTime(store.Stocks[index].XQRQ).date().toString(Qt::ISODate));
        if (!store.RemoveStocks(expired))
            return 1;
        for (const QString &line : removed)
            PrintLine(out, line);
        return 0;
    });
}
