/*
 * Runs a slot whose collect meter walks a map, each completed level giving a feature.
 * InitSlotCollect ties the meter to showMap, which reads the level, moves the meter on and plays
 * the map; CardChoice steps in first if no character is stored. triggerDone then either shows the
 * position, ends the map or rewards the level through triggerFeatureGame. The spin waits on a
 * continuation that these steps pass along in one shared opening record, so each path has to run
 * it. Callbacks hold a weak token of the theme, and a count of open maps delays an end that has to
 * wait for them.
 */
#include "ThemeGame/Themes/Themes/ThemeTheGoldenLotus.h"

// Index: [SECTION] rules · [SECTION] view helpers · [SECTION] hooks ·
// [SECTION] meter · [SECTION] map · [SECTION] state

#include <fmt/format.h>

#include <map>
#include <set>
#include <utility>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/Wheel.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotReel/SlotSimpleReel.h"
#include "ThemeGame/SlotRespin/SlotRespinPipeline.h"
#include "ThemeGame/Themes/Themes/ExtraReelSetSpins.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/MultiplierSpins.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "ThemeGame/Themes/Themes/WildColumnFreeGames.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kMapStats = "lotus map";
constexpr std::array<const char*, 3> kPointNames = {"normal", "key point", "final"};
constexpr std::array<const char*, 3> kCharacters = {"personshow_lotus", "personshow_ximenqing",
                                                    "personshow_dalang"};
constexpr std::array<float, 5> kThresholds = {0.2f, 0.4f, 0.6f, 0.8f, 0.98f};

SlotDB& Store() {
  return SlotDB::Inst("default");
}

std::string PathIn(const ui::Component& in, std::string_view name) {
  return fmt::format("{}/{}", in.Path(), name);
}

}  // namespace

// [SECTION] rules

const std::array<ThemeTheGoldenLotus::DigitWheel, 4>& ThemeTheGoldenLotus::CoinWheels() {
  // Each list holds digit and weight in turn. Repeating a whole list makes the wheel longer
  // without changing its odds; only the extra 1, 2, 3 on the hundreds wheel shift them. The
  // thousands list is the only one with a 0, at 2250 of 2500, so nine draws in ten give 0 there.
  static const std::array<DigitWheel, 4> wheels = [] {
    std::array<DigitWheel, 4> w;
    w[0] = {{1, 1500, 2, 1400, 3, 1000, 4, 943, 5, 629, 6, 629, 7, 600, 8, 400, 9, 400, 5, 2500}, 8};
    const std::vector<int32_t> tens = {1,   600, 2,   800, 3,   800, 4,   771, 5,
                                       514, 6,   514, 7,   429, 8,   286, 9,   286};
    const std::vector<int32_t> hundreds = {1,   300, 2,   300, 3,   300, 4,   467, 5,
                                           467, 6,   467, 7,   233, 8,   233, 9,   233};
    const std::vector<int32_t> thousands = {0, 2250, 1, 180, 2, 40, 3, 10, 4, 4,
                                            5, 3,    6, 3,   7, 4,  8, 3,  9, 3};
    w[1].firstItem = 14;
    for (int i = 0; i < 2; ++i)
      w[1].pairs.insert(w[1].pairs.end(), tens.begin(), tens.end());
    w[2].firstItem = 22;
    for (int i = 0; i < 3; ++i)
      w[2].pairs.insert(w[2].pairs.end(), hundreds.begin(), hundreds.end());
    w[2].pairs.insert(w[2].pairs.end(), {1, 400, 2, 300, 3, 300});
    w[3].firstItem = 29;
    for (int i = 0; i < 4; ++i)
      w[3].pairs.insert(w[3].pairs.end(), thousands.begin(), thousands.end());
    return w;
  }();
  return wheels;
}

const std::vector<int32_t>& ThemeTheGoldenLotus::ReelSetCounts() {
  // Value and weight in turn, the same four pairs twice. The weights of one run add up to 50, so 2
  // comes with 70%, 3 with 20% and 4 with 10%; 1 has weight 0.
  static const std::vector<int32_t> pairs = {1, 0, 2, 35, 3, 10, 4, 5, 1, 0, 2, 35, 3, 10, 4, 5};
  return pairs;
}

