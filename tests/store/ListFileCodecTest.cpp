#include "ListFileCodec.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

QByteArray QtDecoded(const QByteArray &bytes, bool *error) {
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    *error = decoder.hasError();
    return text.toUtf8();
}

TEST(ListFileCodecTest, shouldDecodeEveryTwoByteCharacterAsQtDoes) {
    QByteArray all = "<r a=\"";
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (trail != 0x7F)
                all.append(char(lead)).append(char(trail));
    all += "\"/>";
    bool error = true;
    const QByteArray expected = QtDecoded(all, &error);
    ASSERT_FALSE(error);
    EXPECT_EQ(DecodeListFileToUtf8(all), expected);
}

// Texts the decoder must read exactly as Qt's GB18030 decoder, or refuse as it does.
struct DecodeCase {
    const char *name;
    QByteArray bytes;
};

class ListFileDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ListFileDecodeTest, shouldAgreeWithQt) {
    bool error = false;
    const QByteArray expected = QtDecoded(GetParam().bytes, &error);
    const std::optional<QByteArray> decoded = DecodeListFileToUtf8(GetParam().bytes);
    EXPECT_EQ(decoded.has_value(), !error && !GetParam().bytes.contains('\0'));
    if (decoded) {
        EXPECT_EQ(*decoded, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ListFileDecodeTest,
    ::testing::Values(DecodeCase{"Ascii", "<r a=\"0123456789abcdefghij\"/>"},
                      DecodeCase{"Gb2312", "\xB1\xA6\xB8\xD6JTB1 \xA3\xC7"},
                      DecodeCase{"Gbk", "\x9F\xB6\xE9\x46"},
                      DecodeCase{"FourBytes", "a\x94\x39\xFC\x36" "b"},
                      DecodeCase{"InvalidTrail", "a\xB1\x20" "b"},
                      DecodeCase{"LoneLead", "abc\xB1"},
                      DecodeCase{"Byte80", "a\x80" "b"},
                      DecodeCase{"ByteFF", "a\xFF" "b"},
                      DecodeCase{"TruncatedFourBytes", "a\x94\x39"},
                      DecodeCase{"Empty", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ListFileCodecTest, shouldWriteGb2312WithReferencesForTheRest) {
    bool references = false;
    EXPECT_EQ(EncodeListFileText(QStringLiteral("<a b=\"宝钢€😀é\"/>\n").toUtf8(), &references),
              QByteArray("<a b=\"\xB1\xA6\xB8\xD6&#8364;&#128512;\xA8\xA6\"/>\r\n"));
    EXPECT_TRUE(references);
    EXPECT_EQ(EncodeListFileText(QStringLiteral("Ｇ宝钢·—").toUtf8(), &references),
              QByteArray("\xA3\xC7\xB1\xA6\xB8\xD6\xA1\xA4\xA1\xAA"));
    EXPECT_FALSE(references);
    EXPECT_TRUE(IsGb2312Text(QStringLiteral("Ｇ宝钢·—")));
    EXPECT_FALSE(IsGb2312Text(QStringLiteral("镕")));
}

} // namespace
