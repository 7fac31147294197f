// The built-in sound catalogs: which sound items each UI package contributes.

#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"

namespace {

// Builds the names prefix+first to prefix+last with both ends included, so Numbered("bet", 0, 9)
// yields ten names, bet0 to bet9. When first is greater than last the loop does not run and the
// result is an empty list. A last equal to the largest int must not be passed, because the loop
// ends by stepping i past last.
std::vector<std::string> Numbered(const std::string& prefix, int first, int last) {
  std::vector<std::string> out;
  // std::to_string writes plain decimal digits without leading zeros, so the tenth name of the
  // "s_win" run is s_win10 and the first is s_win1, not s_win01. Items numbered with padding would
  // have to be written out by hand.
  for (int i = first; i <= last; ++i)
    out.push_back(prefix + std::to_string(i));
  return out;
}

// Joins two lists in order, a first and then b, and keeps duplicates. The first list is taken by
// value, so a temporary or a braced list is extended in place and a named vector passed as a stays
// unchanged in the caller. Calls nest, which lets the catalogs mix numbered runs with written-out
// names in one expression.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  // The parameter a is this function's own object and never the same vector as b, even when the
  // caller passes one list for both arguments. The insert therefore does not read from the range
  // it is growing.
  a.insert(a.end(), b.begin(), b.end());
  // Returning a by-value parameter moves it out, so the joined strings are not copied again for
  // each level of a nested Concat.
  return a;
}

}  // namespace

