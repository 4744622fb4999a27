// SPDX-License-Identifier: GPL-3.0-or-later
// Two velmora-cli add runs on one list at once, each looking its contract up at the loopback
// gateway between reading the list and adding to it: both rows arrive, every round.
#include "CliFixture.h"
#include "FakeOptionGateway.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int Rounds = 10;

class CliSharedListTest : public CliFixture {
protected:
    std::unique_ptr<QProcess> StartAdd(const QString &path, const QString &code) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(VELMORA_CLI),
                       {QStringLiteral("add"), code, QStringLiteral("--file"), path, QStringLiteral("--quote-server"),
                        m_gateway.Address()});
        return process;
    }

    FakeOptionGateway m_gateway;
};

TEST_F(CliSharedListTest, twoAddsAtOnceShouldBothBeInTheList) {
    const QString text = DefaultText();
    for (int round = 0; round < Rounds; ++round) {
        const QString path = m_dir.filePath(QStringLiteral("list%1.xml").arg(round));
        WriteFile(path, text);
        const auto first = StartAdd(path, QStringLiteral("10008123"));
        const auto second = StartAdd(path, QStringLiteral("90005043"));
        for (QProcess *process : {first.get(), second.get()}) {
            ASSERT_TRUE(process->waitForFinished(60000));
            EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        }
        const QString list = ReadFile(path);
        EXPECT_TRUE(list.contains(QStringLiteral("StockCount=\"17\""))) << "round " << round;
        EXPECT_TRUE(list.contains(QStringLiteral("QZCode=\"10008123\""))) << "round " << round;
        EXPECT_TRUE(list.contains(QStringLiteral("QZCode=\"90005043\""))) << "round " << round;
    }
}

} // namespace
