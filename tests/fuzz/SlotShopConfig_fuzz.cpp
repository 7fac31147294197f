// The shop's outside texts: the first byte picks the reader ("Configs/spa",
// "Configs/bp" or the store's payment data), the rest is its text. A price
// list is read together with the store prices and its items are priced.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "SlotCore/SlotCore/SlotShop/SlotBetPrice.h"
#include "SlotCore/SlotCore/SlotShop/SlotFortuneWheel.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "platform/core/Log.h"
#include "platform/json/Node.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/fuzz/FuzzLogIn.h"
#include "tests/fuzz/FuzzScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The scene first: its harness attaches a log capture, which the silencing
  // takes off again.
  static const fuzztest::Scene scene({}, fuzztest::LogIn);
  static const bool quiet = (core::Log::ResetSinks(false), true);
  (void)quiet;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  SlotShop& shop = SlotShop::Inst();
  switch (data[0] % 3) {
    case 0:
      shop.Init(json::Parse(text));
      for (const auto& item : shop.GetCoinItems())
        (void)item.ExtraCount();
      if (const FortuneWheelConfigShop* c = SlotFortuneWheel::Inst().GetConfig()) (void)c->Random();
      break;
    case 1:
      SlotBetPrice::Inst().Load(json::Parse(text));
      (void)SlotBetPrice::Inst().GetCoin("$0.99", 123456);
      break;
    default:
      scene.harness->sdk()->SetPaymentDatas(std::string(text));
      shop.OnPaymentSystemValid();
      break;
  }
  return 0;
}
