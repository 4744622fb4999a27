// SPDX-License-Identifier: GPL-3.0-or-later
// The registry of upstream services drives the gateway's settings, its command line and its
// failover: each row's key and option reach that row's service, and a row added here alone is
// parsed, listed and asked in its turn.
#include "LoopbackQuoteServer.h"
#include "quoted/server/GatewaySettings.h"
#include "quoted/server/QuoteGateway.h"

#include <gtest/gtest.h>

#include <QCommandLineParser>
#include <QEventLoop>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <map>
#include <optional>
#include <string>

using namespace std::chrono_literals;

namespace {

// Every base address the settings hold, by the settings key that sets it.
std::map<QString, QString> AddressesByKey(const TGatewaySettings &settings) {
    std::map<QString, QString> addresses;
    const TUpstreamRegistry registry;
    for (const TQuoteService &service : registry.Quotes)
        addresses[service.Address.SettingsKey] = settings.Urls.value(service.Name);
    for (const THistoryService &service : registry.Histories)
        addresses[service.Address.SettingsKey] = settings.HistoryUrls.value(service.Name);
    addresses[registry.HkexList.SettingsKey] = settings.HkexUrl;
    return addresses;
}

// The values a command line gives, read as velmora-quoted reads its own.
TGatewayValues CommandLine(const QStringList &arguments, const TUpstreamRegistry &registry = {}) {
    QCommandLineParser parser;
    AddGatewayOptions(parser, registry);
    EXPECT_TRUE(parser.parse(QStringList{QStringLiteral("velmora-quoted")} + arguments))
        << parser.errorText().toStdString();
    return GatewayCommandLineValues(parser, registry);
}

struct AddressRow {
    const char *option; // on the command line
    const char *key;    // in the [Gateway] group
    const char *what;   // where it lands: "quotes", "history" or "hkex"
    const char *service;
};

class UpstreamAddressTest : public ::testing::TestWithParam<AddressRow> {
protected:
    // The settings hold the address given for this row's service, every other at its default.
    void ExpectOnlyThisAddressSet(const std::optional<TGatewaySettings> &settings, const QString &error) {
        ASSERT_TRUE(settings) << error.toStdString();
        QString none;
        std::map<QString, QString> expected = AddressesByKey(*ResolveGatewaySettings({}, {}, none));
        expected[QString::fromLatin1(GetParam().key)] = Given;
        EXPECT_EQ(AddressesByKey(*settings), expected);
        const QString what = QString::fromLatin1(GetParam().what);
        const QString service = QString::fromLatin1(GetParam().service);
        const QString landed = what == u"quotes"    ? settings->Urls.value(service)
                               : what == u"history" ? settings->HistoryUrls.value(service)
                                                    : settings->HkexUrl;
        EXPECT_EQ(landed, Given);
    }

    const QString Given = QStringLiteral("http://127.0.0.1:7001/given");
};

TEST_P(UpstreamAddressTest, shouldTakeTheCommandLineOptionForItsService) {
    QString error;
    const std::optional<TGatewaySettings> settings = ResolveGatewaySettings(
        CommandLine({QStringLiteral("--") + QString::fromLatin1(GetParam().option), Given}), {}, error);
    ExpectOnlyThisAddressSet(settings, error);
}

TEST_P(UpstreamAddressTest, shouldTakeTheSettingsKeyForItsService) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velmora.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[Gateway]\n%1=%2\n").arg(QString::fromLatin1(GetParam().key), Given).toUtf8());
    file.close();
    QString error;
    ExpectOnlyThisAddressSet(ResolveGatewaySettings({}, ReadGatewayGroup(path), error), error);
}

INSTANTIATE_TEST_SUITE_P(
    Services, UpstreamAddressTest,
    ::testing::Values(AddressRow{"tencent-url", "TencentUrl", "quotes", "tencent"},
                      AddressRow{"sina-url", "SinaUrl", "quotes", "sina"},
                      AddressRow{"eastmoney-url", "EastmoneyUrl", "quotes", "eastmoney"},
                      AddressRow{"eastmoney-history-url", "EastmoneyHistoryUrl", "history", "eastmoney"},
                      AddressRow{"tencent-history-url", "TencentHistoryUrl", "history", "tencent"},
                      AddressRow{"hkex-url", "HkexUrl", "hkex", ""}),
    [](const auto &info) { return std::string(info.param.key); });

TEST(GatewayOptionsTest, shouldGiveEachSettingItsOwnKeyAndOption) {
    QSet<QString> keys, options;
    for (const TGatewayOption &option : GatewayOptions()) {
        EXPECT_FALSE(keys.contains(option.SettingsKey)) << option.SettingsKey.toStdString();
        EXPECT_FALSE(options.contains(option.Option)) << option.Option.toStdString();
        keys << option.SettingsKey;
        options << option.Option;
    }
}

// A service known only here: it asks <base>/price and reads the body as every symbol's price.
class TFixedPriceSource final : public TUpstreamSource {
public:
    TFixedPriceSource(const TQuoteService &Service, QString BaseUrl)
        : TUpstreamSource(Service), m_base(std::move(BaseUrl)) {}

