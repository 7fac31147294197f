/*
 * Runs text commands through registered handlers and checks program state through named probes.
 * Execute picks the command with the longest matching run of words, parses the rest as the
 * registered kind, calls the handler and keeps its output for the "out" probe. The expect command
 * is registered like the others; it compares a probe with a value and counts the outcome.
 * RunScript feeds lines to Execute and reports how far the counters moved, so one console can run
 * several scripts. RunScriptFile checks the whole file before its first line runs.
 */
#include "platform/debug/Console.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/core/Log.h"

namespace debug {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

template <class I>
bool ParseInteger(std::string_view text, I& out) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Decimal only, as the counts are: "0x10" is no number.
bool ParseNumber(std::string_view text, double& out) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
  // from_chars also reads "inf" and "nan"; isfinite turns them away.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

const char* KindWord(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "";
    case ArgKind::Int:
      return "<int>";
    case ArgKind::Long:
      return "<long>";
    case ArgKind::Float:
      return "<number>";
    case ArgKind::Text:
      return "<text>";
  }
  return "";
}

// Whole numbers of any length compare exactly: coins pass 2^53, where a
// double stops telling neighbours apart, long before they pass 2^64.
std::optional<int> CompareWhole(std::string_view a, std::string_view b) {
  // A sign and the digits without leading zeros, as a view into the caller's text.
  struct Whole {
    bool negative = false;
    std::string_view digits;
  };
  auto parse = [](std::string_view t) -> std::optional<Whole> {
    Whole w;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
      w.negative = t.front() == '-';
      t.remove_prefix(1);
    }
    if (t.empty() || t.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    while (t.size() > 1 && t.front() == '0')
      t.remove_prefix(1);
    // Without this "-0" would compare as less than "0".
    if (t == "0") w.negative = false;
    w.digits = t;
    return w;
  };
  auto x = parse(a), y = parse(b);
  if (!x || !y) return std::nullopt;
  if (x->negative != y->negative) return x->negative ? -1 : 1;
  // With leading zeros gone the longer number is the larger, and at equal length text order is
  // numeric order: "99" is below "100" by length, "119" below "120" by digits.
  int magnitude = x->digits.size() != y->digits.size() ? (x->digits.size() < y->digits.size() ? -1 : 1)
                                                       : x->digits.compare(y->digits);
  magnitude = magnitude < 0 ? -1 : (magnitude > 0 ? 1 : 0);
  // A larger magnitude is the smaller number below zero: -7 against -3 has magnitude 1 and returns
  // -1.
  return x->negative ? -magnitude : magnitude;
}

// The tolerance is 1e-9 for values up to 1 and grows with them beyond that, so 0.1 + 0.2 equals
// 0.3, and at 1000000 a gap of 0.001 is about the limit.
bool NearlyEqual(double a, double b) {
  return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

}  // namespace

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i]))
      ++i;
    size_t start = i;
    while (i < text.size() && !IsBlank(text[i]))
      ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

// The built-in handlers capture this, so they are valid only while this object lives at this
// address.
Console::Console() {
  Register("help", "lists the commands", ArgKind::None,
           [this](const Arg&) { return Result::Ok(HelpText()); });
  Register("expect", "expect <probe> ==|!=|<|<=|>|>=|contains <value>: checks a probe", ArgKind::Text,
           [this](const Arg& arg) { return Expect(arg.text); });
  RegisterProbe("out", [this] { return lastOutput_; });
}

void Console::Register(std::string name, std::string help, ArgKind kind, Handler fn) {
  auto words = SplitWords(name);
  if (words.empty() || !fn) {
    core::Log::Error("console: a command needs a name and a handler");
    return;
  }
  // Words are rejoined with single spaces, the same form Execute builds for its lookup, so extra
  // blanks in a registered name do not matter.
  std::string key = fmt::format("{}", fmt::join(words, " "));
  if (commands_.count(key)) core::Log::Warningf("console: command \"{}\" replaced", key);
  // Limits how many leading words of a line Execute tries as a name.
  maxWords_ = std::max(maxWords_, words.size());
  commands_[key] = Command{std::move(help), kind, std::move(fn)};
}

