// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DateText.h"
#include "store/ListValueText.h"
#include "common/NumberText.h"

#include <QString>

#include <gtest/gtest.h>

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

} // namespace
