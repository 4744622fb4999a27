// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the list file codec's tables (store/GbTables.h) as a C++ source file, from Qt's GB18030
// and GB2312 decoders; run by the build.
// Usage: velmora-gb-tables OUTPUT.cpp

#include "store/GbTables.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>

#include <vector>

namespace {

using GbTables::FirstLead;
using GbTables::Leads;
using GbTables::Trails;

bool IsPrivateUse(char16_t c) { return c >= 0xE000 && c <= 0xF8FF; }

std::vector<char16_t> Gb18030TwoByte() {
    std::vector<char16_t> characters(size_t(Leads * Trails), 0);
    QByteArray row;
    for (int lead = FirstLead; lead <= 0xFE; ++lead) {
        row.clear();
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (trail != 0x7F)
                row.append(char(lead)).append(char(trail));
        QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
        const QString decoded = decoder.decode(row);
        if (decoder.hasError() || decoded.size() != row.size() / 2)
            continue; // such a row is left to Qt's decoder at run time
        qsizetype i = 0;
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (trail != 0x7F)
                characters[size_t((lead - FirstLead) * Trails + trail)] = decoded[i++].unicode();
    }
    return characters;
}

std::vector<GbTables::TGb2312Code> Gb2312Codes() {
    constexpr int First = 0xA1, LastRow = 0xF7, LastCell = 0xFE;
    QByteArray all;
    for (int row = First; row <= LastRow; ++row)
        for (int cell = First; cell <= LastCell; ++cell)
            all.append(char(row)).append(char(cell));
    const QString strict = QStringDecoder("GB2312", QStringConverter::Flag::Stateless).decode(all);
    const QString wide = QStringDecoder("GB18030", QStringConverter::Flag::Stateless).decode(all);
    // Both decoders yield one UTF-16 unit per two-byte code of this range; the GB2312 decoder
    // yields a private-use character for an unassigned code.
    std::vector<GbTables::TGb2312Code> codes;
    const int cells = LastCell - First + 1;
    for (qsizetype i = 0; i < qMin(strict.size(), wide.size()); ++i) {
        const char16_t c = strict[i].unicode();
        if (IsPrivateUse(c) || c == QChar::ReplacementCharacter)
            continue;
        const int row = First + int(i / cells);
        const int cell = First + int(i % cells);
        codes.push_back({wide[i].unicode(), quint16(row << 8 | cell)});
    }
    return codes;
}

QByteArray Hex(uint value) { return "0x" + QByteArray::number(value, 16); }

} // namespace

int main(int argc, char **argv) {
    if (argc != 2)
        return 2;
    QByteArray source = "// SPDX-License-Identifier: GPL-3.0-or-later\n"
                        "// Made by velmora-gb-tables from Qt's decoders; not to be edited.\n"
                        "#include \"store/GbTables.h\"\n\n"
                        "namespace GbTables {\n\n"
                        "const char16_t Gb18030TwoByte[Leads * Trails] = {\n";
    const std::vector<char16_t> characters = Gb18030TwoByte();
    for (size_t i = 0; i < characters.size(); ++i)
        source += Hex(characters[i]) + (i % 16 == 15 ? ",\n" : ",");
    source += "};\n\nconst TGb2312Code Gb2312Codes[] = {\n";
    const std::vector<GbTables::TGb2312Code> codes = Gb2312Codes();
    for (size_t i = 0; i < codes.size(); ++i)
        source += "{" + Hex(codes[i].Character) + "," + Hex(codes[i].Code) + (i % 8 == 7 ? "},\n" : "},");
    source += "};\n\nconst int Gb2312CodeCount = " + QByteArray::number(qulonglong(codes.size())) +
              ";\n\n} // namespace GbTables\n";
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(source) != source.size())
        return 1;
    return file.flush() ? 0 : 1;
}
