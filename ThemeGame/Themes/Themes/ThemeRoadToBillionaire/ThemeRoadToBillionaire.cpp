/*
 * Before each spin the pig planner's cells are written over the drawn symbols, and enough pigs
 * take the spin's end away from the game. Control then runs from the trigger through respins,
 * picks, coin payout and jackpot to the end of the feature, where the game's own spin end is
 * resumed. Each stage starts the next from an animation callback, a delayed call or a reel stop;
 * without a screen the delays shrink to zero and picks run in a loop. The stages share the stuck
 * cells, the picked icons and the pig count, while views are kept apart and may be absent.
 */
#include "ThemeGame/Themes/Themes/ThemeRoadToBillionaire/ThemeRoadToBillionaire.h"

// Index: [SECTION] helpers · [SECTION] load and screen · [SECTION] ladder ·
// [SECTION] spin and trigger · [SECTION] respin · [SECTION] picks ·
// [SECTION] payout

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <array>
#include <typeinfo>
#include <utility>

#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SlotSymbolController.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Query.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

using View = SlotGameTheme<>::View;

// What the theme holds of its screen; all empty in a game without one.
struct ThemeRoadToBillionaire::Screen {
  std::weak_ptr<ui::Component> view;
  ui::Ptr<ui::ProgressBar> progress;
  ui::Ptr<ui::SkeletonLoader> gameMode;
  ui::Ptr<ui::SkeletonLoader> coinAdded;
  std::array<ui::Ptr<ui::TextField>, PigJackPots::kLevels> coins{};
  // Index k in coins, lights and shown stands for a jackpot of kFirstCount + k pigs.
  std::array<ui::Ptr<ui::SkeletonLoader>, PigJackPots::kLevels> lights{};
  // The amounts the ladder shows, kept here: a text is never read back.
  std::array<uint64_t, PigJackPots::kLevels> shown{};
  ui::Ptr<ui::Window> popup;
  // Stuck pig copies by cell (hitPigs) and the picked ones (pickedNodes).
  std::map<uint16_t, View> hitPigs;
  std::map<uint16_t, View> pickedNodes;
  // The exact paths handed to BotChoices, kept so that the same ones can be withdrawn even after
  // the views have gone.
  std::vector<std::string> offered;
  // True from an accepted tap until PickDone; PickCell refuses further taps meanwhile, so two
  // reveals cannot overlap.
  bool revealing = false;
};

namespace {

// Null when no game is running, so callers test the result before using it.
SlotGame* Game() {
  return SlotGame::Inst();
}

using themekit::Bet;

View AsComponent(const ui::Ptr<ui::Object>& o) {
  return std::dynamic_pointer_cast<ui::Component>(o);
}

ui::Ptr<ui::SkeletonLoader> Loader(const View& c, std::string_view name) {
  return gameui::Need<ui::SkeletonLoader>(c, name);
}

// Every skeleton under root stops taking touches itself.
void LetTapsThrough(const View& root) {
  // Root itself keeps its touch setting; only its descendants are changed. A child is handled as a
  // skeleton first and then searched as a component, so nested skeletons are reached at any depth.
  if (!ui::Alive(root)) return;
  for (const auto& child : root->children()) {
    if (auto loader = std::dynamic_pointer_cast<ui::SkeletonLoader>(child)) loader->SetTouchable(false);
    if (auto comp = std::dynamic_pointer_cast<ui::Component>(child)) LetTapsThrough(comp);
  }
}

void SelectNamed(const View& c, std::string_view page) {
  gameui::SelectPage(c, "c1", page);
}

}  // namespace

// [SECTION] helpers

ThemeRoadToBillionaire::ThemeRoadToBillionaire()
    : screen_(std::make_shared<Screen>()), alive_(std::make_shared<int>(0)) {}

// The body runs while screen_ still exists, which WithdrawPicks needs. The alive_ token goes with
// the members afterwards, and callbacks still waiting then find it expired.
ThemeRoadToBillionaire::~ThemeRoadToBillionaire() {
  RemoveEvents();
  WithdrawPicks();
  FeatureTaps::WithdrawPopup(kPopup);
}

// The callback holds the token weakly and touches the theme only if the token can still be locked.
// Replacing alive_ in OnGameExit therefore cancels every callback made before it, even though the
// theme object itself lives on.
std::function<void()> ThemeRoadToBillionaire::Guard(std::function<void(ThemeRoadToBillionaire&)> fn) {
  std::weak_ptr<int> alive = alive_;
  return [this, alive, fn = std::move(fn)] {
    if (alive.lock() && fn) fn(*this);
  };
}

// Even with a delay of 0 the step goes through LaterCall, so the calling method finishes before fn
// runs.
void ThemeRoadToBillionaire::Later(float seconds, std::function<void(ThemeRoadToBillionaire&)> fn) {
  SlotTools::LaterCall(FeatureTaps::OnScreen() ? seconds : 0.0f, Guard(std::move(fn)));
}

// Returns null when no view was recorded for the cell, as in play without a screen. That says
// nothing about the model: a cell can be stuck and payable without having a view.
View ThemeRoadToBillionaire::StuckView(uint16_t cell) const {
  auto it = screen_->hitPigs.find(cell);
  return it == screen_->hitPigs.end() ? nullptr : it->second;
}

// The amount is read from the icon at the time of the call, so calling this again after a boost
// shows the raised coin. Grey marks pigs revealed without being picked.
void ThemeRoadToBillionaire::setCoin(const View& view, const SlotPigIcon& pig, bool grey) const {
  if (!ui::Alive(view)) return;
  SelectNamed(view, grey ? "coingrey" : "coin");
  gameui::SetText(gameui::Need<ui::TextField>(view, "coin"),
                  SlotTools::FormatGoldUnit(num::BigInt(pig.coin), 2));
}

