// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreTestSupport.h"
#include "store/uXMLControl.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

using StoreWriteTest = StoreFixture;

TStockInfo NewWarrant() {
    TStockInfo stock;
    stock.QZCode = QStringLiteral("031001");
    stock.QZName = QStringLiteral("新钢<&\">JTB1");
    stock.GPCode = QStringLiteral("600001");
    stock.GPName = QStringLiteral("Ｇ新钢");
    stock.QZLX = 1;
    stock.XQJG = 2.5;
    stock.XQRQ = ToDateTime(QDateTime(QDate(2006, 6, 30), QTime(0, 0)));
    stock.XQBL = 1;
    stock.JGBDL = 0.45;
    stock.ZXQZJG = 1.234;
    stock.ZXGPJG = 3.5;
    stock.CBJ = 1.1;
    stock.SFLX = 1;
    stock.PriceValid = true;
    stock.RecState = 9;
    return stock;
}

void ExpectAfterRestart(const QString &path, int count) {
    TLocalSetInfo store(path);
    store.LoadAll();
    EXPECT_EQ(store.Count, count);
}

TEST_F(StoreWriteTest, AddStockShouldWriteTheWarrantAndTheCount) {
    auto store = LoadedStore();
    const TStockInfo added = NewWarrant();

    EXPECT_TRUE(store->AddStock(added));

    EXPECT_EQ(store->Count, 16);
    EXPECT_EQ(store->Stocks[15].RecState, 0);
    EXPECT_TRUE(store->Stocks[15].PriceValid);
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("PubInfo"), QStringLiteral("StockCount")), "16");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock16"), QStringLiteral("XQRQ")), "2006-6-30");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock16"), QStringLiteral("XQJG")), "2.5");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock16"), QStringLiteral("XQBL")), "1");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock16"), QStringLiteral("ZXQZJG")), "1.234");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock1"), QStringLiteral("QZName")), "宝钢JTB1");
    EXPECT_TRUE(ReadBytes(m_path).startsWith("<?xml version=\"1.0\" encoding=\"gb2312\"?>"));
    EXPECT_TRUE(PassesXmllint(m_path));

    TLocalSetInfo restarted(m_path);
    restarted.LoadAll();
    ASSERT_EQ(restarted.Count, 16);
    TStockInfo expected = added;
    expected.RecState = 4;
    ExpectSameStock(restarted.Stocks[15], expected);
    ExpectSameStock(restarted.Stocks[0], DefaultStocks()[0]);
}

TEST_F(StoreWriteTest, AddStockShouldAppendAMissingElementWithItsAttributesInWritingOrder) {
    WriteGbFile(m_path, WithoutStockLines(DefaultText(), 16, 60));
    auto store = LoadedStore();

    store->AddStock(NewWarrant());

    EXPECT_EQ(FileAttributeNames(m_path, QStringLiteral("Stock16")),
              QString("QZCode QZName GPCode GPName QZLX XQJG XQBL XQRQ JGBDL SFLX CBJ ZXQZJG ZXGPJG")
                  .split(u' '));
    ExpectAfterRestart(m_path, 16);
}

TEST_F(StoreWriteTest, AddStockShouldRefuseA61stWarrant) {
    WriteGbFile(m_path, WithAttribute(DefaultText(), QStringLiteral("PubInfo"),
                                      QStringLiteral("StockCount"), QStringLiteral("60")));
    const QByteArray before = ReadBytes(m_path);
    auto store = LoadedStore();
    ASSERT_EQ(store->Count, 60);
    const auto table = store->Stocks;

    EXPECT_FALSE(store->AddStock(NewWarrant()));

    EXPECT_EQ(store->Count, 60);
    EXPECT_EQ(store->Stocks[59].QZCode, table[59].QZCode);
    EXPECT_EQ(ReadBytes(m_path), before);
}

