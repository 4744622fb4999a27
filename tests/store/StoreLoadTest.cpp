// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ConvertError.h"
#include "StoreTestSupport.h"
#include "store/uXMLControl.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using StoreLoadTest = StoreFixture;

TEST_F(StoreLoadTest, shouldLoadTheFifteenBuiltInWarrants) {
    const auto store = std::make_unique<TLocalSetInfo>(m_path);
    EXPECT_TRUE(store->LoadAll());

    ASSERT_EQ(store->Count, 15);
    const TStockInfo &first = store->Stocks[0];
    EXPECT_EQ(first.QZCode, "580000");
    EXPECT_EQ(first.QZName, "宝钢JTB1");
    EXPECT_EQ(first.GPCode, "600019");
    EXPECT_EQ(first.GPName, "Ｇ宝钢");
    EXPECT_EQ(first.QZLX, 0);
    EXPECT_DOUBLE_EQ(first.XQJG, 4.5);
    EXPECT_DOUBLE_EQ(first.XQBL, 1);
    EXPECT_DOUBLE_EQ(first.JGBDL, 0.2936);
    EXPECT_EQ(first.SFLX, 0);
    EXPECT_DOUBLE_EQ(first.CBJ, 0);
    EXPECT_DOUBLE_EQ(first.ZXQZJG, 0);
    EXPECT_DOUBLE_EQ(first.ZXGPJG, 0);
    EXPECT_EQ(store->Stocks[9].QZCode, "030001");
    EXPECT_EQ(store->Stocks[9].SFLX, 1);
    EXPECT_EQ(store->Stocks[12].GPName, "Ｇ万科Ａ");
    for (int i = 0; i < store->Count; ++i) {
        EXPECT_EQ(FromDateTime(store->Stocks[i].XQRQ), QDateTime(QDate(2006, 1, 1), QTime(0, 0)));
        EXPECT_TRUE(store->Stocks[i].PriceValid);
        EXPECT_EQ(store->Stocks[i].RecState, 4);
    }
    EXPECT_TRUE(store->Stocks[15].QZCode.isEmpty()); // beyond the count nothing is read
    EXPECT_DOUBLE_EQ(store->GetRiskFreeRate(), 0.018);
    EXPECT_EQ(ReadBytes(m_path), m_defaultBytes); // reading writes nothing
    EXPECT_TRUE(m_messages.isEmpty());
}

// The same content laid out differently must load the same list.
struct LayoutCase {
    const char *name;
    std::function<QString(QString)> relayout;
};

class StoreLayoutTest : public StoreFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(StoreLayoutTest, shouldLoadTheSameList) {
    WriteGbFile(m_path, GetParam().relayout(DefaultText()));

    const auto store = LoadedStore();

    const auto expected = DefaultStocks();
    ASSERT_EQ(store->Count, 15);
    for (int i = 0; i < store->Count; ++i)
        ExpectSameStock(store->Stocks[i], expected[i]);
    EXPECT_DOUBLE_EQ(store->GetRiskFreeRate(), 0.018);
    EXPECT_TRUE(m_messages.isEmpty());
}

QString ReverseElementLines(QString text) {
    QStringList lines = text.split(QStringLiteral("\r\n"));
    std::reverse(lines.begin() + 3, lines.begin() + 64); // PubInfo and Stock1..Stock60
    return lines.join(QStringLiteral("\r\n"));
}

QString PubInfoLast(QString text) {
    const QRegularExpression pubInfo(QStringLiteral("[ ]*<PubInfo [^\\n]*\\n"));
    const QString line = pubInfo.match(text).captured();
    text.remove(pubInfo);
    return text.replace(QStringLiteral("    </StockInfo>"), line + QStringLiteral("    </StockInfo>"));
}

QString RootRenamed(QString text) {
    return text.replace(QStringLiteral("configuration1>"), QStringLiteral("velmora>"));
}

QString OneLineReversedAttributes(QString text) {
    const QRegularExpression tag(QStringLiteral("<(Stock\\d+|PubInfo) ([^/]*)/>"));
    QString result;
    qsizetype last = 0;
    for (const QRegularExpressionMatch &m : tag.globalMatch(text)) {
        QStringList attributes =
            m.captured(2).split(QRegularExpression(QStringLiteral("(?<=\")\\s+")), Qt::SkipEmptyParts);
        std::reverse(attributes.begin(), attributes.end());
        result += text.mid(last, m.capturedStart() - last) + u'<' + m.captured(1) + u' ' +
                  attributes.join(u' ') + QStringLiteral("/>");
        last = m.capturedEnd();
    }
    result += text.mid(last);
    return result.remove(QStringLiteral("\r\n"));
}

