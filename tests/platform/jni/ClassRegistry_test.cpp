/*
 * Checks the table that maps a class name to a shared jni::Class. Open gives null for a name that
 * is not registered, and a later registration replaces an earlier one. The registry is a
 * singleton, so the tests reset it first to drop names left by others.
 */
#include "platform/jni/ClassRegistry.h"

#include <gtest/gtest.h>

#include "platform/core/Lazy.h"

namespace {

TEST(JniClassRegistry, AnUnregisteredNameMeansTheBridgeIsDown) {
  core::ResetAllSingletons();
  auto& reg = jni::ClassRegistry::Get();
  EXPECT_EQ(reg.Open("com.example.Entry"), nullptr);

  auto cls = std::make_shared<jni::Class>("com.example.Entry");
  reg.Register("com.example.Entry", cls);
  EXPECT_EQ(reg.Open("com.example.Entry"), cls);
  EXPECT_EQ(reg.Open("com.example.entry"), nullptr);  // names are exact

  reg.Unregister("com.example.Entry");
  EXPECT_EQ(reg.Open("com.example.Entry"), nullptr);
  reg.Unregister("com.example.Entry");  // twice is harmless
}

TEST(JniClassRegistry, UnregisterWithOwnerLeavesAReplacementAlone) {
  core::ResetAllSingletons();
  auto& reg = jni::ClassRegistry::Get();
  auto first = std::make_shared<jni::Class>("A");
  auto second = std::make_shared<jni::Class>("A");
  reg.Register("A", first);
  reg.Register("A", second);
  // With an owner given, the entry goes only if it still holds that class. Here second has taken
  // over the name, so a late cleanup by first changes nothing.
  reg.Unregister("A", first.get());
  EXPECT_EQ(reg.Open("A"), second);
  reg.Unregister("A", second.get());
  EXPECT_FALSE(reg.Has("A"));
}

TEST(JniClassRegistry, ResetAllSingletonsEmptiesIt) {
  core::ResetAllSingletons();
  jni::ClassRegistry::Get().Register("A", std::make_shared<jni::Class>("A"));
  jni::ClassRegistry::Get().Register("B", nullptr);  // a null class registers nothing
  EXPECT_EQ(jni::ClassRegistry::Get().Names(), std::vector<std::string>{"A"});
  // The registry is fetched anew after this reset instead of through a reference taken before it.
  core::ResetAllSingletons();
  EXPECT_TRUE(jni::ClassRegistry::Get().Names().empty());
}

}  // namespace