// [SECTION] load and screen

void ThemeRoadToBillionaire::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  SlotPigController::Inst().sym = kPig;
  SlotExcludeFeature::Inst().AddSym(
      kPig, static_cast<int32_t>(SlotGameType::FREE_GAME) | static_cast<int32_t>(SlotGameType::MAIN_GAME));
  // The ladder is reset before loading, so no level keeps a value from an earlier visit. loaded_
  // rises only after the load, and OnGameExit saves only when it is set.
  ladder = PigJackPots();
  ladder.Load(gameId);
  loaded_ = true;
  RegisterEvents();
}

// The save comes first, while the ladder still belongs to this visit, and is skipped if the game
// was not loaded, so an unfilled ladder cannot replace the stored one. Clearing loaded_ also keeps
// a repeated exit from saving again.
void ThemeRoadToBillionaire::OnGameExit() {
  if (loaded_) ladder.Save(gameId);
  RemoveEvents();
  WithdrawPicks();
  FeatureTaps::WithdrawPopup(kPopup);
  // Steps still waiting belong to this visit; the planner keeps its plan.
  alive_ = std::make_shared<int>(0);
  isRespiningState = false;
  onRespinResullt = nullptr;
  loaded_ = false;
  SlotGameTheme<>::OnGameExit();
}

void ThemeRoadToBillionaire::RegisterEvents() {
  // Dropping the old handles first keeps a repeated registration from running each handler twice.
  RemoveEvents();
  std::weak_ptr<int> alive = alive_;
  // Wraps a handler with the same token test as Guard, for events that carry a UniValue.
  auto on = [this, alive](std::function<void(ThemeRoadToBillionaire&, const UniValue&)> fn) {
    return [this, alive, fn = std::move(fn)](const UniValue& v) {
      if (alive.lock()) fn(*this, v);
    };
  };
  handles_.emplace_back(
      "bet", SlotEvent::RegisterEvent("bet", on([](ThemeRoadToBillionaire& t, const UniValue& v) {
                                        // A payload of another type falls back to the current bet
                                        // instead of being read as a number.
                                        const uint64_t bet =
                                            v.type() == typeid(uint64_t) ? v.Get<uint64_t>() : Bet();
                                        // The ladder takes the bet before the texts are updated,
                                        // so the amounts rolled to are those that hold after this
                                        // bet.
                                        t.ladder.Onbet(bet);
                                        t.updateJackPots(false, bet);
                                      })));
  handles_.emplace_back(
      "save", SlotEvent::RegisterEvent(
                  "save", on([](ThemeRoadToBillionaire& t, const UniValue&) { t.ladder.Save(t.gameId); })));
  handles_.emplace_back(
      "start_free_game",
      SlotEvent::RegisterEvent("start_free_game", on([](ThemeRoadToBillionaire& t, const UniValue&) {
                                 t.isFreeGame = true;
                                 t.updateJackPots(true, Bet());
                               })));
  handles_.emplace_back(
      "stop_free_game",
      SlotEvent::RegisterEvent("stop_free_game", on([](ThemeRoadToBillionaire& t, const UniValue&) {
                                 t.isFreeGame = false;
                                 t.updateJackPots(false, Bet());
                               })));
  // This handler receives a std::any instead of a UniValue, so it cannot use the wrapper above and
  // tests the token itself.
  handles_.emplace_back("bet_changed",
                        SlotEvent::RegisterEvent("bet_changed", [this, alive](const std::any& p) {
                          if (!alive.lock()) return;
                          // -1 is the refresh after every spin stop, not a change.
                          if (auto v = gameui::IntPayload(p); v && *v == -1) return;
                          updateJackPots(true, Bet());
                        }));
}

// The list is emptied after the removal, so load, exit and the destructor can each call this
// without removing a handle twice.
void ThemeRoadToBillionaire::RemoveEvents() {
  for (const auto& [name, handle] : handles_)
    SlotEvent::RemoveEvent(name, handle);
  handles_.clear();
}