// Nodes that look like warrant elements but are not, and a second Stock1 after the first.
QString WithLookalikes(QString text) {
    text.replace(QStringLiteral("      <PubInfo"),
                 QStringLiteral("      <?Stock1 QZName=\"pi\"?><Stock01 QZName=\"x\"/><Stock1x/>"
                                "<!-- <Stock1 QZName=\"comment\"/> -->\r\n      <PubInfo"));
    return text.replace(QStringLiteral("      <Stock2 "),
                        QStringLiteral("      <Stock1 QZName=\"second\" QZCode=\"1\" GPName=\"\" "
                                       "GPCode=\"\" QZLX=\"1\"/>\r\n      <Stock2 "));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, StoreLayoutTest,
    ::testing::Values(LayoutCase{"ElementsInReverseOrder", ReverseElementLines},
                      LayoutCase{"PubInfoAfterStock60", PubInfoLast},
                      LayoutCase{"AnotherRootName", RootRenamed},
                      LayoutCase{"OneLineAttributesReversed", OneLineReversedAttributes},
                      LayoutCase{"LookalikesAndASecondStock1", WithLookalikes}),
    [](const auto &info) { return std::string(info.param.name); });

// "StockCount" as found in the file; the elements beyond it are never read or touched.
struct CountCase {
    const char *name;
    std::optional<QString> stockCount;
    int expectedCount;
};

class StockCountTest : public StoreFixture, public ::testing::WithParamInterface<CountCase> {};

