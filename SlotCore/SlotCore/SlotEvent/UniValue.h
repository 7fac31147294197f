#pragma once
// UniValue: the small tagged box that carries a value-form argument of the
// event bus, and turns a number into label text.

#include <any>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

// A box read as a type it does not hold.
class InvalidCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A boxed value. A stored 16-bit character also reads as its int code, and a
// stored 32-bit int as the character of its low 16 bits; nothing else widens
// or narrows.
class UniValue {
 public:
  // Wraps the 32-bit integer 0.
  UniValue() : UniValue(int32_t{0}) {}

  // Character and integer types are stored under one type per width and
  // sign, so a long long reads back as int64_t and a char as char16_t; text
  // of any kind is stored as std::string.
  template <class V, class = std::enable_if_t<!std::is_same_v<std::decay_t<V>, UniValue> &&
                                              !std::is_same_v<std::decay_t<V>, std::any>>>
  explicit UniValue(V&& value) {
    Store(Normalise(std::forward<V>(value)));
  }

  // A box holding nothing: the value-form trigger without payload.
  static UniValue Empty() { return UniValue(EmptyTag{}); }
  bool empty() const { return !_value.has_value(); }
  const std::type_info& type() const { return _value.type(); }

  // The value as T; throws InvalidCastError when the box holds another type.
  template <class T>
  T Get() const {
    if (const T* p = std::any_cast<T>(&_value)) return *p;
    if constexpr (std::is_same_v<T, int32_t>) {
      if (_value.type() == typeid(char16_t)) return _backupInt;
    }
    if constexpr (std::is_same_v<T, char16_t>) {
      if (_value.type() == typeid(int32_t)) return _backupChar;
    }
    throw InvalidCastError(MismatchMessage(_value.type(), typeid(T)));
  }

  // Replaces the value and refreshes the int and character copies with it,
  // so a later Get never answers from the value that was replaced.
  template <class V>
  void Set(V&& newValue) {
    _backupInt = 0;
    _backupChar = 0;
    Store(Normalise(std::forward<V>(newValue)));
  }

  // The value's text: numbers in decimal (a character as its code), text as
  // is, a bool as "true"/"false"; an empty box gives "".
  std::string ToString() const;
  operator std::string() const { return ToString(); }

  // The type names used in cast errors ("int32_t", "std::string", ...).
  static std::string TypeName(const std::type_info& type);
  static std::string MismatchMessage(const std::type_info& stored, const std::type_info& target);

 private:
  struct EmptyTag {};
  explicit UniValue(EmptyTag) {}

  template <class V>
  static auto Normalise(V&& v) {
    using D = std::decay_t<V>;
    if constexpr (std::is_same_v<D, char>) {
      return static_cast<char16_t>(static_cast<unsigned char>(v));
    } else if constexpr (std::is_same_v<D, char16_t>) {
      return v;
    } else if constexpr (std::is_same_v<D, bool>) {
      return v;
    } else if constexpr (std::is_integral_v<D> && sizeof(D) == 8) {
      return static_cast<std::conditional_t<std::is_signed_v<D>, int64_t, uint64_t>>(v);
    } else if constexpr (std::is_integral_v<D> && sizeof(D) == 4) {
      return static_cast<std::conditional_t<std::is_signed_v<D>, int32_t, uint32_t>>(v);
    } else if constexpr (std::is_convertible_v<D, std::string_view> && !std::is_same_v<D, std::string>) {
      return std::string(std::string_view(v));
    } else {
      return D(std::forward<V>(v));
    }
  }

  template <class D>
  void Store(D v) {
    if constexpr (std::is_same_v<D, char16_t>) _backupInt = static_cast<int32_t>(v);
    if constexpr (std::is_same_v<D, int32_t>)
      _backupChar = static_cast<char16_t>(static_cast<uint32_t>(v) & 0xFFFFu);
    _value = std::move(v);
  }

  std::any _value;
  int32_t _backupInt = 0;
  char16_t _backupChar = 0;
};