// The name must be in the stored form, with single spaces between words. maxWords_ stays as it
// was, which costs Execute at most some lookups that find nothing.
void Console::Unregister(std::string_view name) {
  auto it = commands_.find(name);
  if (it != commands_.end()) commands_.erase(it);
}

bool Console::Has(std::string_view name) const {
  return commands_.find(name) != commands_.end();
}

Result Console::Execute(std::string_view rawLine) {
  std::string_view line = Trim(rawLine);
  // Blank lines and comments succeed and leave lastOutput_ alone.
  if (line.empty() || line.front() == '#') return Result::Ok();

  // Word boundaries in the line, so the argument keeps its own spacing.
  std::vector<std::pair<size_t, size_t>> spans;
  for (size_t i = 0; i < line.size() && spans.size() < maxWords_;) {
    while (i < line.size() && IsBlank(line[i]))
      ++i;
    size_t start = i;
    while (i < line.size() && !IsBlank(line[i]))
      ++i;
    if (i > start) spans.emplace_back(start, i);
  }

  const Command* command = nullptr;
  std::string name;
  size_t argStart = line.size();
  // Longest name first: with "coins" and "coins add" registered, "coins add 5" runs the second
  // with the argument "5", while "coins 5" falls back to the first.
  for (size_t n = spans.size(); n >= 1 && !command; --n) {
    std::string key;
    for (size_t w = 0; w < n; ++w) {
      if (w) key += ' ';
      key += line.substr(spans[w].first, spans[w].second - spans[w].first);
    }
    auto it = commands_.find(key);
    if (it != commands_.end()) {
      command = &it->second;
      name = key;
      argStart = spans[n - 1].second;
    }
  }
  if (!command) {
    ++unknownLines_;
    core::Log::Errorf("console: unknown command \"{}\"", line);
    lastOutput_ = fmt::format("unknown command \"{}\"", line);
    return Result::Fail(lastOutput_);
  }

  Arg arg;
  arg.kind = command->kind;
  arg.text = std::string(Trim(line.substr(argStart)));
  // An expect leaves lastOutput_ as it was, so several checks in a row can all read the output of
  // the command before them.
  const bool isExpect = name == "expect";
  auto bad = [&](const char* what) {
    std::string msg = fmt::format("{} expects {}, got \"{}\"", name, what, arg.text);
    core::Log::Errorf("console: {}", msg);
    if (!isExpect) lastOutput_ = msg;
    return Result::Fail(msg);
  };
  switch (command->kind) {
    case ArgKind::None:
      if (!arg.text.empty()) return bad("no argument");
      break;
    case ArgKind::Int: {
      int32_t v = 0;
      // The type of v sets the range: 3000000000 is refused here but accepted as a Long.
      if (!ParseInteger(arg.text, v)) return bad("an integer");
      arg.integer = v;
      arg.number = v;
      break;
    }
    case ArgKind::Long: {
      int64_t v = 0;
      if (!ParseInteger(arg.text, v)) return bad("an integer");
      arg.integer = v;
      // The double may round above 2^53; arg.integer keeps the exact value.
      arg.number = static_cast<double>(v);
      break;
    }
    case ArgKind::Float:
      if (!ParseNumber(arg.text, arg.number)) return bad("a number");
      break;
    case ArgKind::Text:
      break;
  }

  // The console is an outermost dispatch point: nothing a command throws goes further.
  Handler fn = command->fn;  // the command may re-register itself
  Result result;
  try {
    // The handler may replace or remove its own entry, so command must not be used after this
    // call; name is a copy and stays good.
    result = fn(arg);
  } catch (const std::exception& e) {
    result = Result::Fail(fmt::format("failed: {}", e.what()));
  } catch (...) {
    result = Result::Fail("failed");
  }
  if (!result.ok) core::Log::Errorf("{}: {}", name, result.output);
  if (!isExpect) lastOutput_ = result.output;
  return result;
}

void Console::RegisterProbe(std::string name, Probe fn) {
  if (!fn) return;
  // Wrapped to take an argument it ignores, so ReadProbe calls both kinds the same way. The two
  // kinds share one map: registering a name again replaces the earlier probe, whichever kind it
  // was.
  probes_[std::move(name)] = ProbeEntry{[fn = std::move(fn)](std::string_view) { return fn(); }, false};
}

