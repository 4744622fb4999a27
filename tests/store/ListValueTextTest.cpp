#include "DateText.h"
#include "ListValueText.h"
#include "NumberText.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>

namespace {

// The list file's value reading must give exactly what the common number and date texts give,
// for the plain forms it reads directly and for every other text.
const char *const Texts[] = {
    "0", "1", "4.5", "0.2936", "0.018", "13.6", "007", "0.0", "1.", ".5", "", " 1", "1 ",
    "-1", "+2", "1e3", "1E-5", "abc", "1,000", "2147483647", "2147483648", "-2147483648",
    "999999999", "1234567890", "999999999999999", "9999999999999999", "0.000000000000001",
    "123456789.123456", "12345678901234567890", "1.7976931348623157e308", "1e999",
    "2006-1-1", "2006-6-30", "2006-06-30", "2006-2-30", "0000-1-1", "2006-13-1", "2006-1-1 ",
    "2006-1-1 12:00:00", "2006-1-1 7:05", "06-1-1", "2006-1", "2006/1/1", "2006-1-1x",
    "１", "宝钢"};

TEST(ListValueTextTest, shouldReadEveryTextAsTheCommonTextsDo) {
    for (const char *text : Texts) {
        const QString qtext = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadListNumber(text), TryStrToFloat(qtext));
        EXPECT_EQ(ReadListInteger(text), TryStrToInt(qtext));
        EXPECT_EQ(ReadListDate(text), TryStrToDateTime(qtext));
    }
}

TEST(ListValueTextTest, shouldReadDecimalsAsTheCommonTextsDo) {
    std::mt19937_64 random(20060410);
    for (int i = 0; i < 20000; ++i) {
        const int wholeDigits = 1 + int(random() % 8);
        const int fractionDigits = int(random() % 8);
        QByteArray text = QByteArray::number(qulonglong(random() % 100000000)).right(wholeDigits);
        if (fractionDigits > 0)
            text += '.' + QByteArray::number(qulonglong(random())).right(fractionDigits);
        ASSERT_EQ(ReadListNumber(text.constData()), TryStrToFloat(QString::fromLatin1(text)))
            << text.constData();
    }
}

// Every day of years that test the Gregorian rules, and the days around each month, in both
// the store's form and with leading zeros: read directly, they must give what the common date
// text gives, refusals included.
TEST(ListValueTextTest, shouldReadEveryDateAsTheCommonTextsDo) {
    for (const int year : {1, 4, 100, 1582, 1899, 1900, 2000, 2004, 2023, 2024, 2100, 9999}) {
        for (int month = 0; month <= 13; ++month) {
            for (int day = 0; day <= 32; ++day) {
                for (const char *format : {"%04d-%d-%d", "%04d-%02d-%02d"}) {
                    char text[32];
                    std::snprintf(text, sizeof text, format, year, month, day);
                    ASSERT_EQ(ReadListDate(text), TryStrToDateTime(QString::fromLatin1(text)))
                        << text;
                }
            }
        }
    }
}

// Texts as the parser gives them: well-formed UTF-8 of every length, short and long, and
// sequences that are not (overlong, surrogates, truncated, stray continuation bytes, beyond
// U+10FFFF), which must read as Qt reads them.
const char *const Utf8Texts[] = {
    "", "580000", "五粮YGP", "宝钢JTB1", "长长长长长长长长长长长长长长长长长长长长",
    "\xC2\xA0", "\xDF\xBF", "\xE0\xA0\x80", "\xEF\xBF\xBF", "\xED\x9F\xBF", "\xF0\x90\x80\x80",
    "\xF4\x8F\xBF\xBF", "a\xF0\x9F\x98\x80z", "\xEF\xBB\xBF", "\xEF\xBB\xBF" "a", "a\xEF\xBB\xBF",
    "\xC0\x80", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xED\xBF\xBF", "\xF0\x8F\xBF\xBF",
    "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF", "\x80", "a\xBF" "z", "\xE5\xAE", "\xE5",
    "\xF0\x9F\x98", "\xE5\xAE" "z", "\xC3(",
    "长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长长"};

TEST(ListValueTextTest, shouldReadTextsAsQtReadsThem) {
    const QString unsharedLarge = QString(64, u'x');
    for (const char *text : Utf8Texts) {
        SCOPED_TRACE(QByteArray(text).toHex().constData());
        const QString expected = QString::fromUtf8(text);
        QString fresh;
        ReadListText(text, fresh);
        EXPECT_EQ(fresh, expected);
        QString reused = unsharedLarge;
        reused.detach();
        ReadListText(text, reused);
        EXPECT_EQ(reused, expected);
    }
}

TEST(ListValueTextTest, shouldReadRandomBytesAsQtReadsThem) {
    // Bytes that start, continue or break UTF-8 sequences, in random order.
    const uchar alphabet[] = {'a', 0x80, 0x9F, 0xA0, 0xBF, 0xC2, 0xDF, 0xE0, 0xE5,
                              0xED, 0xEF, 0xBB, 0xF0, 0xF4, 0xF5, 0xC0, 0xFF};
    std::mt19937_64 random(20060410);
    QString reused;
    for (int i = 0; i < 20000; ++i) {
        QByteArray text;
        for (int n = int(random() % 8); n > 0; --n)
            text.append(char(alphabet[random() % sizeof alphabet]));
        ReadListText(text.constData(), reused);
        ASSERT_EQ(reused, QString::fromUtf8(text)) << text.toHex().constData();
    }
}

TEST(ListValueTextTest, shouldReuseAnUnsharedBufferAndLeaveCopiesAlone) {
    // GIVEN a record's text whose buffer is also held by a copy
    QString field = QString::fromUtf8("五粮YGP1");
    const QString copy = field;
    // WHEN a reload reads another text of the same length into it
    ReadListText("宝钢JTB2", field);
    // THEN the copy keeps its text, and the field got a buffer of its own
    EXPECT_EQ(copy, QString::fromUtf8("五粮YGP1"));
    EXPECT_EQ(field, QString::fromUtf8("宝钢JTB2"));
    // AND a further reload writes into that buffer instead of allocating another
    const QChar *buffer = field.constData();
    ReadListText("580000", field);
    EXPECT_EQ(field, QStringLiteral("580000"));
    EXPECT_EQ(field.constData(), buffer);
}

} // namespace
