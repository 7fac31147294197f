// json::Parse on any text, then every value read through each form of the
// conversion table and a bound struct read with JSON_FIELDS.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/json/Fields.h"
#include "platform/json/Node.h"

namespace {

struct Step {
  std::string name;
  int8_t tiny = 0;
  uint64_t big = 0;
  std::vector<int> pays;
};
JSON_FIELDS(Step, name, tiny, big, pays)

struct Reward {
  bool once = false;
  int coins = 0;
  float rate = 0;
  double share = 0;
  std::string title;
  std::vector<std::string> tags;
  std::vector<Step> steps;
};
JSON_FIELDS(Reward, once, coins, rate, share, title, tags, steps)

// Reads every form of one value, then its children while the budget lasts
// (a wide document of small values would otherwise make one input slow).
void Walk(const json::Node& n, int& budget) {
  if (--budget < 0) return;
  (void)n.AsInt(-1);
  (void)n.AsInt64(-1);
  (void)n.AsFloat(-1);
  (void)n.AsDouble(-1);
  (void)n.AsBool(true);
  (void)n.AsString("x");
  (void)n.TryInt64();
  (void)n.TryDouble();
  (void)n.Text();
  (void)n.size();
  (void)n[0];
  (void)n["name"];
  if (n.IsObject()) {
    for (const auto& [key, child] : n.Members()) {
      (void)n.Has(key);
      Walk(child, budget);
    }
  } else if (n.IsArray()) {
    for (const json::Node& child : n)
      Walk(child, budget);
    (void)n[n.size()];
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (core::Log::ResetSinks(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string err;
  const json::Node doc = json::Parse(text, &err);
  int budget = 4000;
  Walk(doc, budget);
  Reward reward;
  FromJson(doc, reward);
  FromJson(doc["reward"], reward);
  (void)json::Write(ToJson(reward));
  return 0;
}
