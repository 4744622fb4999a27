// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-cli add --quantity N --cost X --volatility hv60 against a loopback gateway: the
// contracts' terms and chain recorded, the funds' daily history made up.

#include "CliFixture.h"
#include "FakeOptionGateway.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The gateway's daily history of `count` closes alternating 10 and 10.5, whose 60-day figure is
// 0.767 (as the dialog's test has it).
std::string AlternatingCloses(const std::string &symbol, int count) {
    QJsonArray closes;
    QDate day = QDate(2026, 11, 30).addDays(1 - count);
    for (int i = 0; i < count; ++i, day = day.addDays(1))
        closes.append(QJsonArray{day.toString(Qt::ISODate), i % 2 == 0 ? 10.0 : 10.5});
    return QJsonDocument(QJsonObject{{QStringLiteral("symbol"), QString::fromStdString(symbol)},
                                     {QStringLiteral("closes"), closes}})
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

class CliAddHoldingsTest : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_path = m_dir.filePath(QStringLiteral("list.xml"));
        WriteFile(m_path, QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\"?><configuration1><StockInfo>"
                                         "<PubInfo StockCount=\"0\" wfxll=\"0.018\"/></StockInfo></configuration1>"));
        m_gateway.SetHandler([this](const httplib::Request &request, httplib::Response &response) {
            std::string body;
            if (request.path == "/option/terms")
                body = FakeOptionGateway::Recorded("option-terms-" + request.get_param_value("code") + ".json");
            else if (request.path == "/option/chain")
                body = FakeOptionGateway::Recorded("option-chain-" + request.get_param_value("underlying") + "-" +
                                                   request.get_param_value("month") + ".json");
            else if (request.path == "/history/daily" && m_historyUp)
                body = AlternatingCloses(request.get_param_value("symbol"), 61);
            if (body.empty()) {
                response.status = 404;
                response.set_content(R"({"reason":"没有这个代码的日线"})", "application/json; charset=utf-8");
                return;
            }
            response.set_content(body, "application/json; charset=utf-8");
        });
    }

    CliRun Add(const QStringList &arguments) {
        return Cli(QStringList{QStringLiteral("add")} + arguments +
                   QStringList{QStringLiteral("--file"), m_path, QStringLiteral("--quote-server"), m_gateway.Address()});
    }

    // The attribute's text on each row of the list file, by the row's code.
    QMap<QString, QString> AttributeByCode(const char *attribute) const {
        QMap<QString, QString> texts;
        const QRegularExpression element(QStringLiteral("<Stock\\d+ [^>]*>"));
        const QRegularExpression code(QStringLiteral(" QZCode=\"([^\"]*)\""));
        const QRegularExpression value(QStringLiteral(" %1=\"([^\"]*)\"").arg(QString::fromLatin1(attribute)));
        for (const QRegularExpressionMatch &row : element.globalMatch(ReadFile(m_path))) {
            const QString start = row.captured();
            texts.insert(code.match(start).captured(1), value.match(start).captured(1));
        }
        return texts;
    }

    LoopbackQuoteServer m_gateway;
    bool m_historyUp = true;
    QString m_path;
};

TEST_F(CliAddHoldingsTest, theQuantityAndCostGoToEveryRowAdded) {
    const CliRun run = Add({QStringLiteral("10008123"), QStringLiteral("90005043"), QStringLiteral("--quantity"),
                            QStringLiteral("-3"), QStringLiteral("--cost"), QStringLiteral("0.1205")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QMap<QString, QString> quantities{{"10008123", "-3"}, {"90005043", "-3"}};
    EXPECT_EQ(AttributeByCode("CCSL"), quantities);
    const QMap<QString, QString> costs{{"10008123", "0.1205"}, {"90005043", "0.1205"}};
    EXPECT_EQ(AttributeByCode("CBJ"), costs);
}

TEST_F(CliAddHoldingsTest, hv60FetchesTheFundsHistoryOnceForTheWholeChain) {
    const CliRun run = Add({QStringLiteral("--chain"), QStringLiteral("510050"), QStringLiteral("--month"),
                            QStringLiteral("2612"), QStringLiteral("--strikes"), QStringLiteral("1"),
                            QStringLiteral("--volatility"), QStringLiteral("hv60")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QMap<QString, QString> volatilities = AttributeByCode("JGBDL");
    ASSERT_GE(volatilities.size(), 2);
    for (const QString &text : volatilities)
        EXPECT_EQ(text, QStringLiteral("0.767"));
    int historyRequests = 0;
    for (const auto &request : m_gateway.Requests())
        if (request.target.starts_with("/history/daily")) {
            ++historyRequests;
            EXPECT_EQ(request.target, "/history/daily?symbol=510050.ss&days=251");
        }
    EXPECT_EQ(historyRequests, 1);
}

TEST_F(CliAddHoldingsTest, aHistoryThatCannotBeHadAddsTheRowsUnfilledAndExitsThree) {
    m_historyUp = false;
    const CliRun run = Add({QStringLiteral("10008123"), QStringLiteral("--volatility"), QStringLiteral("hv60")});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.ErrLines(), QStringList{QStringLiteral("历史波动率：510050：没有这个代码的日线")});
    EXPECT_EQ(run.out, QStringList{QStringLiteral("已加入：10008123 50ETF购12月2600")});
    EXPECT_EQ(AttributeByCode("JGBDL").value(QStringLiteral("10008123")), QStringLiteral("0"));
}

TEST_F(CliAddHoldingsTest, badHoldingOptionsAreRefusedBeforeAnyLookUp) {
    const QList<QStringList> refused{
        {QStringLiteral("add"), QStringLiteral("10008123"), QStringLiteral("--quantity"), QStringLiteral("1.5")},
        {QStringLiteral("add"), QStringLiteral("10008123"), QStringLiteral("--quantity"), QStringLiteral("x")},
        {QStringLiteral("add"), QStringLiteral("10008123"), QStringLiteral("--cost"), QStringLiteral("-0.1")},
        {QStringLiteral("add"), QStringLiteral("10008123"), QStringLiteral("--volatility"), QStringLiteral("hv20")},
        {QStringLiteral("grid"), QStringLiteral("--quantity"), QStringLiteral("3")},
        {QStringLiteral("remove"), QStringLiteral("--expired"), QStringLiteral("--cost"), QStringLiteral("1")}};
    const QString before = ReadFile(m_path);
    for (const QStringList &arguments : refused) {
        const CliRun run = Cli(arguments + QStringList{QStringLiteral("--file"), m_path, QStringLiteral("--quote-server"),
                                                       m_gateway.Address()});
        EXPECT_EQ(run.exitCode, 1) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("velmora-cli: "))) << run.err.toStdString();
    }
    EXPECT_TRUE(m_gateway.Requests().empty());
    EXPECT_EQ(ReadFile(m_path), before);
}

} // namespace
