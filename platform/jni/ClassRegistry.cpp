/*
 * Keeps shared classes in one map keyed by fully qualified name. A stored pointer is never null,
 * because Register turns a null class into a removal, so a null from Open means only that the name
 * is absent.
 */
#include "platform/jni/ClassRegistry.h"

#include "platform/core/Lazy.h"

namespace jni {

ClassRegistry& ClassRegistry::Get() {
  return core::Lazy<ClassRegistry>::Inst();
}

void ClassRegistry::Register(std::string fqcn, std::shared_ptr<Class> cls) {
  if (!cls) {
    Unregister(fqcn);
    return;
  }
  classes_[std::move(fqcn)] = std::move(cls);
}

std::shared_ptr<Class> ClassRegistry::Open(std::string_view fqcn) const {
  auto it = classes_.find(fqcn);
  return it == classes_.end() ? nullptr : it->second;
}

bool ClassRegistry::Has(std::string_view fqcn) const {
  return classes_.find(fqcn) != classes_.end();
}

void ClassRegistry::Unregister(std::string_view fqcn, const Class* only) {
  auto it = classes_.find(fqcn);
  if (it == classes_.end()) return;
  // Compares identity, so a class that was already replaced cannot remove its successor.
  if (only && it->second.get() != only) return;
  classes_.erase(it);
}

std::vector<std::string> ClassRegistry::Names() const {
  std::vector<std::string> names;
  for (auto& [name, cls] : classes_)
    names.push_back(name);
  return names;
}

}  // namespace jni
