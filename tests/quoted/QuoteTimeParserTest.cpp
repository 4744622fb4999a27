// SPDX-License-Identifier: GPL-3.0-or-later
// The quote's own time in each service's stock, fund, Hong Kong and (Eastmoney's) option lines: read from its date and
// time fields in UTC+8, and absent when they are missing or garbled (never the time of the fetch).

#include "quoted/upstream/UpstreamSource.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>

namespace {

QByteArray Recorded(const char *name) {
    QFile file(QStringLiteral(QUOTED_ANSWERS_DIR "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// A made-up Sina stock line of 600019 at 6.52 whose fields 30 and after are `tail`.
QByteArray SinaStockLine(const char *tail) {
    QByteArray fields = "BaoSteel,6.470,6.480,6.520";
    for (int field = 4; field < 30; ++field)
        fields += ",0";
    return "var hq_str_sh600019=\"" + fields + ',' + tail + "\";\n";
}

// A made-up Sina Hong Kong line of 12345 at 0.152 whose fields 17 and after are `tail`.
QByteArray SinaHongKongLine(const char *tail) {
    return QByteArray("var hq_str_rt_hk12345=\"MBTENCT@EC2606A,TENCENT CALL,0.148,0.147,0.158,0.145,0.152,0.005,3.401,"
                      "0.151,0.152,2761500.000,18250000,0.000,0.000,0.310,0.061,") +
           tail + "\";\n";
}

// A made-up Tencent line of `key` with code `code` at 0.152 whose field 30 is `time`.
QByteArray TencentLine(const char *key, const char *code, const char *time) {
    QByteArray fields = QByteArray("100~name~") + code + "~0.152~0.147";
    for (int field = 5; field < 30; ++field)
        fields += "~0";
    return "v_" + QByteArray(key) + "=\"" + fields + '~' + time + "~0.005~3.40\";\n";
}

// A made-up Eastmoney list answer with one row of market `market` and code `code`, its f124 written
// as `time` (JSON text; nullptr: no f124 at all).
QByteArray EastmoneyAnswer(int market, const char *code, const char *time) {
    QByteArray row = "{\"f2\":0.152,\"f12\":\"" + QByteArray(code) + "\",\"f13\":" + QByteArray::number(market) +
                     ",\"f14\":\"name\",\"f18\":0.147,\"f28\":0.147";
    if (time)
        row += ",\"f124\":" + QByteArray(time);
    return "{\"rc\":0,\"rt\":11,\"svr\":1,\"lt\":1,\"full\":1,\"data\":{\"total\":1,\"diff\":[" + row + "}]}}";
}

struct TimeRow {
    const char *name;
    const char *source;
    QByteArray body;
    const char *symbol;
    const char *time; // ISO 8601 with its offset; nullptr: absent
};

void PrintTo(const TimeRow &row, std::ostream *os) { *os << row.name; }

class QuoteTimeParserTest : public ::testing::TestWithParam<TimeRow> {};

TEST_P(QuoteTimeParserTest, readsTheQuotesOwnTimeOrLeavesItAbsent) {
    const TimeRow &row = GetParam();
    const auto source = MakeUpstreamSource(QString::fromLatin1(row.source), QStringLiteral("http://127.0.0.1:1"));
    ASSERT_TRUE(source);
    const TGatewaySymbol symbol = *ParseGatewaySymbol(QString::fromLatin1(row.symbol));

    const TSymbolQuote quote = source->Read(row.body, {symbol}).Quotes.value(symbol.Symbol);

    ASSERT_EQ(quote.Kind, TSymbolQuote::TKind::Price) << quote.Reason.toStdString();
    if (!row.time) {
        EXPECT_FALSE(quote.Time) << quote.Time->toString(Qt::ISODate).toStdString();
        return;
    }
    ASSERT_TRUE(quote.Time);
    EXPECT_EQ(*quote.Time, QDateTime::fromString(QString::fromLatin1(row.time), Qt::ISODate));
    EXPECT_EQ(quote.Time->timeSpec(), Qt::UTC);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, QuoteTimeParserTest,
    ::testing::Values(
        // Beijing time in fields 30 and 31, with and without the later answers' empty last field.
        TimeRow{"SinaStock", "sina", Recorded("sina-two.txt"), "600019.ss", "2024-01-05T14:30:12+08:00"},
        TimeRow{"SinaStockTrailingField", "sina", Recorded("sina-two.txt"), "000898.sz", "2024-01-05T09:20:00+08:00"},
        TimeRow{"SinaStockNoTimeField", "sina", SinaStockLine("2024-01-05"), "600019.ss", nullptr},
        TimeRow{"SinaStockTimeGarbled", "sina", SinaStockLine("2024-01-05,14:3O:12,00"), "600019.ss", nullptr},
        TimeRow{"SinaStockNoSuchHour", "sina", SinaStockLine("2024-01-05,25:00:00,00"), "600019.ss", nullptr},
        TimeRow{"SinaStockShortTime", "sina", SinaStockLine("2024-01-05,9:20:00,00"), "600019.ss", nullptr},
        TimeRow{"SinaStockNoSuchDay", "sina", SinaStockLine("2024-02-30,14:30:12,00"), "600019.ss", nullptr},
        // Hong Kong time in fields 17 and 18.
        TimeRow{"SinaHongKong", "sina", Recorded("sina-hk.txt"), "12345.hk", "2026-02-10T10:41:07+08:00"},
        TimeRow{"SinaHongKongMinutes", "sina", SinaHongKongLine("2026/02/10,16:08,,,"), "12345.hk",
                "2026-02-10T16:08:00+08:00"},
        TimeRow{"SinaHongKongTimeGarbled", "sina", SinaHongKongLine("2026/02/10,16:8"), "12345.hk", nullptr},
        TimeRow{"SinaHongKongNoTimeField", "sina", SinaHongKongLine("2026/02/10"), "12345.hk", nullptr},
        TimeRow{"SinaHongKongTimeEmpty", "sina", SinaHongKongLine("2026/02/10,"), "12345.hk", nullptr},
        // Tencent's field 30: YYYYMMDDhhmmss for Shanghai and Shenzhen, YYYY/MM/DD hh:mm:ss for Hong Kong.
        TimeRow{"TencentStock", "tencent", Recorded("tencent-two.txt"), "600019.ss", "2024-01-05T14:30:12+08:00"},
        TimeRow{"TencentStockShortLine", "tencent", "v_sh600019=\"1~name~600019~6.52~6.48~6.47~0~0~0\";\n",
                "600019.ss", nullptr},
        TimeRow{"TencentStockDigitShort", "tencent", TencentLine("sh600019", "600019", "2024010514301"), "600019.ss",
                nullptr},
        TimeRow{"TencentStockInHongKongForm", "tencent", TencentLine("sh600019", "600019", "2024/01/05 14:30:12"),
                "600019.ss", nullptr},
        TimeRow{"TencentHongKong", "tencent", Recorded("tencent-hk.txt"), "12345.hk", "2026-02-10T10:41:07+08:00"},
        TimeRow{"TencentHongKongNoSpace", "tencent", TencentLine("r_hk12345", "12345", "2026/02/1010:41:07"),
                "12345.hk", nullptr},
        TimeRow{"TencentHongKongNoSuchDay", "tencent", TencentLine("r_hk12345", "12345", "2026/02/30 10:41:07"),
                "12345.hk", nullptr},
        TimeRow{"TencentHongKongEmpty", "tencent", TencentLine("r_hk12345", "12345", ""), "12345.hk", nullptr},
        // Eastmoney's f124: Unix seconds, the same for stocks, Hong Kong's securities and options.
        TimeRow{"EastmoneyStock", "eastmoney", EastmoneyAnswer(1, "600019", "1704436212"), "600019.ss",
                "2024-01-05T14:30:12+08:00"},
        TimeRow{"EastmoneyHongKong", "eastmoney", EastmoneyAnswer(116, "12345", "1770691267"), "12345.hk",
                "2026-02-10T10:41:07+08:00"},
        TimeRow{"EastmoneyOption", "eastmoney", EastmoneyAnswer(10, "10009001", "1797388867"), "10009001.ss",
                "2026-12-16T10:41:07+08:00"},
        TimeRow{"EastmoneyNoTimeField", "eastmoney", EastmoneyAnswer(1, "600019", nullptr), "600019.ss", nullptr},
        TimeRow{"EastmoneyTimeNone", "eastmoney", EastmoneyAnswer(1, "600019", "\"-\""), "600019.ss", nullptr},
        TimeRow{"EastmoneyTimeAsText", "eastmoney", EastmoneyAnswer(1, "600019", "\"1704436212\""), "600019.ss",
                "2024-01-05T14:30:12+08:00"},
        TimeRow{"EastmoneyTimeZero", "eastmoney", EastmoneyAnswer(1, "600019", "0"), "600019.ss", nullptr},
        TimeRow{"EastmoneyTimeFraction", "eastmoney", EastmoneyAnswer(1, "600019", "1704436212.5"), "600019.ss",
                nullptr},
        TimeRow{"EastmoneyTimeInMilliseconds", "eastmoney", EastmoneyAnswer(1, "600019", "1704436212000"),
                "600019.ss", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
