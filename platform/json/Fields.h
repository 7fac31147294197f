#pragma once
// Binding plain structs to JSON by exact, case-sensitive field names.
//
//   struct Reward { std::string name; int coins = 0; std::vector<int> steps; };
//   JSON_FIELDS(Reward, name, coins, steps)   // at namespace scope, beside the struct
//
// generates FromJson(const json::Node&, Reward&) and json::Value ToJson(const Reward&).
// Reading goes through the conversion table of Node.h; a missing or null field,
// and one whose value does not convert, keeps the value it had. Fields may be
// bool, any integer type (clamped to its range), float, double, std::string,
// std::vector of those, other bound structs, and vectors of bound structs.

#include "platform/json/Node.h"
#include "platform/json/Write.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace json::detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <std::integral T>
T ClampTo(std::int64_t v) {
  if constexpr (std::is_signed_v<T>) {
    return static_cast<T>(
        std::clamp<std::int64_t>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  } else {
    if (v < 0) return 0;
    if constexpr (sizeof(T) < sizeof(std::int64_t)) {
      return static_cast<T>(std::min<std::int64_t>(v, std::numeric_limits<T>::max()));
    } else {
      return static_cast<T>(v);
    }
  }
}

template <class T>
void ReadValue(const Node& node, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    out = node.AsBool(out);
  } else if constexpr (std::is_integral_v<T>) {
    if (const auto v = node.TryInt64()) out = ClampTo<T>(*v);
  } else if constexpr (std::is_same_v<T, float>) {
    out = node.AsFloat(out);
  } else if constexpr (std::is_same_v<T, double>) {
    out = node.AsDouble(out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    out = node.AsString(out);
  } else if constexpr (IsVector<T>::value) {
    if (!node.IsArray()) return;
    T items;
    items.reserve(node.size());
    for (Node element : node) {
      typename T::value_type item{};
      ReadValue(element, item);
      items.push_back(std::move(item));
    }
    out = std::move(items);
  } else {
    if (!node.IsObject()) return;
    FromJson(node, out);  // a bound struct, found by argument-dependent lookup
  }
}

template <class T>
void ReadField(const Node& object, const char* name, T& out) {
  const Node node = object[name];
  if (node.IsMissing() || node.IsNull()) return;
  ReadValue(node, out);
}

template <class T>
Value WriteValue(const T& v) {
  if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    return Value(v);
  } else if constexpr (IsVector<T>::value) {
    Value array = Value::Array();
    for (const auto& item : v)
      array.Push(WriteValue(static_cast<const typename T::value_type&>(item)));
    return array;
  } else {
    return ToJson(v);  // a bound struct, found by argument-dependent lookup
  }
}

}  // namespace json::detail

// Applies m(arg, x) to every further argument; up to 256 of them.
#define JSON_DETAIL_PARENS ()
#define JSON_DETAIL_EXPAND(...) \
  JSON_DETAIL_EXPAND4(JSON_DETAIL_EXPAND4(JSON_DETAIL_EXPAND4(JSON_DETAIL_EXPAND4(__VA_ARGS__))))
#define JSON_DETAIL_EXPAND4(...) \
  JSON_DETAIL_EXPAND3(JSON_DETAIL_EXPAND3(JSON_DETAIL_EXPAND3(JSON_DETAIL_EXPAND3(__VA_ARGS__))))
#define JSON_DETAIL_EXPAND3(...) \
  JSON_DETAIL_EXPAND2(JSON_DETAIL_EXPAND2(JSON_DETAIL_EXPAND2(JSON_DETAIL_EXPAND2(__VA_ARGS__))))
#define JSON_DETAIL_EXPAND2(...) \
  JSON_DETAIL_EXPAND1(JSON_DETAIL_EXPAND1(JSON_DETAIL_EXPAND1(JSON_DETAIL_EXPAND1(__VA_ARGS__))))
#define JSON_DETAIL_EXPAND1(...) __VA_ARGS__
#define JSON_DETAIL_FOR_EACH(m, arg, ...) \
  __VA_OPT__(JSON_DETAIL_EXPAND(JSON_DETAIL_FOR_EACH_STEP(m, arg, __VA_ARGS__)))
#define JSON_DETAIL_FOR_EACH_STEP(m, arg, x, ...) \
  m(arg, x) __VA_OPT__(JSON_DETAIL_FOR_EACH_AGAIN JSON_DETAIL_PARENS(m, arg, __VA_ARGS__))
#define JSON_DETAIL_FOR_EACH_AGAIN() JSON_DETAIL_FOR_EACH_STEP

#define JSON_DETAIL_READ_FIELD(v, field) ::json::detail::ReadField(node_, #field, v.field);
#define JSON_DETAIL_WRITE_FIELD(v, field) out_.Set(#field, ::json::detail::WriteValue(v.field));

#define JSON_FIELDS(Type, ...)                                                      \
  inline void FromJson(const ::json::Node& node_, Type& value_) {                   \
    JSON_DETAIL_FOR_EACH(JSON_DETAIL_READ_FIELD, value_, __VA_ARGS__)               \
  }                                                                                 \
  inline ::json::Value ToJson(const Type& value_) {                                 \
    ::json::Value out_ = ::json::Value::Object();                                   \
    JSON_DETAIL_FOR_EACH(JSON_DETAIL_WRITE_FIELD, value_, __VA_ARGS__) return out_; \
  }