void ThemeRoadToBillionaire::InitSlotGame(View gameView, View effectRoot) {
  SlotGameTheme<>::InitSlotGame(gameView, effectRoot);
  SlotEffect::Inst().SetSkeletonScale(ui::Vec2{1.24f, 1.21f});
  Screen& s = *screen_;
  s.view = gameView;
  // Views recorded on an earlier screen must go, or StuckView could return one for the same cell.
  s.hitPigs.clear();
  s.pickedNodes.clear();
  isFreeGame = false;
  isRespin = false;
  respinTime = pickTime = pickCount = pigCount = 0;
  if (gameView) {
    for (int k = 0; k < PigJackPots::kLevels; ++k) {
      // With a first level of 7 pigs, k = 0 binds coin7 and light7, and k = 7 binds coin14 and
      // light14.
      const int n = PigJackPots::kFirstCount + k;
      s.coins[static_cast<size_t>(k)] = gameui::Need<ui::TextField>(gameView, fmt::format("coin{}", n));
      s.lights[static_cast<size_t>(k)] = Loader(gameView, fmt::format("light{}", n));
      themekit::Show(s.lights[static_cast<size_t>(k)], false);
    }
    s.progress = gameui::Need<ui::ProgressBar>(gameView, "progress");
    s.gameMode = Loader(gameView, "GameMode");
    s.coinAdded = Loader(gameView, "coinadd");
    themekit::Show(s.coinAdded, false);
    themekit::Show(s.gameMode, false);
    // A window that is still alive is kept, so setting up the screen again does not create a
    // second one.
    if (!ui::Alive(s.popup)) s.popup = SlotTools::CreatePopupWindow(gameId, kPopup, {}, true, false, false);
    if (!gameui::Content(s.popup))
      core::Log::Errorf("{}: no \"{}\"; the feature plays without its popup", gameId, kPopup);
  }

  SlotSymbolController& symbols = SlotSymbolController::Inst();
  // The symbol controller is shared and keeps these listeners itself, so those that reach into the
  // theme test the token before doing so.
  std::weak_ptr<int> alive = alive_;
  symbols._onClearListener = [](SymbolNode& n) { themekit::SelectC1(AsComponent(n.GetRoot()), 0); };
  // False means the theme did not handle the symbol. While a respin step is rolling, a landing pig
  // is handed to the effect layer to be stuck; on an ordinary spin it plays its own landing
  // animation and shows its order number.
  symbols._onStandListener = [this, alive](SymbolNode& n) {
    if (!alive.lock() || n.GetSymbol() != kPig) return false;
    if (isRespin) return SlotEffect::Inst().StickSymbol(n.GetIdx(), {});
    View c = AsComponent(n.GetRoot());
    SlotAudio::Inst().PlaySoundLong("reel_piggy_show");
    SelectNamed(c, "piggy");
    themekit::PlayOnce(Loader(c, "piggy"), "z_1");
    if (const SlotPigIcon* pig = SlotPigController::Inst().GetPig(n.GetIdx()))
      gameui::SetText(gameui::Need<ui::TextField>(c, "num"), std::to_string(pig->order));
    return true;
  };
  symbols._onHitListener = [this, alive](SymbolNode& n) {
    if (!alive.lock() || n.GetSymbol() != kPig) return;
    View c = AsComponent(n.GetRoot());
    SlotAudio::Inst().PlaySoundLong("feature_show");
    // This map is what StuckView reads for taps, reveals and payout. emplace keeps the first view
    // of a cell, so a second hit there does not replace it.
    screen_->hitPigs.emplace(n.GetIdx(), c);
    SelectNamed(c, "respin");
    themekit::PlayOnce(Loader(c, "respin"), "z_2");
    if (const SlotPigIcon* pig = SlotPigController::Inst().GetPig(n.GetIdx()))
      gameui::SetText(gameui::Need<ui::TextField>(c, "num"), std::to_string(pig->order));
  };
  symbols._onClickableListener = [alive](SymbolNode& n) {
    if (!alive.lock() || n.GetSymbol() != kPig) return;
    View c = AsComponent(n.GetRoot());
    SlotAudio::Inst().PlaySoundLong("feature_mark");
    SelectNamed(c, "feature");
    // Held weakly, so waiting for z_3 to end does not keep a removed skeleton alive; the loop then
    // starts only on what is left of it.
    std::weak_ptr<ui::SkeletonLoader> feature = Loader(c, "feature");
    themekit::PlayOnce(feature.lock(), "z_3", [feature] { themekit::PlayLoop(feature.lock(), "z_4"); });
  };
  symbols._onClickListener = [this, alive](SymbolNode& n) {
    if (alive.lock() && n.GetSymbol() == kPig) PickCell(n.GetIdx());
  };
  // On the first screen shown starts at zero, so the texts count up from 0; on a later one they
  // start from the last target.
  updateJackPots(false, Bet());
}

// [SECTION] ladder

void ThemeRoadToBillionaire::updateJackPots(bool free, uint64_t bet) {
  // Rolls each level's text from the amount last aimed at to the current one. Outside the free
  // mode all levels roll at once; in the free mode each level's light is played before its number
  // moves.
  Screen& s = *screen_;
  for (int k = 0; k < PigJackPots::kLevels; ++k) {
    const auto i = static_cast<size_t>(k);
    ui::Ptr<ui::TextField> text = s.coins[i];
    // A level without a living text is skipped before shown changes, so a text bound later still
    // rolls from the last amount that was really displayed.
    if (!ui::Alive(text)) continue;
    const uint64_t from = s.shown[i];
    const uint64_t to = ladder.jackPots[i].Coins(free, bet);
    // Stored before the animation starts: a second update during the roll begins from this target,
    // not from a half-way figure.
    s.shown[i] = to;
    std::weak_ptr<ui::TextField> weak = text;
    auto write = [weak](const num::BigInt& v) {
      if (auto t = weak.lock(); ui::Alive(t)) t->SetVar("count", SlotTools::FormatGoldUnit(v, 0, 11));
    };
    if (!free) {
      SlotTools::CreateFlipNumberAction(1, 60, num::BigInt(from), num::BigInt(to), write);
      continue;
    }
    // Level by level, each 0.2 s after the one below.
    std::weak_ptr<int> alive = alive_;
    // With k = 3 the light starts after 0.6 s and the number 0.2 s later, at 0.8 s. The inner call
    // needs no token because it reaches only the text, through a weak pointer.
    SlotTools::LaterCall(0.2f * static_cast<float>(k), [this, alive, k, from, to, write] {
      if (!alive.lock()) return;
      showJackPotLight(PigJackPots::kFirstCount + k, {});
      SlotTools::LaterCall(0.2f, [from, to, write] {
        SlotTools::CreateFlipNumberAction(1, 60, num::BigInt(from), num::BigInt(to), write);
      });
    });
  }
}

void ThemeRoadToBillionaire::ShowJackPot(std::function<void()> listener) {
  // MOVEUP picks can lift pigCount above kMaxPigs, so it is capped before it indexes the fill
  // table.
  const int n = std::min<int>(pigCount, SlotPigController::kMaxPigs);
  Screen& s = *screen_;
  if (n >= PigJackPots::kFirstCount && ui::Alive(s.progress)) {
    // The pages run backwards: 7 pigs select page 8 and 14 pigs select page 1. For 9 pigs the page
    // is 6 and the fill is kProgresses[2], that is 37. Below the first level the bar stays as it
    // is, but the listener is still passed on.
    if (ui::Ptr<ui::Controller> c = s.progress->FindController("c1")) c->SetSelectedIndex(15 - n);
    s.progress->TweenValue(kProgresses[n - PigJackPots::kFirstCount], 0.5);
  }
  showJackPotLight(n, std::move(listener));
}

