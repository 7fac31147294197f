/*
 * Builds JSON values on the ordered document type and dumps them as compact text, with keys in the
 * order they were first set. Writing an OrderedMap wraps each scalar in a Value, so floats there
 * get the same short text.
 */
#include "platform/json/Write.h"

#include "platform/core/Log.h"

#include <charconv>

namespace json {

Value::Value(float f) {
  // The shortest text of the float, read back as a double, writes as that text.
  char buf[64];
  const auto end = fmt::format_to_n(buf, sizeof buf, "{}", f).out;
  // Widening 0.1f directly would write 0.10000000149011612; through the text "0.1" it writes 0.1.
  // The plain widening stays as the result if the text does not parse.
  double d = f;
  std::from_chars(buf, end, d);
  j_ = d;
}

Value Value::Object() {
  Value v;
  v.j_ = Document::object();
  return v;
}

Value Value::Array() {
  Value v;
  v.j_ = Document::array();
  return v;
}

Value& Value::Set(std::string_view key, Value v) {
  SLOT_ASSERT(j_.is_null() || j_.is_object());
  // A null value becomes an object here, and setting a key again replaces its value in place.
  j_[std::string(key)] = std::move(v.j_);
  return *this;
}

Value& Value::Push(Value v) {
  SLOT_ASSERT(j_.is_null() || j_.is_array());
  j_.push_back(std::move(v.j_));
  return *this;
}

std::string Value::Dump() const {
  return j_.dump(-1, ' ', false, Document::error_handler_t::replace);
}

Scalar& OrderedMap::operator[](std::string_view key) {
  for (auto& [k, v] : entries_) {
    if (k == key) return v;
  }
  // New keys go at the end, which keeps insertion order.
  return entries_.emplace_back(std::string(key), Scalar()).second;
}

const Scalar* OrderedMap::Find(std::string_view key) const {
  for (const auto& [k, v] : entries_) {
    if (k == key) return &v;
  }
  return nullptr;
}

std::string Write(const OrderedMap& map) {
  Value out = Value::Object();
  for (const auto& entry : map) {
    const std::string& key = entry.first;
    std::visit([&](const auto& v) { out.Set(key, Value(v)); }, entry.second);
  }
  return out.Dump();
}

std::string Write(const OrderedMap* map) {
  return map ? Write(*map) : std::string("{}");
}

std::string Write(const Value& value) {
  return value.Dump();
}

}  // namespace json