// Warrants A, B, C with costs and prices of their own.
QString ThreeWarrants(const QString &defaultText) {
    QString text = WithAttribute(defaultText, QStringLiteral("PubInfo"), QStringLiteral("StockCount"),
                                 QStringLiteral("3"));
    for (int n = 1; n <= 3; ++n) {
        const QString element = QStringLiteral("Stock%1").arg(n);
        text = WithAttribute(text, element, QStringLiteral("CBJ"), QString::number(n * 1.5));
        text = WithAttribute(text, element, QStringLiteral("ZXQZJG"), QString::number(n * 0.25));
        text = WithAttribute(text, element, QStringLiteral("ZXGPJG"), QString::number(n * 2.25));
    }
    return text;
}

TEST_F(StoreWriteTest, RemoveStockThenSaveAllStocksShouldRenumberTheElements) {
    WriteGbFile(m_path, ThreeWarrants(DefaultText()));
    auto store = LoadedStore();
    const TStockInfo b = store->Stocks[1];
    const TStockInfo c = store->Stocks[2];

    const QByteArray before = ReadBytes(m_path);
    store->RemoveStock(0);
    EXPECT_EQ(ReadBytes(m_path), before); // the removal alone writes nothing
    store->SaveAllStocks();

    EXPECT_EQ(store->Count, 2);
    ExpectSameStock(store->Stocks[0], b);
    ExpectSameStock(store->Stocks[1], c);
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("PubInfo"), QStringLiteral("StockCount")), "2");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock1"), QStringLiteral("QZCode")), "580001");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock2"), QStringLiteral("QZCode")), "580002");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock3"), QStringLiteral("QZCode")), "580002");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock3"), QStringLiteral("CBJ")), "4.5");

    TLocalSetInfo restarted(m_path);
    restarted.LoadAll();
    ASSERT_EQ(restarted.Count, 2);
    ExpectSameStock(restarted.Stocks[0], b);
    ExpectSameStock(restarted.Stocks[1], c);
}

TEST_F(StoreWriteTest, RemoveStockShouldNotTouchTheFile) {
    auto store = LoadedStore();
    store->RemoveStock(3);
    EXPECT_EQ(store->Count, 14);
    EXPECT_EQ(store->Stocks[3].QZCode, "580995");
    EXPECT_EQ(ReadBytes(m_path), m_defaultBytes);
}

TEST_F(StoreWriteTest, anIndexOutsideTheTableShouldChangeNothing) {
    auto store = LoadedStore();
    const auto table = store->Stocks;
    for (int index : {-1, MaxStocks}) {
        EXPECT_FALSE(store->RemoveStock(index));
        EXPECT_FALSE(store->SaveStock(index));
        EXPECT_FALSE(store->SaveStockWithPrices(index));
        EXPECT_FALSE(store->SavePrices(index));
    }
    EXPECT_EQ(store->Count, 15);
    EXPECT_EQ(store->Stocks[0].QZCode, table[0].QZCode);
    EXPECT_EQ(ReadBytes(m_path), m_defaultBytes);

    store->Count = 0;
    EXPECT_FALSE(store->RemoveStock(0));
    EXPECT_EQ(store->Count, 0);
}

TEST_F(StoreWriteTest, RemovingTheLastWarrantShouldKeepTheOthersInPlace) {
    auto store = LoadedStore();
    const auto before = store->Stocks;
    store->RemoveStock(14);
    EXPECT_EQ(store->Count, 14);
    for (int i = 0; i < 14; ++i)
        ExpectSameStock(store->Stocks[i], before[i]);
}

