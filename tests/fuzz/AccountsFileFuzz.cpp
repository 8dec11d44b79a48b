// The cloud backend's account file, as a start finds it on disk.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzTarget.h"
#include "platform/CloudBackend.h"

FUZZ_TARGET(AccountsFile) {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("calvix-fuzz-accounts-" + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / platform::CloudBackend::kAccountsFileName, std::ios::binary)
        << fuzzing::Text(data, size);
    platform::CloudBackend::Options options;
    options.PasswordHashIterations = 1000;
    platform::CloudBackend backend(
        folder, [] { return std::int64_t{1'800'000'000'000}; }, options, [](std::string_view) {});
    // A stored account with any round count answers, and quickly: the count is checked first.
    bool answered = false;
    backend.SignInWithEmailAndPassword("a@b.com", "secret-pass", [&](auto) { answered = true; });
    backend.WaitForWork();
    backend.Poll();
    FUZZ_CHECK(answered);
    return 0;
}
