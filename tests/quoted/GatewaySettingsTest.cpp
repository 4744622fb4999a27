// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/server/GatewaySettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <string>

namespace {

TEST(GatewaySettingsTest, shouldTakeTheCommandLineOverTheFileAndTheFileOverTheDefaults) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velmora.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("QuoteServer=http://127.0.0.1:8765\n[Gateway]\nPort=9001\nSources=sina,tencent\n"
               "TencentUrl=http://127.0.0.1:7001/t\nSinaUrl=http://127.0.0.1:7002\n"
               "EastmoneyHistoryUrl=http://127.0.0.1:7004\nSourceTimeout=0.2\nHkexUrl=http://127.0.0.1:7005/hkex\n");
    file.close();
    TGatewayValues commandLine;
    commandLine[QStringLiteral("Port")] = QStringLiteral("9002");
    QString error;

    const std::optional<TGatewaySettings> settings =
        ResolveGatewaySettings(commandLine, ReadGatewayGroup(path), error);

    ASSERT_TRUE(settings) << error.toStdString();
    EXPECT_EQ(settings->Port, 9002);
    EXPECT_EQ(settings->Listen, "127.0.0.1");
    EXPECT_EQ(settings->Sources, (QStringList{"sina", "tencent"}));
    EXPECT_EQ(settings->Urls.value(QStringLiteral("tencent")), "http://127.0.0.1:7001/t");
    EXPECT_EQ(settings->Urls.value(QStringLiteral("sina")), "http://127.0.0.1:7002");
    EXPECT_EQ(settings->Urls.value(QStringLiteral("eastmoney")), "https://push2.eastmoney.com");
    EXPECT_EQ(settings->HistoryUrls.value(QStringLiteral("eastmoney")), "http://127.0.0.1:7004");
    EXPECT_EQ(settings->HistorySources, (QStringList{"tencent"}));
    EXPECT_EQ(settings->SourceTimeout, std::chrono::milliseconds(200));
    EXPECT_EQ(settings->HkexUrl, "http://127.0.0.1:7005/hkex");
}

TEST(GatewaySettingsTest, shouldDefaultToLoopbackPort8765AndEveryServiceInOrder) {
    QString error;
    const std::optional<TGatewaySettings> settings = ResolveGatewaySettings({}, {}, error);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->Listen, "127.0.0.1");
    EXPECT_EQ(settings->Port, 8765);
    EXPECT_EQ(settings->Sources, (QStringList{"tencent", "sina", "eastmoney"}));
    EXPECT_EQ(settings->SourceTimeout, std::chrono::seconds(3));
}

struct HistoryRow {
    const char *name;
    const char *sources;
    QStringList historySources;
};

class GatewayHistorySourcesTest : public ::testing::TestWithParam<HistoryRow> {};

// Only Eastmoney and Tencent keep daily histories; without an order given, Eastmoney's comes first.
TEST_P(GatewayHistorySourcesTest, shouldOrderAndFilterTheHistoriesAsTheSources) {
    TGatewayValues file;
    file[QStringLiteral("Sources")] = QString::fromLatin1(GetParam().sources);
    file[QStringLiteral("TencentHistoryUrl")] = QStringLiteral("http://127.0.0.1:7003");
    QString error;
    const std::optional<TGatewaySettings> settings = ResolveGatewaySettings({}, file, error);
    ASSERT_TRUE(settings) << error.toStdString();
    EXPECT_EQ(settings->HistorySources, GetParam().historySources);
    EXPECT_EQ(settings->HistoryUrls.value(QStringLiteral("tencent")), "http://127.0.0.1:7003");
    EXPECT_EQ(settings->HistoryUrls.value(QStringLiteral("eastmoney")), "https://push2his.eastmoney.com");
}

INSTANTIATE_TEST_SUITE_P(
    Values, GatewayHistorySourcesTest,
    ::testing::Values(HistoryRow{"Default", "", {"eastmoney", "tencent"}},
                      HistoryRow{"OrderGiven", "tencent,sina,eastmoney", {"tencent", "eastmoney"}},
                      HistoryRow{"SinaLeftOut", "sina,tencent", {"tencent"}},
                      HistoryRow{"NoneWithHistory", "sina", {}}),
    [](const auto &info) { return std::string(info.param.name); });

struct InvalidRow {
    const char *name;
    const char *key; // in the [Gateway] group
    const char *value;
};

class GatewaySettingsInvalidTest : public ::testing::TestWithParam<InvalidRow> {};

TEST_P(GatewaySettingsInvalidTest, shouldRefuseWithAReason) {
    TGatewayValues values;
    values[QString::fromLatin1(GetParam().key)] = QString::fromLatin1(GetParam().value);
    QString error;
    EXPECT_FALSE(ResolveGatewaySettings(values, {}, error));
    EXPECT_FALSE(error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Values, GatewaySettingsInvalidTest,
    ::testing::Values(InvalidRow{"PortZero", "Port", "0"},
                      InvalidRow{"PortWord", "Port", "http"},
                      InvalidRow{"HostName", "Listen", "example.com"},
                      InvalidRow{"UnknownSource", "Sources", "tencent,yahoo"},
                      InvalidRow{"RepeatedSource", "Sources", "sina,sina"},
                      InvalidRow{"FileUrl", "TencentUrl", "file:///etc/passwd"},
                      InvalidRow{"UrlWithQuery", "SinaUrl", "http://127.0.0.1:1/?x=1"},
                      InvalidRow{"HistoryUrlWithoutHost", "EastmoneyHistoryUrl", "http:///kline"},
                      InvalidRow{"HistoryFileUrl", "TencentHistoryUrl", "file:///tmp/x"},
                      InvalidRow{"TimeoutWord", "SourceTimeout", "soon"},
                      InvalidRow{"TimeoutZero", "SourceTimeout", "0"},
                      InvalidRow{"HkexFileUrl", "HkexUrl", "file:///tmp/dwFullList.csv"},
                      InvalidRow{"HkexUrlWithQuery", "HkexUrl", "https://www.hkex.com.hk/?x=1"},
                      InvalidRow{"TimeoutBeyondAMinute", "SourceTimeout", "61"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