const std::vector<int32_t>& ThemeTheGoldenLotus::WildLayouts() {
  // Value and weight in turn. The weights add up to 100, so each can be read as a percentage: 5
  // and 1 come 22% each.
  static const std::vector<int32_t> pairs = {15, 10, 24, 10, 45, 8, 5, 22, 1, 22, 12, 8, 13, 10, 14, 10};
  return pairs;
}

// Returns the number of the lowest threshold passed between `last` and `p`, or 0 for none. Going
// from 0.35 to 0.65 passes 0.4 and 0.6 and gives 2. A threshold already reached gives nothing
// again, and neither does progress that falls back.
int ThemeTheGoldenLotus::Bubble(float p, float last) {
  for (size_t i = 0; i < kThresholds.size(); ++i) {
    if (p >= kThresholds[i] && last < kThresholds[i]) return static_cast<int>(i) + 1;
  }
  return 0;
}

// -1 means that no character is chosen yet. Any other value outside 0..2 is treated the same way,
// so the result can be used as an index once it is not negative.
int ThemeTheGoldenLotus::ReadCharacter(bool quiet) {
  const int32_t v = Store().GetInt(kCharacterKey, -1);
  if (v >= 0 && v <= 2) return v;
  if (v != -1 && !quiet)
    core::Log::Warningf("ThemeTheGoldenLotus: stored character {} is not 0..2; the cards are offered again",
                        v);
  return -1;
}

int32_t ThemeTheGoldenLotus::DrawDigit(const DigitWheel& wheel) {
  const int32_t k = SlotTools::RandomSelect(wheel.pairs, 10000, 2, 1);
  // The draw gives the number of a pair, so its digit stands at twice that: pair 3 of the first
  // wheel is at 6, the digit 4. An index outside the list falls back to the first digit.
  const size_t at = static_cast<size_t>(k) * 2;
  return at < wheel.pairs.size() ? wheel.pairs[at] : wheel.pairs[0];
}

// [SECTION] view helpers

std::string ThemeTheGoldenLotus::Named(std::string_view text, int n) {
  return fmt::format("{}{}", text, n);
}

namespace {

// The paths that missed in the loaded game.
std::set<std::string>& Missed() {
  // Lives longer than a theme object, so the constructor empties it and each new game reports its
  // misses afresh.
  thread_local std::set<std::string> missed;
  return missed;
}

}  // namespace

// True only the first time a path is asked for. The helpers below use it to call the reporting
// lookup once and stay silent on later misses.
bool ThemeTheGoldenLotus::FirstMiss(const ui::Component& in, std::string_view name) {
  return Missed().insert(PathIn(in, name)).second;
}

// `done` runs even when the view is gone or has no such transition, so a missing animation cannot
// stop the map. In that case it runs before Play returns, so callers must have their state ready
// beforehand.
void ThemeTheGoldenLotus::Play(const View& in, std::string_view transition, Action done) {
  ui::Ptr<ui::Transition> t = ui::Alive(in) ? in->FindTransition(transition) : nullptr;
  if (!t) {
    if (ui::Alive(in) && FirstMiss(*in, transition)) (void)in->GetTransition(transition);
    if (done) done();
    return;
  }
  t->Play(std::move(done));
}

void ThemeTheGoldenLotus::SetPage(const View& in, std::string_view page) {
  if (!ui::Alive(in)) return;
  if (in->numControllers() > 0) {
    in->ControllerAt(0)->SetSelectedPage(page);
  } else if (FirstMiss(*in, "controller#0")) {
    (void)in->GetController(0);
  }
}

void ThemeTheGoldenLotus::SetIndex(const View& in, int controller, int index) {
  if (!ui::Alive(in)) return;
  if (controller < in->numControllers()) {
    in->ControllerAt(controller)->SetSelectedIndex(index);
  } else if (FirstMiss(*in, Named("controller#", controller))) {
    (void)in->GetController(controller);
  }
}

void ThemeTheGoldenLotus::SetText(const View& in, std::string_view name, const std::string& text) {
  if (ui::Ptr<ui::TextField> t = Item<ui::TextField>(in, name)) t->SetText(text);
}

// Wraps a callback so that it does nothing once the theme is destroyed, as `life_` goes with it.
// The wrapped action is dropped whole, including any continuation it would have run.
SlotGameTheme<>::Action ThemeTheGoldenLotus::Guard(Action a) const {
  std::weak_ptr<int> life = life_;
  return [life, a = std::move(a)] {
    if (life.lock() && a) a();
  };
}

// [SECTION] hooks