void ThemeRoadToBillionaire::showJackPotLight(int n, std::function<void()> listener) {
  const int k = n - PigJackPots::kFirstCount;
  ui::Ptr<ui::SkeletonLoader> light =
      k >= 0 && k < PigJackPots::kLevels ? screen_->lights[static_cast<size_t>(k)] : nullptr;
  // The listener has to run here too, because the feature goes on from it: the trigger waits for
  // it before the respins, and a MOVEUP reveal before its coin. With no light, or a count outside
  // the ladder, it runs at once, inside this call.
  if (!ui::Alive(light)) {
    if (listener) listener();
    return;
  }
  light->SetVisible(true);
  std::weak_ptr<ui::SkeletonLoader> weak = light;
  themekit::PlayOnce(light, "c_2", [weak, listener] {
    themekit::Show(weak.lock(), false);
    if (listener) listener();
  });
}

void ThemeRoadToBillionaire::ResetProgress() {
  Screen& s = *screen_;
  if (!ui::Alive(s.progress)) return;
  // Page 0 lies outside the pages 1 to 8 that ShowJackPot selects for pig counts.
  if (ui::Ptr<ui::Controller> c = s.progress->FindController("c1")) c->SetSelectedIndex(0);
  s.progress->TweenValue(0, 0.5);
}

// [SECTION] spin and trigger

void ThemeRoadToBillionaire::OnBeforeSpin() {
  // The base runs first, so that the pigs placed below have the last word on their cells.
  SlotGameTheme<>::OnBeforeSpin();
  SlotGame* game = Game();
  if (!game) return;
  game->_occupiedCells.clear();
  _pigHitCount = 0;
  _pigStickyIdx.clear();
  SlotPigController& planner = SlotPigController::Inst();
  // Read before Apply, which may change the frames. The histogram thus counts a spin only if the
  // planner had nothing waiting when it began, and later frames of one plan are not counted as new
  // draws.
  const bool fresh = planner.frames.empty();
  planner.Apply([this, game](uint16_t cell, uint16_t symbol) {
    // A cell outside the grid is dropped before counting, so _pigHitCount and the size of
    // _pigStickyIdx stay equal.
    if (cell >= game->_resultSymbols.size()) return;
    game->_resultSymbols[cell] = symbol;
    game->_occupiedCells[cell] = true;
    ++_pigHitCount;
    _pigStickyIdx.push_back(cell);
  });
  if (fresh) FeatureStats::Inst().Histogram(kFeature, "pigs drawn", planner.lastCount());
}

bool ThemeRoadToBillionaire::ForceFeature(std::string_view kind, std::string_view) {
  if (kind != "respin") return false;
  SlotPigController::Inst().forceRespin = true;
  return true;
}

void ThemeRoadToBillionaire::AddStateDigest(std::string& out, uint64_t bet) const {
  // The ladder's progress is written for bet 0 only; a call with another bet leaves out unchanged.
  if (bet != 0) return;
  out += "jps:";
  for (const PigJackPot& jp : ladder.jackPots)
    out += fmt::format(" {}", jp.progressived);
  out += "\n";
}

task::Task<bool> ThemeRoadToBillionaire::AfterReelDoneWinRespinGame() {
  // True tells the game that the feature has taken over the spin's end. The task is ready at once,
  // long before the feature is over; EndFeature calls AfterReelDone later to resume that end.
  if (!SlotPigController::Inst().TriggeredRespin()) return task::Task<bool>::Ready(false);
  OnTriggered();
  return task::Task<bool>::Ready(true);
}

void ThemeRoadToBillionaire::OnTriggered() {
  SlotEvent::Trigger("win", std::any(TaskEvent("win", "featuregame", gameId, 1)));
  SlotEffect& effect = SlotEffect::Inst();
  effect.Stop(true);
  // The trigger pigs open the list of stuck cells, and each respin step appends its new ones.
  stuckCells = _pigStickyIdx;
  pickedCells.clear();
  pickedPigs.clear();
  // Emptied before any pig is stuck, because the hit listener's emplace would otherwise keep an
  // old view for a cell used in the previous feature.
  screen_->hitPigs.clear();
  screen_->pickedNodes.clear();
  if (FeatureTaps::OnScreen() && !_pigStickyIdx.empty()) effect.StickSymbols(_pigStickyIdx, kPig);
  // This flag guards the rest of the feature: picks, payout and ending do nothing while it is
  // down, so a late call cannot pay twice.
  isRespiningState = true;
  FeatureStats::Inst().Trigger(kFeature);
  // The jackpot window of the game screen answers WIN_JACKPOT: the level is
  // shown here directly, with the pigs the trigger placed.
  SlotAudio::Inst().PlaySound("ring");
  pigCount = static_cast<uint16_t>(_pigHitCount);
  ShowJackPot(Guard([](ThemeRoadToBillionaire& t) { t.showRespin(); }));
}

void ThemeRoadToBillionaire::showRespin() {
  Screen& s = *screen_;
  ui::Ptr<ui::Component> content = gameui::Content(s.popup);
  // Page 0 of the popup is the announcement and page 1 the result. The popup is optional, and the
  // wait below goes on to the respins whether it was shown or not.
  if (content && FeatureTaps::OnScreen()) {
    themekit::SelectC1(content, 0);
    SlotTools::ShowPopupWindow(s.popup, "popup_open", true);
  }
  Later(2.0f, [](ThemeRoadToBillionaire& t) {
    Screen& sc = *t.screen_;
    if (ui::Alive(sc.popup) && sc.popup->showing()) SlotTools::ClosePopupWindow(sc.popup, false);
    SlotAudio::Inst().PlayMusic("free", true, true);
    t.startRespin();
  });
}

