#include "media/blit/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

bool forcedOff = false;
VectorUnit limit = VectorUnit::Avx2;

int Probe() {
#if defined(__x86_64__) || defined(__i386__)
    // CPUID always exists on x86-64; on 32-bit x86 __get_cpuid_max answers 0 when the
    // EFLAGS bit 21 cannot be toggled.
    const unsigned highest = __get_cpuid_max(0, nullptr);
#if defined(__i386__)
    if (highest == 0) return -2;
#endif
    if (highest < 1) return -1;
    unsigned eax, ebx, ecx, edx;
    __cpuid(1, eax, ebx, ecx, edx);
    if (!(edx & (1u << 23))) return 0;
    int features = 1;
    if (edx & (1u << 25)) features += 4;
    __cpuid(0x80000001u, eax, ebx, ecx, edx);
    if (edx & (1u << 31)) features += 2;
    return features;
#else
    return -2;
#endif
}

VectorUnit ProbeWidestUnit() {
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx2")) return VectorUnit::Avx2;
    if (__builtin_cpu_supports("sse2")) return VectorUnit::Sse2;
#endif
    return VectorUnit::Mmx;
}

}  // namespace

int CpuFeatures() {
    static const int features = Probe();
    return forcedOff ? 0 : features;
}

VectorUnit BestVectorUnit() {
    static const VectorUnit widest = ProbeWidestUnit();
    if (CpuFeatures() <= 0) return VectorUnit::None;
    return widest < limit ? widest : limit;
}

void ForceCpuFeaturesOff(bool off) { forcedOff = off; }

void LimitVectorUnit(VectorUnit unit) { limit = unit; }
