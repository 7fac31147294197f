/*
 * Fills the settings that the header's constructor hands to CoinMapTheme; a setting not assigned
 * here keeps the default that CoinMap::Variant gives it.
 */
#include "ThemeGame/Themes/Themes/ThemeMegaFortune.h"

CoinMap::Variant ThemeMegaFortune::MakeVariant() {
  CoinMap::Variant v;
  v.stats = "mega fortune";
  v.wilds = {15, 10, 14, 10, 13, 10, 12, 8, 1, 22, 5, 22, 45, 8, 24, 10};
  v.stickReels = {{1, {0}},     {5, {4}},     {12, {0, 1}}, {13, {0, 2}},
                  {15, {0, 4}}, {24, {1, 3}}, {45, {3, 4}}, {14, {0, 3}}};
  v.winScale = 1.5f;
  v.burst = "god3";
  v.idle = "god2";
  v.tapPages = true;
  v.goldBeforeWheel = true;
  v.prizeAnim = "turntable";
  return v;
}