// [SECTION] respin

void ThemeRoadToBillionaire::startRespin() {
  // Counts the steps left without a new pig, not the total. Three empty steps take it 3, 2, 1, 0
  // and lead to the picks; a pig found on the second step sets it back to 3.
  respinTime = kRespins;
  // PreReelDoneHandler acts only while this is set, so it must be in place before the first roll.
  // It may hold a plain this because it is a member of the same object.
  onRespinResullt = [this](uint16_t pc) { onRespinStep(pc); };
  respin();
}

void ThemeRoadToBillionaire::showRemainTimes(bool picks, std::function<void()> listener) {
  ui::Ptr<ui::SkeletonLoader> mode = screen_->gameMode;
  const uint16_t left = picks ? pickTime : respinTime;
  // With no picks left the counter is hidden and the listener is not run, so a step that must go
  // on cannot wait for it in that case.
  if (picks && left == 0) {
    themekit::Show(mode, false);
    return;
  }
  themekit::Show(mode, true);
  // The animation names stop at 3, so five picks left play picks_3.
  themekit::PlayOnce(mode, fmt::format("{}{}", picks ? "picks_" : "spins_", std::min<uint16_t>(left, 3)),
                     std::move(listener));
}

void ThemeRoadToBillionaire::respin() {
  // Shown before the decrement: the first step plays spins_3 while respinTime goes from 3 to 2.
  // isRespin must be up before the roll, since the stand listener and PreReelDoneHandler use it to
  // tell a respin from an ordinary spin.
  showRemainTimes(false);
  isRespin = true;
  --respinTime;
  StartRespin();
}

void ThemeRoadToBillionaire::StartRespin() {
  SlotGame* game = Game();
  if (!game) return;
  // Only the per-step count and list restart here. _occupiedCells is left alone, unlike in
  // OnBeforeSpin, so the marks of pigs held from earlier steps remain.
  _pigHitCount = 0;
  _pigStickyIdx.clear();
  SlotPigController::Inst().Apply([this, game](uint16_t cell, uint16_t symbol) {
    if (cell >= game->_resultSymbols.size()) return;
    game->_resultSymbols[cell] = symbol;
    game->_occupiedCells[cell] = true;
    // A planner step never repeats a cell; a cell stuck already is not a new pig.
    if (std::find(stuckCells.begin(), stuckCells.end(), cell) != stuckCells.end()) return;
    ++_pigHitCount;
    _pigStickyIdx.push_back(cell);
    stuckCells.push_back(cell);
  });
  if (game->_controller)
    game->_controller->RandomSymbols(static_cast<uint16_t>(game->_row), game->_resultSymbols);
  FeatureStats::Inst().Count(kFeature, "respin steps");

  std::vector<std::shared_ptr<SlotReel>> reels;
  if (FeatureTaps::OnScreen()) {
    for (const auto& reel : game->_reels)
      if (reel) reels.push_back(reel);
  }
  // The stop is deferred, not called directly, because the handler of one step starts the next;
  // direct calls would nest the whole respin inside the first step.
  if (reels.empty()) {
    // Nothing to roll: the step ends on the next frame as if its reels had stopped.
    SlotTools::LaterCall(0, [] {
      if (SlotGame* g = SlotGame::Inst()) g->OnReelDone();
    });
    return;
  }
  // At least 1, so that the clamp below has a valid range even on a grid without columns.
  const int columns = std::max(game->_col, 1);
  for (size_t i = 0; i < reels.size(); ++i) {
    const int column = std::clamp(reels[i]->GetReelIdx(), 0, columns - 1);
    std::vector<uint16_t> syms;
    for (int row = 0; row < game->_row; ++row) {
      // Cells are numbered row by row: with 5 columns, column 2 in row 1 is cell 7. A cell beyond
      // the result list gets symbol 0.
      const size_t cell = static_cast<size_t>(column + columns * row);
      syms.push_back(cell < game->_resultSymbols.size() ? game->_resultSymbols[cell] : 0);
    }
    SlotReel::Action stopped;
    // Only the last reel in the list reports the end, so a step calls OnReelDone once and not once
    // per reel.
    if (i + 1 == reels.size()) {
      stopped = [] {
        if (SlotGame* g = SlotGame::Inst()) g->OnReelDone();
      };
    }
    reels[i]->Roll(syms, std::move(stopped), false);
  }
}

task::Task<bool> ThemeRoadToBillionaire::PreReelDoneHandler() {
  // All three must hold, or the stop belongs to an ordinary spin and is left to the game.
  // Returning true means the feature has dealt with this stop, and the next roll may already be
  // under way by then.
  if (!isRespiningState || !isRespin || !onRespinResullt) return task::Task<bool>::Ready(false);
  onRespinResullt(static_cast<uint16_t>(_pigHitCount));
  return task::Task<bool>::Ready(true);
}

void ThemeRoadToBillionaire::onRespinStep(uint16_t pc) {
  // Lowered first because this step is over; respin raises it again if another one follows.
  isRespin = false;
  if (pc > 0) {
    pigCount = static_cast<uint16_t>(pigCount + pc);
    SlotAudio::Inst().PlaySoundLong("feature_feedback");
    // No listener is passed, so the next roll does not wait for the jackpot light.
    ShowJackPot({});
    respinTime = kRespins;
    respin();
    return;
  }
  if (respinTime == 0) {
    startPick();
    return;
  }
  respin();
}

// [SECTION] picks

std::vector<uint16_t> ThemeRoadToBillionaire::Pickable() const {
  std::vector<uint16_t> out;
  for (uint16_t cell : stuckCells)
    if (!pickedCells.count(cell)) out.push_back(cell);
  return out;
}

