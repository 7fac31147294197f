#pragma once
// C#-style composite formats ("{0}", "{0:00}", "{1:D2}", "{0:N0}", "{0:F1}") for texts.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace core {

template <class T>
concept CsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>;

// One argument of CsFormat: an integer, a double, a float (which formats with
// float precision, as it would in the game) or a text.
class CsArg {
 public:
  struct Float {
    float v;
  };
  using Value = std::variant<int64_t, uint64_t, double, Float, std::string>;

  template <CsInteger T>
  CsArg(T v) {  // NOLINT(google-explicit-constructor)
    if constexpr (std::is_signed_v<T>)
      value_ = static_cast<int64_t>(v);
    else
      value_ = static_cast<uint64_t>(v);
  }
  CsArg(bool v) : value_(std::string(v ? "True" : "False")) {}  // NOLINT
  CsArg(double v) : value_(v) {}                                // NOLINT
  CsArg(float v) : value_(Float{v}) {}                          // NOLINT
  CsArg(std::string_view v) : value_(std::string(v)) {}         // NOLINT
  CsArg(const char* v) : value_(std::string(v)) {}              // NOLINT
  CsArg(const std::string& v) : value_(v) {}                    // NOLINT

  const Value& value() const { return value_; }

 private:
  Value value_;
};

// Supported item formats ({index[:format]}, braces doubled to escape them):
//   none  integers in decimal; doubles as the shortest of 15 significant digits
//         (floats 7), "E+XX" beyond that range; texts as they are.
//   Dn    integers zero-padded to n digits ("-05" for -5).
//   Fn    fixed point with n decimals (n defaults to 2).
//   Nn    like Fn with "," between thousands.
//   0...0[.0...0]  at least as many integer digits as zeros, and the decimals.
// Rounding is half away from zero on the decimal digits; a value that rounds to
// zero prints without a minus sign. Texts ignore any format, as in C#. An
// unknown format logs an error and prints the plain value; a missing argument
// or a broken brace logs an error and keeps the item's text as it stands.
std::string CsFormat(std::string_view format, std::initializer_list<CsArg> args);

}  // namespace core
