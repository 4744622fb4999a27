// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The price-limit rules a row can follow, by the value of its SFLX field. One table (in
// LimitRule.cpp) gives each rule its grid name, its item in the editing dialog's list and the
// decimals its prices are shown with; every layer asks here instead of testing SFLX itself.
//
//  SFLX 0  "上交所"   the Shanghai warrant rule (stock limits to 0.01)
//  SFLX 1  "深交所"   the Shenzhen warrant rule (stock limits to 0.001)
//  SFLX 2  "ETF期权"  the exchanges' ETF option rule (tick 0.0001, bases of its own)
//  SFLX 3  "港交所"   Hong Kong's derivative warrants: no daily limit, measures per warrant,
//                    both codes quoted on the Hong Kong market
// Any other value is read as the Shenzhen rule, as it always was.

inline constexpr qint32 ShanghaiRule = 0;
inline constexpr qint32 ShenzhenRule = 1;
inline constexpr qint32 EtfOptionRule = 2;
inline constexpr qint32 HongKongRule = 3;

// The rule an SFLX value selects: the value itself when the table has it, otherwise ShenzhenRule.
qint32 LimitRuleOf(qint32 SFLX);

// Whether SFLX selects the ETF option rule (a row with the option's tick and bases).
bool IsOptionRule(qint32 SFLX);

// Whether the rule's market has a daily price limit: without one (Hong Kong) grid columns 4, 5
// and 6 show NoLimitText instead of the limits.
bool HasDailyLimits(qint32 SFLX);
inline constexpr auto NoLimitText = "—";

// Whether intrinsic value, deviation, leverage and premium are computed per warrant, with the
// ratio A in them (Hong Kong's way of reading them), instead of by the mainland rules' formulas,
// which leave A out of all but the leverage.
bool MeasuresPerWarrant(qint32 SFLX);

// Whether the row's codes are quoted on the Hong Kong market (".hk"), whatever their form.
bool IsHongKongRule(qint32 SFLX);

// Grid column 15: "上交所", "深交所", "ETF期权" or "港交所".
QString LimitRuleName(qint32 SFLX);

// The items of the editing dialog's "价格算法依据" list, item index = SFLX:
// "上交所算法", "深交所算法", "ETF期权算法", "港交所算法".
QStringList LimitRuleItems();

// Places after the decimal point of the row's prices in the grid: 4 for the option rule (its
// tick is 0.0001), 3 otherwise.
int PriceDecimals(qint32 SFLX);

// A price of a row of rule SFLX as the grid shows it: "0.000", or "0.0000" for an option row.
QString FormatRowPrice(double value, qint32 SFLX);
