// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-quoted: the quote gateway. Answers the window's request form from public quote
// services of the Shanghai, Shenzhen and Hong Kong markets.

#include "net/GatewayReadyLine.h"
#include "quoted/server/GatewayServer.h"
#include "quoted/server/GatewaySettings.h"
#include "quoted/history/HistoryLookup.h"
#include "quoted/hongkong/HkexWarrantList.h"
#include "quoted/server/QuoteGateway.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The stop signals write a byte here, which wakes the event loop at once.
int g_stopPipe[2] = {-1, -1};

void OnStopSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_stopPipe[1], &byte, 1);
}

// Each client connection takes a descriptor: the usual soft limit of 1024 would refuse clients
// well below the thousand the listener serves.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

void Fail(const QString &message) {
    std::fputs(qUtf8Printable(QStringLiteral("velmora-quoted: %1\n").arg(message)), stderr);
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-quoted"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Velmora's quote gateway: answers GET /download/javasoft.beans?SYMBOLS=580000.ss&&format=a\n"
        "with the last price (the previous close before the first trade or while suspended; for an\n"
        "option such as 10008123.ss the previous settlement), format=p with the previous close (an\n"
        "option's previous settlement), GET /option/terms?code=10008123 with an option's terms\n"
        "(a Hong Kong warrant's or bull/bear contract's terms for a 5-digit code, from the exchange's lists kept under %3),\n"
        "GET /option/chain?underlying=510050&month=2612 with every option of a fund and month and its book,\n"
        "GET /option/months?underlying=510050 with the months a fund's options are listed in,\n"
        "fetched from public quote services in the order given, with failover, and\n"
        "GET /history/daily?symbol=510050.ss&days=251 with the last daily closes, backward-adjusted\n"
        "(&adjust=none: unadjusted, kept apart),\n"
        "from Eastmoney's or Tencent's daily history, kept under %2 until the next close.\n"
        "Settings not given here are read from the group [Gateway] of %1.")
            .arg(GatewaySettingsFilePath(), THistoryCache::DefaultFolder(), THkexWarrantList::DefaultFolder()));
    parser.addHelpOption();
    parser.addVersionOption();
    AddGatewayOptions(parser);
    parser.process(app);
    if (!parser.positionalArguments().isEmpty()) {
        Fail(QStringLiteral("unexpected argument: %1; see --help").arg(parser.positionalArguments().first()));
        return 1;
    }

    QString error;
    const std::optional<TGatewaySettings> settings =
        ResolveGatewaySettings(GatewayCommandLineValues(parser), ReadGatewayGroup(GatewaySettingsFilePath()), error);
    if (!settings) {
        Fail(error);
        return 1;
    }
    const std::optional<TGatewayLimits> limits = ReadGatewayLimits(GatewaySettingsFilePath(), error);
    if (!limits) {
        Fail(error);
        return 1;
    }

    TQuoteGateway::TOptions options;
    options.Sources = MakeQuoteSources(*settings);
    options.Limits.Timeout = settings->SourceTimeout;
    TQuoteGateway gateway(std::move(options));
    TOptionLookup::TOptions optionOptions;
    if (settings->Sources.contains(u"sina"))
        optionOptions.Chain = std::make_shared<TSinaOptionChain>(settings->Urls.value(QStringLiteral("sina")));
    THkexWarrantList::TOptions hkexOptions;
    hkexOptions.BaseUrl = settings->HkexUrl;
    THkexWarrantList hkexList(std::move(hkexOptions));
    optionOptions.Hkex = &hkexList;
    THkexWarrantList::TOptions cbbcOptions = THkexWarrantList::CbbcOptions();
    cbbcOptions.BaseUrl = settings->HkexUrl;
    THkexWarrantList cbbcList(std::move(cbbcOptions));
    optionOptions.HkexCbbc = &cbbcList;
    TOptionLookup optionLookup(gateway, std::move(optionOptions));
    // Every service in turn at its full deadline, and a little more; the daily history's
    // services are among them.
    const auto maxWait = settings->SourceTimeout * qsizetype(settings->Sources.size()) + std::chrono::seconds(1);
    THistoryLookup::TOptions historyOptions;
    historyOptions.Sources = MakeHistorySources(*settings);
    historyOptions.Limits.Timeout = settings->SourceTimeout;
    THistoryLookup historyLookup(std::move(historyOptions));
    RaiseDescriptorLimit();
    TGatewayServer server(gateway, optionLookup, maxWait, *limits);
    server.ServeHistory(historyLookup);
    if (!server.Start(settings->Listen, settings->Port)) {
        Fail(QStringLiteral("cannot listen on %1 port %2").arg(settings->Listen).arg(settings->Port));
        return 1;
    }

    // SIGTERM (a service manager, the program that started it going away) and SIGINT end it.
    if (::pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        Fail(QStringLiteral("cannot set up the stop signals"));
        return 1;
    }
    QSocketNotifier stopSignal(g_stopPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopSignal, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);

    // The program that started it waits for this line instead of probing the port.
    std::printf("%s%s port %d\n", GatewayReadyLine, qUtf8Printable(settings->Listen), settings->Port);
    std::fflush(stdout);

    const int status = QCoreApplication::exec();
    server.Stop();
    return status;
}
