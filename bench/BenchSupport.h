#pragma once
// What the single-core benchmarks share.
#include <sched.h>

// Keeps the measurement on the core the program starts on.
inline void StayOnOneCore()
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    CPU_SET(static_cast<unsigned>(::sched_getcpu()), &cpus);
    ::sched_setaffinity(0, sizeof cpus, &cpus);
}
