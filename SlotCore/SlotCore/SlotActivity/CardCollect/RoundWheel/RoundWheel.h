#pragma once
// RoundWheel: a wheel of slots played in rounds. Each spin wins one of the
// slots still on it; the shown chance of the top prize runs from 60 % to
// 100 % over the round's spins. RoundWheelMaster keeps the wheels by name,
// each in its own record file.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace core {
class ByteReader;
class ByteWriter;
}  // namespace core

class RoundWheel {
 public:
  RoundWheel(std::string name, std::vector<int32_t> alives);

  void Reset();
  // The shown percentages of a round: one before each spin, 100 last.
  void ProduceResult();
  // The rates from the drawn values (distinct, 1..399), in single precision.
  static std::vector<float> RatesFrom(int32_t rateBase, std::vector<int32_t> values);
  void RollOnce(int32_t id);
  // A round's last spin starts the next round.
  void RollCheck();
  void Complete();
  void Init() {}
  void Save() const;
  void Read();
  void WriteBody(core::ByteWriter& w, int32_t salt) const;
  // Takes a body only when it reads whole and holds a playable wheel; any
  // other body is damage and changes nothing.
  void ReadBody(core::ByteReader& r, int32_t salt);
  // Whether the lists can be played: enough rates for the spins taken,
  // every slot one of the wheel's.
  bool Playable() const;

  std::string name;
  std::vector<int32_t> alives;
  std::vector<int32_t> originLives;
  int32_t spinCount = 0;
  int32_t lastId = 0;
  int32_t round = 1;
  int32_t countAll = 8;
  bool first = true;
  int32_t rateBase = 60;
  std::vector<float> rates;
  int32_t lastTime = 0;
};

class RoundWheelMaster {
 public:
  static RoundWheelMaster& Inst();

  // Made with alives (and its record read) on first use; later calls ignore alives.
  RoundWheel& GetRoundWheel(const std::string& name, const std::vector<int32_t>& alives);
  void Save() const;

  std::map<std::string, std::unique_ptr<RoundWheel>> rws;
};