void ThemeRoadToBillionaire::OfferPicks() {
  // The old offers go first, so a path is not offered twice when the choice is renewed after each
  // pick.
  WithdrawPicks();
  for (uint16_t cell : Pickable()) {
    View v = StuckView(cell);
    if (!ui::Alive(v)) continue;
    std::string path = ui::Query::PathOf(*v);
    BotChoices::Inst().Add(path);
    screen_->offered.push_back(std::move(path));
  }
}

void ThemeRoadToBillionaire::WithdrawPicks() {
  if (!screen_) return;
  for (const std::string& path : screen_->offered)
    BotChoices::Inst().Withdraw(path);
  screen_->offered.clear();
}

void ThemeRoadToBillionaire::startPick() {
  pickTime = kPicks;
  pickCount = 0;
  // Fixed here because a MOVEUP raises pigCount without adding a pig to tap. With 8 pigs and one
  // MOVEUP the jackpot counts 9, but the picks still end after 8.
  totalPigCount = pigCount;
  pickedPigs.clear();
  pickedCells.clear();
  screen_->pickedNodes.clear();
  screen_->revealing = false;
  FeatureStats::Inst().Histogram(kFeature, "pigs stuck", static_cast<int64_t>(stuckCells.size()));
  if (!FeatureTaps::OnScreen()) {
    // Nobody taps: the first pig still untapped is taken each time.
    while (pickTime != 0 && pickCount != totalPigCount && !Pickable().empty()) {
      // A refused pick leaves the first pickable cell the same, so without this break the loop
      // would try it for ever.
      if (!PickCell(Pickable().front())) break;
    }
    onPickComplete();
    return;
  }
  // One living view is enough to play. With none, no tap could arrive and the feature would not
  // reach its payout.
  bool tappable = false;
  for (uint16_t cell : stuckCells)
    tappable = tappable || ui::Alive(StuckView(cell));
  if (!tappable) {
    core::Log::Errorf("{}: the pick game has nothing to tap (no \"GameCoin\"); it goes to the payout",
                      gameId);
    Later(0.5f, [](ThemeRoadToBillionaire& t) { t.onPickComplete(); });
    return;
  }
  // The win animations left in the effect layer would catch the taps meant
  // for the pigs under them: the layer's own handler finds the pig by position.
  LetTapsThrough(SlotEffect::Inst().GetRootObj());
  SlotEffect::Inst().StartPick();
  showRemainTimes(true);
  OfferPicks();
}

bool ThemeRoadToBillionaire::PickCell(uint16_t cell) {
  Screen& s = *screen_;
  // A tap is refused outside the feature, during a reveal, with no picks left, on a pig already
  // picked and on a cell without a stuck pig. No state has changed at this point, so a refused tap
  // costs nothing.
  if (!isRespiningState || s.revealing || pickTime == 0 || pickedCells.count(cell) ||
      std::find(stuckCells.begin(), stuckCells.end(), cell) == stuckCells.end())
    return false;
  SlotPigController& planner = SlotPigController::Inst();
  if (!planner.GetPig(cell)) return false;
  SlotAudio::Inst().PlaySound("feature_break");
  // Spent before the planner is asked, which is therefore told how many picks remain after this
  // one. A PICK2 taken with 2 left goes to 1 and then to 3.
  --pickTime;
  showRemainTimes(true);
  SlotPigIcon& p = *planner.Pick(cell, pickTime);
  FeatureStats& stats = FeatureStats::Inst();
  stats.Histogram(kFeature,
                  fmt::format("pick {} kind (0 coin 1 diamond 2 moveup 3 pick1 4 pick2)", pickCount + 1),
                  static_cast<int64_t>(p.type));
  stats.Histogram(kFeature, fmt::format("kind at {} picks left", pickTime), static_cast<int64_t>(p.type));
  ++pickCount;
  // The kind's effect: decided here, shown by the reveal.
  std::vector<SlotPigIcon*> earlier = pickedPigs;
  const uint64_t b = Bet();
  switch (p.type) {
    case PIGTYPE::DIAMOND:
      for (SlotPigIcon* e : earlier)
        if (e) e->coin += b;
      break;
    case PIGTYPE::MOVEUP:
      // Raises the jackpot level only; no cell is added to stuckCells.
      ++pigCount;
      break;
    case PIGTYPE::PICK1:
      pickTime = static_cast<uint16_t>(pickTime + 1);
      break;
    case PIGTYPE::PICK2:
      pickTime = static_cast<uint16_t>(pickTime + 2);
      break;
    case PIGTYPE::COIN:
      break;
  }
  pickedPigs.push_back(&p);
  pickedCells.insert(cell);
  // Without a screen the caller takes the next pick itself.
  if (!FeatureTaps::OnScreen()) return true;
  View view = StuckView(cell);
  if (!ui::Alive(view)) {
    // With no view to animate, the pick ends here at once, by the same test the reveal uses when
    // it is done.
    PickDone(pickTime != 0 && pickCount != totalPigCount && !Pickable().empty());
    return true;
  }
  // Raised before the reveal starts, because PickDone at the end of its chain is what lowers it.
  s.revealing = true;
  s.pickedNodes[cell] = view;
  RevealPick(cell, p, std::move(earlier));
  return true;
}

