#pragma once
// The classes the bridge can open, by fully qualified name. A name that is not
// registered does not open: for the game that is "the bridge is down".

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/jni/Class.h"

namespace jni {

// Per-thread table of openable classes (reset by core::ResetAllSingletons).
class ClassRegistry {
 public:
  static ClassRegistry& Get();

  // Replaces a class registered under the same name.
  void Register(std::string fqcn, std::shared_ptr<Class> cls);
  // Null when the name is not registered.
  std::shared_ptr<Class> Open(std::string_view fqcn) const;
  bool Has(std::string_view fqcn) const;
  // Removes the name; with `only` set, only when that class is the one registered.
  void Unregister(std::string_view fqcn, const Class* only = nullptr);
  void Clear() { classes_.clear(); }
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, std::shared_ptr<Class>, std::less<>> classes_;
};

}  // namespace jni
