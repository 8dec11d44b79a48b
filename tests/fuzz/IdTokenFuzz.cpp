// ID tokens as a caller hands them over: split, signature, payload and claims. The backend's key is a
// fixed one here, so that the seed tokens in the tree carry valid signatures and mutations reach the
// payload.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzTarget.h"
#include "platform/CloudBackend.h"

namespace {

constexpr const char* kAccounts =
    R"({"signingKey":"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f","accounts":[]})";

platform::CloudBackend& Backend() {
    static platform::CloudBackend* backend = [] {
        const auto folder =
            std::filesystem::temp_directory_path() / ("calvix-fuzz-token-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / platform::CloudBackend::kAccountsFileName) << kAccounts;
        return new platform::CloudBackend(
            folder, [] { return std::int64_t{1'800'000'000'000}; }, {}, [](std::string_view) {});
    }();
    return *backend;
}

} // namespace

FUZZ_TARGET(IdToken) {
    auto claims = Backend().VerifyIdToken(fuzzing::Text(data, size));
    if (claims) {
        FUZZ_CHECK(claims->ExpiresAtSeconds > 1'800'000'000);
    }
    return 0;
}
