// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPrinters.h"
#include "quotes/QuoteSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Points the XDG folders at a temporary folder while a test runs.
class QuoteSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        m_oldCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (m_dir.path() + QStringLiteral("/cache")).toLocal8Bit());
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
        qputenv("XDG_CACHE_HOME", m_oldCache);
    }

    void WriteSettings(const QByteArray &content) {
        ASSERT_TRUE(QDir().mkpath(m_dir.path() + QStringLiteral("/config/velmora")));
        QFile file(QuoteSettingsFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    QByteArray m_oldCache;
};

TEST_F(QuoteSettingsTest, shouldPlaceTheSettingsAndTheAnswerFileInTheXdgFolders) {
    EXPECT_EQ(QuoteSettingsFilePath(), m_dir.path() + QStringLiteral("/config/velmora/velmora.ini"));
    EXPECT_EQ(AnswerFilePath(), m_dir.path() + QStringLiteral("/cache/velmora/kemo.htm"));
}

TEST_F(QuoteSettingsTest, shouldUseTheDefaultServerWithoutASettingsFile) {
    EXPECT_EQ(QuoteServerSetting(), QStringLiteral("http://127.0.0.1:8765"));
}

struct SettingRow {
    const char *name;
    const char *content;
    const char *server;
};

class QuoteServerSettingTest : public QuoteSettingsTest,
                               public ::testing::WithParamInterface<SettingRow> {};

TEST_P(QuoteServerSettingTest, shouldReadTheQuoteServerKey) {
    WriteSettings(GetParam().content);
    EXPECT_EQ(QuoteServerSetting(), QString::fromUtf8(GetParam().server));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, QuoteServerSettingTest,
    ::testing::Values(
        SettingRow{"HostAndPort", "QuoteServer=http://quotes.example.com:8080\n",
                   "http://quotes.example.com:8080"},
        SettingRow{"InGeneralSection", "[General]\nQuoteServer=http://10.0.0.7\n", "http://10.0.0.7"},
        SettingRow{"Blanks", "QuoteServer =  http://10.0.0.7  \n", "http://10.0.0.7"},
        SettingRow{"Empty", "QuoteServer=\n", "http://127.0.0.1:8765"},
        SettingRow{"OtherKeysOnly", "Other=1\n", "http://127.0.0.1:8765"},
        SettingRow{"OtherSection", "[Quotes]\nQuoteServer=http://10.0.0.7\n",
                   "http://127.0.0.1:8765"}),
    [](const auto &info) { return std::string(info.param.name); });

struct ConnectionsRow {
    const char *name;
    const char *content;
    const char *server;
    int connections;
};

class QuoteConnectionsSettingTest : public QuoteSettingsTest,
                                    public ::testing::WithParamInterface<ConnectionsRow> {};

TEST_P(QuoteConnectionsSettingTest, shouldReadTheKeyElseDefaultByWhereTheServerIs) {
    WriteSettings(GetParam().content);
    EXPECT_EQ(QuoteConnectionsSetting(QString::fromLatin1(GetParam().server)), GetParam().connections);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, QuoteConnectionsSettingTest,
    ::testing::Values(
        ConnectionsRow{"DefaultGateway", "", "http://127.0.0.1:8765", 120},
        ConnectionsRow{"OtherLoopbackAddress", "", "http://127.0.0.2:9000", 120},
        ConnectionsRow{"Localhost", "", "http://localhost:9000", 120},
        ConnectionsRow{"Ipv6Loopback", "", "http://[::1]:9000", 120},
        ConnectionsRow{"Elsewhere", "", "http://quotes.example.com", 6},
        ConnectionsRow{"OneAtATime", "QuoteConnections=1\n", "http://127.0.0.1:8765", 1},
        ConnectionsRow{"Most", "QuoteConnections=120\n", "http://quotes.example.com", 120},
        ConnectionsRow{"Zero", "QuoteConnections=0\n", "http://quotes.example.com", 6},
        ConnectionsRow{"TooMany", "QuoteConnections=121\n", "http://127.0.0.1:8765", 120},
        ConnectionsRow{"Word", "QuoteConnections=many\n", "http://127.0.0.1:8765", 120}),
    [](const auto &info) { return std::string(info.param.name); });

struct LoopbackRow {
    const char *name;
    const char *server;
    bool loopback;
};

class LoopbackServerTest : public ::testing::TestWithParam<LoopbackRow> {};

TEST_P(LoopbackServerTest, shouldKnowTheAddressesOfThisMachine) {
    EXPECT_EQ(IsLoopbackServer(QString::fromLatin1(GetParam().server)), GetParam().loopback)
        << GetParam().server;
}

// The answers of QHostAddress::isLoopback, which the check replaced.
INSTANTIATE_TEST_SUITE_P(
    Servers, LoopbackServerTest,
    ::testing::Values(
        LoopbackRow{"Ipv4", "http://127.0.0.1:8765", true},
        LoopbackRow{"Ipv4LastOfTheBlock", "http://127.255.255.254", true},
        LoopbackRow{"Ipv4Shortened", "http://127.1:8765", true},
        LoopbackRow{"Ipv4AsOneNumber", "http://2130706433", true},
        LoopbackRow{"Ipv4Octal", "http://0177.0.0.1", true},
        LoopbackRow{"Ipv4BeforeTheBlock", "http://126.255.255.255", false},
        LoopbackRow{"Ipv4AfterTheBlock", "http://128.0.0.1", false},
        LoopbackRow{"Ipv6", "http://[::1]:8765", true},
        LoopbackRow{"Ipv6Written", "http://[0:0:0:0:0:0:0:1]", true},
        LoopbackRow{"Ipv6WithScope", "http://[::1%25lo]:8765", true},
        LoopbackRow{"Ipv6Other", "http://[::2]", false},
        LoopbackRow{"Ipv6LinkLocal", "http://[fe80::1]", false},
        LoopbackRow{"Ipv4Mapped", "http://[::ffff:127.0.0.1]:8765", true},
        LoopbackRow{"Ipv4MappedInHex", "http://[::FFFF:7f00:1]", true},
        LoopbackRow{"Ipv4MappedElsewhere", "http://[::ffff:128.0.0.1]", false},
        LoopbackRow{"Ipv4Compatible", "http://[::127.0.0.1]", false},
        LoopbackRow{"Localhost", "http://localhost:8765", true},
        LoopbackRow{"LocalhostInCapitals", "http://LocalHost", true},
        LoopbackRow{"LocalhostWithRootDot", "http://localhost.", false},
        LoopbackRow{"Name", "http://quotes.example.com", false},
        LoopbackRow{"NameStartingLikeAnAddress", "http://127.0.0.1.example.com", false}),
    [](const auto &info) { return std::string(info.param.name); });

struct AddressRow {
    const char *name;
    const char *value;
    bool accepted;
};

class QuoteServerAddressTest : public ::testing::TestWithParam<AddressRow> {};

TEST_P(QuoteServerAddressTest, shouldAcceptOnlyAnHttpOrHttpsHostWithAnOptionalPort) {
    EXPECT_EQ(IsQuoteServerAddress(QString::fromUtf8(GetParam().value)), GetParam().accepted)
        << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, QuoteServerAddressTest,
    ::testing::Values(
        AddressRow{"HttpHostAndPort", "http://127.0.0.1:8765", true},
        AddressRow{"HttpsName", "https://quotes.example.com", true},
        AddressRow{"TrailingSlash", "http://quotes.example.com:8080/", true},
        AddressRow{"UpperCaseScheme", "HTTP://quotes.example.com", true},
        AddressRow{"Ipv6Host", "http://[::1]:8765", true},
        AddressRow{"FileWithFragment", "file:///etc/passwd#", false},
        AddressRow{"File", "file:///etc/passwd", false},
        AddressRow{"Ftp", "ftp://quotes.example.com", false},
        AddressRow{"Data", "data:text/plain,1.5", false},
        AddressRow{"NoScheme", "127.0.0.1:8765", false},
        AddressRow{"NameAndPortWithoutScheme", "localhost:8765", false},
        AddressRow{"NoHost", "http://", false},
        AddressRow{"HostAsPath", "http:/quotes.example.com", false},
        AddressRow{"Path", "http://quotes.example.com/quotes", false},
        AddressRow{"DoubleSlash", "http://quotes.example.com//", false},
        AddressRow{"EmptyQuery", "http://quotes.example.com?", false},
        AddressRow{"Query", "http://quotes.example.com/?a=1", false},
        AddressRow{"EmptyFragment", "http://quotes.example.com#", false},
        AddressRow{"User", "http://user@quotes.example.com", false},
        AddressRow{"UserAndPassword", "http://user:secret@quotes.example.com", false},
        AddressRow{"EmptyUser", "http://@quotes.example.com", false},
        AddressRow{"PortTooLarge", "http://quotes.example.com:99999", false},
        AddressRow{"Blank", "http://quotes example.com", false},
        AddressRow{"Empty", "", false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
