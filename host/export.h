#pragma once
// Symbols that a shared library built from this code shows to its host. The
// libraries hide everything else, so only the factory and the interface types
// (whose type information a host needs for dynamic_cast) carry this mark.

#if defined(_WIN32)
#define DT_API
#define DT_EXPORT __declspec(dllexport)
#else
#define DT_API __attribute__((visibility("default")))
#define DT_EXPORT __attribute__((visibility("default")))
#endif
