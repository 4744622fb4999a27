// SPDX-License-Identifier: GPL-3.0-or-later
// `velmora-cli grid --refresh` beside a second program on one list, against a slow loopback quote
// server, so that the refresh's requests are under way while the other program writes: a
// `remove --expired`, an edit of one row through the store, an `add`. Every round nothing of either
// program is lost, no row holds another warrant's price, and the list stays readable.
#include "CliFixture.h"
#include "FakeOptionGateway.h"
#include "LoopbackQuoteServer.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

namespace {

constexpr int Rounds = 8;
constexpr int Rows = 16;
constexpr int EditRounds = 30;
constexpr auto AnswerDelay = std::chrono::milliseconds(25);
const QString EditedCode = QStringLiteral("580003");
const QString AddedCode = QStringLiteral("10008123");

// Each code's price follows from the code, so that a price in another warrant's row shows.
double WarrantPrice(int code) { return 1 + code % 1000 / 1000.0; }
double StockPrice(int code) { return 10 + code % 100 / 100.0; }

// Row i (from 0) holds warrant 580000+i on stock 600000+i; in the remove case every odd row has
// expired.
bool Expires(int row) { return row % 2 == 1; }
int WarrantCode(int row) { return 580000 + row; }
int StockCode(int row) { return 600000 + row; }

enum class TBeside { RemoveExpired, Edit, Add };

struct SharedRefreshCase {
    const char *name;
    TBeside beside;
};

std::ostream &operator<<(std::ostream &out, const SharedRefreshCase &c) { return out << c.name; }

const SharedRefreshCase Cases[] = {
    {"RefreshBesideRemoveExpired", TBeside::RemoveExpired},
    {"RefreshBesideEdit", TBeside::Edit},
    {"AddBesideRefresh", TBeside::Add},
};

// One row of the list file as its attributes' texts.
struct FileRow {
    QString code, stockCode, cost, warrantPrice, stockPrice;
};

class CliSharedRefreshTest : public CliFixture, public ::testing::WithParamInterface<SharedRefreshCase> {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        // Answers the add's look-up with its recorded terms and every price by its code, each late.
        m_server.SetHandler([this](const httplib::Request &request, httplib::Response &response) {
            m_server.WaitForRelease(AnswerDelay);
            if (request.path == "/option/terms") {
                response.set_content(FakeOptionGateway::Recorded("option-terms-" + request.get_param_value("code") +
                                                                 ".json"),
                                     "application/json; charset=utf-8");
                return;
            }
            const QString symbol = QString::fromStdString(request.get_param_value("SYMBOLS"));
            bool number = false;
            const int code = symbol.section(u'.', 0, 0).toInt(&number);
            if (!number) {
                response.status = 404;
                return;
            }
            const double price = symbol.startsWith(QStringLiteral("60")) ? StockPrice(code) : WarrantPrice(code);
            response.set_content(QString::number(price, 'f', 3).toStdString() + "\n", "text/plain");
        });
        // A few requests at a time, so that the refresh's answers arrive over several writes.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsFile()).path()));
        WriteFile(SettingsFile(), QStringLiteral("[General]\nQuoteConnections=4\n"));
    }

