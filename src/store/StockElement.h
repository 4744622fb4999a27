// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/ListDocument.h"
#include "store/uXMLControl.h"

#include <pugixml.hpp>

#include <array>
#include <functional>
#include <string>

// A warrant's element in the list file: its name, and how a record is read from and written to
// its attributes.

// "Stock" followed by `number` in decimal without leading zeros.
std::string StockElementName(int number);

// The elements Stock1..Stock<count> among the section's children, found in one pass (the first
// element of each name); a null node where the section has none of that name.
std::array<pugi::xml_node, MaxStocks> FindStockElements(pugi::xml_node section, int count);

// Fills `stock` from the element's attributes, field by field in the order the store always
// read them, then sets PriceValid and RecState 4. A number, integer or date that is absent or
// unreadable takes its fallback (an exercise date `aYearFromNow`, asked for only then); one of
// the four texts or the type absent or unreadable throws EConvertError, leaving the fields read
// before it in place. Its message names the list file `fileName`, the element and the
// attribute: "读取失败：<path>（Stock2 缺少 QZName）", or for a type that is no integer
// "读取失败：<path>（Stock2 的 QZLX：'x' is not a valid integer value）". The holdings read as
// absent (a quantity as 0) where they hold what no dialog saves: a quantity or unit that is no
// whole number, a unit or call level not above 0, a category other than "N" or "R"; so does a
// previous close ZRSPJ not above 0, which no refresh saves.
void ReadStock(pugi::xml_node element, const QString &fileName, TStockInfo &stock,
               const std::function<TDateTime()> &aYearFromNow);

// Writes the option rule's bases HYQJSJ and BDQSPJ of an option row that has them, and removes
// them from any other row's element (a slot reused, a rule changed), so that only option rows
// carry them.
void WriteOptionBases(TListDocument &document, pugi::xml_node element, const TStockInfo &stock);

// Writes the warrant's previous close ZRSPJ of a row the list keeps it for (KeepsPreviousClose)
// when the record has it, and removes it from the element otherwise, as the holdings: a row moved
// into another's element never keeps the one it replaced, nor a row no longer held its old one.
void WritePreviousClose(TListDocument &document, pugi::xml_node element, const TStockInfo &stock);

// Whether `text` is a bull/bear contract's category as the list file holds it: "N" or "R".
bool IsCallCategory(const QString &text);

// Writes what the user holds of the warrant (CCSL when not 0, HYDW) and a bull/bear contract's
// call level and category (SHJ, NRLB) when the record has them, and removes them from the
// element otherwise: they belong to the warrant, so a row moved into another's element (a delete
// before it) never keeps the one it replaced.
void WriteHoldings(TListDocument &document, pugi::xml_node element, const TStockInfo &stock);

// Writes the record's attributes in the order the store always wrote them, so that an element
// created for it lists them in that order, the option bases (WriteOptionBases), the holdings
// (WriteHoldings) and the previous close (WritePreviousClose) after the terms;
// the two prices last, and only `withPrices`.
void WriteStock(TListDocument &document, pugi::xml_node element, const TStockInfo &stock,
                bool withPrices);
