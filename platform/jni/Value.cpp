/*
 * Converts between Java-like values held in one variant and the C++ types callers ask for. Each
 * reader looks at kind(), which is the variant's index, so the Kind enumerators and the variant's
 * alternatives must stay in the same order. Floating values reach the integer readers through
 * AsDouble and then Narrow.
 */
#include "platform/jni/Value.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "platform/jni/Class.h"

namespace jni {
namespace {

// Float to integer the way Java narrows: NaN is 0, out of range saturates.
template <class I>
I Narrow(double v) {
  // Tested first because NaN fails both comparisons below and would reach the cast, which is
  // undefined for it.
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
  // The int64 maximum has no exact double and rounds up to 2^63. With >= that value saturates;
  // with > it would reach the cast and overflow.
  if (v >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
  return static_cast<I>(v);
}

}  // namespace

Value::Value(const char* v) {
  if (v) data_ = std::string(v);
}

Value::Value(std::shared_ptr<Object> v) {
  // A null pointer leaves the value Null, so a value built as Object has something to point at
  // when ToString calls className().
  if (v) data_ = std::move(v);
}

// A boolean is not a number here, although the numeric readers accept it as 0 or 1.
bool Value::IsNumber() const {
  switch (kind()) {
    case Kind::Int:
    case Kind::Long:
    case Kind::Float:
    case Kind::Double:
      return true;
    default:
      return false;
  }
}

bool Value::AsBool(bool fallback) const {
  if (auto* b = std::get_if<bool>(&data_)) return *b;
  // Compared as a double, so 0.5 is true; going through AsInt would truncate it to 0.
  if (IsNumber()) return AsDouble() != 0;
  return fallback;
}

int32_t Value::AsInt(int32_t fallback) const {
  switch (kind()) {
    case Kind::Bool:
      return std::get<bool>(data_) ? 1 : 0;
    case Kind::Int:
      return std::get<int32_t>(data_);
    case Kind::Long:
      // 4294967297 (2^32 + 1) reads as 1 here, while the same number held as a double saturates to
      // 2147483647.
      return static_cast<int32_t>(std::get<int64_t>(data_));  // Java (int) keeps the low bits
    case Kind::Float:
    case Kind::Double:
      return Narrow<int32_t>(AsDouble());
    default:
      return fallback;
  }
}

int64_t Value::AsLong(int64_t fallback) const {
  switch (kind()) {
    case Kind::Bool:
      return std::get<bool>(data_) ? 1 : 0;
    case Kind::Int:
      return std::get<int32_t>(data_);
    case Kind::Long:
      return std::get<int64_t>(data_);
    case Kind::Float:
    case Kind::Double:
      return Narrow<int64_t>(AsDouble());
    default:
      return fallback;
  }
}

double Value::AsDouble(double fallback) const {
  switch (kind()) {
    case Kind::Bool:
      return std::get<bool>(data_) ? 1 : 0;
    case Kind::Int:
      return std::get<int32_t>(data_);
    case Kind::Long:
      // Exact only up to 2^53 in general: 9007199254740993 reads as 9007199254740992.
      return static_cast<double>(std::get<int64_t>(data_));
    case Kind::Float:
      return std::get<float>(data_);
    case Kind::Double:
      return std::get<double>(data_);
    default:
      return fallback;
  }
}

std::string Value::AsString(const std::string& fallback) const {
  if (auto* s = std::get_if<std::string>(&data_)) return *s;
  return fallback;
}

const std::vector<int64_t>& Value::AsLongArray() const {
  // The result is a reference, so the fallback needs static storage. A real array is returned in
  // place and lasts only as long as this value keeps it.
  static const std::vector<int64_t> kEmpty;
  if (auto* a = std::get_if<std::vector<int64_t>>(&data_)) return *a;
  return kEmpty;
}

std::shared_ptr<Object> Value::AsObject() const {
  if (auto* o = std::get_if<std::shared_ptr<Object>>(&data_)) return *o;
  return nullptr;
}

std::string Value::ToString() const {
  switch (kind()) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return std::get<bool>(data_) ? "true" : "false";
    case Kind::Int:
      return fmt::format("{}", std::get<int32_t>(data_));
    case Kind::Long:
      return fmt::format("{}L", std::get<int64_t>(data_));
    case Kind::Float:
      return fmt::format("{}f", std::get<float>(data_));
    case Kind::Double:
      return fmt::format("{}", std::get<double>(data_));
    case Kind::String:
      return fmt::format("\"{}\"", std::get<std::string>(data_));
    case Kind::LongArray:
      return fmt::format("[{}]", fmt::join(std::get<std::vector<int64_t>>(data_), ","));
    case Kind::Object:
      return fmt::format("<{}>", std::get<std::shared_ptr<Object>>(data_)->className());
  }
  // The switch names each Kind and has no default, so a kind added later ends up here until it
  // gets a case.
  return "?";
}

const char* KindName(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::Null:
      return "null";
    case Value::Kind::Bool:
      return "boolean";
    case Value::Kind::Int:
      return "int";
    case Value::Kind::Long:
      return "long";
    case Value::Kind::Float:
      return "float";
    case Value::Kind::Double:
      return "double";
    case Value::Kind::String:
      return "String";
    case Value::Kind::LongArray:
      return "long[]";
    case Value::Kind::Object:
      return "Object";
  }
  return "?";
}

std::string FormatArgs(const Args& args) {
  std::string out = "(";
  for (size_t i = 0; i < args.size(); ++i) {
    // The separator goes before each argument but the first, so an empty list gives "()".
    if (i) out += ", ";
    out += args[i].ToString();
  }
  out += ")";
  return out;
}

}  // namespace jni