void Console::RegisterArgProbe(std::string name, ArgProbe fn) {
  if (!fn) return;
  probes_[std::move(name)] = ProbeEntry{std::move(fn), true};
}

// Splits at the first '(' when the text ends in ')': "bal(a(b))" is the probe "bal" with the
// argument "a(b)". An empty result means there is no such probe.
std::optional<std::string> Console::ReadProbe(std::string_view expr) const {
  std::string_view name = expr, arg;
  bool hasArg = false;
  if (auto open = expr.find('('); open != std::string_view::npos && expr.back() == ')') {
    name = expr.substr(0, open);
    arg = expr.substr(open + 1, expr.size() - open - 2);
    hasArg = true;
  }
  auto it = probes_.find(name);
  // The form must match the registration: "bal()" passes an empty argument and does not find a
  // probe registered without one.
  if (it == probes_.end() || it->second.takesArg != hasArg) return std::nullopt;
  return it->second.fn(arg);
}

Result Console::Expect(std::string_view text) {
  auto fail = [&](std::string msg) {
    ++expects_.failed;
    return Result::Fail(std::move(msg));
  };
  auto words = SplitWords(text);
  // Two words are enough, because a missing value means the empty text: "expect out ==" checks for
  // no output.
  if (words.size() < 2) return fail(fmt::format("malformed \"{}\": expect <probe> <op> <value>", text));
  const std::string& lhs = words[0];
  const std::string& op = words[1];

  // The value is the rest of the line; one pair of quotes around it is dropped
  // so that "" means the empty text.
  std::string_view rest = Trim(text);
  // The text is trimmed and starts with the first word, so the word lengths serve as offsets.
  // Cutting the original text keeps the spacing inside the value.
  rest = Trim(rest.substr(lhs.size()));
  rest = Trim(rest.substr(op.size()));
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
  std::string expected(rest);

  static const char* const kOps[] = {"==", "!=", "<", "<=", ">", ">=", "contains"};
  if (std::find(std::begin(kOps), std::end(kOps), op) == std::end(kOps))
    return fail(fmt::format("unknown operator \"{}\"", op));

  std::string actual;
  try {
    // The probe is a single word, so its argument cannot contain blanks.
    auto value = ReadProbe(lhs);
    if (!value) return fail(fmt::format("unknown probe \"{}\"", lhs));
    actual = std::move(*value);
  } catch (const std::exception& e) {
    return fail(fmt::format("probe \"{}\" failed: {}", lhs, e.what()));
  }

  bool pass = false;
  double a = 0, b = 0;
  // The exact comparison goes first: 9007199254740993 and 9007199254740992 differ here but are
  // equal as doubles. "1" against "1.0" is not a pair of whole numbers and goes to the double
  // branch.
  const std::optional<int> whole = CompareWhole(actual, expected);
  bool numeric = ParseNumber(actual, a) && ParseNumber(expected, b);
  if (op == "contains") {
    pass = actual.find(expected) != std::string::npos;
  } else if (whole) {
    const int c = *whole;
    pass = op == "=="   ? c == 0
           : op == "!=" ? c != 0
           : op == "<"  ? c < 0
           : op == "<=" ? c <= 0
           : op == ">"  ? c > 0
                        : c >= 0;
  } else if (numeric) {
    // The strict operators leave out nearly equal values, so exactly one of <, == and > holds for
    // a pair.
    bool eq = NearlyEqual(a, b);
    if (op == "==")
      pass = eq;
    else if (op == "!=")
      pass = !eq;
    else if (op == "<")
      pass = a < b && !eq;
    else if (op == "<=")
      pass = a < b || eq;
    else if (op == ">")
      pass = a > b && !eq;
    else
      pass = a > b || eq;
  } else if (op == "==") {
    pass = actual == expected;
  } else if (op == "!=") {
    pass = actual != expected;
  } else {
    // Text has no order here, so <, <=, > and >= fail the check unless both sides are numbers.
    return fail(fmt::format("{} {} {}: \"{}\" is not a number", lhs, op, expected, actual));
  }

  std::string check = fmt::format("{} {} {}", lhs, op, expected);
  if (!pass) return fail(fmt::format("failed: {} (actual \"{}\")", check, actual));
  ++expects_.passed;
  return Result::Ok(fmt::format("ok: {}", check));
}

