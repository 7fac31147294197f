#pragma once
// What an analytics call sent through the simulated SDK, for the SDK tests.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/Harness.h"
#include "sdk_bridge/SimulatedSdk.h"

namespace testkit {

// Runs `send` and gives each event it sent as "event json", after checking
// that every event went to AppsFlyer first and then, unchanged, to Firebase.
inline std::vector<std::string> SentBy(testkit::Harness& h, const std::function<void()>& send) {
  const auto& all = h.sdk()->analytics();
  const size_t from = all.size();
  send();
  std::vector<std::string> out;
  for (size_t i = from; i < all.size(); i += 2) {
    EXPECT_EQ(all[i].backend, "appsflyer");
    if (i + 1 >= all.size()) {
      ADD_FAILURE() << all[i].event << " never reached firebase";
      break;
    }
    EXPECT_EQ(all[i + 1].backend, "firebase");
    EXPECT_EQ(all[i + 1].event, all[i].event);
    EXPECT_EQ(all[i + 1].json, all[i].json);
    out.push_back(all[i].event + " " + all[i].json);
  }
  return out;
}

}  // namespace testkit