    QNetworkRequest Request(const QList<TGatewaySymbol> &) const override {
        return UpstreamRequest(m_base, QStringLiteral("/price"));
    }

    TUpstreamAnswer Read(const QByteArray &Body, const QList<TGatewaySymbol> &Symbols) const override {
        TUpstreamAnswer answer;
        for (const TGatewaySymbol &symbol : Symbols)
            answer.Quotes.insert(symbol.Symbol, PriceQuote(symbol, QString::fromLatin1(Body), {}));
        return answer;
    }

private:
    QString m_base;
};

std::unique_ptr<TUpstreamSource> MakeFixedPriceSource(const TQuoteService &Service, const QString &BaseUrl) {
    return std::make_unique<TFixedPriceSource>(Service, BaseUrl);
}

// The services known and one more, last, serving stocks and funds only.
TUpstreamRegistry RegistryWithMadeUpService() {
    TUpstreamRegistry registry;
    registry.Quotes << TQuoteService{QStringLiteral("madeup"),
                                     {QStringLiteral("MadeupUrl"), QStringLiteral("madeup-url"), QStringLiteral("URL"),
                                      QStringLiteral("The made-up service's base address"),
                                      QStringLiteral("http://127.0.0.1:9")},
                                     {TSymbolKind::StockOrFund},
                                     &MakeFixedPriceSource};
    return registry;
}

TEST(MadeUpServiceTest, shouldBeParsedListedAndLastInTheDefaultOrder) {
    const TUpstreamRegistry registry = RegistryWithMadeUpService();
    QCommandLineParser parser;
    AddGatewayOptions(parser, registry);
    EXPECT_TRUE(parser.helpText().contains(u"--madeup-url <URL>"));
    EXPECT_TRUE(parser.helpText().contains(u"The made-up service's base address (default"));

    QString error;
    const std::optional<TGatewaySettings> byDefault = ResolveGatewaySettings({}, {}, error, registry);
    ASSERT_TRUE(byDefault) << error.toStdString();
    EXPECT_EQ(byDefault->Sources, (QStringList{"tencent", "sina", "eastmoney", "madeup"}));
    EXPECT_EQ(byDefault->Urls.value(QStringLiteral("madeup")), "http://127.0.0.1:9");
    EXPECT_EQ(byDefault->HistorySources, (QStringList{"eastmoney", "tencent"})) << "it keeps no daily history";

    const std::optional<TGatewaySettings> given = ResolveGatewaySettings(
        CommandLine({QStringLiteral("--sources"), QStringLiteral("madeup,sina"), QStringLiteral("--madeup-url"),
                     QStringLiteral("http://127.0.0.1:7009")},
                    registry),
        {}, error, registry);
    ASSERT_TRUE(given) << error.toStdString();
    EXPECT_EQ(given->Sources, (QStringList{"madeup", "sina"}));
    EXPECT_EQ(given->Urls.value(QStringLiteral("madeup")), "http://127.0.0.1:7009");

    EXPECT_FALSE(ResolveGatewaySettings(CommandLine({QStringLiteral("--sources"), QStringLiteral("madeup")}), {},
                                        error))
        << "without its row the name is unknown";
}

TEST(MadeUpServiceTest, shouldBeAskedInItsTurnForTheKindsItServes) {
    LoopbackQuoteServer madeUp;
    madeUp.AnswerAlways("1.234");
    const TUpstreamRegistry registry = RegistryWithMadeUpService();
    QString error;
    // Tencent first, refused, then the made-up service.
    const std::optional<TGatewaySettings> settings = ResolveGatewaySettings(
        CommandLine({QStringLiteral("--sources"), QStringLiteral("tencent,madeup"), QStringLiteral("--tencent-url"),
                     QStringLiteral("http://127.0.0.1:1"), QStringLiteral("--madeup-url"), madeUp.Address()},
                    registry),
        {}, error, registry);
    ASSERT_TRUE(settings) << error.toStdString();
    TQuoteGateway::TOptions options;
    options.Sources = MakeQuoteSources(*settings, registry);
    options.Limits.Timeout = 2s;
    options.Log = [](const QString &) {};
    TQuoteGateway gateway(std::move(options));

    std::map<std::string, TGatewayAnswer> answers;
    QEventLoop loop;
    const QStringList symbols{QStringLiteral("510050.ss"), QStringLiteral("10008123.ss")};
    for (const QString &symbol : symbols)
        gateway.Lookup(*ParseGatewaySymbol(symbol), [&, symbol](const TGatewayAnswer &answer) {
            answers[symbol.toStdString()] = answer;
            if (answers.size() == size_t(symbols.size()))
                loop.quit();
        });
    QTimer::singleShot(10s, &loop, &QEventLoop::quit);
    loop.exec();

    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers["510050.ss"].Status, 200);
    EXPECT_EQ(answers["510050.ss"].Body, "1.234\r\n");
    EXPECT_EQ(answers["10008123.ss"].Status, 502) << "neither service serves options";
    EXPECT_EQ(answers["10008123.ss"].Body, QStringLiteral("10008123.ss：没有配置能回答期权的行情来源\r\n").toUtf8());
}

} // namespace
