#pragma once

// Fuzz targets for the parsers of outside data (stored records, saves, configuration, remote values,
// server answers, account files, tokens, encodings, addresses). Each target is a function of the
// shape libFuzzer calls:
//
//   FUZZ_TARGET(Url) {            // const std::uint8_t* data, std::size_t size
//       platform::ParseUrl(std::string_view(reinterpret_cast<const char*>(data), size));
//       return 0;
//   }
//
// In the normal build every target is registered with the small driver of FuzzDriver.cpp, which the
// test command runs for a short, seeded and deterministic mutation run per target (seeds in
// tests/fuzz/seeds/<target>/). Built with GAME_LIBFUZZER (clang only), each target file becomes its
// own libFuzzer binary instead. A target reports a broken promise with FUZZ_CHECK, which aborts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzzing {

using TargetFunction = int (*)(const std::uint8_t* data, std::size_t size);

// Registers a target under its name; returns true so that it can initialise a static.
bool Register(const char* name, TargetFunction function);

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzzing

#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition);                     \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

#ifdef GAME_LIBFUZZER
#define FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#else
#define FUZZ_TARGET(name)                                                                                    \
    static int FuzzTarget##name(const std::uint8_t* data, std::size_t size);                                 \
    [[maybe_unused]] static const bool kRegistered##name = ::fuzzing::Register(#name, &FuzzTarget##name);    \
    static int FuzzTarget##name(const std::uint8_t* data, std::size_t size)
#endif
