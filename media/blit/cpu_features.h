#pragma once
// The processor probe behind the choice between vector and portable routines.

// -2 without CPUID, -1 without leaf 1, 0 without MMX; otherwise 1, plus 4 with SSE and 2
// with 3DNow!. Probed once, on first use, and kept.
int CpuFeatures();

// The widest vector instructions the blend row kernels use: MMX while CpuFeatures is
// positive, then SSE2 and AVX2 (with the system saving the AVX state) when the processor
// has them, but never beyond the limit a test set.
enum class VectorUnit { None, Mmx, Sse2, Avx2 };
VectorUnit BestVectorUnit();

// For tests: while forced off, CpuFeatures answers 0 so every MMX routine declines.
void ForceCpuFeaturesOff(bool off);
// For tests: the kernels use at most this unit (Avx2, the default, is no limit).
void LimitVectorUnit(VectorUnit unit);