std::string Console::HelpText() const {
  std::string out;
  for (auto& [name, command] : commands_) {
    std::string head = name;
    if (command.kind != ArgKind::None) head += fmt::format(" {}", KindWord(command.kind));
    // Pads the name to 28 columns; a longer one is not cut and pushes its help text to the right.
    out += fmt::format("{:<28} {}\n", head, command.help);
  }
  return out;
}

std::string ScriptReport::Summary() const {
  return fmt::format("{} passed, {} failed", passed, failed);
}

ScriptReport RunScript(Console& console, std::string_view text, const ScriptOptions& options) {
  ScriptReport report;
  // The console's counters run on across scripts; the report is the difference from these starting
  // values.
  const auto before = console.expects();
  const int unknownBefore = console.unknownLines();
  // A quit request left by an earlier run would otherwise end this script after its first command.
  console.ClearQuit();
  size_t pos = 0;
  int lineNumber = 0;
  // At the last line end is text.size(), so pos goes one past it and the loop stops. Text ending
  // in a newline yields one more empty line, which is skipped.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    // Counted before blank lines and comments are skipped, so firstFailed names the line's place
    // in the text.
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    if (options.stop && options.stop()) break;
    ++report.lines;
    Result result = console.Execute(line);
    if (!result.ok) {
      ++report.errors;
      if (report.firstFailed.empty()) report.firstFailed = fmt::format("line {}: {}", lineNumber, line);
    } else if (options.print && !result.output.empty() && SplitWords(line).front() != "expect") {
      options.print(result.output);
    }
    // Checked after the result is counted, so the line that quits is part of the report.
    if (console.quitRequested()) {
      report.quit = true;
      break;
    }
  }
  report.passed = console.expects().passed - before.passed;
  report.failed = console.expects().failed - before.failed;
  report.unknown = console.unknownLines() - unknownBefore;
  // With one failed expect and one unknown command, failed is 2 here; in a lenient run it stays 1
  // and the other shows in unknown and errors.
  if (!options.lenient) report.failed = report.errors;  // failed expects are among the errors
  return report;
}

// A refused file runs none of its lines and reports loaded as false with one error.
ScriptReport RunScriptFile(Console& console, const std::string& path, const ScriptOptions& options) {
  auto refuse = [&](std::string why) {
    core::Log::Errorf("console: cannot run script {}: {}", path, why);
    ScriptReport report;
    report.loaded = false;
    report.errors = 1;
    report.error = std::move(why);
    return report;
  };
  std::error_code ec;
  // On Linux opening a directory as a stream can succeed and fail only on reading, so it is told
  // apart first.
  if (std::filesystem::is_directory(path, ec)) return refuse("it is a directory");
  std::ifstream in(path, std::ios::binary);
  if (!in) return refuse("it cannot be opened");
  // One byte past the limit tells a file that is too large from one that fits.
  std::string text(kMaxScriptBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the end and fail bits, which is normal here; only the bad
  // bit means a read error.
  if (in.bad()) return refuse("it cannot be read");
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxScriptBytes)
    return refuse(fmt::format("it is larger than {} bytes", kMaxScriptBytes));

  size_t lineStart = 0;
  int lineNumber = 1;
  // Runs one step past the last byte so that a final line without a newline gets the length check
  // too.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      if (i - lineStart > kMaxScriptLineBytes)
        return refuse(fmt::format("line {} is longer than {} bytes", lineNumber, kMaxScriptLineBytes));
      lineStart = i + 1;
      ++lineNumber;
      continue;
    }
    // As a signed char, a UTF-8 byte would be negative and count as a control character below
    // 0x20.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 && c != '\t' && c != '\r') return refuse("it is not a text file");
  }
  return RunScript(console, text, options);
}

}  // namespace debug