// Shows a result PickCell has already settled, as a chain of callbacks: the z_5 reveal, then for
// kinds other than COIN the light, the kind's effect and the pig's own coin, and last PickDone. A
// COIN goes straight from the reveal to PickDone. If one link did not call the next, revealing
// would stay up and the picks would stop.
void ThemeRoadToBillionaire::RevealPick(uint16_t cell, SlotPigIcon& p, std::vector<SlotPigIcon*> earlier) {
  View view = StuckView(cell);
  switch (p.type) {
    case PIGTYPE::COIN:
      setCoin(view, p, false);
      break;
    case PIGTYPE::DIAMOND:
      SelectNamed(view, "coinboost");
      break;
    case PIGTYPE::MOVEUP:
      SelectNamed(view, "moveup");
      break;
    case PIGTYPE::PICK1:
      SelectNamed(view, "pick1");
      break;
    case PIGTYPE::PICK2:
      SelectNamed(view, "pick2");
      break;
  }
  // Taps and offers are both suspended while the reveal runs; PickDone brings them back if picks
  // remain.
  SlotEffect::Inst().PausePick(true);
  WithdrawPicks();
  const PIGTYPE type = p.type;
  // Points to the planner's own icon, so the coin shown later is whatever it holds at that moment.
  const SlotPigIcon* pig = &p;
  std::weak_ptr<ui::Component> weakView = view;
  // The test runs when the reveal ends and so sees picks added by PICK1 or PICK2. A bonus drawn on
  // the last pick therefore keeps the game going.
  auto done = Guard([](ThemeRoadToBillionaire& t) {
    t.PickDone(t.pickTime != 0 && t.pickCount != t.totalPigCount && !t.Pickable().empty());
  });
  auto toCoin = Guard([weakView, pig, done](ThemeRoadToBillionaire& t) {
    SlotAudio::Inst().PlaySoundLong("feature_effect");
    View v = weakView.lock();
    themekit::PlayOnce(v ? Loader(v, "light") : nullptr, "z_6",
                       t.Guard([weakView, pig, done](ThemeRoadToBillionaire& t2) {
                         t2.setCoin(weakView.lock(), *pig, false);
                         done();
                       }));
  });
  auto revealed = Guard([type, weakView, earlier, toCoin, done](ThemeRoadToBillionaire& t) {
    if (type == PIGTYPE::COIN) {
      done();
      return;
    }
    SlotAudio::Inst().PlaySound("feature_effect");
    View v = weakView.lock();
    themekit::PlayOnce(v ? Loader(v, "light") : nullptr, "z_6",
                       t.Guard([type, earlier, toCoin](ThemeRoadToBillionaire& t2) {
                         SlotAudio::Inst().PlaySoundLong("feature_feedback");
                         if (type == PIGTYPE::DIAMOND) {
                           // A diamond picked first has nothing to raise, and the loop below would
                           // not reach toCoin with an empty list.
                           if (earlier.empty()) {
                             toCoin();
                             return;
                           }
                           for (size_t i = 0; i < earlier.size(); ++i) {
                             const SlotPigIcon* e = earlier[i];
                             View ev = e ? t2.StuckView(e->idx) : nullptr;
                             std::weak_ptr<ui::Component> weakEv = ev;
                             themekit::PlayOnce(ev ? Loader(ev, "light") : nullptr, "z_6",
                                                t2.Guard([weakEv, e, i, toCoin](ThemeRoadToBillionaire& t3) {
                                                  t3.setCoin(weakEv.lock(), *e, false);
                                                  // The earlier pigs light up together, but only the
                                                  // first carries the chain on; otherwise PickDone
                                                  // would run once for each of them.
                                                  if (i == 0) toCoin();
                                                }));
                           }
                           return;
                         }
                         if (type == PIGTYPE::MOVEUP) {
                           // The reveal waits for the light of the new level, or goes on at once
                           // if there is no light for it.
                           t2.ShowJackPot(toCoin);
                           return;
                         }
                         // PickCell showed the count before the bonus was added, so it is shown
                         // again with the extra picks.
                         t2.showRemainTimes(true);
                         toCoin();
                       }));
  });
  themekit::PlayOnce(Loader(view, "light"), "z_5", revealed);
}

void ThemeRoadToBillionaire::PickDone(bool more) {
  screen_->revealing = false;
  if (more) {
    SlotEffect::Inst().PausePick(false);
    OfferPicks();
    return;
  }
  // Picking is closed before the pause, so no tap is taken between the last reveal and the payout.
  SlotEffect::Inst().StopPick();
  WithdrawPicks();
  Later(0.5f, [](ThemeRoadToBillionaire& t) { t.onPickComplete(); });
}

// [SECTION] payout

void ThemeRoadToBillionaire::onPickComplete() {
  if (!isRespiningState) return;
  SlotPigController& planner = SlotPigController::Inst();
  for (uint16_t cell : Pickable()) {
    // The pigs left over are drawn with -1 in place of a number of picks left. They are shown grey
    // and not added to pickedPigs, so they are not paid.
    SlotPigIcon* pig = planner.Pick(cell, -1);
    if (pig) setCoin(StuckView(cell), *pig, true);
  }
  planner.Sort(pickedPigs);
  themekit::Show(screen_->coinAdded, true);
  // The coins as they are now: the icons are shared and may be drawn again later.
  std::vector<std::pair<uint16_t, uint64_t>> pays;
  for (const SlotPigIcon* p : pickedPigs)
    if (p) pays.emplace_back(p->idx, p->coin);
  FeatureStats::Inst().Histogram(kFeature, "picks made", static_cast<int64_t>(pays.size()));
  // Pays one pig. Only the last one carries the step to the jackpot, which begins when its coin
  // animation has ended, so the jackpot follows all the coins.
  auto pay = [](ThemeRoadToBillionaire& t, uint16_t cell, uint64_t coin, bool last) {
    View v = t.StuckView(cell);
    themekit::PlayOnce(v ? Loader(v, "light") : nullptr, "z_6");
    FeatureStats::Inst().Book(kFeature, "picks", num::BigInt(coin));
    if (SlotGame* game = Game()) game->UpdateReward(coin, true);
    SlotUIMaster::Inst().Trigger(SlotUIMSG::STEP_WIN, std::any(coin));
    SlotAudio::Inst().PlaySoundLong("feature_result");
    auto next =
        last ? t.Guard([](ThemeRoadToBillionaire& t2) { t2.onJackPotComplete(); }) : std::function<void()>{};
    themekit::PlayOnce(t.screen_->coinAdded, "c_4", next);
  };
  // Without a payment there is no last one to lead on, so the jackpot is called directly.
  if (pays.empty()) {
    onJackPotComplete();
    return;
  }
  if (!FeatureTaps::OnScreen()) {
    for (size_t i = 0; i < pays.size(); ++i)
      pay(*this, pays[i].first, pays[i].second, i + 1 == pays.size());
    return;
  }
  for (size_t i = 0; i < pays.size(); ++i) {
    const uint16_t cell = pays[i].first;
    const uint64_t coin = pays[i].second;
    const bool last = i + 1 == pays.size();
    // One pig per second: three picks are paid after 1, 2 and 3 seconds. The values are captured
    // by copy because the list is gone by the time the calls run.
    Later(static_cast<float>(i + 1),
          [pay, cell, coin, last](ThemeRoadToBillionaire& t) { pay(t, cell, coin, last); });
  }
}

