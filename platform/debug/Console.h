#pragma once
// The debug console: named commands with one typed argument, probes that
// expose state by name, and `expect` checks over them for scripts. Shared by
// the terminal, the window overlay and script runs.
//
// Every console has the probe "out": the output of the last line that was not
// an `expect`, so a script can check what a command printed.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace debug {

enum class ArgKind { None, Int, Long, Float, Text };

// The parsed argument of one command line. `text` always holds the raw
// argument text; `integer` is set for Int and Long, `number` for Int, Long
// and Float.
struct Arg {
  ArgKind kind = ArgKind::None;
  int64_t integer = 0;
  double number = 0;
  std::string text;
};

// What a command line produced.
struct Result {
  bool ok = true;
  std::string output;

  static Result Ok(std::string output = {}) { return {true, std::move(output)}; }
  static Result Fail(std::string message) { return {false, std::move(message)}; }
};

// Named commands and probes.
class Console {
 public:
  using Handler = std::function<Result(const Arg&)>;
  using Probe = std::function<std::string()>;
  using ArgProbe = std::function<std::string(std::string_view arg)>;

  struct ExpectStats {
    int passed = 0;
    int failed = 0;
  };

  Console();

  // A name may have several words ("sdk pay"); a line runs the command with
  // the longest name that matches its first words. Registering a name again
  // replaces the command (with a warning).
  void Register(std::string name, std::string help, ArgKind kind, Handler fn);
  void Unregister(std::string_view name);
  bool Has(std::string_view name) const;

  // Runs one line. Blank lines and '#' comments do nothing. Every failure
  // (unknown command, bad argument, a command that fails or throws) logs one
  // error and comes back with ok = false.
  Result Execute(std::string_view line);

  // "name" reads a plain probe; "name(arg)" an argument probe.
  void RegisterProbe(std::string name, Probe fn);
  void RegisterArgProbe(std::string name, ArgProbe fn);
  std::optional<std::string> ReadProbe(std::string_view expr) const;

  // Counts of `expect` lines since construction or ResetExpects.
  const ExpectStats& expects() const { return expects_; }
  void ResetExpects() { expects_ = {}; }
  // Lines that named no command, since construction.
  int unknownLines() const { return unknownLines_; }

  // Set by a quit command; a script run stops after the line that set it.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  void ClearQuit() { quitRequested_ = false; }

  // One line per command: "name <arg>  help".
  std::string HelpText() const;

 private:
  struct Command {
    std::string help;
    ArgKind kind;
    Handler fn;
  };
  Result Expect(std::string_view text);

  std::map<std::string, Command, std::less<>> commands_;
  struct ProbeEntry {
    ArgProbe fn;
    bool takesArg;
  };
  std::map<std::string, ProbeEntry, std::less<>> probes_;
  size_t maxWords_ = 1;
  ExpectStats expects_;
  int unknownLines_ = 0;
  std::string lastOutput_;
  bool quitRequested_ = false;
};

// Limits on a script file: a script is a short text, and anything else
// (a device, a binary, a runaway file) is refused before a line runs.
constexpr size_t kMaxScriptBytes = 1 << 20;
constexpr size_t kMaxScriptLineBytes = 4096;

struct ScriptOptions {
  // A line that fails (an unknown command, a bad argument, a command that
  // fails) is logged and counts as a failure of the run; lenient runs only
  // log it, and only `expect` lines decide.
  bool lenient = false;
  // Gets the output of every line that succeeded, `expect` lines aside.
  std::function<void(std::string_view output)> print;
  // Asked before each line: true ends the run there (a stop signal came).
  std::function<bool()> stop;
};

// What a script run did.
struct ScriptReport {
  int lines = 0;    // lines executed (comments and blanks not counted)
  int errors = 0;   // lines that failed, failed expects included
  int unknown = 0;  // lines that named no command
  int passed = 0;
  int failed = 0;           // failed expects, and every other failing line unless lenient
  bool quit = false;        // stopped by a quit command
  bool loaded = true;       // false when the file was refused or could not be read
  std::string error;        // why it was not loaded
  std::string firstFailed;  // the first line that failed: "line N: TEXT"

  std::string Summary() const;  // "N passed, N failed"
};

// Runs console lines one by one, skipping blank lines and '#' comments. A
// failing line is logged by the console and the run goes on.
ScriptReport RunScript(Console& console, std::string_view text, const ScriptOptions& options = {});
// As RunScript on the file's text; a file that cannot be read, is not a
// regular text file, is larger than kMaxScriptBytes or has a line longer than
// kMaxScriptLineBytes runs nothing and logs one error.
ScriptReport RunScriptFile(Console& console, const std::string& path, const ScriptOptions& options = {});

// Splits on blanks; shared by command parsers above the console.
std::vector<std::string> SplitWords(std::string_view text);
std::string_view Trim(std::string_view text);

}  // namespace debug
