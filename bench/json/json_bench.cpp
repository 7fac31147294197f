/*
 * Measures how fast json::Parse turns a generated theme list into a node tree. The text is built
 * once before the timed loop and parsed afresh on each pass, and its length feeds the throughput
 * figure.
 */
#include "platform/json/Node.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>

namespace {

// A theme list shaped like the game's data files, about 100 KB.
std::string MakeDocument() {
  std::string text = "{\"version\":3,\"themes\":[";
  // The size is tested before each append, so the text ends up just over the limit by part of a
  // theme, and no theme is cut short.
  for (int i = 0; text.size() < 100 * 1024; ++i) {
    if (i > 0) text += ',';
    text += fmt::format(
        R"({{"id":{0},"name":"Theme_{0}","rate":{1},"enabled":{2},"lines":[1,2,3,4,5,10,20,25,40,50],)"
        R"("jackpots":{{"Mini":"{3}","Minor":{4},"Major":{5},"Grand":"{6}"}},"tag":"new \"hot\" \u00e9"}})",
        i, i * 0.25, i % 2 ? "true" : "false", 1000 + i, 5000 * i, 25000.5 * i,
        "123456789012345678901234567890");
  }
  text += "]}";
  return text;
}

void BM_ParseDocument(benchmark::State& state) {
  const std::string text = MakeDocument();
  for (auto _ : state) {
    json::Node doc = json::Parse(text);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["doc_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseDocument);

}  // namespace
