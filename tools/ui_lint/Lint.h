#pragma once
// Checks UI package files (<pkg>.ui.json) the way the game reads them: the UI
// module's package reader reports JSON syntax, unknown types and keys, values
// of the wrong kind and missing or negative durations; the lint adds `use`
// targets that no package of the set defines.

#include <string>
#include <vector>

namespace assets::uilint {

// One problem, as one line of output.
struct Problem {
  std::string file;
  std::string line;  // "<file>: <where>: <what>"
};

struct SourceFile {
  std::string path;  // file name is <pkg>.ui.json
  std::string text;
};

// Lints the files as one package set, so `use` targets may name items of any
// package in the set.
std::vector<Problem> Lint(const std::vector<SourceFile>& files);

// Reads files, and every *.ui.json under folders; read failures are problems too.
std::vector<Problem> LintPaths(const std::vector<std::string>& paths);

// The command line; returns the exit code (0 clean, 1 problems, 2 bad usage).
int Main(int argc, char** argv);

}  // namespace assets::uilint
