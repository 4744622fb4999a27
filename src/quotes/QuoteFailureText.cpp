// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/QuoteFailureText.h"

#include "common/NumberText.h"
#include "quotes/QuoteClient.h"

QString QuoteFailureText(const TQuoteResult &Result, const TQuoteClient &Client) {
    const QString server = Client.QuoteServer();
    const TQuoteLimits &limits = Client.Limits();
    const QString &detail = Result.Detail;
    switch (Result.Failure) {
    case TQuoteFailure::None:
        break;
    case TQuoteFailure::Unreachable:
        return QStringLiteral("无法访问行情服务器 %1（%2）").arg(server, detail);
    case TQuoteFailure::Timeout:
        return QStringLiteral("行情服务器 %1 在 %2 秒内没有应答")
            .arg(server, FloatToStr(limits.Timeout.count() / 1000.0));
    case TQuoteFailure::HttpStatus:
        return QStringLiteral("行情服务器 %1 返回 HTTP %2").arg(server, detail);
    case TQuoteFailure::TooManyRedirects:
        return QStringLiteral("行情服务器 %1 的重定向超过 %2 次").arg(server).arg(limits.MaxRedirects);
    case TQuoteFailure::AnswerTooLarge:
        return QStringLiteral("行情服务器 %1 的应答超过 %2 字节")
            .arg(server)
            .arg(limits.MaxAnswerBytes);
    case TQuoteFailure::AnswerFile:
        return QStringLiteral("行情服务器 %1 的应答无法存入应答文件 %2（%3）")
            .arg(server, Client.AnswerFile(), detail);
    case TQuoteFailure::NotANumber:
        return QStringLiteral("行情服务器 %1 的应答不是数字：“%2”").arg(server, detail);
    case TQuoteFailure::NotPositive:
        return QStringLiteral("行情服务器返回 %1").arg(detail);
    case TQuoteFailure::Implausible:
        return QStringLiteral("行情服务器返回的价格不合理：%1").arg(detail);
    case TQuoteFailure::InvalidServer:
        return QStringLiteral("行情服务器地址无效：%1").arg(server);
    case TQuoteFailure::Interrupted:
        return QStringLiteral("对行情服务器 %1 的请求在完成前被中断").arg(server);
    case TQuoteFailure::GatewayFailed:
        return QStringLiteral("行情网关无法启动：%1").arg(detail);
    }
    return {};
}
