/*
 * Checks jni::Class and jni::Object, which stand for Java classes and objects by holding C++
 * callables and values under names. A call looks up the name, passes the arguments on and returns
 * the callable's Value. Failures do not reach the caller as exceptions: they are logged and the
 * result is a null Value.
 */
#include "platform/jni/Class.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Log.h"

namespace {

TEST(JniClass, StaticMethodsGetTheirArgumentsAndReturnTheirResult) {
  jni::Class cls("com.example.Entry");
  jni::Args seen;
  cls.DefineStatic("add", [&](const jni::Args& args) {
    seen = args;
    return jni::Value(args.at(0).AsInt() + args.at(1).AsInt());
  });
  EXPECT_EQ(cls.CallStatic("add", {jni::Value(2), jni::Value(3)}), jni::Value(5));
  EXPECT_EQ(seen, (jni::Args{jni::Value(2), jni::Value(3)}));
  EXPECT_TRUE(cls.HasStatic("add"));
  EXPECT_FALSE(cls.HasStatic("sub"));
}

TEST(JniClass, UnknownMethodOrFieldWarnsAndGivesNull) {
  core::LogCapture log;
  jni::Class cls("com.example.Entry");
  auto obj = std::make_shared<jni::Object>("com.example.Thing");
  EXPECT_TRUE(cls.CallStatic("missing", {jni::Value(1)}).IsNull());
  EXPECT_TRUE(cls.GetStatic("missingField").IsNull());
  EXPECT_TRUE(obj->Call("missing").IsNull());
  // One warning each for the static method, the static field and the object's method. An unknown
  // name is a warning, while a method that throws is an error.
  EXPECT_EQ(log.Warnings(), 3);
  EXPECT_EQ(log.Errors(), 0);
  EXPECT_TRUE(log.Contains("jni: no static method missing on com.example.Entry"));
  EXPECT_TRUE(log.Contains("jni: no method missing on com.example.Thing"));
}

TEST(JniClass, AThrowingMethodIsCaughtAtTheBridge) {
  core::LogCapture log;
  jni::Class cls("com.example.Entry");
  cls.DefineStatic("boom", [](const jni::Args&) -> jni::Value { throw std::runtime_error("bad state"); });
  // An int is thrown here, so the bridge has to catch more than std::exception.
  cls.DefineStatic("odd", [](const jni::Args&) -> jni::Value { throw 42; });
  EXPECT_TRUE(cls.CallStatic("boom").IsNull());
  EXPECT_TRUE(cls.CallStatic("odd").IsNull());
  EXPECT_EQ(log.Errors(), 2);
  EXPECT_TRUE(log.Contains("jni: com.example.Entry.boom failed: bad state"));
}

TEST(JniClass, StaticFieldsHoldObjectsWithMethods) {
  jni::Class player("com.example.Player");
  auto activity = std::make_shared<jni::Object>("com.example.Activity");
  int hidden = 0;
  activity->Define("hideSplash", [&](const jni::Args&) {
    ++hidden;
    return jni::Value();
  });
  player.SetStatic("currentActivity", jni::Value(activity));
  // The field holds a shared object, so the call reaches the same instance the test defined
  // hideSplash on.
  player.GetStatic("currentActivity").AsObject()->Call("hideSplash");
  EXPECT_EQ(hidden, 1);
}

TEST(JniClass, AMethodMayClearItsOwnClassWhileRunning) {
  core::LogCapture log;
  jni::Class cls("com.example.Entry");
  cls.SetStatic("f", jni::Value(1));
  cls.DefineStatic("close", [&](const jni::Args&) {
    // Clear removes the very method that is running. The call must keep the callable alive until
    // it returns, or the return below would run in a destroyed lambda.
    cls.Clear();
    return jni::Value(true);
  });
  EXPECT_EQ(cls.CallStatic("close"), jni::Value(true));
  EXPECT_TRUE(cls.CallStatic("close").IsNull());
  EXPECT_TRUE(cls.GetStatic("f").IsNull());
  // From the second close and the read of f, both of which were cleared.
  EXPECT_EQ(log.Warnings(), 2);
}

}  // namespace