TEST_F(StoreWriteTest, RemovingFromAFullTableShouldSaveOnlyTheWarrantsInUse) {
    // GIVEN 60 warrants, the last one with a code of its own
    QString text = WithAttribute(DefaultText(), QStringLiteral("PubInfo"), QStringLiteral("StockCount"),
                                 QStringLiteral("60"));
    WriteGbFile(m_path, WithAttribute(text, QStringLiteral("Stock60"), QStringLiteral("QZCode"),
                                      QStringLiteral("031060")));
    auto store = LoadedStore();

    // WHEN warrant 11 is removed and the list saved
    store->RemoveStock(10);
    store->SaveAllStocks();

    // THEN slot 59 keeps a copy of the last warrant, but only the 59 in use are written
    EXPECT_EQ(store->Count, 59);
    EXPECT_EQ(store->Stocks[58].QZCode, "031060");
    EXPECT_EQ(store->Stocks[59].QZCode, "031060");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("PubInfo"), QStringLiteral("StockCount")), "59");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock11"), QStringLiteral("QZCode")), "038001");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock59"), QStringLiteral("QZCode")), "031060");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock60"), QStringLiteral("QZCode")), "031060");
    ExpectAfterRestart(m_path, 59);
}

TEST_F(StoreWriteTest, SaveAllStocksShouldWriteAWarrantWithAnEmptyCodeInItsPlace) {
    QString text = WithAttribute(ThreeWarrants(DefaultText()), QStringLiteral("Stock2"),
                                 QStringLiteral("QZCode"), QStringLiteral(""));
    WriteGbFile(m_path, text);
    auto store = LoadedStore();

    store->SaveAllStocks();

    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock2"), QStringLiteral("QZCode")), "");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock3"), QStringLiteral("QZCode")), "580002");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("PubInfo"), QStringLiteral("StockCount")), "3");
}

TEST_F(StoreWriteTest, SaveStockShouldKeepTheFilePricesOfAWarrant) {
    WriteGbFile(m_path, ThreeWarrants(DefaultText()));
    auto store = LoadedStore();
    TStockInfo &stock = store->Stocks[1];
    stock.QZName = QStringLiteral("武钢新名");
    stock.CBJ = 2.75;
    stock.ZXQZJG = 9.9;
    stock.ZXGPJG = 8.8;

    store->SaveStock(1);

    EXPECT_EQ(stock.RecState, 1);
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock2"), QStringLiteral("QZName")), "武钢新名");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock2"), QStringLiteral("CBJ")), "2.75");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock2"), QStringLiteral("ZXQZJG")), "0.5");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock2"), QStringLiteral("ZXGPJG")), "4.5");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("PubInfo"), QStringLiteral("StockCount")), "3");
}

TEST_F(StoreWriteTest, SaveStockWithPricesShouldWriteTheWarrantAndItsPrices) {
    WriteGbFile(m_path, ThreeWarrants(DefaultText()));
    auto store = LoadedStore();
    TStockInfo &stock = store->Stocks[1];
    stock.CBJ = 2.75;
    stock.ZXQZJG = 1.25;
    stock.ZXGPJG = 8.8;

    EXPECT_TRUE(store->SaveStockWithPrices(1));

    EXPECT_EQ(stock.RecState, 1);
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock2"), QStringLiteral("CBJ")), "2.75");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock2"), QStringLiteral("ZXQZJG")), "1.25");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock2"), QStringLiteral("ZXGPJG")), "8.8");
    const auto reread = LoadedStore();
    EXPECT_EQ(reread->Stocks[1].ZXQZJG, 1.25);
    EXPECT_EQ(reread->Stocks[1].ZXGPJG, 8.8);
    ExpectSameStock(reread->Stocks[0], store->Stocks[0]);
}

TEST_F(StoreWriteTest, SavePricesShouldWriteOnlyTheTwoPrices) {
    auto store = LoadedStore();
    store->Stocks[2].ZXQZJG = 0.125;
    store->Stocks[2].ZXGPJG = 2.0625;
    store->Stocks[2].CBJ = 7;

    store->SavePrices(2);

    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock3"), QStringLiteral("ZXQZJG")), "0.125");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock3"), QStringLiteral("ZXGPJG")), "2.0625");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock3"), QStringLiteral("CBJ")), "0");
}

