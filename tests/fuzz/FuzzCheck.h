#pragma once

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
