// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Gb2312Text.h"

#include <gtest/gtest.h>

namespace {

struct LengthCase {
    const char *text;
    int bytes;
};

void PrintTo(const LengthCase &c, std::ostream *os) { *os << c.text; }

class Gb2312ByteLengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(Gb2312ByteLengthTest, countsGb2312BytesAndGb18030ForTheRest) {
    EXPECT_EQ(Gb2312ByteLength(QString::fromUtf8(GetParam().text)), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Gb2312ByteLengthTest,
    testing::Values(LengthCase{"", 0}, LengthCase{"abc", 3}, LengthCase{"宝钢JTB1", 8},
                    LengthCase{"Ｇ鞍钢", 6},
                    // Not in GB2312: the euro sign is 2 bytes in GB18030, U+20000 and U+00A5 4.
                    LengthCase{"€", 2}, LengthCase{"€uro", 5}, LengthCase{"𠀀", 4},
                    LengthCase{"𠀀宝", 6}, LengthCase{"\u00a5", 4}));

} // namespace
