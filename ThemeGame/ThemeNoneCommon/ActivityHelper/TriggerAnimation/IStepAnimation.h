#pragma once
// IStepAnimation<>: an activity's progress animation, stepped once per
// counted hit with the thing it flies; IStepAnimation<T> is the typed form.
// ISingleUnlockObject: one staged object of a progress display.

#include <any>
#include <memory>

#include "platform/task/Task.h"
#include "platform/ui/Object.h"

template <class T = void>
class IStepAnimation;

template <>
class IStepAnimation<void> {
 public:
  virtual ~IStepAnimation() = default;
  // A source the animation cannot fly ends at once.
  virtual task::Task<> Step(int step, std::any source) = 0;
  virtual void Reset() = 0;
};

template <class T>
class IStepAnimation {
 public:
  virtual ~IStepAnimation() = default;
  virtual task::Task<> Step(int step, T source) = 0;
};

class ISingleUnlockObject {
 public:
  virtual ~ISingleUnlockObject() = default;
  virtual int maxStage() const = 0;
  virtual int currentStage() const = 0;
  virtual bool locked() const = 0;
  virtual bool maxed() const = 0;
  virtual void SetStage(int stage) = 0;
  virtual void SetLockStage() = 0;
  virtual void SetMaxStage() = 0;
  virtual void ResetStage() = 0;
  virtual task::Task<> StepForward() = 0;
  // What the particle flies to.
  virtual ui::Ptr<ui::Object> targetGObj() const = 0;
};
