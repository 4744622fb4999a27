// SPDX-License-Identifier: GPL-3.0-or-later
// The quote-time header as the gateway writes it and the client reads it back: one form only,
// anything else ignored.

#include "net/QuoteTimeHeader.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <string>

namespace {

TEST(QuoteTimeHeaderTest, writesBeijingTimeWithItsOffsetAndReadsTheSameMomentBack) {
    const QDateTime close(QDate(2026, 12, 31), QTime(7, 0, 3), Qt::UTC);
    const QByteArray value = QuoteTimeHeaderValue(close);

    EXPECT_EQ(value, "2026-12-31T15:00:03+08:00");
    EXPECT_EQ(ReadQuoteTimeHeader(value), close);
    // The moment is what counts, whatever zone it came in.
    EXPECT_EQ(QuoteTimeHeaderValue(close.toTimeZone(QTimeZone(-5 * 3600))), value);
}

struct HeaderRow {
    const char *name;
    const char *value;
    const char *moment; // ISO 8601 with its offset; nullptr: ignored
};

void PrintTo(const HeaderRow &row, std::ostream *os) { *os << row.name; }

class QuoteTimeHeaderReadTest : public ::testing::TestWithParam<HeaderRow> {};

TEST_P(QuoteTimeHeaderReadTest, readsOnlyItsOwnForm) {
    const std::optional<QDateTime> read = ReadQuoteTimeHeader(GetParam().value);
    if (!GetParam().moment) {
        EXPECT_FALSE(read) << read->toString(Qt::ISODate).toStdString();
        return;
    }
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, QDateTime::fromString(QString::fromLatin1(GetParam().moment), Qt::ISODate));
}

INSTANTIATE_TEST_SUITE_P(
    Values, QuoteTimeHeaderReadTest,
    ::testing::Values(HeaderRow{"beijing", "2026-12-31T15:00:03+08:00", "2026-12-31T07:00:03Z"},
                      HeaderRow{"utc", "2026-12-31T07:00:03Z", "2026-12-31T07:00:03Z"},
                      HeaderRow{"otherOffset", "2026-12-31T02:00:03-05:00", "2026-12-31T07:00:03Z"},
                      HeaderRow{"surroundingSpace", " 2026-12-31T15:00:03+08:00 ", "2026-12-31T07:00:03Z"},
                      HeaderRow{"empty", "", nullptr},
                      HeaderRow{"servicesOwnText", "2026-12-31 15:00:03", nullptr},
                      HeaderRow{"noOffset", "2026-12-31T15:00:03", nullptr},
                      HeaderRow{"noSeconds", "2026-12-31T15:00+08:00", nullptr},
                      HeaderRow{"noSuchDay", "2026-02-30T15:00:03+08:00", nullptr},
                      HeaderRow{"noSuchHour", "2026-12-31T25:00:03+08:00", nullptr},
                      HeaderRow{"trailingText", "2026-12-31T15:00:03+08:00; today", nullptr},
                      HeaderRow{"word", "yesterday", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
