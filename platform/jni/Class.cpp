/*
 * Looks up named C++ functions in maps and runs them for the caller. Object::Call and
 * Class::CallStatic both find the method, copy it and hand it to Invoke, which turns an exception
 * into a log line and an empty Value. Lookups that fail are logged and give an empty Value too.
 */
#include "platform/jni/Class.h"

#include <exception>

#include "platform/core/Log.h"

namespace jni {
namespace {

// The outermost point of a bridge call: whatever the callee throws stops here.
Value Invoke(const Method& fn, const Args& args, std::string_view owner, std::string_view method) {
  try {
    // An empty std::function throws bad_function_call here, so a method defined without a body is
    // logged like other failures.
    return fn(args);
  } catch (const std::exception& e) {
    core::Log::Errorf("jni: {}.{} failed: {}", owner, method, e.what());
  } catch (...) {
    core::Log::Errorf("jni: {}.{} failed", owner, method);
  }
  return {};
}

}  // namespace

void Object::Define(std::string method, Method fn) {
  // Defining a name again replaces the earlier function.
  methods_[std::move(method)] = std::move(fn);
}

bool Object::Has(std::string_view method) const {
  // The map's std::less<> lets find take the string_view without building a std::string.
  return methods_.find(method) != methods_.end();
}

Value Object::Call(std::string_view method, const Args& args) {
  auto it = methods_.find(method);
  if (it == methods_.end()) {
    core::Log::Warningf("jni: no method {} on {}", method, className_);
    return {};
  }
  Method fn = it->second;  // the call may redefine or clear methods
  return Invoke(fn, args, className_, method);
}

void Class::DefineStatic(std::string method, Method fn) {
  methods_[std::move(method)] = std::move(fn);
}

bool Class::HasStatic(std::string_view method) const {
  return methods_.find(method) != methods_.end();
}

std::vector<std::string> Class::StaticMethodNames() const {
  std::vector<std::string> names;
  // The map is sorted, so the names come out in alphabetical order, not in order of definition.
  for (auto& [name, fn] : methods_)
    names.push_back(name);
  return names;
}

Value Class::CallStatic(std::string_view method, const Args& args) {
  auto it = methods_.find(method);
  if (it == methods_.end()) {
    core::Log::Warningf("jni: no static method {} on {}", method, name_);
    return {};
  }
  // Copied because the running method may replace itself or call Clear, which would destroy the
  // function in the map during its own call.
  Method fn = it->second;
  return Invoke(fn, args, name_, method);
}

void Class::SetStatic(std::string field, Value value) {
  fields_[std::move(field)] = std::move(value);
}

Value Class::GetStatic(std::string_view field) const {
  auto it = fields_.find(field);
  if (it == fields_.end()) {
    core::Log::Warningf("jni: no static field {} on {}", field, name_);
    return {};
  }
  return it->second;
}

void Class::Clear() {
  methods_.clear();
  fields_.clear();
}

}  // namespace jni
