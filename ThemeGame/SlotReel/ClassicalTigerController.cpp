/*
 * Settles the pay first and then draws symbols to suit it: a play is counted, the rates may
 * shrink, nine random cells are filled, a bucket is drawn, and a middle row fitting that bucket's
 * multiple replaces the random one. The caller fills winBets and sameBets beforehand, since a
 * bucket without an entry in winBets pays 0. The play count is kept in the store, while the
 * shrunken rates live only in the object.
 */
#include "ThemeGame/SlotReel/ClassicalTigerController.h"

#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"

namespace {

// Cuts the trailing zeros of to_string for the log: "1.500000" becomes "1.5" and "2.000000"
// becomes "2".
std::string Num(float v) {
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0')
    s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

const std::vector<float>& ClassicalTigerController::BaseRates() {
  static const std::vector<float> kBase = {0.005f, 0.015f, 0.035f, 0.065f, 0.115f,
                                           0.175f, 0.255f, 0.855f, 1.0f};
  return kBase;
}

ClassicalTigerController::ClassicalTigerController()
    : winRatesRaw(std::make_shared<std::vector<float>>(BaseRates())), winRatesNow(winRatesRaw) {
  produceCount = SlotDB::Inst("default").GetInt(kProduceCountKey, 0);
}

int ClassicalTigerController::ProduceRandomEle() {
  return SlotRandom::GetSlotRandom(0, 5);
}

// With the base rates, r = 0.3 passes 0.255 and stops at 0.855, which is bucket 7. A bucket's
// share is the gap between its rate and the one before.
int ClassicalTigerController::Bucket(const std::vector<float>& rates, float r) {
  for (size_t i = 0; i < rates.size(); ++i) {
    if (rates[i] > r) return static_cast<int>(i);
  }
  return rates.empty() ? 0 : static_cast<int>(rates.size()) - 1;
}

void ClassicalTigerController::ChangeWinRates(float change) {
  for (float& r : *winRatesRaw) {
    // An entry of exactly 1 stays, so the last bucket takes over what the others lose: a change of
    // -0.15 turns 0.855 into 0.72675.
    if (r != 1.0f) r = r + r * change;
  }
  if (!winRatesRaw->empty() && winRatesRaw->back() <= 1.0f) winRatesNow = winRatesRaw;
}

void ClassicalTigerController::ResetWinRatesRaw() {
  winRatesRaw = std::make_shared<std::vector<float>>(BaseRates());
}

void ClassicalTigerController::ProduceResult(std::vector<uint16_t>& result, std::vector<int>& middle,
                                             float& winBet) {
  ++produceCount;
  SlotDB::Inst("default").SetInt(kProduceCountKey, produceCount);
  // Counts the change points reached and uses the rate of the latest: play 12 has passed 3 and 10,
  // so changeRates[1] = -0.2 applies. The change is made on every such play and compounds on the
  // same table, before this play's draw.
  int passed = 0;
  for (int point : changePoints)
    passed += point <= produceCount ? 1 : 0;
  if (passed > 0 && static_cast<size_t>(passed - 1) < changeRates.size())
    ChangeWinRates(changeRates[static_cast<size_t>(passed - 1)]);

  result.assign(9, 0);
  for (auto& cell : result)
    cell = static_cast<uint16_t>(ProduceRandomEle());

  const int bucket = Bucket(*winRatesNow, SlotRandom::GetSlotRandom());
  index = bucket;
  winBet = static_cast<size_t>(bucket) < winBets.size() ? winBets[static_cast<size_t>(bucket)] : 0.0f;

  // A missing entry answers -1, which a positive winBet cannot equal, so a short table just skips
  // that case.
  auto entry = [this](size_t i) { return i < winBets.size() ? winBets[i] : -1.0f; };
  middle.clear();
  if (winBet <= 0) {
    // A losing row holds one symbol from 3..5 and one from 1..2. It can therefore be neither three
    // of a kind nor one of the two mixed winning rows below.
    middle = {SlotRandom::GetSlotRandom(3, 5), SlotRandom::GetSlotRandom(1, 2),
              SlotRandom::GetSlotRandom(0, 5)};
  } else if (winBet == entry(7)) {
    const int x = SlotRandom::GetSlotRandom(3, 5);
    for (int s = 3; s <= 5; ++s) {
      if (s != x) middle.push_back(s);
    }
    // With x = 4 the row has 3 and 5 so far; a draw of 6 stands for symbol 0 and gives {3, 5, 0}.
    const int third = SlotRandom::GetSlotRandom(3, 6);
    middle.push_back(third == 6 ? 0 : third);
  } else if (winBet == entry(3)) {
    middle = {1, 2, SlotRandom::GetSlotRandom(0, 2)};
  } else {
    // Three of a kind, the symbol being the index of the multiple in sameBets. The floats are
    // compared exactly, so both tables must hold the identical value; without a match symbol 0 is
    // shown.
    int symbol = 0;
    for (size_t i = 0; i < sameBets.size(); ++i) {
      if (sameBets[i] == winBet) {
        symbol = static_cast<int>(i);
        break;
      }
    }
    middle = {symbol, symbol, symbol};
  }
  SlotTools::Shuffle(middle);
  for (int i = 0; i < 3; ++i)
    result[static_cast<size_t>(3 + i)] = static_cast<uint16_t>(middle[static_cast<size_t>(i)]);
  // Only the cells move up to 1..6; middle stays at 0..5, so a 0 there shows as cell value 1.
  for (auto& cell : result)
    ++cell;
  core::Log::Info("winBet is " + Num(winBet) + "type is " + std::to_string(middle[0] + 1) + " num is " +
                  std::to_string(middle[2] + 1));
}