// A refresh writes only the prices that arrived: the file keeps the other one's text, also
// where another program changed it since the store read it.
TEST_F(StoreWriteTest, SavePricesShouldWriteOnlyTheChosenPriceOfEachWarrant) {
    auto store = LoadedStore();
    TLocalSetInfo otherProgram(m_path);
    otherProgram.WriteValue(QStringLiteral("StockInfo"), QStringLiteral("Stock2"),
                            QStringLiteral("ZXGPJG"), QStringLiteral("5.5"));
    otherProgram.WriteValue(QStringLiteral("StockInfo"), QStringLiteral("Stock3"),
                            QStringLiteral("ZXQZJG"), QStringLiteral("6.5"));
    store->Stocks[1].ZXQZJG = 0.125;
    store->Stocks[1].ZXGPJG = 99;
    store->Stocks[2].ZXQZJG = 99;
    store->Stocks[2].ZXGPJG = 2.0625;

    const auto writeOf = [&](int index, bool warrantPrice, bool stockPrice) {
        return TPriceWrite{index, store->Stocks[index].QZCode, store->Stocks[index].GPCode, warrantPrice, stockPrice};
    };
    ASSERT_TRUE(store->SavePrices(QList<TPriceWrite>{writeOf(1, true, false), writeOf(2, false, true)}));

    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock2"), QStringLiteral("ZXQZJG")), "0.125");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock2"), QStringLiteral("ZXGPJG")), "5.5");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock3"), QStringLiteral("ZXQZJG")), "6.5");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock3"), QStringLiteral("ZXGPJG")), "2.0625");
}

TEST_F(StoreWriteTest, SetRiskFreeRateShouldStoreTheGeneralNumberText) {
    TLocalSetInfo store(m_path);
    store.SetRiskFreeRate(0.025);
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("PubInfo"), QStringLiteral("wfxll")), "0.025");
    EXPECT_DOUBLE_EQ(store.GetRiskFreeRate(), 0.025);
    store.SetRiskFreeRate(0.1 + 0.2);
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("PubInfo"), QStringLiteral("wfxll")), "0.3");
}

ino_t Inode(const QString &path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// The window writes the rate back at every start: a rewrite into the bytes the file already holds
// is skipped, one that changes a byte, or a file in another form, is written.
TEST_F(StoreWriteTest, aRewriteIntoTheSameBytesShouldLeaveTheFileAlone) {
    TLocalSetInfo store(m_path);
    store.SetRiskFreeRate(0.025);
    const ino_t written = Inode(m_path);

    store.SetRiskFreeRate(0.025);
    EXPECT_EQ(Inode(m_path), written) << "the same bytes were written again";

    store.SetRiskFreeRate(0.03);
    EXPECT_NE(Inode(m_path), written);
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("PubInfo"), QStringLiteral("wfxll")), "0.03");

    // The same document with LF line ends instead of CR LF is no longer the same bytes.
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray lf = file.readAll().replace("\r\n", "\n");
    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lf);
    file.close();
    const ino_t rewrittenByHand = Inode(m_path);
    store.SetRiskFreeRate(0.03);
    EXPECT_NE(Inode(m_path), rewrittenByHand);
}

// WriteValue writes each kind of value in the list file's text form.
struct ValueCase {
    const char *name;
    QVariant value;
    QString expected;
};

class WriteValueTest : public StoreFixture, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(WriteValueTest, shouldWriteTheTextForm) {
    TLocalSetInfo store(m_path);
    store.WriteValue(QStringLiteral("StockInfo"), QStringLiteral("Stock5"), QStringLiteral("X"),
                     GetParam().value);
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock5"), QStringLiteral("X")), GetParam().expected);
    QVariant read;
    store.ReadValue(QStringLiteral("StockInfo"), QStringLiteral("Stock5"), QStringLiteral("X"), read);
    EXPECT_EQ(read, QVariant(GetParam().expected));
    EXPECT_TRUE(PassesXmllint(m_path));
}

