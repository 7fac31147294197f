#pragma once
// Building and writing compact JSON with a fixed field order.

#include "platform/json/Node.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace json {

// One JSON value under construction; objects keep insertion order.
class Value {
 public:
  Value() = default;  // null
  Value(std::nullptr_t) {}
  Value(bool b) : j_(b) {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) Value(T v) : j_(v) {}
  Value(double d) : j_(d) {}
  // Written in the shortest form that reads back as the same float: 0.1f is 0.1.
  Value(float f);
  Value(const char* s) : j_(s) {}
  Value(std::string_view s) : j_(std::string(s)) {}
  Value(std::string s) : j_(std::move(s)) {}

  static Value Object();
  static Value Array();

  // Adds or replaces a member; a replaced member keeps its place. A null value becomes an object.
  Value& Set(std::string_view key, Value v);
  // Appends an element. A null value becomes an array.
  Value& Push(Value v);

  bool IsObject() const { return j_.is_object(); }
  bool IsArray() const { return j_.is_array(); }
  bool IsNull() const { return j_.is_null(); }
  std::size_t size() const { return j_.is_object() || j_.is_array() ? j_.size() : 0; }

  // Compact text, no spaces. Bad UTF-8 in strings is replaced by U+FFFD.
  std::string Dump() const;
  // A readable copy of this value.
  Node ToNode() const { return Node(j_); }
  const Document& raw() const { return j_; }

 private:
  Document j_;
};

using Scalar = std::variant<std::string, std::int64_t, double, bool>;

// String keys to scalars, iterated in insertion order.
class OrderedMap {
 public:
  using Entry = std::pair<std::string, Scalar>;

  // Adds or replaces; a replaced key keeps its place.
  void Set(std::string_view key, Scalar value) { (*this)[key] = std::move(value); }
  void Set(std::string_view key, std::string value) { Set(key, Scalar(std::move(value))); }
  void Set(std::string_view key, const char* value) { Set(key, Scalar(std::string(value))); }
  void Set(std::string_view key, std::string_view value) { Set(key, Scalar(std::string(value))); }
  template <std::integral T>
  requires(!std::same_as<T, bool>) void Set(std::string_view key, T value) {
    Set(key, Scalar(static_cast<std::int64_t>(value)));
  }
  // Inserts an empty string when the key is new.
  Scalar& operator[](std::string_view key);

  const Scalar* Find(std::string_view key) const;
  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

// One compact object in the map's order; no map at all, or an empty one, gives "{}".
std::string Write(const OrderedMap& map);
std::string Write(const OrderedMap* map);
std::string Write(const Value& value);

}  // namespace json