ThemeTheGoldenLotus::ThemeTheGoldenLotus() : life_(std::make_shared<int>(0)) {
  Missed().clear();
  // The map completes the meter itself, once it has read the level it shows.
  IsCollectLate = true;
}

ThemeTheGoldenLotus::~ThemeTheGoldenLotus() = default;

void ThemeTheGoldenLotus::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  SlotGame* game = SlotGame::Inst();
  if (game && game->_collects.empty())
    core::Log::Errorf("ThemeTheGoldenLotus: {} has no \"play\" entry; no meter fills", gameId);
}

void ThemeTheGoldenLotus::OnGameExit() {
  // Disposed while still held; the base class's exit runs last, after the theme has let go of its
  // features and view.
  if (reelSets_) reelSets_->Dispose();
  reelSets_.reset();
  wheels_.clear();
  countReel_.reset();
  layoutReel_.reset();
  multiplier_.reset();
  respin_.reset();
  gameView_.reset();
  SlotGameTheme<>::OnGameExit();
}

void ThemeTheGoldenLotus::BindFreeGame(View gameView) {
  if (gameView && gameView->FindChild("MainWheel")) {
    SlotGameUI::Inst().BindFreeGameNew(gameView);
    return;
  }
  SlotGameTheme<>::BindFreeGame(gameView);
}

// [SECTION] meter

void ThemeTheGoldenLotus::InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
  gameView_ = gameView;
  meter_ = config._collect;
  // These settings and the loop length are applied before the target is read below, so the
  // starting progress is worked out on the meter as this theme configures it.
  collect._step = 0;
  config._win = false;
  config._time = 0.1f;
  collect.SetLoop(static_cast<uint16_t>(kLevels));
  const int32_t target = collect.GetTargetCount();
  // Starts from the saved count, so bubbles already passed do not show again: a meter at 50 of 100
  // starts at 0.5, and the next bubble is number 3 at 0.6. A target of 0 counts as no progress.
  lastProgress = target > 0 ? static_cast<float>(collect._collectCount) / static_cast<float>(target) : 0.0f;
  icon_ = nullptr;
  if (auto button = std::dynamic_pointer_cast<ui::Component>(config._target))
    icon_ = Item<ui::SkeletonLoader>(button, "collect");
  speak_ = Comp(gameView_, "speak");

  config._playeffect = Guard([this] { OnArrival(); });
  if (auto button = std::dynamic_pointer_cast<ui::Button>(config._target)) {
    // Replaces the button's earlier click actions, so a tap opens the map and nothing else.
    button->onClick.Clear();
    std::weak_ptr<int> life = life_;
    button->onClick.Add([this, life](const ui::TouchEvent&) {
      if (life.lock()) showMap(nullptr, true);
    });
  }
  std::weak_ptr<int> life = life_;
  config._onCollectedListener = [this, life](SlotCollectConfig::Action next) {
    // Unlike Guard, this still runs `next` when the theme is gone, because the engine's flow waits
    // on it.
    if (life.lock()) {
      showMap(std::move(next), false);
    } else if (next) {
      next();
    }
  };
  WildColumnFreeGames::Settings free;
  SlotGame* game = SlotGame::Inst();
  // A missing game or a negative wild becomes 0, since the field is unsigned.
  free.wild = static_cast<uint16_t>(game && game->_WILD >= 0 ? game->_WILD : 0);
  free.anims = {"wild1", "wild2"};
  free.popup = "FreeGame";
  free.adSpins = 3;
  WildColumnFreeGames::Install(std::move(free));
  SlotEffect::Inst().SetSkeletonScale(1.5f);
}

// Called as collected symbols reach the meter. It compares the new progress with `lastProgress` to
// decide on a speech bubble, then stores it, so each threshold speaks at most once while the meter
// rises.
void ThemeTheGoldenLotus::OnArrival() {
  SlotAudio::Inst().PlaySound("collect");
  if (ui::Alive(icon_)) {
    // The callback keeps its own pointer, since `icon_` may change before the animation ends.
    ui::Ptr<ui::SkeletonLoader> icon = icon_;
    SkeletonLoaderExtend::SafelyPlayOnce(icon, "speed1", [icon] {
      if (ui::Alive(icon)) SkeletonLoaderExtend::SafelyPlayLoop(icon, "speed");
    });
  }
  std::shared_ptr<SlotCollect> meter = meter_.lock();
  if (!meter) return;
  const int32_t target = meter->GetTargetCount();
  const float p = target > 0 ? static_cast<float>(meter->_collectCount) / static_cast<float>(target) : 0.0f;
  if (const int bubble = Bubble(p, lastProgress); bubble > 0 && ui::Alive(speak_)) {
    const std::string name = Named("step_", bubble);
    speak_->SetVisible(true);
    SetPage(speak_, name);
    Play(speak_, name, nullptr);
  }
  lastProgress = p;
}

