// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/StockElement.h"

#include "common/ConvertError.h"
#include "common/InstrumentKind.h"
#include "store/ListValueText.h"
#include "store/PreviousClose.h"
#include "common/NumberText.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

namespace {

// The attributes LoadAll reads, in the order it reads them.
enum StockAttribute {
    QZName, QZCode, GPName, GPCode, QZLX, XQJG, XQRQ, XQBL, JGBDL, SFLX, CBJ, ZXGPJG, ZXQZJG,
    HYQJSJ, BDQSPJ, // the option rule's bases, on option rows only
    CCSL, HYDW,     // what the user holds: quantity and contract unit
    SHJ, NRLB,      // a bull/bear contract's call level and category
    ZRSPJ,          // a held row's previous close, the base of its day P&L
    StockAttributeCount
};
constexpr const char *StockAttributeNames[StockAttributeCount] = {
    "QZName", "QZCode", "GPName", "GPCode", "QZLX", "XQJG", "XQRQ",
    "XQBL",   "JGBDL",  "SFLX",   "CBJ",    "ZXGPJG", "ZXQZJG", "HYQJSJ", "BDQSPJ",
    "CCSL",   "HYDW",   "SHJ",    "NRLB",   "ZRSPJ"};

// The attribute `name` names, or StockAttributeCount for any other name. The first and third
// letters tell the twenty apart, which spares LoadAll hundreds of string comparisons.
StockAttribute StockAttributeOf(const char *name) {
    if (name[0] == '\0' || name[1] == '\0')
        return StockAttributeCount;
    StockAttribute attribute = StockAttributeCount;
    switch (name[0] << 8 | name[2]) {
    case 'Q' << 8 | 'N': attribute = QZName; break;
    case 'Q' << 8 | 'C': attribute = QZCode; break;
    case 'Q' << 8 | 'L': attribute = QZLX; break;
    case 'G' << 8 | 'N': attribute = GPName; break;
    case 'G' << 8 | 'C': attribute = GPCode; break;
    case 'X' << 8 | 'J': attribute = XQJG; break;
    case 'X' << 8 | 'R': attribute = XQRQ; break;
    case 'X' << 8 | 'B': attribute = XQBL; break;
    case 'J' << 8 | 'B': attribute = JGBDL; break;
    case 'S' << 8 | 'L': attribute = SFLX; break;
    case 'C' << 8 | 'J': attribute = CBJ; break;
    case 'Z' << 8 | 'G': attribute = ZXGPJG; break;
    case 'Z' << 8 | 'Q': attribute = ZXQZJG; break;
    case 'H' << 8 | 'Q': attribute = HYQJSJ; break;
    case 'B' << 8 | 'Q': attribute = BDQSPJ; break;
    case 'C' << 8 | 'S': attribute = CCSL; break;
    case 'H' << 8 | 'D': attribute = HYDW; break;
    case 'S' << 8 | 'J': attribute = SHJ; break;
    case 'N' << 8 | 'L': attribute = NRLB; break;
    case 'Z' << 8 | 'S': attribute = ZRSPJ; break;
    default: return StockAttributeCount;
    }
    const char *expected = StockAttributeNames[attribute];
    while (*name == *expected && *name != '\0') {
        ++name;
        ++expected;
    }
    return *name == *expected ? attribute : StockAttributeCount;
}

// One warrant element's attributes in their reading forms. An absent attribute is no text; an
// empty text is no number, integer or date. A text or integer that cannot be read throws
// EConvertError naming the file, the element and the attribute.
class StockReader {
public:
    // Takes the element's attributes in one pass; the first of each name counts.
    StockReader(pugi::xml_node element, const QString &fileName)
        : m_element(element), m_fileName(fileName) {
        // Walked by next_attribute(): the range's iterator costs three calls into pugixml a step.
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
             attribute = attribute.next_attribute()) {
            const StockAttribute which = StockAttributeOf(attribute.name());
            if (which != StockAttributeCount && !m_values[which])
                m_values[which] = attribute.value();
        }
    }

