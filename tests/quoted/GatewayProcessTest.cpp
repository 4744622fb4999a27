// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-quoted as a program: its command line reaches the gateway it runs.

#include "FakeUpstreams.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTemporaryDir>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// A source that never answers is left after --source-timeout, and the next one's price comes
// back well within the client's wait; the log names the first source's timeout. The gateway
// says on standard output when it listens.
TEST(GatewayProcessTest, shouldLeaveASourceThatNeverAnswersAfterItsTimeout) {
    LoopbackQuoteServer tencent;
    tencent.NeverAnswer();
    LoopbackQuoteServer sina;
    sina.SetHandler([](const httplib::Request &, httplib::Response &response) {
        response.set_content(RecordedAnswer("sina-two.txt"), "text/html; charset=GBK");
    });
    QTcpServer probe; // a free port
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    QTemporaryDir config; // no settings file of the user's
    QProcess gateway;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    gateway.setProcessEnvironment(environment);
    gateway.start(QStringLiteral(VELMORA_QUOTED),
                  {QStringLiteral("--port"), QString::number(port), QStringLiteral("--sources"),
                   QStringLiteral("tencent,sina"), QStringLiteral("--tencent-url"), tencent.Address(),
                   QStringLiteral("--sina-url"), sina.Address(), QStringLiteral("--source-timeout"),
                   QStringLiteral("0.2")});
    // The line that tells the program that started it that it listens.
    while (!gateway.canReadLine() && gateway.waitForReadyRead(10000)) {
    }
    ASSERT_EQ(QString::fromUtf8(gateway.readLine()), QStringLiteral("velmora-quoted: listening on 127.0.0.1 port %1\n").arg(port));

    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10s); // the client's own wait
    const httplib::Result result = client.Get("/download/javasoft.beans?SYMBOLS=600019.ss&&format=a");

    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "6.52\r\n");
    tencent.ReleaseWaiting();
    gateway.terminate();
    EXPECT_TRUE(gateway.waitForFinished(10000));
    const QString log = QString::fromUtf8(gateway.readAllStandardError());
    EXPECT_TRUE(log.contains(QStringLiteral("tencent: 0.2 秒内没有应答 (600019.ss)"))) << log.toStdString();
}

} // namespace