// Finds the configuration whose meter is this theme's. The pointer belongs to the game's list, so
// callers fetch it anew each time; it is null once the game or the meter is gone.
SlotCollectConfig* ThemeTheGoldenLotus::Config() const {
  SlotGame* game = SlotGame::Inst();
  std::shared_ptr<SlotCollect> meter = meter_.lock();
  if (!game || !meter) return nullptr;
  for (const auto& c : game->_collectConfigs)
    if (c && c->_collect == meter) return c.get();
  return nullptr;
}

void ThemeTheGoldenLotus::TapMeter() {
  SlotCollectConfig* config = Config();
  if (auto button = config ? std::dynamic_pointer_cast<ui::Button>(config->_target) : nullptr) {
    // Fires the real button, so this takes the same route as a player's tap.
    button->FireClick(false);
    return;
  }
  showMap(nullptr, true);
}

// [SECTION] map

void ThemeTheGoldenLotus::showMap(Action continuation, bool clicked) {
  auto m = std::make_shared<MapOpening>();
  // Several paths below run the continuation; RunOnce keeps a second call from advancing the spin
  // twice.
  m->continuation = continuation ? themekit::RunOnce(std::move(continuation)) : nullptr;
  m->clicked = clicked;
  m->character = ReadCharacter();
  std::shared_ptr<SlotCollect> meter = meter_.lock();
  if (!meter) {
    // Without a meter there is no map to show, but the spin must still go on.
    if (m->continuation) m->continuation();
    return;
  }
  m->window = SlotTools::PopupGameWindow("Scene_Map");
  ++mapsOpen_;
  m->map = ui::Alive(m->window) ? m->window->content() : nullptr;
  // Closed by the flow unless a tap opened it and it has nothing to do.
  if (auto close = Item<ui::Button>(m->map, "bt_close")) close->SetTouchable(false);
  // Must be read before the meter is moved on below, since the whole opening is about the level
  // just reached.
  m->currentLevel = meter->CurrentLevel();
  for (int i = 0; i < static_cast<int>(pointTypes.size()); ++i) {
    View point = Comp(m->map, Named("step_", i + 1));
    SetIndex(point, 1, pointTypes[static_cast<size_t>(i)]);
    // 0 marks the current point, 2 those behind it and 1 those ahead. At level 3, step_1 to step_3
    // get 2, step_4 gets 0 and the rest get 1.
    SetIndex(point, 0, i == m->currentLevel ? 0 : i < m->currentLevel ? 2 : 1);
  }
  // Kept in the record because the meter is cleared below, while triggerDone asks for it only
  // after the animations.
  m->done = meter->IsDone();
  if (m->done) {
    // The level is read: the meter moves on now, as the engine would after us.
    if (SlotCollectConfig* config = Config()) {
      config->ClearProgress();
    } else {
      meter->OnComplete();
      meter->Clear();
    }
  }
  Play(m->map, "appear", Guard([this, m] {
         if (m->character >= 0) {
           triggerDone(m);
         } else {
           CardChoice(m);
         }
       }));
}

