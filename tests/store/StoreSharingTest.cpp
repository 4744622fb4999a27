// SPDX-License-Identifier: GPL-3.0-or-later
// Two programs on one list file, each with a table it loaded once: every pairing of store
// operations, run by two processes at once for many rounds, loses nothing of either and never
// puts a price into another warrant's row.
#include "SharedListRounds.h"
#include "StoreTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <cmath>
#include <ostream>

namespace {

constexpr int Rounds = SharingRounds;
constexpr int Repeats = 4;

struct SharingCase {
    const char *name;
    const char *first;
    const char *second;
};

std::ostream &operator<<(std::ostream &out, const SharingCase &c) { return out << c.name; }

const SharingCase SharingCases[] = {
    {"AddBesideAdd", "add", "add"},
    {"RemoveBesidePrices", "remove", "prices"},
    {"EditBesidePrices", "edit", "prices"},
    {"AddBesidePrices", "add", "prices"},
};

class StoreSharingTest : public ::testing::TestWithParam<SharingCase> {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Runs the case's two programs together on a fresh starting list; the list they leave.
    std::unique_ptr<TLocalSetInfo> RunBoth(int repeat) {
        const QString path = m_dir.filePath(QStringLiteral("QZ_Info_%1.XML").arg(repeat));
        const QString start = path + QStringLiteral(".start");
        WriteSharedList(path);
        QProcess first;
        QProcess second;
        const auto run = [&](QProcess &process, const char *role, int id) {
            process.setProcessChannelMode(QProcess::ForwardedChannels);
            process.start(QStringLiteral(STORE_SHARING_CHILD),
                          {path, QString::fromLatin1(role), QString::number(id), start});
        };
        run(first, GetParam().first, 1);
        run(second, GetParam().second, 2);
        EXPECT_TRUE(first.waitForStarted() && second.waitForStarted());
        QFile(start).open(QIODevice::WriteOnly);
        for (QProcess *process : {&first, &second}) {
            EXPECT_TRUE(process->waitForFinished(60000));
            EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process->exitCode(), 0) << "a store operation was refused";
        }
        auto left = std::make_unique<TLocalSetInfo>(path);
        EXPECT_TRUE(left->LoadAll());
        return left;
    }

    QTemporaryDir m_dir;
};

QStringList CodesOf(const TLocalSetInfo &store) {
    QStringList codes;
    for (int i = 0; i < store.Count; ++i)
        codes << store.Stocks[i].QZCode;
    return codes;
}

TEST_P(StoreSharingTest, shouldLoseNothingAndPutNoPriceIntoAnotherWarrantsRow) {
    const QString first = QString::fromLatin1(GetParam().first);
    const QString second = QString::fromLatin1(GetParam().second);
    for (int repeat = 0; repeat < Repeats; ++repeat) {
        const auto left = RunBoth(repeat);
        const QStringList codes = CodesOf(*left);
        const std::string at = "repeat " + std::to_string(repeat) + ": " + codes.join(u' ').toStdString();

        QStringList expected;
        for (int i = 0; i < SharedListKept; ++i)
            expected << QString::number(800000 + i);
        if (first != QStringLiteral("remove"))
            for (int i = 0; i < Rounds; ++i)
                expected << QString::number(900000 + i);
        for (const auto &[role, id] : {std::pair{first, 1}, std::pair{second, 2}})
            if (role == QStringLiteral("add"))
                for (int round = 0; round < Rounds; ++round)
                    expected << AddedCode(id, round);
        QStringList sortedCodes = codes;
        sortedCodes.sort();
        expected.sort();
        ASSERT_EQ(sortedCodes, expected) << at;

        for (int i = 0; i < left->Count; ++i) {
            const TStockInfo &row = left->Stocks[i];
            const bool listedFromTheStart = !row.QZCode.startsWith(u'7');
            if (second == QStringLiteral("prices") && listedFromTheStart) // the last round's price
                EXPECT_DOUBLE_EQ(row.ZXQZJG, PriceFor(row.QZCode, Rounds - 1)) << at << ", row " << i;
            else if (row.ZXQZJG != 0) // a row added under way may have missed the last round
                EXPECT_EQ(std::floor(row.ZXQZJG), row.QZCode.toInt()) << at << ", row " << i;
            EXPECT_EQ(row.CBJ, first == QStringLiteral("edit") && row.QZCode == QStringLiteral("800000") ? Rounds : 0)
                << at << ", row " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pairings, StoreSharingTest, ::testing::ValuesIn(SharingCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
