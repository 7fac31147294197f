#pragma once
// Java classes and objects of the bridge stand-in: tables of named methods
// backed by C++ functions. Nothing thrown by a method crosses the bridge.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/jni/Value.h"

namespace jni {

using Method = std::function<Value(const Args&)>;

// A Java object: instance methods looked up by name.
class Object {
 public:
  explicit Object(std::string className) : className_(std::move(className)) {}

  const std::string& className() const { return className_; }

  void Define(std::string method, Method fn);
  bool Has(std::string_view method) const;
  // An unknown method logs a warning and gives null; a method that throws
  // logs an error and gives null.
  Value Call(std::string_view method, const Args& args = {});
  // Drops every method; later calls give null (an owner going away).
  void Clear() { methods_.clear(); }

 private:
  std::string className_;
  std::map<std::string, Method, std::less<>> methods_;
};

// A Java class: static methods and static fields.
class Class {
 public:
  explicit Class(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  void DefineStatic(std::string method, Method fn);
  bool HasStatic(std::string_view method) const;
  std::vector<std::string> StaticMethodNames() const;
  // As Object::Call.
  Value CallStatic(std::string_view method, const Args& args = {});

  void SetStatic(std::string field, Value value);
  // An unknown field logs a warning and gives null.
  Value GetStatic(std::string_view field) const;

  // Drops every method and field.
  void Clear();

 private:
  std::string name_;
  std::map<std::string, Method, std::less<>> methods_;
  std::map<std::string, Value, std::less<>> fields_;
};

}  // namespace jni
