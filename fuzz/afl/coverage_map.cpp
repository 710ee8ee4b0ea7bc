// Built into kov_fuzz for AFL++ only (KOV_AFL), without instrumentation or sanitizers.
//
// afl-g++'s classic instrumentation logs into the map __afl_global_area_ptr points to and,
// while it is null, sets up a map and a fork server of its own (which has no persistent
// loop) in the first instrumented code that runs: the sanitizers' constructors, of
// priority 99. Pointing it at the map of AFL++'s runtime, which the runtime's constructor
// of priority 3 has set up, leaves the runtime's fork server and persistent loop the only
// ones. This file holds no instrumented code (its one function stands in a section
// afl-g++ does not instrument), so __afl_area_ptr here is the runtime's, not the
// instrumentation's own variable of that name.

extern "C" {
extern unsigned char* __afl_area_ptr;
extern unsigned char* __afl_global_area_ptr;  // a common symbol of every instrumented object
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wprio-ctor-dtor"
__attribute__((constructor(4), section(".kov_afl_setup"))) static void ShareTheCoverageMap() {
    __afl_global_area_ptr = __afl_area_ptr;
}
#pragma GCC diagnostic pop
