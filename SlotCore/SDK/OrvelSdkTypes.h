#pragma once
// The publisher SDK's wire enumerations: 32-bit integers on the Java side,
// every one starting at 1.

#include <cstdint>

// Keys of the SDK's "getConfig". The values jump from 11 to 21.
enum class ConfigKeys : int32_t {
  CONFIG_KEY_APP_ID = 1,
  CONFIG_KEY_LEADER_BOARD_URL = 2,
  CONFIG_KEY_API_VERSION = 3,
  CONFIG_KEY_SCREEN_WIDTH = 4,
  CONFIG_KEY_SCREEN_HEIGHT = 5,
  CONFIG_KEY_LANGUAGE = 6,
  CONFIG_KEY_COUNTRY = 7,
  CONFIG_KEY_VERSION_CODE = 8,
  CONFIG_KEY_VERSION_NAME = 9,
  CONFIG_KEY_PACKAGE_NAME = 10,
  CONFIG_KEY_UUID = 11,
  SDK_CONFIG_KEY_JSON_VERSION = 21,
  SDK_KEY_NETWORK_TYPE = 22,
};

// Where a banner ad sits on screen.
enum class BannerAdPosition : int32_t {
  POSITION_LEFT_TOP = 1,
  POSITION_LEFT_BOTTOM = 2,
  POSITION_CENTER_TOP = 3,
  POSITION_CENTER_BOTTOM = 4,
  POSITION_CENTER = 5,
  POSITION_RIGHT_TOP = 6,
  POSITION_RIGHT_BOTTOM = 7,
};

// The outcome carried by a payment event. `Cancel` never arrives from the SDK.
enum class PaymentResult : int32_t {
  Success = 1,
  Failed = 2,
  Cancel = 3,
  PaymentSystemError = 4,
  PaymentSystemValid = 5,
};

// What happened to an ad, carried by the ad events.
enum class AdEvents : int32_t {
  AD_LOADED = 1,
  AD_LOAD_FAILED = 2,
  AD_SHOW_SUCCEED = 3,
  AD_SHOW_FAILED = 4,
  AD_CLICKED = 5,
  AD_CLOSED = 6,
  AD_REWARD_USER = 7,
};

// Enumerator names, for logs; "?" for a value outside the enumeration.
const char* ToString(PaymentResult result);
const char* ToString(AdEvents kind);
