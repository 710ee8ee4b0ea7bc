#pragma once
// The processor probe behind the choice between vector and portable routines.

#include "platform/vector_unit.h"

// -2 without CPUID, -1 without leaf 1, 0 without MMX; otherwise 1, plus 4 with SSE and 2
// with 3DNow!. Probed once, on first use, and kept.
int CpuFeatures();

// The widest vector instructions the blitter's row kernels use: the widest unit
// (WidestVectorUnit) while CpuFeatures is positive, else none.
VectorUnit BestVectorUnit();

// For tests: while forced off, CpuFeatures answers 0 so every MMX routine declines.
void ForceCpuFeaturesOff(bool off);