    QString Text(StockAttribute attribute) const {
        if (const char *text = m_values[attribute])
            return QString::fromUtf8(text);
        throw Missing(attribute);
    }
    // The text, or an empty one when the attribute is absent.
    QString TextOr(StockAttribute attribute) const {
        const char *text = m_values[attribute];
        return text ? QString::fromUtf8(text) : QString();
    }
    int Integer(StockAttribute attribute) const {
        const char *text = m_values[attribute];
        if (!text)
            throw Missing(attribute);
        if (const std::optional<int> value = ReadListInteger(text))
            return *value;
        try {
            return StrToInt(QString::fromUtf8(text)); // throws the conversion error
        } catch (const EConvertError &error) {
            throw Unreadable(QStringLiteral("%1 的 %2：%3")
                                 .arg(ElementName(), QString::fromLatin1(StockAttributeNames[attribute]),
                                      error.message()));
        }
    }
    int IntegerOr(StockAttribute attribute, int fallback) const {
        const char *text = m_values[attribute];
        return text ? ReadListInteger(text).value_or(fallback) : fallback;
    }
    double NumberOr(StockAttribute attribute, double fallback) const {
        const char *text = m_values[attribute];
        return text ? ReadListNumber(text).value_or(fallback) : fallback;
    }
    // Nothing when the attribute is absent or no number.
    std::optional<double> OptionalNumber(StockAttribute attribute) const {
        const char *text = m_values[attribute];
        return text ? ReadListNumber(text) : std::nullopt;
    }
    // A whole number (the text of any number whose value is whole); nothing when the attribute
    // is absent, no number, or a fraction.
    std::optional<qint64> OptionalWholeNumber(StockAttribute attribute) const {
        const std::optional<double> value = OptionalNumber(attribute);
        constexpr double exactLimit = 9007199254740992.0; // 2^53: every whole double below is exact
        if (!value || std::trunc(*value) != *value || std::abs(*value) >= exactLimit)
            return std::nullopt;
        return qint64(*value);
    }
    // The fallback is asked for only when needed: taking the time of day is costly.
    TDateTime DateOr(StockAttribute attribute, const std::function<TDateTime()> &fallback) const {
        const char *text = m_values[attribute];
        const std::optional<TDateTime> date = text ? ReadListDate(text) : std::nullopt;
        return date ? *date : fallback();
    }

private:
    QString ElementName() const { return QString::fromUtf8(m_element.name()); }
    // "读取失败：<path>（<reason>）", as the store's other read failures begin.
    EConvertError Unreadable(const QString &reason) const {
        return EConvertError(QStringLiteral("读取失败：%1（%2）").arg(m_fileName, reason));
    }
    EConvertError Missing(StockAttribute attribute) const {
        return Unreadable(QStringLiteral("%1 缺少 %2")
                              .arg(ElementName(), QString::fromLatin1(StockAttributeNames[attribute])));
    }

    pugi::xml_node m_element;
    QString m_fileName;
    std::array<const char *, StockAttributeCount> m_values{};
};

} // namespace

std::string StockElementName(int number) { return "Stock" + std::to_string(number); }

void ReadStock(pugi::xml_node element, const QString &fileName, TStockInfo &stock,
               const std::function<TDateTime()> &aYearFromNow) {
    const StockReader reader(element, fileName);
    stock.QZName = reader.Text(QZName);
    stock.QZCode = reader.Text(QZCode);
    stock.GPName = reader.Text(GPName);
    stock.GPCode = reader.Text(GPCode);
    stock.QZLX = reader.Integer(QZLX);
    stock.XQJG = reader.NumberOr(XQJG, 0);
    stock.XQRQ = reader.DateOr(XQRQ, aYearFromNow);
    stock.XQBL = reader.NumberOr(XQBL, 1);
    stock.JGBDL = reader.NumberOr(JGBDL, 1);
    stock.SFLX = reader.IntegerOr(SFLX, 1);
    stock.CBJ = reader.NumberOr(CBJ, 0);
    stock.ZXGPJG = reader.NumberOr(ZXGPJG, 0);
    stock.ZXQZJG = reader.NumberOr(ZXQZJG, 0);
    stock.HYQJSJ = reader.OptionalNumber(HYQJSJ);
    stock.BDQSPJ = reader.OptionalNumber(BDQSPJ);
    // Values no dialog would save read as absent, as a number that is none reads as its fallback.
    stock.CCSL = reader.OptionalWholeNumber(CCSL).value_or(0);
    stock.HYDW = reader.OptionalWholeNumber(HYDW);
    if (stock.HYDW && *stock.HYDW <= 0)
        stock.HYDW.reset();
    stock.SHJ = reader.OptionalNumber(SHJ);
    if (stock.SHJ && !(*stock.SHJ > 0))
        stock.SHJ.reset();
    stock.NRLB = reader.TextOr(NRLB);
    if (!IsCallCategory(stock.NRLB))
        stock.NRLB.clear();
    stock.ZRSPJ = reader.OptionalNumber(ZRSPJ);
    if (stock.ZRSPJ && !(*stock.ZRSPJ > 0))
        stock.ZRSPJ.reset();
    stock.PriceValid = true;
    stock.RecState = 4;
}

