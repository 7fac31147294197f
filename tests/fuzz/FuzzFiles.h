#pragma once
// The record fuzzers' file plumbing: the input written as each record file,
// and the files read back as one string to compare two load-and-save rounds.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzztest {

template <class Files>
void PutAll(const std::string& root, const Files& files, const uint8_t* data, size_t size) {
  for (const char* file : files)
    std::ofstream(root + "/" + file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Each file's bytes followed by "|"; a missing file reads empty.
template <class Files>
std::string ReadAll(const std::string& root, const Files& files) {
  std::string out;
  for (const char* file : files) {
    std::ifstream in(root + "/" + file, std::ios::binary);
    out += std::string(std::istreambuf_iterator<char>(in), {}) + "|";
  }
  return out;
}

}  // namespace fuzztest
