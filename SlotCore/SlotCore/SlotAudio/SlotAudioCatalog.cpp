// The built-in sound catalogs: which sound items each UI package contributes.

#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"

namespace {

std::vector<std::string> Numbered(const std::string& prefix, int first, int last) {
  std::vector<std::string> out;
  for (int i = first; i <= last; ++i)
    out.push_back(prefix + std::to_string(i));
  return out;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

void SlotAudio::BuildCustomCatalog() {
  // The old "Game..." packages begin with their six common names; no package
  // of that name is ever registered as game sounds.
  const std::vector<std::string> kOldGame = {"free", "main", "win", "ring", "lvup", "scatter"};
  for (const char* pkg : {"GameMagicWord", "GameFarmFortune", "GameRoadtoBillionaire", "GameMinerTreasure",
                          "GameHappyHalloween", "GameDomino", "GameSantaGifts", "GameMegaFortune",
                          "GameTheGoldenLotus", "Gamedrgend", "GameVegasNight"})
    _customCatalog[pkg] = kOldGame;

  // A theme's list names its music "bg", its free-game music "free" and the
  // effect sounds its theme code plays by name.
  const std::vector<std::string> kThemeMusic = {"bg", "free"};
  for (const char* pkg : {"theme_roadtobillionaire", "theme_santagifts",     "theme_dragonlegend",
                          "theme_happythanksgiving", "theme_sambamania",     "theme_megafortune",
                          "theme_gazeofmedusa",      "theme_snowwhite",      "theme_dragonfury",
                          "theme_mayanlegend",       "theme_happyhalloween", "theme_legendofathena",
                          "theme_pinataparty",       "theme_vampire",        "theme_wonderfullamp",
                          "theme_thegoldenlotus",    "theme_royalganesh",    "theme_magicword",
                          "theme_minertreasure",     "theme_ghostpirate",    "theme_nirvanarebirth",
                          "theme_westerntales",      "theme_magicunicorn",   "theme_eastercarnival",
                          "theme_legendofnezha",     "theme_poweroffreedom", "theme_mysteryofegypt",
                          "theme_creepyhalloween",   "theme_monkeyking",     "theme_phantomrevel",
                          "theme_thanksgivingparty", "theme_santasfavor",    "theme_dragonvstiger",
                          "theme_richpiggy",         "theme_shiningdiamond", "theme_vegascash",
                          "theme_wildpixies",        "theme_goldentrain",    "theme_dadedudava",
                          "theme_zizurevabingo",     "theme_vero777",        "theme_goldendragon"})
    _customCatalog[pkg] = kThemeMusic;
  // The coin-map pair bring their loading sound, the two-box pick's "box"
  // and the sounds their map, wheels and multiplier strip play.
  _customCatalog["theme_dragonfury"] = {
      "bg",    "free",        "loading",   "box",     "collect", "collect_down",    "switch",    "multiple",
      "wheel", "wheel_inter", "wheel_get", "scatter", "ring",    "collect_success", "map_unlock"};
  _customCatalog["theme_megafortune"] = {"bg",           "free",    "loading",  "box",   "collect",
                                         "collect_down", "switch",  "multiple", "wheel", "wheel_inter",
                                         "wheel_get",    "scatter", "ring"};

  // The fixture themes of the built-in data bring their music and their loading sound.
  for (const char* pkg : {"theme_fixtureplain", "theme_fixturefreejackpot", "theme_fixturerespin"})
    _customCatalog[pkg] = {"bg", "free", "loading", "box"};
  _customCatalog["theme_fixturefreejackpot"].push_back("collect_down");
  _customCatalog["theme_fixturemeter"] = {"bg", "free", "loading", "box", "collect_down"};
  _customCatalog["theme_fixturebingo"] = {"bg",        "free",       "loading",  "box",          "bingo",
                                          "bingo_fly", "bingo_down", "coin_hit", "coin_refresh", "clear"};
  // And the feature fixtures their feature's sounds.
  _customCatalog["theme_fixtureclimb"] = {"bg", "free", "loading", "box", "ring", "wild_lz"};
  _customCatalog["theme_fixturequickfire"] = {"bg", "free", "loading", "box", "quickfire", "ring"};
  _customCatalog["theme_fixtureboss"] = {"bg",          "free",      "loading",   "attack",  "attack3",
                                         "die_boss1",   "die_boss2", "die_boss3", "victory", "defeat",
                                         "featuregame", "win_big",   "box"};
  _customCatalog["theme_fixturerespin"] = {"bg",           "free",         "loading",
                                           "coin_collect", "boost_cannon", "multiple"};
  _customCatalog["theme_thegoldenlotus"] = {
      "bg",       "free",  "loading",     "box",       "collect",        "collect_down", "ring",
      "multiple", "wheel", "wheel_inter", "wheel_get", "wheel_wildreel", "scatter"};
  _customCatalog["theme_phantomrevel"] = {"bg",
                                          "feature",
                                          "loading",
                                          "trans",
                                          "coin_down",
                                          "respin_reset",
                                          "respin_coin_collect",
                                          "ring",
                                          "jackpot_bg",
                                          "jackpot_grand",
                                          "jackpot_major",
                                          "jackpot_minor",
                                          "jackpot_mini"};
  // The planned feature-reel respins: the meter, the coin hit, the counter and the result.
  _customCatalog["theme_minertreasure"] = {"bg",           "free",    "loading", "box",
                                           "collect_down", "collect", "coin_hit"};
  _customCatalog["theme_poweroffreedom"] = {
      "bg",           "free",         "loading",         "box",
      "collect_down", "feature",      "feature_collect", "collect_success",
      "feature_down", "respin_reset", "respin_win"};
  _customCatalog["theme_vegascash"] = {
      "bg",           "free",          "respin",         "loading",
      "red_appear",   "coin_down",     "respin_reset",   "respin_coin_collect",
      "coin_collect", "jp_mini",       "jp_minor",       "jp_major",
      "jp_grand",     "popup_collect", "popup_freestart"};
  // The growing-rows themes' respin sounds, and Thanksgiving's feature and tap-game sounds.
  for (const char* pkg : {"theme_westerntales", "theme_ghostpirate", "theme_nirvanarebirth"}) {
    _customCatalog[pkg].insert(_customCatalog[pkg].end(),
                               {"loading", "coin_collect", "boost_cannon", "multiple", "reel_down"});
  }
  _customCatalog["theme_happythanksgiving"].insert(
      _customCatalog["theme_happythanksgiving"].end(),
      {"loading", "coin_collect", "feature", "switch", "free_turket"});
  _customCatalog["theme_sambamania"] = {
      "bg",           "free",   "loading", "box",      "collect_start", "collect_finish",
      "collect_down", "switch", "wheel",   "wheel_get"};
  _customCatalog["theme_wonderfullamp"] = {"bg", "free", "loading", "box", "collect", "collect_down", "ring"};
  _customCatalog["theme_dragonlegend"] = {"bg",    "free",   "loading", "box",      "ring",
                                          "bonus", "switch", "wheel",   "wheel_get"};
  _customCatalog["theme_mysteryofegypt"] = {"bg",       "free",          "loading",         "collect_down",
                                            "feature",  "collect",       "collect_success", "opendoor",
                                            "trans",    "shuffle3",      "shuffle2",        "shuffle_move",
                                            "shuffle0", "button_common", "collect_card",    "popup_win"};
  _customCatalog["theme_richpiggy"] = {"bg",
                                       "free",
                                       "loading",
                                       "feature",
                                       "normal_collect_bonus",
                                       "feature_unlock",
                                       "feature_collect_bonus",
                                       "popup_collect"};
  _customCatalog["theme_machine"] = {"bg"};
  // The bingo-card pair: the card's flights and payout; quack-pot's bonus, its jackpots and the centre wild.
  _customCatalog["theme_snowwhite"] = {"bg",         "free",     "loading",      "bingo", "bingo_fly",
                                       "bingo_down", "coin_hit", "coin_refresh", "clear", "popup_open"};
  _customCatalog["theme_zizurevabingo"] = {
      "bg",          "free",           "feature",       "loading",      "bingo",
      "bingo_fly",   "bingo_down",     "coin_hit",      "coin_refresh", "clear",
      "popup_open",  "bingo_success",  "bingo_collect", "bingo_renew",  "ring",
      "bingo_bonus", "respin_trigger", "respin_spin",   "finish_popup", "popup_collect",
      "popup_start", "jackpot_bg",     "minor",         "major",        "grand",
      "wild_change", "wild_lz"};
  _customCatalog["theme_goldentrain"] = {"bg",
                                         "feature",
                                         "free",
                                         "respin",
                                         "welcome",
                                         "popup_freestart",
                                         "popup_collect",
                                         "popup_wheelstart",
                                         "wheel",
                                         "wheel_get",
                                         "trans",
                                         "trans1",
                                         "jackpot_bg",
                                         "mini",
                                         "minor",
                                         "major",
                                         "maxi",
                                         "grand",
                                         "coin_down",
                                         "respin_finish",
                                         "respin_coin_collect",
                                         "loading"};
  _customCatalog["theme_buffalowild"] = {"bg", "free", "switch"};
  _customCatalog["theme_vegasnight"] = {"bg", "free", "loading", "collect", "collect_down"};
  _customCatalog["theme_santagifts"] = {"bg",           "free",   "loading", "collect_down", "ice_break",
                                        "ice_generate", "switch", "wheel",   "wheel_get",    "wheel_upgrade"};
  _customCatalog["theme_gazeofmedusa"] = {"bg",           "free",          "loading",          "collect_down",
                                          "ice_generate", "collect",       "collect_success2", "wheel",
                                          "wheel_get",    "wheel_upgrade", "wheel_show"};
  _customCatalog["theme_vampire"] = {"bg",   "free",    "loading",      "collect", "collect_down",
                                     "ring", "scatter", "click_button", "multiple"};
  _customCatalog["theme_mayanlegend"] = {"bg",           "free",          "loading",     "collect",
                                         "collect_down", "progress_full", "popup_open",  "switch",
                                         "num_scroll",   "wheel",         "wheel_inter", "wheel_get"};
  // The boss battle's sounds beside the theme's own.
  _customCatalog["theme_magicword"] = {"bg",      "free",    "loading",     "box",       "scatter",
                                       "attack",  "attack3", "die_boss1",   "die_boss2", "die_boss3",
                                       "victory", "defeat",  "featuregame", "win_big"};
  _customCatalog["theme_magicunicorn"] = {"bg",           "free",          "loading", "collect",
                                          "collect_down", "progress_full", "trans",   "wild_lz"};
  _customCatalog["theme_happyhalloween"] = {
      "bg", "free", "loading", "collect", "collect_down", "switch", "switch_pumpkin", "popup_open", "box"};
  _customCatalog["theme_zeus"] = {"bg",       "classic", "classic_stop", "classic_win",
                                  "collect",  "free",    "game_in",      "move_dispear",
                                  "multiple", "openmap", "switch",       "wheel_show"};
  _customCatalog["theme_emperorstreasure"] = Concat({"bg",
                                                     "coin_collect",
                                                     "coin_down",
                                                     "coin_fall",
                                                     "feature",
                                                     "jackpot_bg",
                                                     "jackpot_grand",
                                                     "jackpot_major",
                                                     "jackpot_mini",
                                                     "jackpot_minor",
                                                     "pick_ball_show",
                                                     "pick_coin_click",
                                                     "pick_finish",
                                                     "respin",
                                                     "respin_coin_collect",
                                                     "respin_coin_fly",
                                                     "trans",
                                                     "free",
                                                     "respin_reset",
                                                     "bigwin",
                                                     "hugewin",
                                                     "massivewin",
                                                     "nicewin",
                                                     "legendarywin"},
                                                    Concat(Numbered("coin", 1, 5), {"jackpot_collect_bg"}));
}

void SlotAudio::BuildBaseCatalog() {
  _baseCatalog["gameui"] =
      Concat(Concat(Numbered("bet", 0, 9),
                    {"bigwin",      "bigwin1",       "bt_spin_chang_an", "bigwin_bg",        "bigwin_huanhu",
                     "bt_menu",     "bt_menu_close", "bt_spin",          "bt_spin_autostop", "hugewin",
                     "hugewin1",    "legendarywin",  "notify",           "legendarywin1",    "massivewin",
                     "massivewin1", "max bet",       "nicewin",          "nicewin_bg",       "reel_down",
                     "ring",        "scatter_down"}),
             Concat(Numbered("s_win", 1, 10), {"level_up", "bigwin_finish", "game_popup_collect"}));
  _baseCatalog["common"] = {"Open_Shop",      "button_common",  "button_on_off", "button_setting",
                            "common_collect", "num_scroll",     "popup_close",   "popup_open",
                            "popup_reward",   "progressbar_go", "wheel",         "wheel_get"};
  _baseCatalog["mainui"] = {"Main2"};
  _baseCatalog["dailybonus"] = {"success"};
  _baseCatalog["dailygame"] = {"bonus_main", "box_open", "slot_down", "slot_scroll", "slot_win",
                               "wheel_inter", "wheel_get", "dailygame_card_open",
                               // What the daily wheel's stop and the prize card play.
                               "wheel_down", "card_open"};
  _baseCatalog["dailytask"] = {"box_unlock",         "task_complete",        "taskpoint_down",
                               "pass_level_unlock",  "point_collect",        "point_show",
                               "pass_popup_collect", "weekly_task_complete", "weekly_task_refresh"};
  _baseCatalog["mainloading"] = {"welcome", "welcome1"};
  _baseCatalog["pack_guide"] = {"Welcome"};
  _baseCatalog["pack_worldtrip"] = {"finish", "task_finish", "box_open"};
  _baseCatalog["pack_adgift"] = {"ad_lightshow", "ad_zhongjiang", "progress_unlock", "wheel_scroll"};
  _baseCatalog["gift_coinpig"] = {"MainPig", "Pig"};
  _baseCatalog["shop"] = {"MainPig", "Pig"};
  _baseCatalog["pack_cardmain"] = {"ad_lightshow", "ad_zhongjiang", "card_bg",      "card_fly",
                                   "card_open",    "open_album",    "open_bg",      "open_card",
                                   "open_pack",    "open_popup",    "wheel_scroll", "scroll"};
  _baseCatalog["pack_christmas"] = {"pack_christmas", "christmas_collect", "christmas_collect_success",
                                    "christmas_main", "christmas_reward",  "christmas_start",
                                    "christmas_tiao", "christmas_chengfa", "christmas_Coin_Collect"};
  _baseCatalog["pack_eastercarnival"] = {"Bunny_collect", "coin_collect_zhongjiang", "easter_main",
                                         "eggs",          "lucky_draw_choujiang",    "zadan"};
  _baseCatalog["pack_bingo"] = Concat({"bingo", "bingo_main", "bingo_reward", "box_open", "num_click",
                                       "popup_noballs", "step_finish", "step_start"},
                                      Numbered("", 1, 75));
}