std::array<pugi::xml_node, MaxStocks> FindStockElements(pugi::xml_node section, int count) {
    std::array<pugi::xml_node, MaxStocks> elements{};
    for (pugi::xml_node child = section.first_child(); child; child = child.next_sibling()) {
        const std::string_view name = child.name();
        if (child.type() != pugi::node_element || !name.starts_with("Stock"))
            continue;
        const std::string_view digits = name.substr(5);
        int number = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error != std::errc() || end != digits.data() + digits.size() || digits[0] == '0' ||
            number < 1 || number > count)
            continue;
        if (!elements[number - 1])
            elements[number - 1] = child;
    }
    return elements;
}

void WriteOptionBases(TListDocument &document, pugi::xml_node element, const TStockInfo &stock) {
    const std::pair<const char *, const std::optional<double> &> bases[] = {
        {"HYQJSJ", stock.HYQJSJ}, {"BDQSPJ", stock.BDQSPJ}};
    for (const auto &[name, value] : bases) {
        if (KindOf(stock.SFLX).LimitBases && value)
            document.SetAttribute(element, name, FloatToStr(*value));
        else
            document.RemoveAttribute(element, name);
    }
}

void WritePreviousClose(TListDocument &document, pugi::xml_node element, const TStockInfo &stock) {
    if (KeepsPreviousClose(stock) && stock.ZRSPJ)
        document.SetAttribute(element, "ZRSPJ", FloatToStr(*stock.ZRSPJ));
    else
        document.RemoveAttribute(element, "ZRSPJ");
}

bool IsCallCategory(const QString &text) { return text == u"N" || text == u"R"; }

void WriteHoldings(TListDocument &document, pugi::xml_node element, const TStockInfo &stock) {
    const std::pair<const char *, std::optional<QString>> holdings[] = {
        {"CCSL", stock.CCSL != 0 ? std::optional(QString::number(stock.CCSL)) : std::nullopt},
        {"HYDW", stock.HYDW ? std::optional(QString::number(*stock.HYDW)) : std::nullopt},
        {"SHJ", stock.SHJ ? std::optional(FloatToStr(*stock.SHJ)) : std::nullopt},
        {"NRLB", IsCallCategory(stock.NRLB) ? std::optional(stock.NRLB) : std::nullopt}};
    for (const auto &[name, text] : holdings) {
        if (text)
            document.SetAttribute(element, name, *text);
        else
            document.RemoveAttribute(element, name);
    }
}

void WriteStock(TListDocument &document, pugi::xml_node element, const TStockInfo &stock,
                bool withPrices) {
    document.SetAttribute(element, "QZCode", stock.QZCode);
    document.SetAttribute(element, "QZName", stock.QZName);
    document.SetAttribute(element, "GPCode", stock.GPCode);
    document.SetAttribute(element, "GPName", stock.GPName);
    document.SetAttribute(element, "QZLX", QString::number(stock.QZLX));
    document.SetAttribute(element, "XQJG", FloatToStr(stock.XQJG));
    document.SetAttribute(element, "XQBL", FloatToStr(stock.XQBL));
    document.SetAttribute(element, "XQRQ", DateTimeToStr(stock.XQRQ));
    document.SetAttribute(element, "JGBDL", FloatToStr(stock.JGBDL));
    document.SetAttribute(element, "SFLX", QString::number(stock.SFLX));
    document.SetAttribute(element, "CBJ", FloatToStr(stock.CBJ));
    WriteOptionBases(document, element, stock);
    WriteHoldings(document, element, stock);
    WritePreviousClose(document, element, stock);
    if (withPrices) {
        document.SetAttribute(element, "ZXQZJG", FloatToStr(stock.ZXQZJG));
        document.SetAttribute(element, "ZXGPJG", FloatToStr(stock.ZXGPJG));
    }
}
