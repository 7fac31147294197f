/*
 * Runs one wheel's rounds and keeps its stored record. ProduceResult draws a round's rates up
 * front, and their number is also the number of spins in the round. RollOnce counts a spin, and
 * RollCheck, called after it, starts the next round once the spins are used up. Construction sets
 * name and originLives before Read, because the name finds the record and Playable tests the slots
 * read against originLives. RoundWheelMaster builds a wheel on first request and saves them all
 * together.
 */
#include "SlotCore/SlotCore/SlotActivity/CardCollect/RoundWheel/RoundWheel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/CardRandom.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"

namespace {

// Undoes WriteSalted, so both must be given the same salt.
int32_t ReadSalted(core::ByteReader& r, int32_t salt) {
  return SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
}
void WriteSalted(core::ByteWriter& w, int32_t v, int32_t salt) {
  SlotDB::WriteInt(w, SlotDB::AddSalt(v, salt));
}
}  // namespace

RoundWheel::RoundWheel(std::string name_, std::vector<int32_t> alives_)
    : name(std::move(name_)), originLives(alives_) {
  Read();
  // alives is still empty when no usable record was read; the wheel then starts a fresh round.
  if (alives.empty()) Reset();
  if (lastTime == 0) lastTime = SlotTools::GetDay();
}

// Leaves round and lastTime alone. RollCheck and Complete raise round before calling this, because
// ProduceResult reads it.
void RoundWheel::Reset() {
  spinCount = 0;
  lastId = 0;
  first = true;
  alives = originLives;
  rates.clear();
  ProduceResult();
}

void RoundWheel::ProduceResult() {
  // An odd round draws 1 value and gets 3 rates; an even one draws 2 to 6 (countAll 8) and gets 4
  // to 8, so a round never has more spins than countAll.
  const int32_t n = round % 2 == 1 ? 1 : cardrandom::Range(2, countAll - 2);
  const int32_t top = (100 - rateBase) * 10 - 1;
  std::vector<int32_t> held;
  while (static_cast<int32_t>(held.size()) < n) {
    const int32_t v = cardrandom::Range(1, top);
    if (std::find(held.begin(), held.end(), v) == held.end()) held.push_back(v);
  }
  rates = RatesFrom(rateBase, std::move(held));
}

std::vector<float> RoundWheel::RatesFrom(int32_t rateBase, std::vector<int32_t> values) {
  values.push_back(0);
  std::sort(values.begin(), values.end());
  std::vector<float> out;
  float rate = static_cast<float>(rateBase);
  out.push_back(rate);
  // Each value is an offset from rateBase in tenths of a percent: 250 and 100 sort to 0, 100, 250
  // and give 60, 70, 85 and the closing 100.
  for (size_t i = 1; i < values.size(); ++i) {
    rate = rate + static_cast<float>(values[i] - values[i - 1]) * 0.1f;
    out.push_back(rate);
  }
  out.push_back(100.0f);
  return out;
}

// Touches neither alives nor rates, and does not turn the round by itself.
void RoundWheel::RollOnce(int32_t id) {
  spinCount += 1;
  lastId = id;
}

void RoundWheel::RollCheck() {
  if (spinCount == static_cast<int32_t>(rates.size())) {
    round += 1;
    Reset();
  }
}

void RoundWheel::Complete() {
  round += 1;
  Reset();
}

bool RoundWheel::Playable() const {
  // One rate must be left to play, so a wheel saved after its last spin but before RollCheck would
  // be refused on reading.
  if (static_cast<int32_t>(rates.size()) < spinCount + 1 || spinCount < 0) return false;
  for (int32_t a : alives)
    if (std::find(originLives.begin(), originLives.end(), a) == originLives.end()) return false;
  for (size_t i = 0; i < alives.size(); ++i)
    if (std::find(alives.begin() + static_cast<std::ptrdiff_t>(i) + 1, alives.end(), alives[i]) !=
        alives.end())
      return false;
  return !alives.empty() && lastId >= 0 && lastId <= static_cast<int32_t>(alives.size());
}

// ReadBody must read in exactly this order; first, the rates and lastTime go in without salt.
void RoundWheel::WriteBody(core::ByteWriter& w, int32_t salt) const {
  WriteSalted(w, static_cast<int32_t>(alives.size()), salt);
  for (int32_t a : alives)
    WriteSalted(w, a, salt);
  WriteSalted(w, spinCount, salt);
  WriteSalted(w, lastId, salt);
  SlotDB::WriteBool(w, first);
  WriteSalted(w, round, salt);
  WriteSalted(w, static_cast<int32_t>(rates.size()), salt);
  for (float f : rates)
    SlotDB::WriteFloat(w, f);
  SlotDB::WriteInt(w, lastTime);
}

void RoundWheel::ReadBody(core::ByteReader& r, int32_t salt) {
  // Read aside: only a wheel read whole and playable is taken, so a damaged
  // generation leaves nothing behind for the previous one to be read on.
  RoundWheel read = *this;
  read.alives.clear();
  read.rates.clear();
  const int32_t n = SlotDB::BoundedCount(ReadSalted(r, salt), r, 4);
  for (int32_t i = 0; i < n && r.ok(); ++i)
    read.alives.push_back(ReadSalted(r, salt));
  read.spinCount = ReadSalted(r, salt);
  read.lastId = ReadSalted(r, salt);
  read.first = SlotDB::ReadBool(r);
  read.round = ReadSalted(r, salt);
  const int32_t k = SlotDB::BoundedCount(ReadSalted(r, salt), r, 4);
  for (int32_t i = 0; i < k && r.ok(); ++i)
    read.rates.push_back(SlotDB::ReadFloat(r));
  read.lastTime = SlotDB::ReadInt(r);
  if (!r.ok()) return;
  // The range test comes first, so a NaN is refused before is_sorted could compare it.
  const bool rated = std::all_of(read.rates.begin(), read.rates.end(),
                                 [](float f) { return std::isfinite(f) && f >= 0 && f <= 100; }) &&
                     std::is_sorted(read.rates.begin(), read.rates.end());
  if (read.round < 1 || read.lastTime < 0 || !rated || !read.Playable()) {
    SlotDB::MarkDamaged(r, "a wheel that cannot be played");
    return;
  }
  alives = std::move(read.alives);
  spinCount = read.spinCount;
  lastId = read.lastId;
  first = read.first;
  round = read.round;
  rates = std::move(read.rates);
  lastTime = read.lastTime;
}

void RoundWheel::Read() {
  SlotDB::ReadDB(
      name, [this](core::ByteReader& r, int32_t, int32_t salt) { ReadBody(r, salt); }, SlotDB::kAnyVersion,
      "the wheel starts its round again");
}

void RoundWheel::Save() const {
  SlotDB::SaveDB(name, 1, [this](core::ByteWriter& w, int32_t, int32_t salt) { WriteBody(w, salt); });
}

RoundWheelMaster& RoundWheelMaster::Inst() {
  return core::Lazy<RoundWheelMaster>::Inst();
}

RoundWheel& RoundWheelMaster::GetRoundWheel(const std::string& name, const std::vector<int32_t>& alives) {
  auto it = rws.find(name);
  // The wheel sits behind a unique_ptr, so the returned reference stays valid while other wheels
  // are added.
  if (it == rws.end()) it = rws.emplace(name, std::make_unique<RoundWheel>(name, alives)).first;
  return *it->second;
}

void RoundWheelMaster::Save() const {
  for (const auto& [name, wheel] : rws)
    wheel->Save();
}
