// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Gb2312Text.h"

#include <QStringEncoder>

namespace {

// The bytes of `text` in `encoding`, or -1 when the encoding lacks one of its characters.
qsizetype EncodedLength(const char *encoding, QStringView text) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    return encoder.hasError() ? -1 : bytes.size();
}

} // namespace

int Gb2312ByteLength(const QString &text) {
    const qsizetype whole = EncodedLength("GB2312", text);
    if (whole >= 0)
        return static_cast<int>(whole);
    // Some character is not in GB2312: count character by character (surrogate pairs kept
    // together), those GB2312 lacks as GB18030 stores them.
    qsizetype total = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QStringView character = QStringView(text).mid(i, width);
        const qsizetype gb2312 = EncodedLength("GB2312", character);
        total += gb2312 >= 0 ? gb2312 : EncodedLength("GB18030", character);
        i += width;
    }
    return static_cast<int>(total);
}