// Offers three cards when no character is stored, then carries on to triggerDone after the card's
// flight.
void ThemeTheGoldenLotus::CardChoice(const Opening& m) {
  ui::Ptr<ui::Window> win = SlotTools::PopupGameWindow("Scene_select");
  View select = ui::Alive(win) ? win->content() : nullptr;
  SlotDB& store = Store();
  const bool first = !store.GetBool(kFingerKey, false);
  // Stored as soon as the hint is shown, so the finger appears only the first time, whether or not
  // a card is picked.
  if (first) store.SetBool(kFingerKey, true);
  if (auto finger = Item<ui::Object>(select, "finger")) finger->SetVisible(first);
  std::weak_ptr<ui::Window> weakWin = win;
  // Each button holds its own copy of `pick`; the shared flag lets only the first tap through.
  auto picked = std::make_shared<bool>(false);
  auto pick = [this, m, weakWin, picked](int card) {
    if (*picked) return;
    *picked = true;
    FeatureTaps::WithdrawPopup("Scene_select");
    // The card only chooses the flight: the character is drawn apart from it.
    m->character = SlotRandom::GetSlotRandom(0, 2);
    // Stored before the flight plays, so the choice is kept even if the animation is never
    // finished.
    Store().SetInt(kCharacterKey, m->character);
    FeatureStats::Inst().Histogram(kMapStats, "characters", m->character);
    SlotTools::CloseableWindow(m->window, false);
    if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    Play(m->map, Named("select_fly_", card + 1), Guard([this, m] { triggerDone(m); }));
  };
  std::vector<ui::Ptr<ui::Button>> cards;
  for (int card = 0; card < 3; ++card) {
    ui::Ptr<ui::Button> b = Item<ui::Button>(select, Named("select_", card + 1));
    if (!b) continue;
    b->onClick.Clear();
    std::weak_ptr<int> life = life_;
    b->onClick.Add([pick, card, life](const ui::TouchEvent&) {
      if (life.lock()) pick(card);
    });
    cards.push_back(b);
  }
  if (cards.empty()) {
    // With no card to tap the flow would wait for ever, so the first one is taken.
    pick(0);
    return;
  }
  FeatureTaps::OfferChoices(cards);
}

// Decides what this opening leads to: the end of the map, a look at the position, or the reward
// for the level. The reward path plays the reached point, then the next one, and only then books
// the feature.
void ThemeTheGoldenLotus::triggerDone(const Opening& m) {
  // Tested before `done`, so opening the map by a tap at this level ends it as well.
  if (m->currentLevel == FINAL_LEVEL) {
    EndOfMap(m);
    return;
  }
  ui::Ptr<ui::Button> close = Item<ui::Button>(m->map, "bt_close");
  if (!m->done) {
    // A tap: the map shows where the player stands, and closes when asked.
    SlotTools::CloseableWindow(m->window, true);
    if (close) {
      close->SetTouchable(true);
      std::weak_ptr<int> life = life_;
      // The window's own close shuts it; the map's books close with it.
      close->onClick.Add([this, life, m](const ui::TouchEvent&) {
        FeatureTaps::WithdrawPopup("Scene_Map");
        if (life.lock()) MapClosed(m);
      });
      FeatureTaps::Offer(close);
    } else {
      // Without a close button the player could not leave, so the map closes itself.
      CloseMap(m);
    }
    if (m->continuation) m->continuation();
    return;
  }
  SlotTools::CloseableWindow(m->window, false);
  const int level = m->currentLevel;
  if (level < 0 || level >= static_cast<int>(pointTypes.size())) {
    // Not a level of the map: nothing to reward, the spin goes on.
    core::Log::Errorf("ThemeTheGoldenLotus: level {} has no map point", level);
    CloseMap(m);
    if (m->continuation) m->continuation();
    return;
  }
  const int t = pointTypes[static_cast<size_t>(level)];
  // The type of the next point only picks its animation; past the last point it counts as normal.
  const int n =
      level + 1 < static_cast<int>(pointTypes.size()) ? pointTypes[static_cast<size_t>(level + 1)] : 0;
  FeatureStats& stats = FeatureStats::Inst();
  stats.Trigger(kMapStats);
  stats.Count(kMapStats, std::string("completions ") + kPointNames[static_cast<size_t>(t)]);
  View reached = Comp(m->map, Named("step_", level + 1));
  Play(reached, t != 0 ? "finish_keypoint" : "finish_normal", Guard([this, m, reached, t, n, level] {
         SetIndex(reached, 0, 2);
         // A final point has no next point to reveal, so its feature is booked straight away.
         if (t == 2) {
           triggerFeatureGame(2, m->continuation);
           CloseMap(m);
           return;
         }
         View next = Comp(m->map, Named("step_", level + 2));
         SetIndex(next, 0, 0);
         Play(next, n != 0 ? "keypoint_show" : "normal_show", Guard([this, m, t] {
                // The feature is booked and the spin continued while this map still counts as
                // open; CloseMap then releases an end held back meanwhile.
                triggerFeatureGame(t, m->continuation);
                CloseMap(m);
              }));
       }));
}