// Fills _customCatalog in layers, so the order of the statements matters: an assignment replaces a
// package's whole list, while push_back and insert extend what earlier statements left there. Move
// an append above the assignment for the same package and its names are lost. Every appended list
// is assigned earlier in this method, so a second run gives the same catalog instead of doubled
// names. Keys and sound names are plain strings, and the map compares its keys with regard to
// case.
void SlotAudio::BuildCustomCatalog() {
  // The old "Game..." packages begin with their six common names; no package
  // of that name is ever registered as game sounds.
  const std::vector<std::string> kOldGame = {"free", "main", "win", "ring", "lvup", "scatter"};
  // Each package gets its own copy of the six names, so a later change to one entry would not
  // reach the others. These keys are separate from the similar "theme_" ones: "GameMagicWord" and
  // "theme_magicword" are two entries with unrelated lists.
  for (const char* pkg : {"GameMagicWord", "GameFarmFortune", "GameRoadtoBillionaire", "GameMinerTreasure",
                          "GameHappyHalloween", "GameDomino", "GameSantaGifts", "GameMegaFortune",
                          "GameTheGoldenLotus", "Gamedrgend", "GameVegasNight"})
    _customCatalog[pkg] = kOldGame;

  // A theme's list names its music "bg", its free-game music "free" and the
  // effect sounds its theme code plays by name.
  const std::vector<std::string> kThemeMusic = {"bg", "free"};
  // Gives each of these themes a starting list of "bg" and "free". Six of them keep the pair and
  // get more names appended below: happythanksgiving, westerntales, ghostpirate, nirvanarebirth,
  // eastercarnival and santasfavor. For those six this loop is the one place where their music is
  // named, so taking one out would leave it without "bg" and "free". The other themes here are
  // assigned a full list later, which has to name the music again because nothing of this pair
  // survives.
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
  // The same names as theme_dragonfury except "collect_success" and "map_unlock": 13 names against
  // 15. The two lists are written separately, so a sound added for both themes has to be entered
  // twice.
  _customCatalog["theme_megafortune"] = {"bg",           "free",    "loading",  "box",   "collect",
                                         "collect_down", "switch",  "multiple", "wheel", "wheel_inter",
                                         "wheel_get",    "scatter", "ring"};

  // The fixture themes of the built-in data bring their music and their loading sound.
  for (const char* pkg : {"theme_fixtureplain", "theme_fixturefreejackpot", "theme_fixturerespin"})
    _customCatalog[pkg] = {"bg", "free", "loading", "box"};
  // Extends the four names the loop above has just assigned, giving bg, free, loading, box and
  // collect_down. It has to follow the loop, whose assignment would otherwise discard the fifth
  // name.
  _customCatalog["theme_fixturefreejackpot"].push_back("collect_down");
  // Ends up with the same five names as theme_fixturefreejackpot, but is assigned in one go
  // because this package is not part of the loop above.
  _customCatalog["theme_fixturemeter"] = {"bg", "free", "loading", "box", "collect_down"};
  // Apart from "box", these are the names theme_snowwhite lists for its bingo card, from "bingo"
  // to "clear". Keep the two in step when a sound of the card is renamed, or the fixture stops
  // covering the same names as the theme.
  _customCatalog["theme_fixturebingo"] = {"bg",        "free",       "loading",  "box",          "bingo",
                                          "bingo_fly", "bingo_down", "coin_hit", "coin_refresh", "clear"};
  // And the feature fixtures their feature's sounds.
  _customCatalog["theme_fixtureclimb"] = {"bg", "free", "loading", "box", "ring", "wild_lz"};
  // "quickfire" and "ring" are the two effect names that theme_royalganesh,
  // theme_thanksgivingparty and theme_vero777 also have in common, so this fixture lists what the
  // quick-fire themes share.
  _customCatalog["theme_fixturequickfire"] = {"bg", "free", "loading", "box", "quickfire", "ring"};
  // Holds the 13 names theme_magicword lists besides "scatter", in a slightly different order. The
  // order within a list does not change which names the package contributes.
  _customCatalog["theme_fixtureboss"] = {"bg",          "free",      "loading",   "attack",  "attack3",
                                         "die_boss1",   "die_boss2", "die_boss3", "victory", "defeat",
                                         "featuregame", "win_big",   "box"};
  // Replaces the four names the fixture loop gave this package, so the final list is exactly these
  // six and "box" is no longer among them. The last three names are also appended to the
  // growing-rows themes further down.
  _customCatalog["theme_fixturerespin"] = {"bg",           "free",         "loading",
                                           "coin_collect", "boost_cannon", "multiple"};
  // Close to theme_megafortune's list: "wheel_wildreel" is added and "switch" is left out, which
  // again makes 13 names. The assignment replaces the "bg" and "free" of the theme loop, so both
  // are repeated here.
  _customCatalog["theme_thegoldenlotus"] = {
      "bg",       "free",  "loading",     "box",       "collect",        "collect_down", "ring",
      "multiple", "wheel", "wheel_inter", "wheel_get", "wheel_wildreel", "scatter"};
  // The starting "free" is dropped by this assignment and not named again: the list has "bg" and
  // "feature" instead. theme_goldendragon does the same, so code that works across themes cannot
  // count on each list containing "free".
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
  // The bowls, the two respins with their intros and the dragon board's row openings.
  _customCatalog["theme_dragonvstiger"] = {
      "bg",           "free",         "loading",      "dragon_bg",    "tiger_bg",    "ring",
      "item_collect", "coin_down",    "respin_reset", "coin_collect", "reel_unlock", "reel_unlock1",
      "dragon",       "trans_dragon", "tiger",        "trans_tiger",  "jackpot_bg",  "jackpot_grand"};
  // The dragon's balls and its pick, the coin respin with its row openings.
  _customCatalog["theme_goldendragon"] = {"bg",
                                          "feature",
                                          "loading",
                                          "popup_start",
                                          "popup_collect",
                                          "ring",
                                          "ball_fly",
                                          "trans1",
                                          "popup_respin_start",
                                          "respin_coin_down",
                                          "respin_reset",
                                          "reel_unlock",
                                          "reel_unlock1",
                                          "respin_coin_collect",
                                          "popup_jp_start",
                                          "pick_coin_click",
                                          "pick_ball_show",
                                          "jackpot_bg",
                                          "jackpot_mini",
                                          "jackpot_minor",
                                          "jackpot_major",
                                          "jackpot_grand",
                                          "wild_lz"};
  // The money tree's coins and growth, and its coin pick.
  _customCatalog["theme_dadedudava"] = {"bg",
                                        "free",
                                        "feature",
                                        "loading",
                                        "coin_down",
                                        "coin_fly",
                                        "tree_get",
                                        "ring",
                                        "tree_1to2",
                                        "tree_2to3",
                                        "tree_3to4",
                                        "feature_trigger",
                                        "trans",
                                        "pick_coin_click",
                                        "pick_ball_show",
                                        "jackpot_bg",
                                        "jackpot_mini",
                                        "jackpot_minor",
                                        "jackpot_major",
                                        "jackpot_grand",
                                        "wild_lz"};
  // The ball respin twins: the balls, the collection, the super free game and its wilds.
  _customCatalog["theme_wildpixies"] = {"bg",
                                        "free",
                                        "loading",
                                        "feature",
                                        "collect_down",
                                        "box",
                                        "popup_open",
                                        "popup_close",
                                        "popup_collect",
                                        "popup_freestart",
                                        "popup_super",
                                        "respin_finish",
                                        "respin_reset",
                                        "green_appear",
                                        "red_appear",
                                        "red_enlarge",
                                        "red_change",
                                        "collect",
                                        "collect_success",
                                        "wild",
                                        "wild1",
                                        "green_enlarge1",
                                        "green_enlarge2",
                                        "green_enlarge3",
                                        "green_enlarge4",
                                        "green_enlarge5",
                                        "green_enlarge6",
                                        "green_enlarge7",
                                        "green_enlarge8",
                                        "green_enlarge9",
                                        "green_enlarge10",
                                        "trans",
                                        "wild_lz"};
  // The twin's green_appear and green_enlarge1 to green_enlarge10 have blue_appear and
  // blue_enlarge1 to blue_enlarge10 as counterparts here, while "red_appear" and "red_enlarge" are
  // spelled alike in both. A sound name taken from one twin is therefore not always a name of the
  // other, and code serving both has to choose it by theme.
  _customCatalog["theme_legendofnezha"] = {"bg",
                                           "free",
                                           "loading",
                                           "feature",
                                           "collect_down",
                                           "ring",
                                           "box",
                                           "free",
                                           "feature",
                                           "loading",
                                           "popup_open",
                                           "popup_close",
                                           "popup_collect",
                                           "popup_super",
                                           "respin_finish",
                                           "respin_reset",
                                           "blue_appear",
                                           "red_appear",
                                           "ball_redtoblue",
                                           "collect_coin",
                                           "collect",
                                           "collect_success",
                                           "progressbar_full",
                                           "super_trigger",
                                           "big_wild",
                                           "big_wild1",
                                           "wild",
                                           "wild1",
                                           "blue_enlarge1",
                                           "blue_enlarge2",
                                           "blue_enlarge3",
                                           "blue_enlarge4",
                                           "blue_enlarge5",
                                           "blue_enlarge6",
                                           "blue_enlarge7",
                                           "blue_enlarge8",
                                           "blue_enlarge9",
                                           "blue_enlarge10",
                                           "red_enlarge",
                                           "wild_lz"};
  // The activity twins' progress: the hit's flight, its landing, an unlock
  // and the full display.
  for (const char* pkg : {"theme_legendofathena", "theme_creepyhalloween"})
    _customCatalog[pkg] = {"bg",           "free",           "loading",        "collect_fly",
                           "collect_down", "collect_unlock", "collect_success"};
  // Their wheel feature game: the wheel, the mini reels' stops and wins.
  for (const char* pkg : {"theme_legendofathena", "theme_creepyhalloween"})
    for (const char* sound : {"wheel_show", "wheel", "wheel_get", "reel_down", "s_win1"})
      _customCatalog[pkg].push_back(sound);
  // The merge-and-blast twins: the start, merges, bursts, the bonus reel and,
  // for the monkey, its drops, jackpots and wild-wheel free game.
  _customCatalog["theme_pinataparty"] = {"bg",        "free",  "loading", "reel_down", "s_win1",     "wheel",
                                         "wheel_get", "start", "merge",   "beat_one",  "beat_finish"};
  // "reel_down" and "s_win1" are also names of the shared package "gameui", and "button_common" is
  // one of "common". Listing them here lets the theme contribute its own clips under those names,
  // and the game map is looked up before the shared one. Removing such a name from this list would
  // not have to silence it: the lookup could still find the shared sound.
  _customCatalog["theme_monkeyking"] = {"bg",           "free",          "loading",       "reel_down",
                                        "s_win1",       "wheel",         "wheel_get",     "wheel_inter",
                                        "switch",       "scatter",       "ring",          "feature_hecheng",
                                        "beat_one",     "button_common", "feature_down",  "feature_finish",
                                        "jackpot_bg",   "jackpot_mini",  "jackpot_minor", "jackpot_major",
                                        "jackpot_grand"};
  // The planned feature-reel respins: the meter, the coin hit, the counter and the result.
  _customCatalog["theme_minertreasure"] = {"bg",           "free",    "loading", "box",
                                           "collect_down", "collect", "coin_hit"};
  // The pig respin, its picks and payout.
  _customCatalog["theme_roadtobillionaire"] = {"bg",
                                               "free",
                                               "loading",
                                               "ring",
                                               "reel_piggy_show",
                                               "feature_show",
                                               "feature_mark",
                                               "feature_break",
                                               "feature_feedback",
                                               "feature_effect",
                                               "feature_result"};
  // The diamond respin and its picks; the coin meter.
  _customCatalog["theme_shiningdiamond"] = {"bg",
                                            "free",
                                            "respin",
                                            "loading",
                                            "ring",
                                            "collect",
                                            "collect_down",
                                            "collect_success",
                                            "popup_freestart",
                                            "popup_collect",
                                            "reel_piggy_show",
                                            "feature_move",
                                            "feature_board",
                                            "respin_choose",
                                            "feature_mark",
                                            "feature_break",
                                            "pick_add",
                                            "feature_feedback",
                                            "respin_choose_finish",
                                            "feature_result"};
  // The meter's landing and success are listed as "collect_down" and "collect_success", but there
  // is no plain "collect" as in theme_shiningdiamond. The feature's own "feature_collect" is a
  // different name and does not stand in for it.
  _customCatalog["theme_poweroffreedom"] = {
      "bg",           "free",         "loading",         "box",
      "collect_down", "feature",      "feature_collect", "collect_success",
      "feature_down", "respin_reset", "respin_win"};
  // The four jackpot sounds are spelled jp_mini to jp_grand here, while theme_phantomrevel and
  // theme_goldendragon use jackpot_mini to jackpot_grand, and theme_goldentrain the bare mini to
  // grand. Names are keys, so a jackpot sound has to be asked for in the spelling of its own
  // theme.
  _customCatalog["theme_vegascash"] = {
      "bg",           "free",          "respin",         "loading",
      "red_appear",   "coin_down",     "respin_reset",   "respin_coin_collect",
      "coin_collect", "jp_mini",       "jp_minor",       "jp_major",
      "jp_grand",     "popup_collect", "popup_freestart"};
  // The growing-rows themes' respin sounds, and Thanksgiving's feature and tap-game sounds.
  for (const char* pkg : {"theme_westerntales", "theme_ghostpirate", "theme_nirvanarebirth"}) {
    // Appends to the "bg" and "free" given by the theme loop, so theme_westerntales ends with
    // seven names: bg, free, loading, coin_collect, boost_cannon, multiple and reel_down. A
    // package missing from that loop would not fail here: operator[] would create an empty list,
    // and the package would end up with these five names and no music.
    _customCatalog[pkg].insert(_customCatalog[pkg].end(),
                               {"loading", "coin_collect", "boost_cannon", "multiple", "reel_down"});
  }
  // The egg and gift twins' respin round, egg reward, map and jackpot sounds.
  const std::vector<std::string> kEggSounds = {"loading",
                                               "respin",
                                               "collect",
                                               "collect_down",
                                               "ring",
                                               "winning_soon",
                                               "respin_trigger",
                                               "respin_egg_show",
                                               "respin_refresh",
                                               "egg_rank_trigger",
                                               "s_egg_reawrd_trigger",
                                               "finish_popup",
                                               "finish",
                                               "jackpot_fly",
                                               "s_jackpot",
                                               "map_unlock",
                                               "map_close",
                                               "map_finish",
                                               "jackpot_mini",
                                               "jackpot_minor",
                                               "jackpot_major",
                                               "jackpot_mega",
                                               "jackpot_ultra"};
  // Adds the 23 shared names after "bg" and "free", so both twins end with the same 25. The names
  // are copied into each theme's own list, and a sound needed by one twin alone has to be appended
  // to that entry afterwards, not put into kEggSounds.
  for (const char* pkg : {"theme_eastercarnival", "theme_santasfavor"})
    _customCatalog[pkg].insert(_customCatalog[pkg].end(), kEggSounds.begin(), kEggSounds.end());
  // Another append onto the starting pair, giving seven names in all. Turning it into an
  // assignment would drop "bg" and "free" unless they were written into the list.
  _customCatalog["theme_happythanksgiving"].insert(
      _customCatalog["theme_happythanksgiving"].end(),
      {"loading", "coin_collect", "feature", "switch", "free_turket"});
  // The collection is split into "collect_start" and "collect_finish" here, with "collect_down"
  // for the landing, so the plain "collect" of other themes is not a name of this package.
  _customCatalog["theme_sambamania"] = {
      "bg",           "free",   "loading", "box",      "collect_start", "collect_finish",
      "collect_down", "switch", "wheel",   "wheel_get"};
  // These seven names all occur in theme_thegoldenlotus's list too, which adds the multiplier,
  // wheel and scatter sounds to them.
  _customCatalog["theme_wonderfullamp"] = {"bg", "free", "loading", "box", "collect", "collect_down", "ring"};
  // "wheel" and "wheel_get" are also contributed by the shared package "common". Because game
  // sounds are looked up first, this theme's own wheel clips are the ones found while they are
  // registered.
  _customCatalog["theme_dragonlegend"] = {"bg",    "free",   "loading", "box",      "ring",
                                          "bonus", "switch", "wheel",   "wheel_get"};
  // The shuffle sounds are written out because their numbers are not a full run: the list has
  // shuffle0, shuffle2 and shuffle3. Numbered("shuffle", 0, 3) would add a shuffle1 that the list
  // does not have.
  _customCatalog["theme_mysteryofegypt"] = {"bg",       "free",          "loading",         "collect_down",
                                            "feature",  "collect",       "collect_success", "opendoor",
                                            "trans",    "shuffle3",      "shuffle2",        "shuffle_move",
                                            "shuffle0", "button_common", "collect_card",    "popup_win"};
  // The normal game and the feature collect under different names, "normal_collect_bonus" and
  // "feature_collect_bonus", so the caller has to know which of the two modes it is in when it
  // plays one.
  _customCatalog["theme_richpiggy"] = {"bg",
                                       "free",
                                       "loading",
                                       "feature",
                                       "normal_collect_bonus",
                                       "feature_unlock",
                                       "feature_collect_bonus",
                                       "popup_collect"};
  // The quick-fire themes: their popups, the wheel of the free game, the turkey and the star meter.
  _customCatalog["theme_royalganesh"] = {"bg", "free", "loading", "quickfire", "ring", "wheel", "wheel_get"};
  // Compared with theme_royalganesh this adds "popup_collect", "turkey2", "wheel_show" and
  // "trans"; the seven names of that theme are all repeated here, since no list builds on another
  // theme's entry.
  _customCatalog["theme_thanksgivingparty"] = {"bg",      "free",      "loading",  "popup_collect",
                                               "turkey2", "quickfire", "ring",     "wheel_show",
                                               "trans",   "wheel",     "wheel_get"};
  // Unlike the two quick-fire themes above, this one lists no wheel sounds. A request for "wheel"
  // would then be left to the shared package "common", which has that name.
  _customCatalog["theme_vero777"] = {"bg",          "free",    "loading",         "popup_collect",
                                     "popup_start", "collect", "collect_success", "quickfire",
                                     "ring"};
  // This package is not in the theme loop, so the assignment creates its entry, and "bg" and
  // "free" come from here alone. The same holds for theme_buffalowild, theme_vegasnight,
  // theme_zeus and theme_emperorstreasure below.
  _customCatalog["theme_machine"] = {"bg", "free", "loading"};
  // The bingo-card pair: the card's flights and payout; quack-pot's bonus, its jackpots and the centre wild.
  _customCatalog["theme_snowwhite"] = {"bg",         "free",     "loading",      "bingo", "bingo_fly",
                                       "bingo_down", "coin_hit", "coin_refresh", "clear", "popup_open"};
  // Contains the ten names of theme_snowwhite and adds the bonus, respin and popup sounds. Its
  // jackpots are listed without a prefix as "minor", "major" and "grand", next to a prefixed
  // "jackpot_bg".
  _customCatalog["theme_zizurevabingo"] = {
      "bg",          "free",           "feature",       "loading",      "bingo",
      "bingo_fly",   "bingo_down",     "coin_hit",      "coin_refresh", "clear",
      "popup_open",  "bingo_success",  "bingo_collect", "bingo_renew",  "ring",
      "bingo_bonus", "respin_trigger", "respin_spin",   "finish_popup", "popup_collect",
      "popup_start", "jackpot_bg",     "minor",         "major",        "grand",
      "wild_change", "wild_lz"};
  // "welcome" is also a name of the shared package "mainloading". While this theme's sounds are
  // registered, its own clip is found first under that name, and once the game map is emptied the
  // shared one is found again. The jackpots have five steps here, with "maxi" between "major" and
  // "grand".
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
  // A complete list of four names for a package the theme loop does not mention, so a further
  // sound can be added directly to the braces.
  _customCatalog["theme_buffalowild"] = {"bg", "free", "switch", "loading"};
  // Not to be confused with the "GameVegasNight" entry near the top: that key has the six old
  // names, this one has its own five, and a lookup by one key never reaches the other.
  _customCatalog["theme_vegasnight"] = {"bg", "free", "loading", "collect", "collect_down"};
  // "ice_generate" and "wheel_upgrade" appear in theme_gazeofmedusa's list as well, but
  // "ice_break" does not. Each package contributes its own item under the common name.
  _customCatalog["theme_santagifts"] = {"bg",           "free",   "loading", "collect_down", "ice_break",
                                        "ice_generate", "switch", "wheel",   "wheel_get",    "wheel_upgrade"};
  // The success sound is "collect_success2" here, with the digit as part of the name. Code that
  // plays "collect_success" for other themes does not name a sound of this list.
  _customCatalog["theme_gazeofmedusa"] = {"bg",           "free",          "loading",          "collect_down",
                                          "ice_generate", "collect",       "collect_success2", "wheel",
                                          "wheel_get",    "wheel_upgrade", "wheel_show"};
  // "click_button" is this theme's own name and differs from the shared "button_common", so the
  // two never replace each other in a lookup.
  _customCatalog["theme_vampire"] = {"bg",   "free",    "loading",      "collect", "collect_down",
                                     "ring", "scatter", "click_button", "multiple"};
  // Four of these names, "popup_open", "num_scroll", "wheel" and "wheel_get", are also in the
  // shared package "common". With this theme registered, the game map answers first for them,
  // which changes what is heard wherever the shared names are played during the game.
  _customCatalog["theme_mayanlegend"] = {"bg",           "free",          "loading",     "collect",
                                         "collect_down", "progress_full", "popup_open",  "switch",
                                         "num_scroll",   "wheel",         "wheel_inter", "wheel_get"};
  // The boss battle's sounds beside the theme's own.
  _customCatalog["theme_magicword"] = {"bg",      "free",    "loading",     "box",       "scatter",
                                       "attack",  "attack3", "die_boss1",   "die_boss2", "die_boss3",
                                       "victory", "defeat",  "featuregame", "win_big"};
  // Shares "collect", "collect_down" and "progress_full" with theme_mayanlegend. The full meter is
  // "progress_full" in these two, but "progressbar_full" in theme_legendofnezha.
  _customCatalog["theme_magicunicorn"] = {"bg",           "free",          "loading", "collect",
                                          "collect_down", "progress_full", "trans",   "wild_lz"};
  // "switch" and "switch_pumpkin" are two separate sounds, because a name is looked up whole and
  // never by its beginning.
  _customCatalog["theme_happyhalloween"] = {
      "bg", "free", "loading", "collect", "collect_down", "switch", "switch_pumpkin", "popup_open", "box"};
  // Not the final list: "collect_down" and "loading" are appended after the next assignment, which
  // brings these 12 names to 14. A later assignment to this key would have to include them.
  _customCatalog["theme_zeus"] = {"bg",       "classic", "classic_stop", "classic_win",
                                  "collect",  "free",    "game_in",      "move_dispear",
                                  "multiple", "openmap", "switch",       "wheel_show"};
  // The inner Concat yields coin1 to coin5 and "jackpot_collect_bg", six names, which the outer
  // one puts behind the 24 written out, making 30. The five win names, from "bigwin" to
  // "legendarywin", also exist in the shared package "gameui", so with this game's sounds
  // registered the theme's own versions are found first.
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
  // The meter's full sound, the wild reels' and the red coin's, and the loading screen's.
  _customCatalog["theme_zeus"].insert(_customCatalog["theme_zeus"].end(), {"collect_down", "loading"});
  // Brings the list from 30 to 34 names. It relies on the assignment above having run, since on
  // its own it would create an entry with just these four.
  _customCatalog["theme_emperorstreasure"].insert(_customCatalog["theme_emperorstreasure"].end(),
                                                  {"red_appear", "wild_lz", "collect_down", "loading"});
}

