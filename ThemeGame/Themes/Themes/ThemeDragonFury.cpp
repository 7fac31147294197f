/*
 * Supplies the data that turns the shared coin map into this theme: wheel weights, wild columns,
 * animation names and switches.
 */
#include "ThemeGame/Themes/Themes/ThemeDragonFury.h"

CoinMap::Variant ThemeDragonFury::MakeVariant() {
  CoinMap::Variant v;
  v.stats = "dragon fury";
  v.wilds = {1, 22, 5, 22, 45, 8, 24, 10, 15, 10, 25, 10, 13, 10, 12, 8};
  // Each digit of a code is a reel counted from 1, so 45 gives columns 3 and 4.
  v.stickReels = {{1, {0}},     {5, {4}},     {12, {0, 1}}, {13, {0, 2}},
                  {15, {0, 4}}, {24, {1, 3}}, {45, {3, 4}}, {25, {1, 4}}};
  v.sceneDressing = true;
  v.mapLight = true;
  v.burst = "dragon_angry";
  v.burstTwice = true;
  v.idle = "stand";
  v.fullEffects = true;
  v.unlockSound = true;
  v.analyticsOnCoinPage = true;
  v.needAfterCollect = true;
  v.introTransition = "translate";
  v.prizeAnim = "dragonfury_jackpot";
  v.restoreDecoration = true;
  v.restoreMusic = true;
  v.spinTouchable = true;
  return v;
}
