// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/server/GatewayLimits.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <string>

using namespace std::chrono_literals;

namespace {

// The limits read from a settings file holding Group.
std::optional<TGatewayLimits> LimitsFrom(const QByteArray &group, QString &error) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velmora.ini"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("[Gateway]\nPort=9001\n" + group);
    file.close();
    return ReadGatewayLimits(path, error);
}

TEST(GatewayLimitsSettingsTest, shouldReadEachLimitAndDefaultTheOthers) {
    QString error;
    const std::optional<TGatewayLimits> limits =
        LimitsFrom("MaxHeaderBytes=4096\nRequestTimeout=0.5\nMaxConnections=200\n", error);
    ASSERT_TRUE(limits) << error.toStdString();
    EXPECT_EQ(limits->MaxHeaderBytes, 4096u);
    EXPECT_EQ(limits->MaxHeaderLines, 100);
    EXPECT_EQ(limits->RequestTimeout, 500ms);
    EXPECT_EQ(limits->KeepAlive, 5s);
    EXPECT_EQ(limits->MaxConnections, 200u);
}

struct InvalidRow {
    const char *name;
    const char *line;
    const char *key; // named in the reason
};

class GatewayInvalidLimitTest : public ::testing::TestWithParam<InvalidRow> {};

TEST_P(GatewayInvalidLimitTest, shouldRefuseAValueOutOfItsRange) {
    QString error;
    EXPECT_FALSE(LimitsFrom(GetParam().line, error));
    EXPECT_TRUE(error.contains(QString::fromLatin1(GetParam().key))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Values, GatewayInvalidLimitTest,
    ::testing::Values(InvalidRow{"HeaderBytesBelowAKilobyte", "MaxHeaderBytes=100\n", "MaxHeaderBytes"},
                      InvalidRow{"HeaderLinesZero", "MaxHeaderLines=0\n", "MaxHeaderLines"},
                      InvalidRow{"RequestTimeoutWord", "RequestTimeout=soon\n", "RequestTimeout"},
                      InvalidRow{"KeepAliveNegative", "KeepAliveTimeout=-1\n", "KeepAliveTimeout"},
                      InvalidRow{"NoConnections", "MaxConnections=0\n", "MaxConnections"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