// Fills _baseCatalog with one assignment per package and no later appends, so these statements can
// be reordered freely and running the method again changes nothing. Several packages list the same
// sound name, for example "box_open" in dailygame, pack_worldtrip and pack_bingo. The catalog
// keeps such lists apart by package, but the shared clip map is keyed by sound name alone and
// holds one clip for each.
void SlotAudio::BuildBaseCatalog() {
  // Built from the inside out: bet0 to bet9, then 22 written names, then s_win1 to s_win10 with
  // three more, 45 in total. The name "max bet" contains a space, which is part of the key and has
  // to be given in the same way when the sound is played.
  _baseCatalog["gameui"] =
      Concat(Concat(Numbered("bet", 0, 9),
                    {"bigwin",      "bigwin1",       "bt_spin_chang_an", "bigwin_bg",        "bigwin_huanhu",
                     "bt_menu",     "bt_menu_close", "bt_spin",          "bt_spin_autostop", "hugewin",
                     "hugewin1",    "legendarywin",  "notify",           "legendarywin1",    "massivewin",
                     "massivewin1", "max bet",       "nicewin",          "nicewin_bg",       "reel_down",
                     "ring",        "scatter_down"}),
             Concat(Numbered("s_win", 1, 10), {"level_up", "bigwin_finish", "game_popup_collect"}));
  // General names such as "wheel", "wheel_get", "popup_open" and "num_scroll" are used by theme
  // lists too. A clip from this package is then heard only where the running game has not
  // registered one of the same name.
  _baseCatalog["common"] = {"Open_Shop",      "button_common",  "button_on_off", "button_setting",
                            "common_collect", "num_scroll",     "popup_close",   "popup_open",
                            "popup_reward",   "progressbar_go", "wheel",         "wheel_get"};
  // The capital letter belongs to the name: "main2" would be a different key.
  _baseCatalog["mainui"] = {"Main2"};
  // A package with a single sound still gets a list, so code reading the catalog can treat it like
  // the others.
  _baseCatalog["dailybonus"] = {"success"};
  // "wheel_get" is listed in "common" as well, and "card_open" in "pack_cardmain". Both are shared
  // packages, so these clips compete for one place in the shared map, and the game-first lookup
  // does not separate them.
  _baseCatalog["dailygame"] = {"bonus_main", "box_open", "slot_down", "slot_scroll", "slot_win",
                               "wheel_inter", "wheel_get", "dailygame_card_open",
                               // What the daily wheel's stop and the prize card play.
                               "wheel_down", "card_open"};
  // "box_unlock" is this package's own name, distinct from the "box_open" that the daily game and
  // two of the packs list.
  _baseCatalog["dailytask"] = {"box_unlock",         "task_complete",        "taskpoint_down",
                               "pass_level_unlock",  "point_collect",        "point_show",
                               "pass_popup_collect", "weekly_task_complete", "weekly_task_refresh"};
  // "welcome" here and "Welcome" in the next package differ in case, which makes them two keys in
  // the clip maps. Both clips can be registered at once, and the spelling decides which one plays.
  _baseCatalog["mainloading"] = {"welcome", "welcome1"};
  _baseCatalog["pack_guide"] = {"Welcome"};
  // "finish" is also in the list of the egg and gift twins. While one of those games is
  // registered, its own "finish" is found before this one.
  _baseCatalog["pack_worldtrip"] = {"finish", "task_finish", "box_open"};
  // "ad_lightshow", "ad_zhongjiang" and "wheel_scroll" are repeated in pack_cardmain, so a changed
  // clip in one package does not change the item of the same name in the other.
  _baseCatalog["pack_adgift"] = {"ad_lightshow", "ad_zhongjiang", "progress_unlock", "wheel_scroll"};
  _baseCatalog["gift_coinpig"] = {"MainPig", "Pig"};
  // The same two names as "gift_coinpig". Each package needs its own entry, because the catalog is
  // read by package and an entry says nothing about the sounds of another.
  _baseCatalog["shop"] = {"MainPig", "Pig"};
  // "scroll" and "wheel_scroll" are separate sounds, and so are "card_open" and "open_card": the
  // names differ only in wording, so check the exact one before changing a call.
  _baseCatalog["pack_cardmain"] = {"ad_lightshow", "ad_zhongjiang", "card_bg",      "card_fly",
                                   "card_open",    "open_album",    "open_bg",      "open_card",
                                   "open_pack",    "open_popup",    "wheel_scroll", "scroll"};
  // The dice board's window is the package's item "pack_christmas"; no sound can share its name.
  _baseCatalog["pack_christmas"] = {"christmas_collect", "christmas_collect_success", "christmas_main",
                                    "christmas_reward",  "christmas_start",           "christmas_tiao",
                                    "christmas_chengfa", "christmas_Coin_Collect"};
  // The entry of the shared pack, independent of "theme_eastercarnival" in the game catalog. The
  // two lists have no sound name in common, so neither hides the other's clips.
  _baseCatalog["pack_eastercarnival"] = {"Bunny_collect", "coin_collect_zhongjiang", "easter_main",
                                         "eggs",          "lucky_draw_choujiang",    "zadan"};
  // Eight written names and the 75 that Numbered makes for 1 to 75, both ends included, give 83.
  // The name "bingo" is also in the lists of the bingo-card themes, whose own clip is found first
  // during those games.
  _baseCatalog["pack_bingo"] = Concat({"bingo", "bingo_main", "bingo_reward", "box_open", "num_click",
                                       "popup_noballs", "step_finish", "step_start"},
                                      Numbered("", 1, 75));
}
