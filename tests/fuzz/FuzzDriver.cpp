// A small stand-in for libFuzzer's runner, so that the test command can fuzz with g++ alone:
//
//   fuzz_tests <target> <seed folder> <runs>
//
// runs every seed, then `runs` mutations of them, drawn from a generator with a fixed start, so a run
// is the same every time. It stops early after two seconds so that slow builds (sanitizers) stay
// within the suite's time. A crash leaves the input that caused it in "fuzz-crash-<target>.bin" in the
// working folder.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzTarget.h"

namespace fuzzing {
namespace {

std::map<std::string, TargetFunction>& Targets() {
    static std::map<std::string, TargetFunction> targets;
    return targets;
}

// The input being tried and where it goes if the target dies on it.
std::string gCurrent;
char gCrashFile[512] = {};

void OnCrash(int signal) {
    const int fd = ::open(gCrashFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        (void)!::write(fd, gCurrent.data(), gCurrent.size());
        ::close(fd);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

struct Generator {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::uint64_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }
};

// Pieces that parsers of this game treat specially: structure, escapes, limits of number types,
// non-finite numbers, broken and deceptive UTF-8, and the prefixes of addresses and hashes.
const std::vector<std::string> kTokens = {
    "{",
    "}",
    "[",
    "]",
    "\"",
    "\\",
    ":",
    ",",
    "null",
    "true",
    "false",
    "-",
    "0",
    "-1",
    "1e39",
    "-1e39",
    "1e400",
    "2147483647",
    "-2147483648",
    "4294967296",
    "9223372036854775807",
    "-9223372036854775808",
    "nan",
    "inf",
    "\xff",
    "\xc3",
    "\xe2\x80\xae",
    "\xed\xa0\x80",
    "%",
    "$",
    "=",
    "+",
    "/",
    ".",
    "https://",
    "http://127.0.0.1/",
    "market://details?id=",
    "pbkdf2-sha1$",
    "\"\":",
    std::string(1, '\0'),
    std::string(300, '['),
    std::string(300, '{'),
};

constexpr std::size_t kMaxSize = 64 * 1024;

void Mutate(std::string& data, const std::vector<std::string>& seeds, Generator& random) {
    const int steps = 1 + static_cast<int>(random.Below(4));
    for (int step = 0; step < steps; ++step) {
        const std::size_t at = random.Below(data.size() + 1);
        switch (random.Below(8)) {
        case 0: // flip a bit
            if (!data.empty())
                data[random.Below(data.size())] ^= static_cast<char>(1u << random.Below(8));
            break;
        case 1: // replace a byte
            if (!data.empty())
                data[random.Below(data.size())] = static_cast<char>(random.Next());
            break;
        case 2: // insert a byte
            data.insert(at, 1, static_cast<char>(random.Next()));
            break;
        case 3: // erase a run
            data.erase(at, random.Below(16) + 1);
            break;
        case 4: { // repeat a run
            const std::size_t length = std::min<std::size_t>(random.Below(32) + 1, data.size() - at);
            data.insert(at, data.substr(at, length));
            break;
        }
        case 5: // insert a token
            data.insert(at, kTokens[random.Below(kTokens.size())]);
            break;
        case 6: { // splice with another seed
            const std::string& other = seeds[random.Below(seeds.size())];
            data = data.substr(0, at) + other.substr(random.Below(other.size() + 1));
            break;
        }
        default: // replace a run with a token
            data.replace(at, random.Below(8), kTokens[random.Below(kTokens.size())]);
            break;
        }
    }
    if (data.size() > kMaxSize)
        data.resize(kMaxSize);
}

int Run(TargetFunction target, const std::string& input) {
    gCurrent = input;
    return target(reinterpret_cast<const std::uint8_t*>(gCurrent.data()), gCurrent.size());
}

} // namespace

bool Register(const char* name, TargetFunction function) {
    Targets()[name] = function;
    return true;
}

} // namespace fuzzing

int main(int argc, char** argv) {
    using namespace fuzzing;
    if (argc != 4 || !Targets().contains(argv[1])) {
        std::fprintf(stderr, "usage: %s <target> <seed folder> <runs>; targets:", argv[0]);
        for (const auto& [name, function] : Targets())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    const TargetFunction target = Targets()[argv[1]];
    std::snprintf(gCrashFile, sizeof gCrashFile, "fuzz-crash-%s.bin", argv[1]);
    for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        ::signal(signal, OnCrash);

    std::vector<std::string> seeds;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[2]))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        seeds.push_back(text.str());
    }
    if (seeds.empty())
        seeds.emplace_back();

    for (const std::string& seed : seeds)
        Run(target, seed);
    const long runs = std::strtol(argv[3], nullptr, 10);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    Generator random;
    long done = 0;
    for (; done < runs && std::chrono::steady_clock::now() < deadline; ++done) {
        std::string input = seeds[random.Below(seeds.size())];
        Mutate(input, seeds, random);
        Run(target, input);
    }
    // The targets' scratch files: "calvix-fuzz-<what>-<pid>" in the temporary folder.
    const std::string mark = "-" + std::to_string(::getpid());
    std::error_code ignored;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ignored)) {
        const std::string name = entry.path().stem().string();
        if (name.starts_with("calvix-fuzz-") && name.ends_with(mark))
            std::filesystem::remove_all(entry.path(), ignored);
    }
    std::printf("%s: %zu seeds and %ld mutations, no fault\n", argv[1], seeds.size(), done);
    return 0;
}
