/*
 * Reports the widest vector unit the processor supports. The probe runs once, on the first call,
 * and its result is kept in a function-local static. The limit is read on every call, so
 * LimitVectorUnit takes effect at once.
 */
#include "platform/vector_unit.h"

namespace {

VectorUnit limit = VectorUnit::Avx2;

VectorUnit Probe() {
#if defined(__x86_64__) || defined(__i386__)
    // __builtin_cpu_supports("avx2") also checks that the system saves the AVX state.
    if (__builtin_cpu_supports("avx2")) return VectorUnit::Avx2;
    // The probe goes from the widest unit down, and the first one supported wins.
    if (__builtin_cpu_supports("ssse3")) return VectorUnit::Ssse3;
    if (__builtin_cpu_supports("sse2")) return VectorUnit::Sse2;
    if (__builtin_cpu_supports("mmx")) return VectorUnit::Mmx;
#endif
    return VectorUnit::None;
}

}  // namespace

VectorUnit WidestVectorUnit() {
    static const VectorUnit widest = Probe();
    // The cap relies on the enumerators being declared narrowest first: a probed Avx2 with a limit
    // of Sse2 gives Sse2.
    return widest < limit ? widest : limit;
}

void LimitVectorUnit(VectorUnit unit) { limit = unit; }

const char* VectorUnitName(VectorUnit unit) {
    switch (unit) {
    case VectorUnit::Avx2: return "avx2";
    case VectorUnit::Ssse3: return "ssse3";
    case VectorUnit::Sse2: return "sse2";
    case VectorUnit::Mmx: return "mmx";
    case VectorUnit::None: break;
    }
    return "portable";
}
