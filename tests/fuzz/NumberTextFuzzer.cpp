// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes, read as UTF-8, to the number syntax and checks that its readers agree:
// StrToFloat and StrToInt with their Try forms, the list file's quick readers of plain numbers,
// integers and dates with the general ones, and FloatToStr's text with the value it was written
// from.

#include "common/ConvertError.h"
#include "common/DateText.h"
#include "FuzzCheck.h"
#include "store/ListValueText.h"
#include "common/NumberText.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

template <typename Read>
bool Throws(Read read) {
    try {
        read();
    } catch (const EConvertError &) {
        return true;
    }
    return false;
}

// "0.000" with an optional minus: at least one whole digit and exactly `decimals` after the
// separator; no sign on a text of zeros.
bool IsFixedText(const QString &text, int decimals) {
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    const qsizetype whole = text.size() - i - 1 - decimals;
    if (whole < 1 || text[i + whole] != u'.')
        return false;
    bool zero = true;
    for (qsizetype k = i; k < text.size(); ++k) {
        if (k == i + whole)
            continue;
        if (text[k] < u'0' || text[k] > u'9')
            return false;
        zero = zero && text[k] == u'0';
    }
    return !(zero && i == 1);
}

void CheckFixedText(double value) {
    const QString price = FormatPrice(value);
    FuzzCheck(IsFixedText(price, 3), "FormatPrice writes 0.000");
    const std::optional<double> reread = TryStrToFloat(price);
    FuzzCheck(reread && std::abs(*reread - value) <= 0.0005 + std::abs(value) * 1e-15,
              "FormatPrice's text reads back as the value to three decimals");
    const QString percent = FormatPercent(value);
    FuzzCheck(percent.endsWith(u'%') && IsFixedText(percent.chopped(1), 2),
              "FormatPercent writes 0.00%");
}

void CheckFloat(const QString &text) {
    const std::optional<double> value = TryStrToFloat(text);
    if (!value) {
        FuzzCheck(Throws([&] { StrToFloat(text); }), "StrToFloat refuses what TryStrToFloat refuses");
        return;
    }
    FuzzCheck(std::isfinite(*value), "a number read is finite");
    FuzzCheck(StrToFloat(text) == *value, "StrToFloat reads what TryStrToFloat reads");
    const QString written = FloatToStr(*value);
    if (const std::optional<double> reread = TryStrToFloat(written)) {
        FuzzCheck(FloatToStr(*reread) == written, "FloatToStr's text reads back as the same text");
    } else {
        FuzzCheck(IsWrittenBeyondDoubleRange(written), "FloatToStr's text reads back");
    }
    CheckFixedText(*value);
}

void CheckInteger(const QString &text) {
    const std::optional<int> value = TryStrToInt(text);
    if (!value) {
        FuzzCheck(Throws([&] { StrToInt(text); }), "StrToInt refuses what TryStrToInt refuses");
        return;
    }
    FuzzCheck(StrToInt(text) == *value, "StrToInt reads what TryStrToInt reads");
    FuzzCheck(TryStrToInt(QString::number(*value)) == value, "an integer's text reads back");
}

// The list file's readers take the parser's attribute text, which ends at its first NUL, and
// must give the general readers' value, or refusal, for every text.
void CheckListValues(const char *attribute) {
    const QString text = QString::fromUtf8(attribute);
    FuzzCheck(ReadListNumber(attribute) == TryStrToFloat(text), "ReadListNumber reads as TryStrToFloat");
    FuzzCheck(ReadListInteger(attribute) == TryStrToInt(text), "ReadListInteger reads as TryStrToInt");
    FuzzCheck(ReadListDate(attribute) == TryStrToDateTime(text),
              "ReadListDate reads as TryStrToDateTime");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    CheckFloat(text);
    CheckInteger(text);
    CheckListValues(bytes.c_str());
    return 0;
}
