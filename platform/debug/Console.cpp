#include "platform/debug/Console.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <limits>
#include <sstream>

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

bool ParseNumber(std::string_view text, double& out) {
  if (text.empty() || IsBlank(text.front())) return false;
  std::string s(text);
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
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

Console::Console() {
  Register("help", "lists the commands", ArgKind::None,
           [this](const Arg&) { return Result::Ok(HelpText()); });
  Register("expect", "expect <probe> ==|!=|<|<=|>|>=|contains <value>: checks a probe", ArgKind::Text,
           [this](const Arg& arg) { return Expect(arg.text); });
}

void Console::Register(std::string name, std::string help, ArgKind kind, Handler fn) {
  auto words = SplitWords(name);
  if (words.empty() || !fn) {
    core::Log::Error("console: a command needs a name and a handler");
    return;
  }
  std::string key = fmt::format("{}", fmt::join(words, " "));
  if (commands_.count(key)) core::Log::Warningf("console: command \"{}\" replaced", key);
  maxWords_ = std::max(maxWords_, words.size());
  commands_[key] = Command{std::move(help), kind, std::move(fn)};
}

void Console::Unregister(std::string_view name) {
  auto it = commands_.find(name);
  if (it != commands_.end()) commands_.erase(it);
}

bool Console::Has(std::string_view name) const {
  return commands_.find(name) != commands_.end();
}

Result Console::Execute(std::string_view rawLine) {
  std::string_view line = Trim(rawLine);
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
    core::Log::Errorf("console: unknown command \"{}\"", line);
    return Result::Fail(fmt::format("unknown command \"{}\"", line));
  }

  Arg arg;
  arg.kind = command->kind;
  arg.text = std::string(Trim(line.substr(argStart)));
  auto bad = [&](const char* what) {
    std::string msg = fmt::format("{} expects {}, got \"{}\"", name, what, arg.text);
    core::Log::Errorf("console: {}", msg);
    return Result::Fail(msg);
  };
  switch (command->kind) {
    case ArgKind::None:
      if (!arg.text.empty()) return bad("no argument");
      break;
    case ArgKind::Int: {
      int32_t v = 0;
      if (!ParseInteger(arg.text, v)) return bad("an integer");
      arg.integer = v;
      arg.number = v;
      break;
    }
    case ArgKind::Long: {
      int64_t v = 0;
      if (!ParseInteger(arg.text, v)) return bad("an integer");
      arg.integer = v;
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
    result = fn(arg);
  } catch (const std::exception& e) {
    result = Result::Fail(fmt::format("failed: {}", e.what()));
  } catch (...) {
    result = Result::Fail("failed");
  }
  if (!result.ok) core::Log::Errorf("{}: {}", name, result.output);
  return result;
}

void Console::RegisterProbe(std::string name, Probe fn) {
  if (!fn) return;
  probes_[std::move(name)] = ProbeEntry{[fn = std::move(fn)](std::string_view) { return fn(); }, false};
}

void Console::RegisterArgProbe(std::string name, ArgProbe fn) {
  if (!fn) return;
  probes_[std::move(name)] = ProbeEntry{std::move(fn), true};
}

std::optional<std::string> Console::ReadProbe(std::string_view expr) const {
  std::string_view name = expr, arg;
  bool hasArg = false;
  if (auto open = expr.find('('); open != std::string_view::npos && expr.back() == ')') {
    name = expr.substr(0, open);
    arg = expr.substr(open + 1, expr.size() - open - 2);
    hasArg = true;
  }
  auto it = probes_.find(name);
  if (it == probes_.end() || it->second.takesArg != hasArg) return std::nullopt;
  return it->second.fn(arg);
}

Result Console::Expect(std::string_view text) {
  auto fail = [&](std::string msg) {
    ++expects_.failed;
    return Result::Fail(std::move(msg));
  };
  auto words = SplitWords(text);
  if (words.size() < 2) return fail(fmt::format("malformed \"{}\": expect <probe> <op> <value>", text));
  const std::string& lhs = words[0];
  const std::string& op = words[1];

  // The value is the rest of the line; one pair of quotes around it is dropped
  // so that "" means the empty text.
  std::string_view rest = Trim(text);
  rest = Trim(rest.substr(lhs.size()));
  rest = Trim(rest.substr(op.size()));
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
  std::string expected(rest);

  static const char* const kOps[] = {"==", "!=", "<", "<=", ">", ">=", "contains"};
  if (std::find(std::begin(kOps), std::end(kOps), op) == std::end(kOps))
    return fail(fmt::format("unknown operator \"{}\"", op));

  std::string actual;
  try {
    auto value = ReadProbe(lhs);
    if (!value) return fail(fmt::format("unknown probe \"{}\"", lhs));
    actual = std::move(*value);
  } catch (const std::exception& e) {
    return fail(fmt::format("probe \"{}\" failed: {}", lhs, e.what()));
  }

  bool pass = false;
  double a = 0, b = 0;
  bool numeric = ParseNumber(actual, a) && ParseNumber(expected, b);
  if (op == "contains") {
    pass = actual.find(expected) != std::string::npos;
  } else if (numeric) {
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
    out += fmt::format("{:<28} {}\n", head, command.help);
  }
  return out;
}

std::string ScriptReport::Summary() const {
  return fmt::format("{} passed, {} failed", passed, failed);
}

ScriptReport RunScript(Console& console, std::string_view text) {
  ScriptReport report;
  const auto before = console.expects();
  console.ClearQuit();
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == '#') continue;
    ++report.lines;
    if (!console.Execute(line).ok) ++report.errors;
    if (console.quitRequested()) {
      report.quit = true;
      break;
    }
  }
  report.passed = console.expects().passed - before.passed;
  report.failed = console.expects().failed - before.failed;
  return report;
}

ScriptReport RunScriptFile(Console& console, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    core::Log::Errorf("console: cannot read script {}", path);
    ScriptReport report;
    report.loaded = false;
    report.errors = 1;
    return report;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return RunScript(console, buffer.str());
}

}  // namespace debug
