// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>

// Stops the fuzz run when a property every input must keep is broken: libFuzzer reports the
// abort as a crash and saves the input that caused it.
inline void FuzzCheck(bool holds, const char *property) {
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

// Whether FloatToStr wrote `text` for a number that does not read back: 15 significant digits
// round the numbers nearest the end of the double range above it, and the number syntax refuses
// a value beyond the range.
inline bool IsWrittenBeyondDoubleRange(const QString &text) {
    return text == u"1.79769313486232E308" || text == u"-1.79769313486232E308";
}
