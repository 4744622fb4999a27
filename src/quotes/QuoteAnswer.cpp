// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/QuoteAnswer.h"

#include "common/NumberText.h"

#include <QStringDecoder>

#include <optional>

namespace {

// A first line longer than this is cut in the failure's detail.
constexpr int DetailLength = 60;

QString FirstLine(const QString &text) {
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    return text.left(end);
}

} // namespace

TQuoteResult ReadQuoteAnswer(const QByteArray &Bytes) {
    // A quote answer is plain ASCII; reading it as the list file's code page keeps any other
    // byte readable in the failure's detail.
    QStringDecoder decode("GB18030");
    TQuoteResult result;
    result.HasAnswer = true;
    result.Answer = decode(Bytes);
    const QString line = FirstLine(result.Answer);
    if (const std::optional<double> price = TryStrToFloat(line)) {
        result.Price = *price;
    } else {
        result.Failure = TQuoteFailure::NotANumber;
        result.Detail = line.left(DetailLength);
    }
    return result;
}

void RefuseImplausiblePrice(TQuoteResult &Result, const TPriceRange &Range) {
    if (Result.Failure != TQuoteFailure::None || Range.Holds(Result.Price))
        return;
    if (Result.Price <= 0) {
        Result.Failure = TQuoteFailure::NotPositive;
        Result.Detail = FloatToStr(Result.Price);
    } else {
        Result.Failure = TQuoteFailure::Implausible;
        Result.Detail = FirstLine(Result.Answer).trimmed().left(DetailLength);
    }
    Result.Price = 0;
}
