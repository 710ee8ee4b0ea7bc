#pragma once
// The widest vector instructions the pixel row kernels may use: probed once on first use,
// and never beyond the limit a test or a benchmark set.

enum class VectorUnit { None, Mmx, Sse2, Ssse3, Avx2 };

// Avx2 needs the system to save the AVX state; Ssse3 adds the byte shuffles the 24-bit
// rows use to Sse2.
VectorUnit WidestVectorUnit();

// For tests: the kernels use at most this unit (Avx2, the default, is no limit; None leaves
// the portable routines only).
void LimitVectorUnit(VectorUnit unit);

// "avx2", "ssse3", "sse2", "mmx" or "portable": what a benchmark prints beside its figures.
const char* VectorUnitName(VectorUnit unit);
