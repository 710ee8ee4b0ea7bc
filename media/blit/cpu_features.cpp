/*
 * Probes the processor once with CPUID and keeps the result in a function-local static. A test
 * switch can mask the result to 0 without probing again, and BestVectorUnit consults the widest
 * unit only while the result is positive.
 */
#include "media/blit/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

bool forcedOff = false;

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
    // In leaf 1, EDX bit 23 is MMX and bit 25 is SSE; in extended leaf 0x80000001, EDX bit 31 is
    // 3DNow!. For example, MMX and SSE without 3DNow! give 5.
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

}  // namespace

int CpuFeatures() {
    // The static is initialised on the first call, exactly once even under concurrent first calls.
    static const int features = Probe();
    return forcedOff ? 0 : features;
}

VectorUnit BestVectorUnit() { return CpuFeatures() > 0 ? WidestVectorUnit() : VectorUnit::None; }

void ForceCpuFeaturesOff(bool off) { forcedOff = off; }
