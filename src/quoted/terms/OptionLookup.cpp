// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/terms/OptionLookup.h"

#include "quoted/hongkong/HkexWarrantList.h"
#include "quoted/terms/ListedMonths.h"
#include "quoted/terms/OptionJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cstdio>

namespace {

TGatewayAnswer Json(int status, const QJsonObject &object) {
    return {status, QJsonDocument(object).toJson(QJsonDocument::Compact)};
}

TGatewayAnswer Refusal(int status, const QString &reason) {
    return Json(status, {{QStringLiteral("reason"), reason}});
}

// Why Outcome cannot be part of an answer (the option's terms or the fund's prices missing),
// as the error to answer; nothing when it can. A part that is unknown everywhere is a 404 only
// when it is what was asked for (Asked); otherwise the services failed the answer.
std::optional<TGatewayAnswer> PartFailure(const TQuoteOutcome &Outcome, bool Asked) {
    if (Outcome.Status != 200)
        return Refusal(Outcome.Status == 404 && !Asked ? 502 : Outcome.Status, Outcome.Reason);
    if (Outcome.Symbol.Kind == TSymbolKind::Option && !Outcome.Quote.Terms)
        return Refusal(502, QStringLiteral("%1：%2 的应答中没有合约条款").arg(Outcome.Symbol.Symbol, Outcome.Source));
    if (!Outcome.Quote.Previous)
        return Refusal(502, QStringLiteral("%1：%2 的应答中没有%3")
                                .arg(Outcome.Symbol.Symbol, Outcome.Source, PreviousPriceName(Outcome.Symbol.Kind)));
    return std::nullopt;
}

// A Hong Kong security's quote as part of a warrant's terms: its name and last price, and its
// previous close when the service gave one.
QJsonObject HongKongQuoteObject(const TQuoteOutcome &Outcome) {
    QJsonObject object{{QStringLiteral("code"), Outcome.Symbol.Code},
                       {QStringLiteral("symbol"), Outcome.Symbol.Symbol},
                       {QStringLiteral("name"), Outcome.Quote.Name},
                       {QStringLiteral("last"), Outcome.Quote.Price}};
    if (Outcome.Quote.Previous)
        object.insert(QStringLiteral("previousClose"), *Outcome.Quote.Previous);
    if (Outcome.DelayMinutes > 0)
        object.insert(QStringLiteral("delayMinutes"), Outcome.DelayMinutes);
    return object;
}

void Later(QObject *context, std::function<void()> call) {
    QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

std::optional<TGatewayAnswer> FundRefusal(const QString &Fund) {
    if (FundSymbol(Fund))
        return std::nullopt;
    return Refusal(400, QStringLiteral("%1：基金代码应为 6 位数字（上交所 5 开头，深交所 1 开头）").arg(Fund));
}

TGatewayAnswer NoSinaRefusal() {
    return Refusal(502, QStringLiteral("期权合约列表只有 sina 提供，行情来源中没有 sina"));
}

} // namespace

struct TOptionLookup::TChainWork {
    TGatewaySymbol Fund;
    QString Month;
    TDone Done;
    QStringList Calls, Puts;
    QHash<QString, TQuoteOutcome> Outcomes; // by symbol, the fund's too
    qsizetype Left = 0;                     // lookups not yet answered
};

struct TOptionLookup::TMonthsWork {
    TGatewaySymbol Fund;
    TDone Done;
    QMap<QString, TKeptOptionLists::TMonth> Lists; // by month, ascending
    qsizetype Left = 0;                           // expiries not yet looked up
    std::optional<TGatewayAnswer> Failure;        // the first expiry that could not be had
};

TOptionLookup::TOptionLookup(TQuoteGateway &Gateway, TOptions Options, QObject *parent)
    : QObject(parent), m_gateway(Gateway), m_options(std::move(Options)) {
    if (!m_options.Log)
        m_options.Log = [](const QString &line) {
            std::fputs(qUtf8Printable(QStringLiteral("velmora-quoted: %1\n").arg(line)), stderr);
        };
    if (!m_options.Clock)
        m_options.Clock = SystemClock;
}

TOptionLookup::~TOptionLookup() = default;

void TOptionLookup::Terms(const QString &Code, TDone Done) {
    const std::optional<TGatewaySymbol> asked = TermsSymbol(Code);
    if (asked && asked->Kind == TSymbolKind::HongKong) {
        HongKongTerms(Code, std::move(Done));
        return;
    }
    if (!asked) {
        Later(this, [Code, Done] {
            Done(Refusal(400, QStringLiteral("%1：合约编码应为 8 位数字，上交所 10 开头，深交所 90 或 91 开头；"
                                             "港交所权证代码为 5 位数字")
                                  .arg(Code)));
        });
        return;
    }
    m_gateway.LookupQuote(*asked, [this, Done](const TQuoteOutcome &contract) {
        if (const std::optional<TGatewayAnswer> failure = PartFailure(contract, true)) {
            Done(*failure);
            return;
        }
        // The readers accept only a fund of the option's own exchange.
        const TGatewaySymbol fund = *FundSymbol(contract.Quote.Terms->UnderlyingCode);
        m_gateway.LookupQuote(fund, [contract, Done](const TQuoteOutcome &fundOutcome) {
            if (const std::optional<TGatewayAnswer> failure = PartFailure(fundOutcome, false)) {
                Done(*failure);
                return;
            }
            QJsonObject terms = ContractObject(contract);
            terms.insert(QStringLiteral("underlying"), FundObject(fundOutcome));
            Done(Json(200, terms));
        });
    });
}

void TOptionLookup::HongKongTerms(const QString &Code, TDone Done) {
    if (!m_options.Hkex) {
        Later(this, [Code, Done] { Done(Refusal(502, QStringLiteral("%1：网关没有配置港交所权证列表").arg(Code))); });
        return;
    }
    if (!m_options.HkexCbbc) {
        m_options.Hkex->Find(Code, [this, Code, Done](const THkexWarrantList::TFound &found) {
            HongKongQuotes(Code, found, Done);
        });
        return;
    }
    // Both lists at once, since the code's range is shared: what either holds, else why neither
    // does (a list not to be had before a code unknown to the other).
    auto found = std::make_shared<std::pair<std::optional<THkexWarrantList::TFound>, std::optional<THkexWarrantList::TFound>>>();
    const auto settle = [this, Code, Done, found] {
        if (!found->first || !found->second)
            return;
        const THkexWarrantList::TFound &warrant = *found->first, &contract = *found->second;
        if (warrant.Warrant || (!contract.Warrant && warrant.Status != 404)) {
            HongKongQuotes(Code, warrant, Done);
            return;
        }
        THkexWarrantList::TFound answer = contract;
        if (!contract.Warrant && contract.Status == 404)
            answer.Reason = warrant.Reason + QStringLiteral("；") + contract.Reason;
        HongKongQuotes(Code, answer, Done);
    };
    m_options.Hkex->Find(Code, [found, settle](const THkexWarrantList::TFound &warrant) {
        found->first = warrant;
        settle();
    });
    m_options.HkexCbbc->Find(Code, [found, settle](const THkexWarrantList::TFound &contract) {
        found->second = contract;
        settle();
    });
}

void TOptionLookup::HongKongQuotes(const QString &Code, const THkexWarrantList::TFound &Found, const TDone &Done) {
    if (!Found.Warrant) {
        Done(Refusal(Found.Status, Found.Reason));
        return;
    }
    const THkexWarrant warrant = *Found.Warrant;
    m_gateway.LookupQuote(*HongKongGatewaySymbol(Code), [this, warrant, Done](const TQuoteOutcome &quote) {
        if (quote.Status != 200) {
            Done(Refusal(quote.Status, quote.Reason));
            return;
        }
        m_gateway.LookupQuote(*HongKongGatewaySymbol(warrant.Underlying), [warrant, quote, Done](const TQuoteOutcome &underlying) {
            if (underlying.Status != 200) {
                Done(Refusal(underlying.Status == 404 ? 502 : underlying.Status, underlying.Reason));
                return;
            }
            QJsonObject terms = HongKongQuoteObject(quote);
            if (warrant.CallLevel) {
                terms.insert(QStringLiteral("type"), warrant.Call ? QStringLiteral("bull") : QStringLiteral("bear"));
                terms.insert(QStringLiteral("callLevel"), *warrant.CallLevel);
                terms.insert(QStringLiteral("category"), warrant.Category);
                terms.insert(QStringLiteral("called"), warrant.Called);
            } else {
                terms.insert(QStringLiteral("type"), warrant.Call ? QStringLiteral("call") : QStringLiteral("put"));
            }
            terms.insert(QStringLiteral("strike"), warrant.Strike);
            // Cash settled at maturity; the last trading day is four trading days earlier.
            terms.insert(QStringLiteral("expiry"), warrant.Maturity.toString(Qt::ISODate));
            terms.insert(QStringLiteral("entitlementRatio"), warrant.EntitlementRatio);
            terms.insert(QStringLiteral("source"), QStringLiteral("hkex"));
            terms.insert(QStringLiteral("priceSource"), quote.Source);
            terms.insert(QStringLiteral("underlying"), HongKongQuoteObject(underlying));
            Done(Json(200, terms));
        });
    });
}

void TOptionLookup::Chain(const QString &Fund, const QString &Month, TDone Done) {
    static const QRegularExpression month(QStringLiteral(R"(\A\d\d(0[1-9]|1[0-2])\z)"));
    const std::optional<TGatewaySymbol> fund = FundSymbol(Fund);
    if (!fund || !month.match(Month).hasMatch()) {
        Later(this, [Fund, Month, Done] {
            Done(
                Refusal(400, QStringLiteral("%1 %2：基金代码应为 6 位数字（上交所 5 开头，深交所 1 开头），月份为 YYMM")
                                 .arg(Fund, Month)));
        });
        return;
    }
    if (!m_options.Chain) {
        Later(this, [Done] { Done(NoSinaRefusal()); });
        return;
    }
    auto work = std::make_shared<TChainWork>();
    work->Fund = *fund;
    work->Month = Month;
    work->Done = std::move(Done);
    if (const TKeptOptionLists::TMonth *kept = m_lists.Find(fund->Code, Month, m_options.Clock())) {
        work->Calls = kept->Calls;
        work->Puts = kept->Puts;
        Later(this, [this, work] { ChainListed(work); });
        return;
    }
    FetchLists(*fund, {Month}, [this, work](const std::optional<TGatewayAnswer> &failure, const TListsRead &lists) {
        if (failure) {
            work->Done(*failure);
            return;
        }
        work->Calls = lists.value(work->Month).Calls;
        work->Puts = lists.value(work->Month).Puts;
        ChainListed(work);
    });
}

void TOptionLookup::Months(const QString &Fund, TDone Done) {
    if (std::optional<TGatewayAnswer> refusal = FundRefusal(Fund); refusal || !m_options.Chain) {
        Later(this, [Done, refusal] { Done(refusal.value_or(NoSinaRefusal())); });
        return;
    }
    auto work = std::make_shared<TMonthsWork>();
    work->Fund = *FundSymbol(Fund);
    work->Done = std::move(Done);
    const QDateTime now = m_options.Clock();
    QStringList missing;
    for (const QString &month : ListedMonthCandidates(BeijingTime(now).date())) {
        if (const TKeptOptionLists::TMonth *kept = m_lists.Find(work->Fund.Code, month, now))
            work->Lists.insert(month, *kept);
        else
            missing << month;
    }
    if (missing.isEmpty()) {
        Later(this, [this, work] { MonthsListed(work); });
        return;
    }
    FetchLists(work->Fund, missing, [this, work](const std::optional<TGatewayAnswer> &failure, const TListsRead &lists) {
        if (failure) {
            work->Done(*failure);
            return;
        }
        for (auto it = lists.cbegin(); it != lists.cend(); ++it)
            work->Lists.insert(it.key(), {it->Calls, it->Puts, std::nullopt});
        MonthsListed(work);
    });
}

void TOptionLookup::FetchLists(const TGatewaySymbol &Fund, const QStringList &Months, TListsDone Done) {
    const quint64 serial = m_nextFetch++;
    auto read = [this, Fund, Months, Done, serial](TUpstreamResult result) {
        // Freed when this call ends, which the fetch allows.
        const std::shared_ptr<TUpstreamFetch> fetch = m_fetches.take(serial);
        const QString what = QStringLiteral("%1 %2 的期权合约列表").arg(Fund.Code, Months.join(u','));
        std::optional<QString> failure = result.Body ? std::nullopt : std::optional(result.Failure);
        TListsRead lists;
        for (const QString &month : Months) {
            if (failure)
                break;
            const TOptionChainCodes codes = m_options.Chain->Read(*result.Body, Fund, month);
            failure = codes.Failure;
            lists.insert(month, codes);
        }
        if (failure) {
            m_options.Log(QStringLiteral("sina: %1 (%2)").arg(*failure, what));
            Done(Refusal(result.TimedOut ? 504 : 502, QStringLiteral("%1：sina %2").arg(what, *failure)), {});
            return;
        }
        const QDateTime now = m_options.Clock();
        for (auto it = lists.cbegin(); it != lists.cend(); ++it)
            m_lists.Keep(Fund.Code, it.key(), it->Calls, it->Puts, now);
        Done(std::nullopt, lists);
    };
    m_fetches.insert(serial, std::make_shared<TUpstreamFetch>(m_network, m_options.Chain->Request(Fund, Months),
                                                              m_options.Limits, std::move(read)));
}

void TOptionLookup::ChainListed(const std::shared_ptr<TChainWork> &Work) {
    if (Work->Calls.isEmpty() && Work->Puts.isEmpty()) {
        Work->Done(Refusal(404, QStringLiteral("%1 %2 的期权合约列表：sina 没有这个基金这个月份的合约")
                                    .arg(Work->Fund.Code, Work->Month)));
        return;
    }
    QList<TGatewaySymbol> symbols{Work->Fund};
    for (const QString &code : Work->Calls + Work->Puts)
        symbols << *OptionSymbol(code);
    Work->Left = symbols.size();
    // Asked at once: the gateway fetches them in one request per service.
    for (const TGatewaySymbol &symbol : symbols)
        m_gateway.LookupQuote(symbol, [this, Work](const TQuoteOutcome &outcome) {
            Work->Outcomes.insert(outcome.Symbol.Symbol, outcome);
            if (--Work->Left > 0)
                return;
            const TQuoteOutcome &fund = Work->Outcomes[Work->Fund.Symbol];
            if (const std::optional<TGatewayAnswer> failure = PartFailure(fund, false)) {
                Work->Done(*failure);
                return;
            }
            std::vector<TQuoteOutcome> sides[2];
            for (int side = 0; side < 2; ++side)
                for (const QString &code : side == 0 ? Work->Calls : Work->Puts) {
                    const TQuoteOutcome &contract = Work->Outcomes[OptionSymbol(code)->Symbol];
                    if (const std::optional<TGatewayAnswer> failure = PartFailure(contract, false)) {
                        Work->Done(*failure);
                        return;
                    }
                    sides[side].push_back(contract);
                }
            const QJsonObject chain = ChainObject(fund, Work->Month, std::move(sides[0]), std::move(sides[1]));
            m_lists.KeepExpiry(Work->Fund.Code, Work->Month, chain.value(QStringLiteral("expiry")).toString());
            Work->Done(Json(200, chain));
        });
}

void TOptionLookup::MonthsListed(const std::shared_ptr<TMonthsWork> &Work) {
    const auto answer = [this, Work] {
        if (Work->Failure) {
            Work->Done(*Work->Failure);
            return;
        }
        QJsonArray months;
        for (auto it = Work->Lists.cbegin(); it != Work->Lists.cend(); ++it)
            if (it->Expiry)
                months.append(QJsonObject{{QStringLiteral("month"), it.key()}, {QStringLiteral("expiry"), *it->Expiry}});
        if (months.isEmpty()) {
            Work->Done(Refusal(404, QStringLiteral("%1 %2 的期权合约列表：sina 没有这个基金这些月份的合约")
                                        .arg(Work->Fund.Code, Work->Lists.keys().join(u','))));
            return;
        }
        Work->Done(Json(200, {{QStringLiteral("underlying"), Work->Fund.Code}, {QStringLiteral("months"), months}}));
    };
    // Each listed month's expiry from its first contract's line, asked at once.
    QList<std::pair<QString, TGatewaySymbol>> asked;
    for (auto it = Work->Lists.cbegin(); it != Work->Lists.cend(); ++it)
        if (!it->Expiry && !(it->Calls + it->Puts).isEmpty())
            asked.append({it.key(), *OptionSymbol((it->Calls + it->Puts).first())});
    Work->Left = asked.size();
    if (asked.isEmpty()) {
        answer();
        return;
    }
    for (const auto &[month, contract] : asked)
        m_gateway.LookupQuote(contract, [this, Work, month, answer](const TQuoteOutcome &outcome) {
            if (std::optional<TGatewayAnswer> failure = PartFailure(outcome, false)) {
                if (!Work->Failure)
                    Work->Failure = failure;
            } else {
                Work->Lists[month].Expiry = outcome.Quote.Terms->Expiry;
                m_lists.KeepExpiry(Work->Fund.Code, month, outcome.Quote.Terms->Expiry);
            }
            if (--Work->Left == 0)
                answer();
        });
}