INSTANTIATE_TEST_SUITE_P(
    Values, WriteValueTest,
    ::testing::Values(
        ValueCase{"Integer", QVariant(16), "16"}, ValueCase{"NegativeInteger", QVariant(-3), "-3"},
        ValueCase{"WholeNumber", QVariant(1.0), "1"}, ValueCase{"Number", QVariant(2.5), "2.5"},
        ValueCase{"SmallNumber", QVariant(0.00001), "1E-5"},
        ValueCase{"Text", QVariant(QStringLiteral(" <宝钢 & \"Ｇ\"> ")), " <宝钢 & \"Ｇ\"> "},
        ValueCase{"Date", DateTimeValue(ToDateTime(QDateTime(QDate(2006, 6, 30), QTime(0, 0)))),
                  "2006-6-30"},
        ValueCase{"DateAndTime",
                  DateTimeValue(ToDateTime(QDateTime(QDate(2006, 6, 30), QTime(13, 5, 9)))),
                  "2006-6-30 13:05:09"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StoreWriteTest, WriteValuesShouldSetSeveralAttributesInOneElement) {
    TLocalSetInfo store(m_path);
    store.WriteValues(QStringLiteral("StockInfo"), QStringLiteral("Stock4"),
                      {{QStringLiteral("ZXQZJG"), 0.5}, {QStringLiteral("ZXGPJG"), 4.25}});
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock4"), QStringLiteral("ZXQZJG")), "0.5");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock4"), QStringLiteral("ZXGPJG")), "4.25");
}

// Another program replaced the list file while the store was in use. Each operation starts from
// the new file: the operation's own attributes take the store's values, everything else keeps
// what the other program wrote.
struct AttributeValue {
    const char *element;
    const char *attribute;
    QString value;
};

struct ReplacedFileCase {
    const char *name;
    std::function<void(TLocalSetInfo &)> run;
    // Attributes afterwards: those the operation writes with the store's values, and neighbours
    // it does not write with the other program's.
    std::vector<AttributeValue> expected;
};

void PrintTo(const ReplacedFileCase &operation, std::ostream *out) { *out << operation.name; }

class ReplacedFileTest : public StoreFixture, public ::testing::WithParamInterface<ReplacedFileCase> {
protected:
    // The other program's file: an attribute and an element nobody else writes, a comment, a
    // renamed warrant beyond the count, and other values in attributes the operations write.
    QString OtherProgramsText() const {
        QString text = WithAttribute(DefaultText(), QStringLiteral("Stock3"), QStringLiteral("Note"),
                                     QStringLiteral("mine"));
        text = WithAttribute(text, QStringLiteral("Stock20"), QStringLiteral("QZName"), QStringLiteral("外部改名"));
        text = WithAttribute(text, QStringLiteral("PubInfo"), QStringLiteral("Owner"), QStringLiteral("other"));
        text = WithAttribute(text, QStringLiteral("PubInfo"), QStringLiteral("wfxll"), QStringLiteral("0.05"));
        text = WithAttribute(text, QStringLiteral("Stock1"), QStringLiteral("CBJ"), QStringLiteral("3.3"));
        text = WithAttribute(text, QStringLiteral("Stock2"), QStringLiteral("CBJ"), QStringLiteral("4.4"));
        text = WithAttribute(text, QStringLiteral("Stock4"), QStringLiteral("ZXQZJG"), QStringLiteral("9"));
        return text.replace(QStringLiteral("    </StockInfo>"),
                            QStringLiteral("      <!-- 备注 -->\r\n      <Extra a=\"1\">文本</Extra>\r\n    </StockInfo>"));
    }
};

