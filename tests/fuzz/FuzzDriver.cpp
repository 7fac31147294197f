// Replay driver for the fuzz targets in builds without libFuzzer: runs every
// seed file, then a fixed number of seeded mutations of them, so each target
// gets the same few thousand inputs in every build and under the sanitizers.
//
//   <target> [--runs N] [--seed S] [--max-len N] PATH...
//
// A PATH is a file or a directory of seed files. --runs defaults to 2000;
// $SLOT_FUZZ_RUNS, when set, wins over it, so that a CTest run (which passes
// each target's --runs) can be made longer or shorter as a whole. The input
// that crashes is written to crash-<target>-<n> in $SLOT_FUZZ_CRASH_DIR (else
// the working directory), so it can be replayed as the only PATH with --runs 0.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Prng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Present only when a sanitizer runtime is linked.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

using Input = std::vector<uint8_t>;

// What is running now, for the crash dump; set before each call.
const Input* g_current = nullptr;
char g_crashPath[4096] = {};

void DumpCurrent() {
  if (!g_current) return;
  int fd = ::open(g_crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  ssize_t written = ::write(fd, g_current->data(), g_current->size());
  ::close(fd);
  const char note[] = "\nfuzz: crashing input written to ";
  if (written >= 0 && ::write(2, note, sizeof(note) - 1) > 0 &&
      ::write(2, g_crashPath, std::strlen(g_crashPath)) > 0)
    (void)::write(2, "\n", 1);
}

void OnSignal(int sig) {
  DumpCurrent();
  std::raise(sig);  // the handler was reset to the default on entry
}

void InstallCrashDump() {
  struct sigaction sa = {};
  sa.sa_handler = OnSignal;
  sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
  if (__sanitizer_set_death_callback) {
    // The sanitizers own the fault signals; they call back before exiting.
    __sanitizer_set_death_callback(DumpCurrent);
  } else {
    // Deep recursion ends in SIGSEGV with no stack left to handle it on.
    static char altStack[1 << 16];
    stack_t ss = {};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    ::sigaltstack(&ss, nullptr);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
      ::sigaction(sig, &sa, nullptr);
  }
  ::sigaction(SIGABRT, &sa, nullptr);  // uncaught exceptions and failed checks
}

void AddFile(const std::filesystem::path& path, std::vector<Input>& out) {
  std::ifstream in(path, std::ios::binary);
  out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<Input> LoadSeeds(const std::vector<std::string>& paths) {
  std::vector<Input> seeds;
  for (const auto& p : paths) {
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) {
      std::vector<std::filesystem::path> files;
      for (const auto& e : std::filesystem::directory_iterator(p, ec))
        if (e.is_regular_file()) files.push_back(e.path());
      std::sort(files.begin(), files.end());  // the mutations depend on the order
      for (const auto& f : files)
        AddFile(f, seeds);
    } else if (std::filesystem::is_regular_file(p, ec)) {
      AddFile(p, seeds);
    } else {
      std::fprintf(stderr, "fuzz: no such seed file or directory: %s\n", p.c_str());
    }
  }
  return seeds;
}

// Bytes that break parsers: bounds of the integer types and the characters
// that open, close or separate values in the text formats.
constexpr uint8_t kBytes[] = {0x00, 0x01, 0x7f, 0x80, 0xff, 0xfe, 0xc0, 0xe0, '"', '\\', '{',  '}', '[',
                              ']',  ',',  ':',  '|',  '-',  '.',  'e',  '0',  '9', ' ',  '\n', 'n'};
constexpr uint32_t kWords[] = {0, 1, 0xffffffffu, 0x7fffffffu, 0x80000000u, 0xfffffffeu, 0x100, 0x10000};
const char* const kTokens[] = {"-1",
                               "0",
                               "1e999",
                               "-2147483649",
                               "9223372036854775808",
                               "99999999999999999999999999999",
                               "0.0000000000000000000000000001",
                               "null",
                               "true",
                               "\"\"",
                               "[]",
                               "{}",
                               "\\u0000",
                               "\\ud800",
                               "NaN"};

class Mutator {
 public:
  Mutator(uint64_t seed, const std::vector<Input>& seeds, size_t maxLen)
      : rng_(seed), seeds_(seeds), maxLen_(maxLen) {}

  Input Next() {
    Input in = seeds_.empty() ? Input() : seeds_[Pick(seeds_.size())];
    const int edits = rng_.NextInt(1, 5);
    for (int i = 0; i < edits; ++i)
      Edit(in);
    if (in.size() > maxLen_) in.resize(maxLen_);
    return in;
  }

 private:
  size_t Pick(size_t n) { return n == 0 ? 0 : static_cast<size_t>(rng_.NextU64() % n); }

  void Insert(Input& in, const uint8_t* bytes, size_t n) {
    in.insert(in.begin() + static_cast<std::ptrdiff_t>(Pick(in.size() + 1)), bytes, bytes + n);
  }

  void Edit(Input& in) {
    const size_t size = in.size();
    switch (rng_.NextInt(0, 10)) {
      case 0:
        if (size) in[Pick(size)] ^= static_cast<uint8_t>(1u << rng_.NextInt(0, 8));
        break;
      case 1:
        if (size) in[Pick(size)] = static_cast<uint8_t>(rng_.NextU64());
        break;
      case 2:
        if (size) in[Pick(size)] = kBytes[Pick(std::size(kBytes))];
        break;
      case 3: {
        uint8_t bytes[8];
        const size_t n = static_cast<size_t>(rng_.NextInt(1, 9));
        for (size_t i = 0; i < n; ++i)
          bytes[i] = kBytes[Pick(std::size(kBytes))];
        Insert(in, bytes, n);
        break;
      }
      case 4:
        if (size) {
          const size_t at = Pick(size);
          const size_t n = std::min(size - at, static_cast<size_t>(rng_.NextInt(1, 17)));
          in.erase(in.begin() + static_cast<std::ptrdiff_t>(at),
                   in.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
        break;
      case 5:
        in.resize(Pick(size + 1));
        break;
      case 6:
        if (size) {
          const size_t at = Pick(size);
          const size_t n = std::min(size - at, static_cast<size_t>(rng_.NextInt(1, 65)));
          const Input chunk(in.begin() + static_cast<std::ptrdiff_t>(at),
                            in.begin() + static_cast<std::ptrdiff_t>(at + n));
          Insert(in, chunk.data(), chunk.size());
        }
        break;
      case 7:
        if (!seeds_.empty()) {
          const Input& other = seeds_[Pick(seeds_.size())];
          in.resize(Pick(size + 1));
          in.insert(in.end(), other.begin() + static_cast<std::ptrdiff_t>(Pick(other.size() + 1)),
                    other.end());
        }
        break;
      case 8:
        if (size >= 4) {
          const uint32_t w = kWords[Pick(std::size(kWords))];
          const size_t at = Pick(size - 3);
          for (int i = 0; i < 4; ++i)
            in[at + i] = static_cast<uint8_t>(w >> (8 * i));
        }
        break;
      default: {
        const char* token = kTokens[Pick(std::size(kTokens))];
        Insert(in, reinterpret_cast<const uint8_t*>(token), std::strlen(token));
        break;
      }
    }
  }

  core::Prng rng_;
  const std::vector<Input>& seeds_;
  size_t maxLen_;
};

void Run(const Input& in) {
  g_current = &in;
  // A copy of exactly `size` bytes, so reading one past the end is caught.
  std::unique_ptr<uint8_t[]> exact(new uint8_t[in.size() ? in.size() : 1]);
  if (!in.empty()) std::memcpy(exact.get(), in.data(), in.size());
  LLVMFuzzerTestOneInput(exact.get(), in.size());
  g_current = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  std::string name = std::filesystem::path(argv[0]).filename().string();
  long runs = 2000;
  uint64_t seed = 0x5eed5107;
  size_t maxLen = 0;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::strtol(argv[++i], nullptr, 10);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 0);
    } else if (arg == "--max-len" && i + 1 < argc) {
      maxLen = std::strtoull(argv[++i], nullptr, 10);
    } else {
      paths.push_back(arg);
    }
  }

  if (const char* env = std::getenv("SLOT_FUZZ_RUNS")) runs = std::strtol(env, nullptr, 10);
  const std::vector<Input> seeds = LoadSeeds(paths);
  if (maxLen == 0) {
    maxLen = 4096;
    for (const auto& s : seeds)
      maxLen = std::max(maxLen, 2 * s.size());
  }
  const char* dir = std::getenv("SLOT_FUZZ_CRASH_DIR");
  InstallCrashDump();

  auto crashPath = [&](const std::string& label) {
    std::snprintf(g_crashPath, sizeof g_crashPath, "%s/crash-%s-%s", dir ? dir : ".", name.c_str(),
                  label.c_str());
  };

  const auto start = std::chrono::steady_clock::now();
  crashPath("empty");
  Run(Input());
  for (size_t i = 0; i < seeds.size(); ++i) {
    crashPath("seed" + std::to_string(i));
    Run(seeds[i]);
  }
  Mutator mutator(seed, seeds, maxLen);
  for (long i = 0; i < runs; ++i) {
    Input in = mutator.Next();
    crashPath(std::to_string(i));
    Run(in);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %zu seed inputs and %ld mutations ran without a crash in %.2f s\n", name.c_str(),
              seeds.size(), std::max(runs, 0L), seconds);
  return 0;
}
