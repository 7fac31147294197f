// "Configs/notification" and its placeholders: the text is read as the
// config, then a scheduling pass runs for each of four ids and every gathered
// text goes through the placeholder pass once more.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "SlotCore/Loading/SlotNotification.h"
#include "platform/core/Log.h"
#include "tests/fuzz/FuzzLogIn.h"
#include "tests/fuzz/FuzzScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The scene first: its harness attaches a log capture, which the silencing
  // takes off again.
  static const fuzztest::Scene scene({}, fuzztest::LogIn);
  static const bool quiet = (core::Log::ResetSinks(false), true);
  (void)quiet;
  (void)scene;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SlotNotification& n = SlotNotification::Inst();
  n.ReadConfig(text);
  n.open = true;
  for (int32_t id : {-2, 0, 1, 2147483646}) {
    n.id = id;
    n.RegisterQuitNotifi();
  }
  for (const auto& list : n.titles)
    for (const std::string& t : list)
      (void)n.Handle(t);
  (void)n.Handle(std::string(text));
  return 0;
}