TEST_P(ReplacedFileTest, shouldKeepTheOtherProgramsContentExceptInTheAttributesWritten) {
    // GIVEN a store in use, and another program that saves the list file anew
    auto store = LoadedStore();
    QStringEncoder encoder("GB18030");
    ReplaceFile(m_path, encoder.encode(OtherProgramsText()));

    // WHEN the store runs the operation
    GetParam().run(*store);

    // THEN its attributes have the store's values and the other program's content stays
    for (const AttributeValue &expected : GetParam().expected)
        EXPECT_EQ(FileAttribute(m_path, QString::fromLatin1(expected.element), QString::fromLatin1(expected.attribute)),
                  expected.value)
            << expected.element << " " << expected.attribute;
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock3"), QStringLiteral("Note")), "mine");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock20"), QStringLiteral("QZName")), "外部改名");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("PubInfo"), QStringLiteral("Owner")), "other");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Extra"), QStringLiteral("a")), "1");
    const QString written = ReadGbFile(m_path);
    EXPECT_TRUE(written.contains(QStringLiteral("<!-- 备注 -->")));
    EXPECT_TRUE(written.contains(QStringLiteral(">文本</Extra>")));
    EXPECT_TRUE(m_messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Operations, ReplacedFileTest,
    ::testing::Values(
        ReplacedFileCase{"SetRiskFreeRate", [](TLocalSetInfo &s) { s.SetRiskFreeRate(0.03); },
                         {{"PubInfo", "wfxll", "0.03"}, {"Stock1", "CBJ", "3.3"}}},
        ReplacedFileCase{"AddStock", [](TLocalSetInfo &s) { s.AddStock(NewWarrant()); },
                         {{"Stock16", "QZCode", "031001"}, {"PubInfo", "StockCount", "16"},
                          {"PubInfo", "wfxll", "0.05"}}},
        ReplacedFileCase{"SaveStock", [](TLocalSetInfo &s) { s.SaveStock(0); },
                         {{"Stock1", "CBJ", "0"}, {"Stock2", "CBJ", "4.4"}, {"Stock1", "ZXQZJG", "0"}}},
        ReplacedFileCase{"SaveAllStocksAfterARemoval",
                         [](TLocalSetInfo &s) {
                             s.RemoveStock(0);
                             s.SaveAllStocks();
                         },
                         {{"Stock1", "QZCode", "580001"}, {"Stock1", "CBJ", "0"}, {"Stock4", "ZXQZJG", "0"},
                          {"PubInfo", "StockCount", "14"}}},
        ReplacedFileCase{"SavePrices",
                         [](TLocalSetInfo &s) {
                             s.Stocks[3].ZXQZJG = 0.5;
                             s.SavePrices(3);
                         },
                         {{"Stock4", "ZXQZJG", "0.5"}, {"Stock2", "CBJ", "4.4"}}},
        ReplacedFileCase{"WriteValue",
                         [](TLocalSetInfo &s) {
                             s.WriteValue(QStringLiteral("StockInfo"), QStringLiteral("Stock2"),
                                          QStringLiteral("CBJ"), 2.5);
                         },
                         {{"Stock2", "CBJ", "2.5"}, {"Stock1", "CBJ", "3.3"}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StoreWriteTest, aFileDeletedInUseShouldBeReportedByEachAccessAndNotRecreated) {
    auto store = LoadedStore();
    ASSERT_TRUE(QFile::remove(m_path));

    EXPECT_DOUBLE_EQ(store->GetRiskFreeRate(), 0);
    store->SetRiskFreeRate(0.02);
    EXPECT_FALSE(store->AddStock(NewWarrant())); // the failure is not reported as success
    EXPECT_FALSE(store->SaveStock(0));
    store->LoadAll();

    const QString readFailed = QStringLiteral("读取失败：%1（文件不存在）").arg(m_path);
    const QString saveFailed = QStringLiteral("保存失败：%1（文件不存在）").arg(m_path);
    EXPECT_EQ(m_messages, QStringList({readFailed, saveFailed, saveFailed, saveFailed, readFailed}));
    EXPECT_EQ(store->Count, 0);
    EXPECT_FALSE(QFile::exists(m_path));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
}

} // namespace
