/*
 * Gives a box its text and names types for cast errors. The text is found by testing the stored
 * type against one known type after another; a type that matches none falls through to its name,
 * which comes from a fixed table or else from demangling.
 */
#include "SlotCore/SlotCore/SlotEvent/UniValue.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>

#include "platform/num/BigInt.h"

namespace {

// Exact match without conversions: a stored int32_t is not an int64_t. Once it holds, the any_cast
// to the same type cannot throw.
template <class T>
bool Is(const std::any& v) {
  return v.type() == typeid(T);
}

}  // namespace

std::string UniValue::ToString() const {
  if (!_value.has_value()) return {};
  if (Is<int32_t>(_value)) return std::to_string(std::any_cast<int32_t>(_value));
  // A character shows as its number.
  if (Is<char16_t>(_value)) return std::to_string(_backupInt);
  // Cast to a reference so that only the returned string is copied.
  if (Is<std::string>(_value)) return std::any_cast<const std::string&>(_value);
  if (Is<int64_t>(_value)) return std::to_string(std::any_cast<int64_t>(_value));
  if (Is<uint64_t>(_value)) return std::to_string(std::any_cast<uint64_t>(_value));
  if (Is<uint32_t>(_value)) return std::to_string(std::any_cast<uint32_t>(_value));
  if (Is<int16_t>(_value)) return std::to_string(std::any_cast<int16_t>(_value));
  if (Is<uint16_t>(_value)) return std::to_string(std::any_cast<uint16_t>(_value));
  // The 8-bit value is promoted to int, so -1 gives "-1" and not a character.
  if (Is<int8_t>(_value)) return std::to_string(std::any_cast<int8_t>(_value));
  if (Is<uint8_t>(_value)) return std::to_string(std::any_cast<uint8_t>(_value));
  if (Is<bool>(_value)) return std::any_cast<bool>(_value) ? "true" : "false";
  // The shortest text that reads back to the same value: 0.1f gives "0.1", where std::to_string
  // would give "0.100000".
  if (Is<float>(_value)) return fmt::format("{}", std::any_cast<float>(_value));
  if (Is<double>(_value)) return fmt::format("{}", std::any_cast<double>(_value));
  if (Is<num::BigInt>(_value)) return std::any_cast<const num::BigInt&>(_value).ToString();
  // Any other record has no text of its own: show what it is.
  return TypeName(_value.type());
}

std::string UniValue::TypeName(const std::type_info& type) {
  struct Known {
    const std::type_info& type;
    const char* name;
  };
  // Searched before demangling, which would give "int" for int32_t and a long template name for
  // std::string. An empty std::any reports void, hence "null".
  static const Known kKnown[] = {
      {typeid(void), "null"},
      {typeid(int32_t), "int32_t"},
      {typeid(char16_t), "char16_t"},
      {typeid(std::string), "std::string"},
      {typeid(int64_t), "int64_t"},
      {typeid(uint64_t), "uint64_t"},
      {typeid(uint32_t), "uint32_t"},
      {typeid(int16_t), "int16_t"},
      {typeid(uint16_t), "uint16_t"},
      {typeid(int8_t), "int8_t"},
      {typeid(uint8_t), "uint8_t"},
      {typeid(bool), "bool"},
      {typeid(float), "float"},
      {typeid(double), "double"},
      {typeid(num::BigInt), "num::BigInt"},
  };
  for (const auto& k : kKnown) {
    if (k.type == type) return k.name;
  }
  int status = 0;
  // The demangler allocates its result with malloc, so it must be released with free. On failure
  // the raw type name is returned instead.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

// Reading a stored int32_t as int64_t names int32_t as the value type and int64_t as the target.
std::string UniValue::MismatchMessage(const std::type_info& stored, const std::type_info& target) {
  return fmt::format("Stored value doesn't match the requested type.\n value type: {}\n target type: {}",
                     TypeName(stored), TypeName(target));
}
