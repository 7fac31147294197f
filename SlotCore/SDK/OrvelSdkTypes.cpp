/*
 * Maps payment results and ad event kinds to fixed text for log lines. The returned pointers are
 * string literals, so callers never free them.
 */
#include "SlotCore/SDK/OrvelSdkTypes.h"

const char* ToString(PaymentResult result) {
  switch (result) {
    case PaymentResult::Success:
      return "Success";
    case PaymentResult::Failed:
      return "Failed";
    case PaymentResult::Cancel:
      return "Cancel";
    case PaymentResult::PaymentSystemError:
      return "PaymentSystemError";
    case PaymentResult::PaymentSystemValid:
      return "PaymentSystemValid";
  }
  // Reached when an integer cast to the enum matches no case, such as 0 or 6. With no default
  // label, compilers can warn when a new enumerator lacks a case.
  return "?";
}

const char* ToString(AdEvents kind) {
  switch (kind) {
    case AdEvents::AD_LOADED:
      return "AD_LOADED";
    case AdEvents::AD_LOAD_FAILED:
      return "AD_LOAD_FAILED";
    case AdEvents::AD_SHOW_SUCCEED:
      return "AD_SHOW_SUCCEED";
    case AdEvents::AD_SHOW_FAILED:
      return "AD_SHOW_FAILED";
    case AdEvents::AD_CLICKED:
      return "AD_CLICKED";
    case AdEvents::AD_CLOSED:
      return "AD_CLOSED";
    case AdEvents::AD_REWARD_USER:
      return "AD_REWARD_USER";
  }
  return "?";
}
