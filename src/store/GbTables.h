// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The GB18030 and GB2312 tables the list file's codec reads, made from Qt's decoders when Velmora
// is built (tables/MakeGbTables.cpp writes GbTables.cpp into the build folder): making them at
// every start cost the window's start-up nearly a millisecond.

namespace GbTables {

// GB18030's two-byte codes: first byte 0x81..0xFE, second 0x40..0x7E or 0x80..0xFE.
inline constexpr int FirstLead = 0x81;
inline constexpr int Leads = 0xFE - FirstLead + 1;
inline constexpr int Trails = 0x100;

// The character Qt's GB18030 decoder gives for each two-byte code, at [(lead - FirstLead) * Trails
// + trail]; 0 where it gives none (and for a whole first byte whose row it could not decode).
extern const char16_t Gb18030TwoByte[Leads * Trails];

// A GB2312 code and the character it stands for.
struct TGb2312Code {
    char16_t Character;
    quint16 Code;
};

// Every assigned GB2312 code (rows 0xA1..0xF7, cells 0xA1..0xFE: those the GB2312 decoder yields
// a character for), with the character the GB18030 decoder gives for it, so that what the reader
// decodes and what the writer encodes agree (A1A4 is U+00B7 and A1AA U+2014 in both directions).
extern const TGb2312Code Gb2312Codes[];
extern const int Gb2312CodeCount;

} // namespace GbTables
