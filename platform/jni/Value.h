#pragma once
// Values that cross the Java bridge stand-in: the handful of Java types the
// game passes and gets back.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace jni {

class Object;

// One Java argument or result: null, boolean, int, long, float, double,
// String, long[] or an object reference.
class Value {
 public:
  enum class Kind { Null, Bool, Int, Long, Float, Double, String, LongArray, Object };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool v) : data_(v) {}
  Value(int32_t v) : data_(v) {}
  Value(int64_t v) : data_(v) {}
  Value(float v) : data_(v) {}
  Value(double v) : data_(v) {}
  Value(const char* v);  // null pointer gives a null value, as a Java null String
  Value(std::string v) : data_(std::move(v)) {}
  Value(std::vector<int64_t> v) : data_(std::move(v)) {}
  Value(std::shared_ptr<Object> v);  // null pointer gives a null value
  // Any other raw pointer would silently turn into a boolean.
  template <class T>
  Value(T*) = delete;

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool IsNull() const { return kind() == Kind::Null; }
  bool Is(Kind k) const { return kind() == k; }
  bool IsNumber() const;

  // Readers. Numbers convert between the numeric kinds (and a boolean reads
  // as 0/1); anything else gives `fallback`.
  bool AsBool(bool fallback = false) const;
  int32_t AsInt(int32_t fallback = 0) const;
  int64_t AsLong(int64_t fallback = 0) const;
  double AsDouble(double fallback = 0) const;
  // Only a String reads as text.
  std::string AsString(const std::string& fallback = {}) const;
  const std::vector<int64_t>& AsLongArray() const;  // empty unless a long[]
  std::shared_ptr<Object> AsObject() const;         // null unless an object

  // For logs and call records: null, true, 12, 12L, 1.5f, 1.5, "text",
  // [1,2], <com.x.Y>.
  std::string ToString() const;

  friend bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

 private:
  std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, std::vector<int64_t>,
               std::shared_ptr<Object>>
      data_;
};

const char* KindName(Value::Kind kind);

using Args = std::vector<Value>;

// "(a, b, c)" from each argument's ToString.
std::string FormatArgs(const Args& args);

}  // namespace jni
