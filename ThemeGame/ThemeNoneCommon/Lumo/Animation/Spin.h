#pragma once
// Timed motions stepped by their callers: Spin (the base), SpinWithRotation
// (an eased angle for wheels) and SpinExtend (a group stepped together).

#include <functional>
#include <memory>
#include <vector>

namespace Lumo {

class Spin {
 public:
  virtual ~Spin() = default;
  float elapsed() const { return _elapsed; }
  float total() const { return _totalTime; }
  virtual void Reset() { _elapsed = 0; }
  // True once done; the step that reaches the end still answers false.
  virtual bool Step(float dt) = 0;

 protected:
  explicit Spin(float totalTime) : _totalTime(totalTime) {}
  float _elapsed = 0;
  float _totalTime = 0;
};

class SpinWithRotation : public Spin {
 public:
  SpinWithRotation(float seconds, float endAngle);
  SpinWithRotation(float seconds, float startAngle, float endAngle);

  float initAngle() const { return _initAngle; }
  float endAngle() const { return _endAngle; }
  float currentAngle() const { return _currentAngle; }
  void SetCurrentAngle(float angle);

  void Reset() override;
  bool Step(float dt) override;

  std::function<void(float)> onCurrentAngleChanged;

 private:
  float _initAngle = 0;
  float _endAngle = 0;
  float _currentAngle = 0;
};

class SpinExtend {
 public:
  SpinExtend() = delete;
  static void Reset(const std::vector<std::shared_ptr<Spin>>& spins);
  // Steps every spin; true only when each answered true.
  static bool Step(const std::vector<std::shared_ptr<Spin>>& spins, float dt);
};

}  // namespace Lumo
