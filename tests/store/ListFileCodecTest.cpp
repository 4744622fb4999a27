// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ListFileCodec.h"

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
    EXPECT_EQ(DecodeGb18030ToUtf8(all), expected);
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
    const std::optional<QByteArray> decoded = DecodeGb18030ToUtf8(GetParam().bytes);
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

// Whole list files: decoded in the encoding their declaration names, or refused.
struct ListFileCase {
    const char *name;
    QByteArray bytes;
    std::optional<QByteArray> utf8; // nothing: refused
};

class ListFileTextTest : public ::testing::TestWithParam<ListFileCase> {};

TEST_P(ListFileTextTest, shouldDecodeInTheDeclaredEncodingOnly) {
    const std::optional<TListFileText> text = DecodeListFile(GetParam().bytes);
    ASSERT_EQ(text.has_value(), GetParam().utf8.has_value());
    if (text) {
        EXPECT_EQ(text->utf8, *GetParam().utf8);
    }
}

const QByteArray Gb = "<?xml version=\"1.0\" encoding=\"gb2312\"?><r a=\"";
const QByteArray Utf8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?><r a=\"";

INSTANTIATE_TEST_SUITE_P(
    Files, ListFileTextTest,
    ::testing::Values(
        ListFileCase{"Gb2312", Gb + "\xB1\xA6\"/>", Gb + "\xE5\xAE\x9D\"/>"},
        ListFileCase{"Gb2312AfterBlanks", "\r\n " + Gb + "\xB1\xA6\"/>", "\r\n " + Gb + "\xE5\xAE\x9D\"/>"},
        ListFileCase{"Gb2312InvalidByte", Gb + "\xFF\"/>", std::nullopt},
        ListFileCase{"Utf8", Utf8 + "\xE5\xAE\x9D\xF0\x9F\x98\x80\"/>",
                     Utf8 + "\xE5\xAE\x9D\xF0\x9F\x98\x80\"/>"},
        ListFileCase{"Utf8ByteOrderMarkDropped", "\xEF\xBB\xBF" + Utf8 + "\xE5\xAE\x9D\"/>",
                     Utf8 + "\xE5\xAE\x9D\"/>"},
        ListFileCase{"Utf8Truncated", Utf8 + "\xE5\xAE\"/>", std::nullopt},
        ListFileCase{"Utf8Overlong", Utf8 + "\xC0\xBC\"/>", std::nullopt},
        ListFileCase{"Utf8Surrogate", Utf8 + "\xED\xA0\x80\"/>", std::nullopt},
        ListFileCase{"Utf8BeyondUnicode", Utf8 + "\xF4\x90\x80\x80\"/>", std::nullopt},
        ListFileCase{"Utf8Nul", Utf8 + QByteArray("\0\"/>", 3), std::nullopt},
        ListFileCase{"StylesheetIsNoDeclaration", "<?xml-stylesheet href=\"gb2312\"?><r a=\"\xE5\xAE\x9D\"/>",
                     "<?xml-stylesheet href=\"gb2312\"?><r a=\"\xE5\xAE\x9D\"/>"},
        ListFileCase{"EncodingOnlyInAnotherAttribute",
                     "<?xml version=\"1.0\" standalone=\"yes\"?><r encoding=\"gb2312\" a=\"\xE5\xAE\x9D\"/>",
                     "<?xml version=\"1.0\" standalone=\"yes\"?><r encoding=\"gb2312\" a=\"\xE5\xAE\x9D\"/>"},
        ListFileCase{"UnterminatedDeclaration", "<?xml version=\"1.0\" encoding=\"gb2312\"", std::nullopt},
        ListFileCase{"UnquotedEncoding", "<?xml version=\"1.0\" encoding=gb2312?><r/>", std::nullopt},
        ListFileCase{"OtherEncoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", std::nullopt},
        ListFileCase{"Utf8WithoutHyphen", "<?xml version=\"1.0\" encoding=\"utf8\"?><r/>", std::nullopt},
        ListFileCase{"ByteOrderMarkUnderGb2312", "\xEF\xBB\xBF" + Gb + "\"/>", std::nullopt}),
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

// A text made only of characters GB2312 lacks grows most: each sequence length's longest
// reference, 200 times over (a warrant named in Korean, say).
struct ReferenceGrowthCase {
    const char *name;
    QString character;
    QByteArray reference;
};

class ReferenceGrowthTest : public testing::TestWithParam<ReferenceGrowthCase> {};

TEST_P(ReferenceGrowthTest, shouldWriteEveryReferenceWhole) {
    const ReferenceGrowthCase &c = GetParam();
    EXPECT_EQ(EncodeListFileText(c.character.repeated(200).toUtf8()), c.reference.repeated(200));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ReferenceGrowthTest,
    testing::Values(ReferenceGrowthCase{"TwoBytes", QString(QChar(0x07FF)), "&#2047;"},
                    ReferenceGrowthCase{"ThreeBytes", QStringLiteral("한"), "&#54620;"},
                    ReferenceGrowthCase{"FourBytes", QString::fromUcs4(U"\U0010FFFF", 1), "&#1114111;"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
