// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <fstream>
#include <string>

// Measures how much resident memory one piece of work added at its peak, from the kernel's own
// accounting of this process (Linux /proc). A test bounds hostile input's memory with it:
//
//     PeakMemory peak;            // the peak restarts from the memory in use now
//     LoadSomething();
//     EXPECT_LT(peak.GrowthKiB(), 8 * 1024);
class PeakMemory {
public:
    PeakMemory() {
        // Writing 5 to clear_refs resets the peak resident size (VmHWM) to the current one.
        std::ofstream("/proc/self/clear_refs") << "5";
        m_startKiB = Field("VmRSS:");
    }

    // The peak resident size since construction, less the resident size at construction.
    qint64 GrowthKiB() const { return Field("VmHWM:") - m_startKiB; }

private:
    static qint64 Field(const std::string &name) {
        std::ifstream status("/proc/self/status");
        std::string key;
        qint64 kib = 0;
        while (status >> key) {
            if (key == name && status >> kib)
                return kib;
            status.ignore(1 << 10, '\n');
        }
        return 0;
    }

    qint64 m_startKiB = 0;
};
