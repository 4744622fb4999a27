// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/uXMLControl.h"

// The store operations the crash-safety test interrupts: a fixed sequence of adds, saves of one
// warrant, group-committed price saves of three warrants, saves of the whole list after a removal and rate changes. It starts
// from a store loaded from the default list file, and every step leaves a file no other step
// leaves (the step's number is in the rate, a cost, a price or a code it writes), so the file
// tells how far the sequence came.

inline constexpr int CrashSequenceSteps = 15;

// Runs step `step` of the sequence, each with one store operation that rewrites the file.
// REQUIRES: 0 <= step < CrashSequenceSteps, and `store` ran the steps before it from the
// default list file.
void RunCrashStep(TLocalSetInfo &store, int step);