    QString WriteList(int round) {
        const QString path = m_dir.filePath(QStringLiteral("shared%1.xml").arg(round));
        QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\"?><configuration1><StockInfo>"
                                      "<PubInfo StockCount=\"%1\" wfxll=\"0.018\"/>")
                           .arg(Rows);
        for (int row = 0; row < Rows; ++row) {
            const bool expired = GetParam().beside == TBeside::RemoveExpired && Expires(row);
            text += QStringLiteral("<Stock%1 QZName=\"权证%1\" QZCode=\"%2\" GPName=\"股票%1\" GPCode=\"%3\" "
                                   "QZLX=\"0\" XQJG=\"4.5\" XQBL=\"1\" XQRQ=\"%4\" JGBDL=\"0.2936\" CBJ=\"0\" "
                                   "SFLX=\"0\" ZXGPJG=\"0\" ZXQZJG=\"0\"/>")
                        .arg(row + 1)
                        .arg(WarrantCode(row))
                        .arg(StockCode(row))
                        .arg(expired ? QStringLiteral("2006-1-1") : QStringLiteral("2099-12-31"));
        }
        WriteFile(path, text + QStringLiteral("</StockInfo></configuration1>"));
        return path;
    }

    std::unique_ptr<QProcess> Start(const QString &program, const QStringList &arguments) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
        process->setProcessEnvironment(environment);
        process->start(program, arguments);
        return process;
    }

    std::unique_ptr<QProcess> StartBeside(const QString &path) {
        switch (GetParam().beside) {
        case TBeside::RemoveExpired:
            return Start(QStringLiteral(VELMORA_CLI),
                         {QStringLiteral("remove"), QStringLiteral("--expired"), QStringLiteral("--file"), path});
        case TBeside::Edit:
            return Start(QStringLiteral(SHARED_LIST_EDITOR), {path, EditedCode, QString::number(EditRounds)});
        case TBeside::Add:
            break;
        }
        return Start(QStringLiteral(VELMORA_CLI), {QStringLiteral("add"), AddedCode, QStringLiteral("--file"), path,
                                                   QStringLiteral("--quote-server"), m_server.Address()});
    }

    // The rows 1..StockCount of the list file, by a plain text search.
    static QList<FileRow> FileRows(const QString &path) {
        const QString text = ReadFile(path);
        const QRegularExpressionMatch count =
            QRegularExpression(QStringLiteral("StockCount=\"(\\d+)\"")).match(text);
        QList<FileRow> rows;
        for (int number = 1; number <= count.captured(1).toInt(); ++number) {
            const QRegularExpressionMatch element =
                QRegularExpression(QStringLiteral("<Stock%1( [^>]*)>").arg(number)).match(text);
            const auto value = [&](const char *attribute) {
                return QRegularExpression(QStringLiteral(" %1=\"([^\"]*)\"").arg(QLatin1String(attribute)))
                    .match(element.captured(1))
                    .captured(1);
            };
            rows.append({value("QZCode"), value("GPCode"), value("CBJ"), value("ZXQZJG"), value("ZXGPJG")});
        }
        return rows;
    }

    // The codes the list holds once both programs are done, in order.
    QList<int> ExpectedWarrants() const {
        QList<int> codes;
        for (int row = 0; row < Rows; ++row)
            if (GetParam().beside != TBeside::RemoveExpired || !Expires(row))
                codes.append(WarrantCode(row));
        return codes;
    }

    LoopbackQuoteServer m_server;
};

TEST_P(CliSharedRefreshTest, shouldLoseNothingAndPutNoPriceIntoAnotherWarrantsRow) {
    const QList<int> expected = ExpectedWarrants();
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        const QString path = WriteList(round);
        const auto refresh = Start(QStringLiteral(VELMORA_CLI),
                                   {QStringLiteral("grid"), QStringLiteral("--file"), path, QStringLiteral("--refresh"),
                                    QStringLiteral("--quote-server"), m_server.Address()});
        // A remove or an edit starts once the refresh has loaded the list and asked for a price, so
        // that it writes while the refresh holds rows it read before; an add starts with it, its
        // look-up as slow as the refresh's, so that their writes meet.
        ASSERT_TRUE(refresh->waitForStarted());
        const size_t asked = m_server.RequestCount();
        while (GetParam().beside != TBeside::Add && m_server.RequestCount() == asked &&
               refresh->state() == QProcess::Running)
            refresh->waitForFinished(1);
        const auto beside = StartBeside(path);
        for (QProcess *process : {refresh.get(), beside.get()})
            ASSERT_TRUE(process->waitForFinished(60000));
        // 3: the refresh dropped the prices of warrants the other program removed.
        EXPECT_TRUE(refresh->exitCode() == 0 || refresh->exitCode() == 3)
            << refresh->exitCode() << " " << refresh->readAllStandardError().toStdString();
        EXPECT_EQ(beside->exitCode(), 0) << beside->readAllStandardError().toStdString();

        const QList<FileRow> rows = FileRows(path);
        const bool added = GetParam().beside == TBeside::Add;
        ASSERT_EQ(rows.size(), expected.size() + (added ? 1 : 0));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const FileRow &row = rows[i];
            SCOPED_TRACE(row.code.toStdString());
            EXPECT_EQ(row.code.toInt(), expected[i]);
            EXPECT_EQ(row.stockCode.toInt(), expected[i] - 580000 + 600000);
            EXPECT_DOUBLE_EQ(row.warrantPrice.toDouble(), WarrantPrice(row.code.toInt()));
            EXPECT_DOUBLE_EQ(row.stockPrice.toDouble(), StockPrice(row.stockCode.toInt()));
            const bool edited = GetParam().beside == TBeside::Edit && row.code == EditedCode;
            EXPECT_EQ(row.cost.toDouble(), edited ? EditRounds : 0);
        }
        if (added) {
            EXPECT_EQ(rows.last().code, AddedCode);
            for (const int code : expected)
                EXPECT_NE(rows.last().warrantPrice.toDouble(), WarrantPrice(code));
        }
        // Readable by the tool, every row.
        const CliRun grid = Cli({QStringLiteral("grid"), QStringLiteral("--file"), path});
        EXPECT_EQ(grid.exitCode, 0) << grid.err.toStdString();
        EXPECT_EQ(grid.out.size(), rows.size() + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairings, CliSharedRefreshTest, ::testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
