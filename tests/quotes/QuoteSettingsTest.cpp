#include "QtPrinters.h"
#include "QuoteSettings.h"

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

} // namespace