void ThemeTheGoldenLotus::EndOfMap(const Opening& m) {
  SlotTools::CloseableWindow(m->window, false);
  if (std::shared_ptr<SlotCollect> meter = meter_.lock()) {
    // Moves the meter past the final level, so the next opening starts from a new level; the
    // progress display is refreshed after that.
    meter->OnComplete();
    if (SlotCollectConfig* config = Config()) config->RefreshProgress();
  }
  FeatureStats::Inst().Count(kMapStats, "maps ended");
  const int character = m->character >= 0 && m->character <= 2 ? m->character : 0;
  Play(m->map, kCharacters[static_cast<size_t>(character)], Guard([this, m, character] {
         // Removed once the character's scene is over, so the next map offers the cards again.
         Store().RemoveInt(kCharacterKey);
         SetIndex(gameView_, 0, 0);
         if (auto gc = Item<ui::SkeletonLoader>(gameView_, "gc")) {
           std::weak_ptr<ui::SkeletonLoader> weak = gc;
           themekit::PlayOnce(gc, character == 2 ? "pjl6" : "pjl5", [weak] {
             if (auto g = weak.lock(); ui::Alive(g)) g->SetVisible(false);
           });
         }
         if (m->continuation) m->continuation();
         CloseMap(m);
       }));
}

void ThemeTheGoldenLotus::CloseMap(const Opening& m) {
  // Withdraws the offered close button before the window goes, so automatic play has no dead
  // button to press.
  FeatureTaps::WithdrawPopup("Scene_Map");
  if (ui::Alive(m->window)) SlotTools::ClosePopupWindow(m->window, true);
  MapClosed(m);
}

void ThemeTheGoldenLotus::MapClosed(const Opening& m) {
  // The close button and CloseMap can both get here for one opening; the flag keeps `mapsOpen_`
  // from being lowered twice.
  if (m->closed) return;
  m->closed = true;
  if (mapsOpen_ > 0) --mapsOpen_;
  // Maps can overlap, so the held end waits for the last one to close.
  if (mapsOpen_ == 0 && heldEnd_) {
    Action held = std::move(heldEnd_);
    // Emptied before the call, so the action may hold back a new end without it being wiped
    // afterwards.
    heldEnd_ = nullptr;
    held();
  }
}

// Books the feature for a point: multiplier spins for a normal one, one of three for a key point,
// the wild reel wheel for the final one. Booking comes before the continuation, so the feature is
// already queued when the spin's end goes on. Without a game the continuation still runs.
void ThemeTheGoldenLotus::triggerFeatureGame(int kind, Action continuation) {
  SlotGame* game = SlotGame::Inst();
  if (game) {
    FeatureStats& stats = FeatureStats::Inst();
    if (kind == 0) {
      game->PushSpinEndHandler(Guard([this] { MultiplierSpinsStart(); }));
    } else if (kind == 1) {
      // The draw is 0, 1 or 2, for coin respin, coin wheel or free games.
      const int r = SlotRandom::GetSlotRandom(0, 2);
      stats.Count("lotus key point", r == 0 ? "coin respin" : r == 1 ? "coin wheel" : "free games");
      if (r == 0) {
        // Created now, ahead of the handler that starts the round at the spin's end.
        respin_ = SlotRespinPipeline::Create(0);
        game->PushSpinEndHandler(Guard([this] { CoinRespinStart(); }));
      } else if (r == 1) {
        game->PushSpinEndHandler(Guard([this] { CoinWheelStart(); }));
      } else {
        stats.Trigger("lotus free games");
        stats.FreeGamesOf("lotus free games");
        // Free games are handed to the game directly and need no handler of their own.
        game->OnWinFreeGame(5, 0);
      }
    } else if (kind == 2) {
      game->PushSpinEndHandler(Guard([this] { WildReelWheelStart(); }));
    }
  }
  if (continuation) continuation();
}

// [SECTION] state

void ThemeTheGoldenLotus::AddStateDigest(std::string& out, uint64_t bet) const {
  // The character is the player's, not a bet's: a return to a bet may find another.
  if (bet == 0) out += fmt::format("lotus character {}\n", ReadCharacter(true));
  std::shared_ptr<SlotCollect> meter = meter_.lock();
  // Without a meter the digest ends here, with no map line.
  if (!meter) return;
  out += "lotus map:";
  for (const auto& [b, state] : meter->StateByBet()) {
    // A bet of 0 lists the levels of all bets; any other value keeps only its own.
    if (bet != 0 && b != bet) continue;
    out += fmt::format(" at {} level {};", b, state.level);
  }
  out += "\n";
}
