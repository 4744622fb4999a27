// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <pugixml.hpp>

#include <cstdio>

QByteArray ReadBytes(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void WriteGbFile(const QString &path, const QString &text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QStringEncoder encoder("GB18030");
    const QByteArray bytes = encoder.encode(text);
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void WriteBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void ReplaceFile(const QString &path, const QByteArray &bytes) {
    const QString replacement = path + QStringLiteral(".other");
    WriteBytes(replacement, bytes);
    ASSERT_EQ(std::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(path).constData()), 0);
}

QString ReadGbFile(const QString &path) {
    QStringDecoder decoder("GB18030");
    return decoder.decode(ReadBytes(path));
}

namespace {

// The first element named `element` anywhere below the root of the file at `path`, parsed into
// `document`; an empty node when the file is no XML or has no such element.
pugi::xml_node FindFileElement(const QString &path, const QString &element,
                               pugi::xml_document &document) {
    const QByteArray utf8 = ReadGbFile(path).toUtf8();
    if (!document.load_buffer(utf8.constData(), size_t(utf8.size()), pugi::parse_default,
                              pugi::encoding_utf8))
        return {};
    const QByteArray name = element.toUtf8();
    return document.document_element().find_node(
        [&](pugi::xml_node n) { return name == n.name(); });
}

} // namespace

std::optional<QString> FileAttribute(const QString &path, const QString &element,
                                     const QString &attribute) {
    pugi::xml_document document;
    const pugi::xml_node node = FindFileElement(path, element, document);
    const pugi::xml_attribute value = node.attribute(attribute.toUtf8().constData());
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(value.value());
}

std::optional<QStringList> FileAttributeNames(const QString &path, const QString &element) {
    pugi::xml_document document;
    const pugi::xml_node node = FindFileElement(path, element, document);
    if (!node)
        return std::nullopt;
    QStringList names;
    for (const pugi::xml_attribute attribute : node.attributes())
        names << QString::fromUtf8(attribute.name());
    return names;
}

QString WithAttribute(QString text, const QString &element, const QString &attribute,
                      const std::optional<QString> &value) {
    const QRegularExpression line(QStringLiteral("<%1[ /][^\n]*").arg(element));
    const QRegularExpressionMatch match = line.match(text);
    EXPECT_TRUE(match.hasMatch()) << element.toStdString();
    QString tag = match.captured();
    const QRegularExpression present(QStringLiteral("\\s+%1=\"[^\"]*\"").arg(attribute));
    const QString replacement =
        value ? QStringLiteral(" %1=\"%2\"").arg(attribute, *value) : QString();
    if (tag.contains(present))
        tag.replace(present, replacement);
    else
        tag.replace(QStringLiteral("/>"), replacement + QStringLiteral("/>"));
    return text.replace(match.capturedStart(), match.capturedLength(), tag);
}

QString WithoutStockLines(QString text, int first, int last) {
    for (int n = first; n <= last; ++n)
        text.remove(QRegularExpression(QStringLiteral("[ ]*<Stock%1 [^\n]*\n").arg(n)));
    return text;
}

void ExpectSameStock(const TStockInfo &actual, const TStockInfo &expected) {
    EXPECT_EQ(actual.QZCode, expected.QZCode);
    EXPECT_EQ(actual.QZName, expected.QZName);
    EXPECT_EQ(actual.GPCode, expected.GPCode);
    EXPECT_EQ(actual.GPName, expected.GPName);
    EXPECT_EQ(actual.QZLX, expected.QZLX);
    EXPECT_DOUBLE_EQ(actual.XQJG, expected.XQJG);
    EXPECT_DOUBLE_EQ(actual.XQRQ, expected.XQRQ);
    EXPECT_DOUBLE_EQ(actual.XQBL, expected.XQBL);
    EXPECT_DOUBLE_EQ(actual.JGBDL, expected.JGBDL);
    EXPECT_DOUBLE_EQ(actual.ZXQZJG, expected.ZXQZJG);
    EXPECT_DOUBLE_EQ(actual.ZXGPJG, expected.ZXGPJG);
    EXPECT_DOUBLE_EQ(actual.CBJ, expected.CBJ);
    EXPECT_EQ(actual.SFLX, expected.SFLX);
    EXPECT_EQ(actual.HYQJSJ, expected.HYQJSJ);
    EXPECT_EQ(actual.BDQSPJ, expected.BDQSPJ);
    EXPECT_EQ(actual.CCSL, expected.CCSL);
    EXPECT_EQ(actual.HYDW, expected.HYDW);
    EXPECT_EQ(actual.SHJ, expected.SHJ);
    EXPECT_EQ(actual.NRLB, expected.NRLB);
    EXPECT_EQ(actual.ZRSPJ, expected.ZRSPJ);
    EXPECT_EQ(actual.PriceValid, expected.PriceValid);
    EXPECT_EQ(actual.RecState, expected.RecState);
}

bool PassesXmllint(const QString &path) {
    return QProcess::execute(QStringLiteral("xmllint"),
                             {QStringLiteral("--noout"), QStringLiteral("--nonet"), path}) == 0;
}

bool SetImmutable(const QString &path, bool on) {
    return QProcess::execute(QStringLiteral("chattr"),
                             {on ? QStringLiteral("+i") : QStringLiteral("-i"), path}) == 0;
}

void StoreFixture::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    SetStoreMessageHandler([this](const QString &message) { m_messages << message; });
    m_path = m_dir.filePath(QStringLiteral("QZ_Info.XML"));
    TLocalSetInfo creator(m_path);
    m_defaultBytes = ReadBytes(m_path);
    ASSERT_EQ(m_defaultBytes.size(), 9967);
}

void StoreFixture::TearDown() { SetStoreMessageHandler(nullptr); }

QString StoreFixture::DefaultText() const { return QStringDecoder("GB18030").decode(m_defaultBytes); }

std::unique_ptr<TLocalSetInfo> StoreFixture::LoadedStore() {
    auto store = std::make_unique<TLocalSetInfo>(m_path);
    store->LoadAll();
    return store;
}

std::array<TStockInfo, MaxStocks> StoreFixture::DefaultStocks() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QZ_Info.XML"));
    TLocalSetInfo store(path);
    store.LoadAll();
    return store.Stocks;
}

QString StoreFixture::DefaultTextWith(const QString &from, const QString &to) const {
    QString text = DefaultText();
    EXPECT_EQ(text.count(from), 1) << from.toStdString();
    return text.replace(from, to);
}
