// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>

// One trading day's close of a security, as a daily history gives it.
struct TDailyClose {
    QDate Date;
    double Close = 0;

    friend bool operator==(const TDailyClose &, const TDailyClose &) = default;
};
