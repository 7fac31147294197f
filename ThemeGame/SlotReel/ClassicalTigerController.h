#pragma once
// ClassicalTigerController: the result maker of the classic 3x3 mini slot:
// nine buckets of pay multiples drawn from cumulative rates that decay with
// the install's lifetime play count.

#include <cstdint>
#include <memory>
#include <vector>

// The pay tables are the user's; the rates and the play count are its own.
// Per use, main thread only.
class ClassicalTigerController {
 public:
  static constexpr const char* kProduceCountKey = "tiger_produceCount_23";
  static const std::vector<float>& BaseRates();

  // Reads the lifetime count; starts from the base rates.
  ClassicalTigerController();

  // Nine cells (row-major, symbols 1..6), the middle row's three symbols
  // (0..5) and the bucket's pay multiple.
  void ProduceResult(std::vector<uint16_t>& result, std::vector<int>& middle, float& winBet);
  void ChangeWinRates(float change);
  void ResetWinRatesRaw();
  static int ProduceRandomEle();
  // The first bucket whose cumulative rate is above r; the last when none is.
  static int Bucket(const std::vector<float>& rates, float r);

  std::vector<float> winBets;
  std::vector<float> sameBets;
  // The drawn table is the raw one until a reset; the next change makes the new raw one drawn.
  std::shared_ptr<std::vector<float>> winRatesRaw;
  std::shared_ptr<std::vector<float>> winRatesNow;
  std::vector<int> changePoints{3, 10, 20, 30};
  std::vector<float> changeRates{-0.15f, -0.2f, -0.4f, -0.5f};
  int produceCount = 0;
  int produceCountMax = 0;
  int index = 0;
};