TEST_P(StockCountTest, shouldReadThatManyWarrantsWithinTheTable) {
    WriteGbFile(m_path, WithAttribute(DefaultText(), QStringLiteral("PubInfo"),
                                      QStringLiteral("StockCount"), GetParam().stockCount));
    const QByteArray before = ReadBytes(m_path);

    const auto store = LoadedStore();

    EXPECT_EQ(store->Count, GetParam().expectedCount);
    if (store->Count > 0) {
        EXPECT_EQ(store->Stocks[0].QZCode, "580000");
    }
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_EQ(ReadBytes(m_path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, StockCountTest,
    ::testing::Values(CountCase{"Absent", std::nullopt, 0}, CountCase{"NotANumber", "x", 0},
                      CountCase{"Empty", "", 0}, CountCase{"Three", "3", 3},
                      CountCase{"Sixty", "60", 60},
                      CountCase{"SixtyOne", "61", 60}, CountCase{"Huge", "2147483647", 60},
                      CountCase{"Decimal", "2.5", 0}),
    [](const auto &info) { return std::string(info.param.name); });

// Attributes of Stock1 that are absent or unusable take their field's fallback.
struct FallbackCase {
    const char *name;
    const char *attribute;
    std::optional<QString> value;
    std::function<double(const TStockInfo &)> field;
    double expected;
};

class FallbackTest : public StoreFixture, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(FallbackTest, shouldGiveTheFieldItsFallback) {
    const FallbackCase &c = GetParam();
    WriteGbFile(m_path, WithAttribute(DefaultText(), QStringLiteral("Stock1"),
                                      QString::fromLatin1(c.attribute), c.value));

    const auto store = LoadedStore();

    ASSERT_EQ(store->Count, 15);
    EXPECT_DOUBLE_EQ(c.field(store->Stocks[0]), c.expected);
    EXPECT_TRUE(store->Stocks[0].PriceValid);
}

const auto XQJG = [](const TStockInfo &s) { return s.XQJG; };
const auto XQBL = [](const TStockInfo &s) { return s.XQBL; };
const auto JGBDL = [](const TStockInfo &s) { return s.JGBDL; };
const auto SFLX = [](const TStockInfo &s) { return double(s.SFLX); };
const auto CBJ = [](const TStockInfo &s) { return s.CBJ; };
const auto ZXGPJG = [](const TStockInfo &s) { return s.ZXGPJG; };
const auto ZXQZJG = [](const TStockInfo &s) { return s.ZXQZJG; };
const auto XQRQ = [](const TStockInfo &s) { return s.XQRQ; };

INSTANTIATE_TEST_SUITE_P(
    Fallbacks, FallbackTest,
    ::testing::Values(
        FallbackCase{"XqblEmpty", "XQBL", "", XQBL, 1},
        FallbackCase{"XqblAbsent", "XQBL", std::nullopt, XQBL, 1},
        FallbackCase{"JgbdlAbsent", "JGBDL", std::nullopt, JGBDL, 1},
        FallbackCase{"SflxAbsent", "SFLX", std::nullopt, SFLX, 1},
        FallbackCase{"SflxNotANumber", "SFLX", "x", SFLX, 1},
        FallbackCase{"SflxOther", "SFLX", "7", SFLX, 7},
        FallbackCase{"XqjgAbsent", "XQJG", std::nullopt, XQJG, 0},
        FallbackCase{"XqjgNotANumber", "XQJG", "abc", XQJG, 0},
        FallbackCase{"XqjgThousands", "XQJG", "1,000", XQJG, 0},
        FallbackCase{"XqjgRead", "XQJG", " 2.5 ", XQJG, 2.5},
        FallbackCase{"CbjAbsent", "CBJ", std::nullopt, CBJ, 0},
        FallbackCase{"ZxgpjgAbsent", "ZXGPJG", std::nullopt, ZXGPJG, 0},
        FallbackCase{"ZxqzjgAbsent", "ZXQZJG", std::nullopt, ZXQZJG, 0},
        FallbackCase{"XqrqWithTime", "XQRQ", "2006-6-30 12:00:00", XQRQ,
                     ToDateTime(QDateTime(QDate(2006, 6, 30), QTime(12, 0)))}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StoreLoadTest, shouldDateAnUnreadableExerciseDateAYearFromNow) {
    WriteGbFile(m_path, WithAttribute(DefaultText(), QStringLiteral("Stock1"),
                                      QStringLiteral("XQRQ"), QStringLiteral("abc")));
    const TDateTime before = Now();

    const auto store = LoadedStore();

    EXPECT_GE(store->Stocks[0].XQRQ, before + 365);
    EXPECT_LE(store->Stocks[0].XQRQ, Now() + 365);
}

// A warrant element without one of its four texts or its type ends the load with a conversion
// error; the records before it are complete and the failing one holds what was read before.
struct ConversionCase {
    const char *name;
    const char *attribute;
    std::optional<QString> value;
    const char *reason; // what the message says after the file, in its parentheses
    const char *qzNameRead; // record 1's QZName after the error
    const char *gpCodeRead; // record 1's GPCode after the error
};

class ConversionErrorTest : public StoreFixture,
                            public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(ConversionErrorTest, shouldRaiseAfterTheEarlierRecords) {
    const ConversionCase &c = GetParam();
    QString text = WithAttribute(DefaultText(), QStringLiteral("PubInfo"),
                                 QStringLiteral("StockCount"), QStringLiteral("3"));
    WriteGbFile(m_path, WithAttribute(text, QStringLiteral("Stock2"),
                                      QString::fromLatin1(c.attribute), c.value));
    const QByteArray before = ReadBytes(m_path);
    TLocalSetInfo store(m_path);

    try {
        store.LoadAll();
        FAIL() << "no conversion error";
    } catch (const EConvertError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("读取失败：%1（%2）").arg(m_path, QString::fromUtf8(c.reason)));
    }

    EXPECT_EQ(store.Count, 3);
    ExpectSameStock(store.Stocks[0], DefaultStocks()[0]);
    EXPECT_EQ(store.Stocks[1].QZName, QString::fromUtf8(c.qzNameRead));
    EXPECT_EQ(store.Stocks[1].GPCode, QString::fromUtf8(c.gpCodeRead));
    EXPECT_DOUBLE_EQ(store.Stocks[1].XQJG, 0);
    EXPECT_FALSE(store.Stocks[1].PriceValid);
    EXPECT_TRUE(store.Stocks[2].QZCode.isEmpty());
    EXPECT_EQ(ReadBytes(m_path), before);
    EXPECT_TRUE(m_messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    MissingTexts, ConversionErrorTest,
    ::testing::Values(
        ConversionCase{"QZNameAbsent", "QZName", std::nullopt, "Stock2 缺少 QZName", "", ""},
        ConversionCase{"GPCodeAbsent", "GPCode", std::nullopt, "Stock2 缺少 GPCode", "武钢JTB1", ""},
        ConversionCase{"QZLXAbsent", "QZLX", std::nullopt, "Stock2 缺少 QZLX", "武钢JTB1", "600005"},
        ConversionCase{"QZLXNotANumber", "QZLX", "x",
                       "Stock2 的 QZLX：'x' is not a valid integer value", "武钢JTB1", "600005"},
        ConversionCase{"QZLXEmpty", "QZLX", "", "Stock2 的 QZLX：'' is not a valid integer value",
                       "武钢JTB1", "600005"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StoreLoadTest, shouldCreateAndSaveAMissingWarrantElementThenRaise) {
    // GIVEN "StockCount" 16 over the elements Stock1..Stock15
    QString text = WithoutStockLines(DefaultText(), 16, 60);
    WriteGbFile(m_path, WithAttribute(text, QStringLiteral("PubInfo"), QStringLiteral("StockCount"),
                                      QStringLiteral("16")));
    TLocalSetInfo store(m_path);

    // WHEN the list is loaded THEN the conversion error comes after the first 15 warrants
    try {
        store.LoadAll();
        FAIL() << "no conversion error";
    } catch (const EConvertError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("读取失败：%1（Stock16 缺少 QZName）").arg(m_path));
    }
    EXPECT_EQ(store.Count, 16);
    EXPECT_EQ(store.Stocks[14].QZCode, "038004");

    // AND the file was saved with an empty Stock16, its other content intact
    EXPECT_EQ(FileAttributeNames(m_path, QStringLiteral("Stock16")), QStringList());
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock1"), QStringLiteral("QZName")), "宝钢JTB1");
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock13"), QStringLiteral("GPName")), "Ｇ万科Ａ");
    EXPECT_TRUE(ReadBytes(m_path).startsWith("<?xml version=\"1.0\" encoding=\"gb2312\"?>"));
    EXPECT_TRUE(PassesXmllint(m_path));
}

TEST_F(StoreLoadTest, shouldCreateAndSaveAMissingSection) {
    WriteGbFile(m_path, QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<x><y/></x>\r\n"));

    const auto store = std::make_unique<TLocalSetInfo>(m_path);
    EXPECT_TRUE(store->LoadAll());

    EXPECT_EQ(store->Count, 0);
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_EQ(FileAttributeNames(m_path, QStringLiteral("PubInfo")), QStringList());
    EXPECT_EQ(FileAttributeNames(m_path, QStringLiteral("y")), QStringList());
}

// "wfxll" as found in the file.
struct RateCase {
    const char *name;
    std::optional<QString> wfxll;
    double expected;
};

class RiskFreeRateTest : public StoreFixture, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RiskFreeRateTest, shouldReadTheRateOrZero) {
    WriteGbFile(m_path, WithAttribute(DefaultText(), QStringLiteral("PubInfo"),
                                      QStringLiteral("wfxll"), GetParam().wfxll));
    TLocalSetInfo store(m_path);
    EXPECT_DOUBLE_EQ(store.GetRiskFreeRate(), GetParam().expected);
    EXPECT_TRUE(m_messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rates, RiskFreeRateTest,
                         ::testing::Values(RateCase{"Stored", "0.018", 0.018},
                                           RateCase{"Absent", std::nullopt, 0},
                                           RateCase{"NotANumber", "abc", 0},
                                           RateCase{"Empty", "", 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(StoreLoadTest, ReadValueShouldGiveNullForAnAbsentAttribute) {
    TLocalSetInfo store(m_path);
    QVariant value = QStringLiteral("before");
    store.ReadValue(QStringLiteral("StockInfo"), QStringLiteral("Stock1"), QStringLiteral("Nope"), value);
    EXPECT_FALSE(value.isValid());
    store.ReadValue(QStringLiteral("StockInfo"), QStringLiteral("Stock1"), QStringLiteral("QZName"), value);
    EXPECT_EQ(value, QVariant(QStringLiteral("宝钢JTB1")));
    EXPECT_EQ(ReadBytes(m_path), m_defaultBytes);
}

TEST_F(StoreLoadTest, ReadValueShouldCreateAndSaveAMissingElement) {
    TLocalSetInfo store(m_path);
    QVariant value = 5;
    store.ReadValue(QStringLiteral("Other"), QStringLiteral("Stock61"), QStringLiteral("QZName"), value);
    EXPECT_FALSE(value.isValid());
    EXPECT_EQ(FileAttributeNames(m_path, QStringLiteral("Stock61")), QStringList());
    EXPECT_EQ(FileAttribute(m_path, QStringLiteral("Stock60"), QStringLiteral("JGBDL")), "0.2936");
}

TEST_F(StoreLoadTest, shouldSeeAnEditByAnotherProgram) {
    TLocalSetInfo store(m_path);
    WriteGbFile(m_path, DefaultTextWith(QStringLiteral("wfxll=\"0.018\""), QStringLiteral("wfxll=\"0.04\"")));
    EXPECT_DOUBLE_EQ(store.GetRiskFreeRate(), 0.04);
}

} // namespace