void ThemeRoadToBillionaire::onJackPotComplete() {
  // paying_ stays up until EndFeature, so a second call during the result popup cannot award the
  // jackpot again.
  if (!isRespiningState || paying_) return;
  paying_ = true;
  Screen& s = *screen_;
  // The capped level is for the statistics only; Award receives the full pigCount.
  const int level = std::min<int>(pigCount, SlotPigController::kMaxPigs);
  jpCoin = ladder.Award(pigCount, isFreeGame, Bet());
  FeatureStats& stats = FeatureStats::Inst();
  stats.Histogram(kFeature, "features per jackpot level", level);
  stats.Book(kFeature, "jackpot", num::BigInt(jpCoin));
  uint64_t sum = 0;
  for (const SlotPigIcon* p : pickedPigs)
    if (p) sum += p->coin;
  // For the win display only. The coins were added to the reward one by one in the payout, so just
  // the jackpot is added below: coins of 1000 and a jackpot of 5000 add 5000 here, while the
  // display shows 6000.
  totalGold = sum + jpCoin;
  if (SlotGame* game = Game()) {
    game->ClearReels();
    game->UpdateReward(jpCoin, true);
  }
  themekit::Show(s.coinAdded, false);
  themekit::Show(s.gameMode, false);
  // Cleared only after the sum has been taken from it.
  pickedPigs.clear();
  s.pickedNodes.clear();
  ui::Ptr<ui::Component> content = FeatureTaps::OnScreen() ? gameui::Content(s.popup) : nullptr;
  auto collect = content ? gameui::Need<ui::Button>(content, "collect") : nullptr;
  // Without a button nobody could confirm, so the feature collects by itself. This is the normal
  // way without a screen; it is logged only when the popup has content but no button.
  if (!collect) {
    s.hitPigs.clear();
    if (content) core::Log::Errorf("{}: \"{}\" has no collect; the feature ends without it", gameId, kPopup);
    Collect();
    return;
  }
  themekit::SelectC1(content, 1);
  // The jackpot and the picked coins have separate texts, and the pig count beside them is the
  // full one, with MOVEUP picks included.
  gameui::SetText(gameui::Need<ui::TextField>(content, "free_win_gold"), gameui::CoinText(jpCoin));
  gameui::SetText(gameui::Need<ui::TextField>(content, "free_win_gold1"), gameui::CoinText(sum));
  if (View n21 = gameui::Need<ui::Component>(content, "n21"))
    gameui::SetText(gameui::Need<ui::TextField>(n21, "num"), std::to_string(pigCount));
  SlotTools::ShowPopupWindow(s.popup, "popup_open", true);
  s.hitPigs.clear();
  themekit::OfferOnce(collect, Guard([](ThemeRoadToBillionaire& t) { t.Collect(); }));
}

void ThemeRoadToBillionaire::Collect() {
  Screen& s = *screen_;
  FeatureTaps::WithdrawPopup(kPopup);
  // EndFeature is passed as the callback of the win display, so the feature's state and stuck pigs
  // stay until that display reports back.
  SlotUIMaster::Inst().TriggerWin(totalGold, Guard([](ThemeRoadToBillionaire& t) { t.EndFeature(); }), true);
  if (ui::Alive(s.popup) && s.popup->showing()) SlotTools::ClosePopupWindow(s.popup, false);
  if (FeatureTaps::OnScreen()) SlotEffect::Inst().ResetRootObjListener();
  SlotAudio::Inst().PlayMusic("bg", false, true);
}

void ThemeRoadToBillionaire::EndFeature() {
  // A second callback finds the flag already down and does not resume the spin twice.
  if (!isRespiningState) return;
  ResetProgress();
  // After the award, so the ladder texts roll from the amounts last shown to what the levels hold
  // now.
  updateJackPots(isFreeGame, Bet());
  SlotEffect::Inst().ClearStickSymbols();
  // Lowered before the deferred AfterReelDone, so the resumed spin end no longer finds the game
  // inside the feature.
  isRespiningState = false;
  paying_ = false;
  onRespinResullt = nullptr;
  stuckCells.clear();
  pickedCells.clear();
  FeatureStats::Inst().Count(kFeature, "features ended");
  TaskTypeController::EndFeatureTirgger(jpCoin);
  // The trigger spin's own end goes on from where the feature took it
  // over: a free game it won too is still announced, and the spin ends the
  // way every spin does (the bottom bar's respin end alone would drop both).
  SlotTools::LaterCall(0, [] {
    if (SlotGame* game = Game()) game->AfterReelDone();
  });
}
