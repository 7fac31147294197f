/*
 * Runs three collection meters, each of which opens a feature of one spin when full. Control
 * passes from Full through Open and Intro to the feature's own step, then through FeatureSpin and
 * Result to End. End calls Next, which opens a queued feature or hands the engine's spin-end chain
 * on, so every route through a feature has to reach it. Features arm flags and listeners before
 * their spin, and the hooks at the bottom use them up during it. Delayed callbacks hold a weak
 * copy of alive_ and check it before touching the theme.
 */
#include "ThemeGame/Themes/Themes/ThemeMagicunicorn.h"

#include <algorithm>

#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/Common/StepTaskManager.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotEffect/ElementData.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/SlotGame/SlotThemeData.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeMagicunicornLamp.h"
#include "platform/core/Log.h"
#include "platform/task/Awaitables.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kPopup = "popup_featuregame";
constexpr int kRows = 3;
constexpr int kColumns = 5;
constexpr float kFlight = 0.8f;
constexpr float kSceneBackDelay = 2.0f;
constexpr float kWinEffectScale = 1.3f;

// Joins the game types into the bit mask AddSym takes; an empty list gives 0.
int32_t Kinds(std::initializer_list<SlotGameType> kinds) {
  int32_t mask = 0;
  for (SlotGameType k : kinds)
    mask |= static_cast<int32_t>(k);
  return mask;
}

std::string Feature(const std::string& type) {
  return "unicorn " + type;
}

// The numbers equal the popup pages passed to Result. Open looks just at the sign: -1 marks a type
// that has no feature.
int Page(const std::string& type) {
  if (type == "butterfly") return 0;
  if (type == "lotus") return 1;
  if (type == "mushroom") return 2;
  return -1;
}

// The data file's `name` under the key the engine's line reader takes.
json::Node Rekeyed(const json::Node& doc, const std::string& name, const char* key) {
  // The result is a new document with the single entry `key`, or an empty object if `name` is
  // absent. ReadPaylines uses it to present "payline2" under the name "payline".
  json::Document d = json::Document::object();
  if (const json::Document* raw = doc[name].raw()) d[key] = *raw;
  return json::Node(std::move(d));
}

void SetSize(SlotGame& game, int rows) {
  if (game._controller) game._controller->SetSize(static_cast<uint16_t>(rows), kColumns);
}

}  // namespace

ThemeMagicunicorn::ThemeMagicunicorn() : alive_(std::make_shared<bool>(true)) {}

// The timer's callbacks capture this, so it is stopped before the object goes.
ThemeMagicunicorn::~ThemeMagicunicorn() {
  dropTimer_.Kill();
}

void ThemeMagicunicorn::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  // A fresh token makes callbacks left from an earlier load expire, even though the theme object
  // is the same.
  alive_ = std::make_shared<bool>(true);
  lamps_.clear();
  collects_.clear();
  pending_.clear();
  SlotExcludeFeature& ex = SlotExcludeFeature::Inst();
  ex.AddSym(kShownSymbol,
            Kinds({SlotGameType::FREE_GAME, SlotGameType::MAIN_GAME, SlotGameType::FEATURE_GAME}));
  // Unlike the shown symbol above, these three are not registered for the main game.
  for (uint16_t sym : {11, 12, 7})
    ex.AddSym(sym, Kinds({SlotGameType::FREE_GAME, SlotGameType::FEATURE_GAME}));
}

void ThemeMagicunicorn::OnGameExit() {
  // The token goes first, so a callback that fires during the rest of the teardown already finds
  // the theme gone.
  alive_.reset();
  dropTimer_.Kill();
  lamps_.clear();
  collects_.clear();
  pending_.clear();
  posList_.clear();
  _magicunicornListener = nullptr;
  _magicunicornListener2 = nullptr;
  readyChangeSomePos13Effect = readyChangeAll13Effect = modifyResultAfterSpin = running_ = false;
  ElementData::Instance().ClearAllInCollect();
  FeatureTaps::WithdrawPopup(kPopup);
  start_.reset();
  gameView_.reset();
  SlotGameTheme<>::OnGameExit();
}

// [SECTION] set-up

void ThemeMagicunicorn::InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
  gameView_ = std::move(gameView);
  const std::string type = collect._type;
  SlotGame* game = SlotGame::Inst();
  // 14 is only ever shown: a node holding it wears another symbol's picture and keeps its symbol.
  if (game) {
    for (const auto& reel : game->_reels) {
      if (!reel) continue;
      for (const auto& node : reel->GetSymbols())
        if (node && node->GetSymbol() == kShownSymbol) node->SetFrame(SlotRandom::GetSlotRandom(1, 12));
    }
  }
  // For type "lotus" the lamp gets the names "unicorn_lotus lamp_1", "unicorn_lotus lamp_2" and
  // "unicorn_lotus lamp_1" again.
  const std::string stem = "unicorn_" + type + " lamp_";
  ui::Ptr<ui::Object> loader;
  if (gameView_) {
    loader = gameView_->FindChild("effect_" + type);
    if (!loader) core::Log::Errorf("{}: no lamp \"effect_{}\"; it shows nothing", gameId, type);
    // Each type gets a holder of its own in the main content. Drop puts the lotus pictures into
    // the one stored under "lotus".
    if (const View& root = ElementData::Instance().GetMainContent(); ui::Alive(root)) {
      auto holder = std::make_shared<ui::Component>();
      holder->name = "Collect";
      root->AddChild(holder);
      collects_[type] = holder;
    }
  }
  // The lamp is made even when its loader was not found, so the meter's callbacks work the same
  // either way.
  auto lamp = std::make_shared<MeterLamp>(loader, MeterLamp::Names{stem + "1", stem + "2", stem + "1"});
  lamp->Idle();
  lamps_[type] = lamp;
  // The config's callback must not keep the lamp alive: once lamps_ is cleared, the lock fails and
  // the arrival is ignored.
  std::weak_ptr<MeterLamp> weakLamp = lamp;
  std::weak_ptr<bool> alive = alive_;
  config._playeffect = [weakLamp] {
    if (auto l = weakLamp.lock()) l->Arrive();
  };
  // Called when a meter is full. It either queues the type or books a spin-end handler, and calls
  // next in both cases, even after the theme has gone, so that the collector can carry on.
  config._onCollectedListener = [this, alive, type](SlotCollectConfig::Action next) {
    if (!alive.expired()) {
      if (running_) {
        // Filled by a feature's own spin: it opens when that feature has ended, not inside it.
        pending_.push_back(type);
      } else if (SlotGame* g = SlotGame::Inst()) {
        // The feature waits for the filling spin to end: its wins are credited first.
        g->PushSpinEndHandler([this, alive, type] {
          // Whoever takes a spin-end handler has to pass the chain on. A live theme does that
          // through Next after the feature; a theme that has gone does it right here.
          if (!alive.expired()) {
            Full(type);
          } else if (SlotGame* game = SlotGame::Inst()) {
            game->HandNextSpinEndHandler();
          }
        });
      }
    }
    if (next) next();
  };
}

void ThemeMagicunicorn::InitSlotGame(View gameView, View effectRoot) {
  SlotGameTheme<>::InitSlotGame(gameView, effectRoot);
  SlotEffect::Inst().SetSkeletonScale(kWinEffectScale);
  if (gameView) gameView_ = gameView;
  SlotGame* game = SlotGame::Inst();
  if (!game || !gameView_) return;
  // A part that is not found is logged and set-up goes on; the steps that use it check for it
  // again.
  auto missing = [this](const std::string& what) {
    core::Log::Errorf("{}: no {}; the features go on without it", gameId, what);
  };
  start_ = std::dynamic_pointer_cast<ui::Component>(gameView_->FindChild("featuregame_start"));
  if (start_) {
    start_->SetVisible(false);
    n12_ = std::dynamic_pointer_cast<ui::SkeletonLoader>(start_->FindChild("n12"));
    if (n12_.expired()) missing("intro loader \"n12\"");
  } else {
    missing("intro \"featuregame_start\"");
  }
  trans_ = std::dynamic_pointer_cast<ui::SkeletonLoader>(gameView_->FindChild("trans"));
  if (trans_.expired()) missing("scene-change loader \"trans\"");
  // The count is checked before the transition is taken by index.
  if (gameView_->numTransitions() > 0) {
    scene_ = gameView_->TransitionAt(0);
  } else {
    missing("scene-change transition");
  }
  c1_ = gameView_->FindController("c1");
  if (c1_.expired()) missing("controller \"c1\" of the game view");

  // The butterfly's reels: five columns of five rows with a presenter of their own. They
  // show their symbols as the main reels do: the theme sets no symbol of its own.
  game->_featureReels.clear();
  // The names run from "feature_r1" to "feature_r5". A reel that is not found is skipped, so the
  // list can be shorter than five, while the others keep their true column number c.
  for (int c = 0; c < kColumns; ++c) {
    const std::string name = "feature_r" + std::to_string(c + 1);
    auto reel = std::dynamic_pointer_cast<ui::Component>(gameView_->FindChild(name));
    if (!reel) {
      missing("feature reel \"" + name + "\"");
      continue;
    }
    game->_featureReels.push_back(
        std::make_shared<SlotReel>(reel, c, static_cast<uint16_t>(kFeatureRows), kColumns, false));
  }
  auto root = std::dynamic_pointer_cast<ui::Component>(gameView_->FindChild("effect_feature"));
  if (!root) missing("feature win presenter \"effect_feature\"");
  // Set-up can run again on the same game, so the previous presenter is disposed before it is
  // replaced. The new one is given the feature reels, which is why they are collected first.
  if (game->_featureEffect) game->_featureEffect->Dispose();
  game->_featureEffect = std::make_shared<SlotEffect>();
  if (root) game->_featureEffect->Init(root, game->_featureReels, game->_effectDef, kFeatureRows, kColumns);
}

// [SECTION] opening

void ThemeMagicunicorn::Full(const std::string& type) {
  std::weak_ptr<bool> alive = alive_;
  // Runs after the lamp's full animation, or at once without a lamp. If the theme has gone by
  // then, the spin-end chain must still move on.
  auto open = [this, alive, type] {
    if (!alive.expired()) {
      Open(type);
    } else if (SlotGame* game = SlotGame::Inst()) {
      game->HandNextSpinEndHandler();
    }
  };
  auto it = lamps_.find(type);
  if (it == lamps_.end() || !it->second) {
    open();
    return;
  }
  it->second->Full(open);
}

// Queued meters open one at a time, oldest first, and the spin-end chain moves on when none is
// left. If lotus and then mushroom filled during a butterfly spin, lotus opens first, mushroom
// opens after it, and then the chain is handed on.
void ThemeMagicunicorn::Next() {
  if (!pending_.empty()) {
    const std::string type = pending_.front();
    pending_.erase(pending_.begin());
    Full(type);
    return;
  }
  if (SlotGame* game = SlotGame::Inst()) game->HandNextSpinEndHandler();
}

void ThemeMagicunicorn::Open(const std::string& type) {
  const int page = Page(type);
  // An unknown type must still go through Next, or the spin-end chain would stop here.
  if (page < 0) {
    core::Log::Errorf("{}: a meter of type \"{}\" opens nothing; the spin goes on", gameId, type);
    Next();
    return;
  }
  FeatureStats::Inst().Trigger(Feature(type));
  // From here until End, newly filled meters are queued and OnWin adds its wins to spunWin_, which
  // therefore starts at 0.
  running_ = true;
  spunWin_ = 0;
  SlotGame* game = SlotGame::Inst();
  std::weak_ptr<bool> alive = alive_;
  if (type == "butterfly") {
    // Butterfly sets its promised win and the five-row controller size before the intro; the
    // game's own row count follows in ButterflyIn, after the scene has changed.
    if (game && game->_controller) game->_controller->isMustWin = true;
    SlotEffect::Inst().isUseFeature = true;
    if (game) SetSize(*game, kFeatureRows);
    Intro(type, [this, alive] {
      if (!alive.expired()) ButterflyIn();
    });
    return;
  }
  ElementData::Instance().GetTemporaryElementsPos();
  if (type == "lotus") {
    // Cells left from an earlier lotus would make Drop refuse them, so the list starts empty.
    posList_.clear();
    MoveParticles("progress_lotus");
    Intro(type, [this, alive] {
      if (!alive.expired()) LotusSpin();
    });
    return;
  }
  Intro(type, [this, alive] {
    if (!alive.expired()) MushroomSpin();
  });
}

// `then` must run whatever the view offers: after the intro animation if there is one, otherwise
// at once. Without it the feature would stay open with running_ set.
void ThemeMagicunicorn::Intro(const std::string& type, Step then) {
  if (!ui::Alive(start_)) {
    then();
    return;
  }
  start_->SetVisible(true);
  if (auto c = start_->FindController("start")) c->SetSelectedPage(type);
  auto n12 = n12_.lock();
  if (!ui::Alive(n12)) {
    then();
    return;
  }
  SkeletonLoaderExtend::SafelyPlayOnce(n12, "unicorn_collect_" + type, std::move(then));
}

void ThemeMagicunicorn::HideIntro() {
  if (ui::Alive(start_)) start_->SetVisible(false);
}

void ThemeMagicunicorn::ShowBlackBg(bool on) {
  if (const ui::Ptr<ui::Object>& bg = SlotEffect::Inst().GetBlackBG(); ui::Alive(bg)) bg->SetVisible(on);
}

// Puts the origin of the particle layer on the given meter, so that flights starting at {0, 0, 0}
// seem to leave from it. If the item or the layer is not found, the layer stays where it is.
void ThemeMagicunicorn::MoveParticles(const std::string& item) {
  if (!gameView_) return;
  ui::Ptr<ui::Object> target = gameView_->FindChild(item);
  ui::Ptr<ui::Component> layer = ElementData::Instance().GetParticlesObj();
  if (!target || !layer) {
    core::Log::Errorf("{}: no \"{}\" to fly from; the flights start where the layer is", gameId, item);
    return;
  }
  layer->SetPosition(target->TransformPoint({0, 0}, *gameView_));
}

// [SECTION] butterfly

void ThemeMagicunicorn::ResetTrans() {
  // The loader goes back to the first frame of "trans", so each scene change starts from the same
  // picture.
  if (auto t = trans_.lock(); ui::Alive(t) && t->statePtr())
    SkeletonLoaderExtend::SetFirstFrame(t->statePtr(), "trans");
}

// `mid` swaps the scene while the transition covers it, and `done` follows at its end. Without a
// transition or a screen both run immediately, in that same order.
void ThemeMagicunicorn::SceneChange(Step mid, Step done) {
  auto t = scene_.lock();
  if (!t || !FeatureTaps::OnScreen()) {
    mid();
    done();
    return;
  }
  // The hook has to be in place before Play starts the transition that reaches it.
  t->SetHook("Mid", std::move(mid));
  t->Play(std::move(done));
}

void ThemeMagicunicorn::ButterflyIn() {
  SlotAudio::Inst().PlaySound("trans");
  HideIntro();
  ResetTrans();
  std::weak_ptr<bool> alive = alive_;
  // The view and the paylines change at the middle of the transition; the spin waits for its end.
  SceneChange(
      [this, alive] {
        if (!alive.expired()) FeatureScene(true);
      },
      [this, alive] {
        if (alive.expired()) return;
        // The row count must be 5 before the spin starts, to go with the five-row paylines and the
        // controller size set in Open.
        if (SlotGame* game = SlotGame::Inst()) game->_row = kFeatureRows;
        FeatureSpin("butterfly", false, true, true, [this, alive] {
          if (!alive.expired()) ButterflyOut();
        });
      });
}

void ThemeMagicunicorn::ButterflyOut() {
  if (SlotGame* game = SlotGame::Inst()) {
    // The check is for the statistics alone. It holds when the result has 5 x 5 = 25 symbols and
    // as many lines are in force as "payline2" lists.
    const bool five = game->_row == kFeatureRows && game->_resultSymbols.size() == kFeatureRows * kColumns &&
                      game->_payLines.size() == game->GetBuffer()["payline2"].size();
    FeatureStats::Inst().Count(Feature("butterfly"),
                               five ? "spun 5 x 5 on \"payline2\"" : "spun on other lines");
    SetSize(*game, kRows);
  }
  std::weak_ptr<bool> alive = alive_;
  auto back = [this, alive] {
    if (alive.expired()) return;
    // The same transition serves both directions, so it is stopped and the loader rewound before
    // it plays again for the way back.
    if (auto t = scene_.lock()) t->Stop(true, false);
    ResetTrans();
    SceneChange(
        [this, alive] {
          if (!alive.expired()) FeatureScene(false);
        },
        [this, alive] {
          if (alive.expired()) return;
          // Cleared before Result, so End sees that the scene is already back and does not switch
          // it a second time.
          SlotEffect::Inst().isUseFeature = false;
          Result("butterfly", 0, true);
        });
  };
  // On a screen the feature reels stay in view for two seconds before the way back; without one
  // there is nothing to wait for.
  if (FeatureTaps::OnScreen()) {
    SlotTools::LaterCall(kSceneBackDelay, back);
  } else {
    back();
  }
}

void ThemeMagicunicorn::FeatureScene(bool on) {
  SlotGame* game = SlotGame::Inst();
  auto c1 = c1_.lock();
  if (on) {
    if (c1) c1->SetSelectedPage("feature");
    // The main reels' win display is stopped before the feature reels take over; the way back does
    // the same with the feature presenter.
    SlotEffect::Inst().Stop(true);
    ShowBlackBg(false);
    ReadPaylines("payline2", kFeatureRows);
    return;
  }
  ReadPaylines("payline", kRows);
  if (c1) c1->SetSelectedPage("default");
  if (game && game->_featureEffect) game->_featureEffect->Stop(true);
}

// Replaces the paylines in force with those under `key`, read for the given number of rows. If
// there is no game, no array or no usable line, it changes nothing and returns false.
bool ThemeMagicunicorn::ReadPaylines(const std::string& key, int rows) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return false;
  std::vector<std::vector<int32_t>> lines;
  if (game->GetBuffer()[key].IsArray())
    lines = SlotThemeData::ReadPayLines(Rekeyed(game->GetBuffer(), key, "payline"), rows, game->_col);
  if (lines.empty()) {
    core::Log::Errorf("{}: \"{}\" is missing or holds no usable line; the paylines in force stay", gameId,
                      key);
    return false;
  }
  game->UsePayLines(std::move(lines));
  return true;
}

// [SECTION] lotus

void ThemeMagicunicorn::LotusSpin() {
  SlotAudio::Inst().PlaySound("trans");
  HideIntro();
  std::weak_ptr<bool> alive = alive_;
  // An earlier drop timer must not run alongside the new one, as both would add cells to the same
  // list.
  dropTimer_.Kill();
  // One drop a second, kDrops times. When the timer has finished, the flag tells OnWin to show the
  // marked cells as the feature symbol. A cell drawn twice is refused, so fewer than kDrops cells
  // may be marked.
  dropTimer_ = tween::TweenClock::ui()
                   .Interval(
                       1.0, kDrops,
                       [this, alive] {
                         if (alive.expired()) return;
                         Drop(SlotRandom::GetSlotRandom(kColumns), SlotRandom::GetSlotRandom(kRows));
                       },
                       [this, alive] {
                         if (!alive.expired()) readyChangeSomePos13Effect = true;
                       })
                   .IgnoreTimeScale();
  // Armed before the spin: PreReelDoneHandler takes it and stamps the marked cells onto the reels
  // before they count as done.
  _magicunicornListener = [this, alive] {
    if (!alive.expired()) Stamp();
  };
  ShowBlackBg(true);
  if (SlotGame* game = SlotGame::Inst(); game && game->_controller) game->_controller->isMustWin = true;
  FeatureSpin("lotus", true, false, false, [this, alive] {
    if (!alive.expired()) Result("lotus", 1, true);
  });
}

// Sends one drop to a cell and returns false if that cell is already marked. The cell enters
// posList_ on landing, not at launch.
bool ThemeMagicunicorn::Drop(int column, int row) {
  const std::pair<int, int> cell{column, row};
  if (std::find(posList_.begin(), posList_.end(), cell) != posList_.end()) return false;
  std::weak_ptr<bool> alive = alive_;
  auto reached = [this, alive, cell] {
    // Checked again on landing, since another drop may have marked the cell during the flight.
    // Flights last 0.8 s and start 1 s apart, so an overlap is the exception.
    if (alive.expired() || std::find(posList_.begin(), posList_.end(), cell) != posList_.end()) return;
    posList_.push_back(cell);
    ElementData& data = ElementData::Instance();
    // The picture needs the lotus holder, but the cell counts as marked even without it.
    if (auto it = collects_.find("lotus"); it != collects_.end() && ui::Alive(it->second))
      data.TestCreate(cell.first, cell.second, it->second, kFeatureSymbol, data.GetPicPosAndGcom());
  };
  SlotGame* game = SlotGame::Inst();
  std::shared_ptr<SlotReel> reel;
  if (game && column >= 0 && column < static_cast<int>(game->_reels.size()))
    reel = game->_reels[static_cast<size_t>(column)];
  ElementData& data = ElementData::Instance();
  // A flight needs the view, the reel and the reel's root; if one of them is absent, the layer is
  // left null and the drop lands directly.
  ui::Ptr<ui::Component> layer = gameView_ && reel && reel->GetRootComp() ? data.GetParticlesObj() : nullptr;
  if (!layer) {
    // Nothing to fly over: the drop lands at once.
    SlotAudio::Inst().PlaySound("wild_lz");
    reached();
    return true;
  }
  // The cell's position is given within the reel, while the flight is measured in the particle
  // layer, so the point is converted from one to the other.
  const fx::Vec3 at = data.GetTemporaryPos(column, row);
  const ui::Vec2 to = reel->GetRootComp()->TransformPoint({at.x, at.y}, *layer);
  data.CreateParticleMove("FX_TuoWei01", {0, 0, 0}, {to.x, to.y, 0}, reached, kFlight);
  return true;
}

// Turns the marked cells into the feature symbol on the real reels, then clears the pictures that
// stood in front of them. In posList_, x is the column and y the row.
void ThemeMagicunicorn::Stamp() {
  ElementData& data = ElementData::Instance();
  SlotGame* game = SlotGame::Inst();
  FeatureStats::Inst().Histogram(Feature("lotus"), "cells stamped", static_cast<int64_t>(posList_.size()));
  if (game && !game->_reels.empty()) {
    for (const auto& [x, y] : posList_)
      data.SetFrameInGame(x, y, kFeatureSymbol, true);
  }
  data.ClearAllInCollect();
}

// [SECTION] mushroom

void ThemeMagicunicorn::MushroomSpin() {
  SlotAudio::Inst().PlaySound("trans");
  HideIntro();
  MoveParticles("progress_mushroom");
  std::weak_ptr<bool> alive = alive_;
  // `done` has to be called on both paths, because PreReelDoneHandler waits for it before the
  // reels may finish.
  _magicunicornListener2 = [this, alive](Step done) {
    if (alive.expired()) {
      done();
      return;
    }
    Exchange(std::move(done));
  };
  readyChangeAll13Effect = true;
  if (SlotGame* game = SlotGame::Inst(); game && game->_controller) game->_controller->isMustWin = true;
  // Set right before the spin, because AfterProduceWinResult applies it to the next result
  // produced.
  modifyResultAfterSpin = true;
  FeatureSpin("mushroom", false, true, false, [this, alive] {
    if (!alive.expired()) Result("mushroom", 2, true);
  });
}

// The exchange task receives `done` and reports its own end. It is called directly here when there
// are no reels or the task did not start, which a return of 0 tells.
void ThemeMagicunicorn::Exchange(Step done) {
  SlotGame* game = SlotGame::Inst();
  if (!game || game->_reels.empty()) {
    done();
    return;
  }
  if (StepTaskManager::Instance().StartManagedStepTask(ElementData::Instance().ExchangeATOB(done, 0)) == 0) {
    core::Log::Error("ThemeMagicunicorn: the exchange could not start; its cells keep 13");
    done();
  }
}

// Turns up to n cells that do not yet hold the feature symbol into it. With n or fewer such cells,
// all of them are turned.
void ThemeMagicunicorn::Mushroom(Grid& grid, int n) {
  std::vector<size_t> candidates;
  for (size_t i = 0; i < grid.size(); ++i)
    if (grid[i] != kFeatureSymbol) candidates.push_back(i);
  if (static_cast<int>(candidates.size()) <= n) {
    for (size_t i : candidates)
      grid[i] = kFeatureSymbol;
    return;
  }
  // Picks are drawn with repetition, so n is an upper limit: five picks of which two hit the same
  // cell turn four cells.
  for (int k = 0; k < n; ++k)
    grid[candidates[static_cast<size_t>(SlotRandom::GetSlotRandom(static_cast<int>(candidates.size())))]] =
        kFeatureSymbol;
}

// [SECTION] the feature spin and its result

void ThemeMagicunicorn::FeatureSpin(const std::string& type, bool isLong, bool resetBlackBg,
                                    bool featureReels, Step spun) {
  // `spun` runs when the spin has ended. If the spin cannot start, it is not called and the
  // feature goes straight to End with 0.
  SlotGame* game = SlotGame::Inst();
  if (!game) {
    End(type, 0);
    return;
  }
  if (!FeatureTaps::OnScreen() && game->_spinBtn) {
    // Without a screen the spin button's owner plays and books every spin: this one goes
    // through it too, its end handed back here.
    SlotPlayer* player = SlotPlayer::Inst();
    // The bet must be covered before the button is pressed. With too little gold the code falls
    // through to the refusal below.
    if (player && player->GetGold() >= num::BigInt(game->GetBet())) {
      std::function<void()> outer = game->_spinListener;
      // The listener is replaced for this one spin. The former one is put back before `spun` runs,
      // since that may lead straight to another feature spin.
      game->_spinListener = [outer, spun = std::move(spun)] {
        if (SlotGame* g = SlotGame::Inst()) g->_spinListener = outer;
        if (spun) spun();
      };
      game->_spinBtn->FireClick(false);
      return;
    }
  } else if (game->Spin(std::move(spun), isLong, resetBlackBg, featureReels)) {
    // Announced as the spin button announces its spins: whoever books spins sees this one too.
    SlotEvent::Trigger("spin", UniValue(++featureSpins_));
    // Nothing rolls without reels on a screen: they have stopped.
    if ((featureReels ? game->_featureReels : game->_reels).empty()) game->OnReelDone();
    return;
  }
  // Refused (too few coins): the feature ends with nothing won.
  core::Log::Errorf("{}: the {} feature spin did not start; the feature ends with 0", gameId, type);
  // No spin will use the promised win, so it is withdrawn before an ordinary spin could inherit
  // it.
  if (game->_controller) game->_controller->isMustWin = false;
  End(type, 0);
}

void ThemeMagicunicorn::Result(const std::string& type, int page, bool spun) {
  std::shared_ptr<SpinPipeline> current = SpinPipeline::Current();
  // The win shown is the total of the current spin's pipeline; without a pipeline, or if nothing
  // was spun, it is 0.
  const uint64_t win = spun && current ? current->totalWin() : 0;
  ui::Ptr<ui::Window> win_;
  if (FeatureTaps::OnScreen()) win_ = SlotTools::CreatePopupWindow(gameId, kPopup, {}, true, false);
  View content = win_ ? win_->content() : nullptr;
  if (FeatureTaps::OnScreen() && !content)
    core::Log::Errorf("{}: no popup \"{}\"; its win is collected at once", gameId, kPopup);
  if (content) {
    SlotTools::ShowPopupWindow(win_, "", true);
    if (auto c = content->FindController("c1")) c->SetSelectedIndex(page);
    if (auto t = std::dynamic_pointer_cast<ui::TextField>(content->FindChild("free_win_gold")))
      t->SetText(SlotTools::FormatGoldUnit(num::BigInt(win), 0, 11));
  }
  auto button = content ? std::dynamic_pointer_cast<ui::Button>(content->FindChild("collect")) : nullptr;
  // The button's action ends up holding these, so weak pointers avoid a cycle in which window and
  // button would keep themselves alive.
  std::weak_ptr<ui::Window> weakWin = win_;
  std::weak_ptr<ui::Button> weakButton = button;
  std::weak_ptr<bool> alive = alive_;
  auto collect = [this, alive, type, win, weakWin, weakButton] {
    if (auto b = weakButton.lock()) FeatureTaps::Withdraw(b);
    if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    if (!alive.expired()) End(type, win);
  };
  // Without a screen, a popup or a "collect" button nobody could press anything, so the feature
  // ends right away.
  if (!button) {
    collect();
    return;
  }
  // A second click before the window has closed must not call End again; the shared flag lets one
  // through.
  auto done = std::make_shared<bool>(false);
  button->SetTouchable(true);
  button->clickAction = [done, collect](const ui::TouchEvent&) {
    if (*done) return;
    *done = true;
    collect();
  };
  FeatureTaps::Offer(button);
}

void ThemeMagicunicorn::End(const std::string& type, uint64_t win) {
  // `win` is the amount the popup showed, while the records below use spunWin_, gathered in OnWin.
  // The histogram counts whole bets: a win of 250 at a bet of 100 is recorded as 2.
  SlotGame* game = SlotGame::Inst();
  // The feature spin is a paid spin: the engine has credited its win already, so the popup only
  // shows it; paying it here too would pay it twice.
  if (game && game->GetBet() > 0)
    FeatureStats::Inst().Histogram(Feature(type), "spin win in bets",
                                   static_cast<int64_t>(spunWin_ / game->GetBet()));
  // Every feature spin is promised a win: one that paid nothing shows here.
  if (spunWin_ == 0) FeatureStats::Inst().Count(Feature(type), "spins that paid nothing");
  // Its share of the return; the spin's record holds the credit itself.
  FeatureStats::Inst().AddCoins(Feature(type), FeatureStats::kWon, num::BigInt(spunWin_));
  // Reset after the last record that reads it.
  spunWin_ = 0;
  TaskTypeController::EndFeatureTirgger(win);
  // One-shot state ends with the feature: nothing leaks into the next spin.
  dropTimer_.Kill();
  _magicunicornListener = nullptr;
  _magicunicornListener2 = nullptr;
  readyChangeSomePos13Effect = readyChangeAll13Effect = modifyResultAfterSpin = false;
  // Must be cleared before Next, or meters filled by later ordinary spins would go on being
  // queued.
  running_ = false;
  if (type == "butterfly") {
    // Back on the main reels and lines whatever the feature reached (a refused spin stops early).
    if (SlotEffect::Inst().isUseFeature) {
      FeatureScene(false);
      SlotEffect::Inst().isUseFeature = false;
    }
    if (game) {
      SetSize(*game, kRows);
      // Before the end action: the next spin may start inside it.
      game->_row = kRows;
      // Serves the statistics alone: the number of lines and the controller page show whether the
      // main scene is back.
      const bool back = game->_payLines.size() == game->GetBuffer()["payline"].size() &&
                        (c1_.expired() || c1_.lock()->selectedPage() == "default");
      FeatureStats::Inst().Count(Feature("butterfly"),
                                 back ? "ended 5 x 3 on \"payline\"" : "ended on other lines");
    }
    ShowBlackBg(false);
  } else if (type == "lotus") {
    ElementData::Instance().ClearAllInCollect();
    if (win == 0) ShowBlackBg(false);
  }
  // Last, because it may open the next queued feature or let the next spin begin, and both need
  // the state above to be reset.
  Next();
}

// [SECTION] hooks on every spin

void ThemeMagicunicorn::AfterProduceWinResult(Grid& grid) {
  SlotGameTheme<>::AfterProduceWinResult(grid);
  if (modifyResultAfterSpin) {
    // Cleared at once, so that a single result is changed for each mushroom feature.
    modifyResultAfterSpin = false;
    // Cells are counted before and after because repeated picks can turn fewer than were asked
    // for.
    const auto before = std::count(grid.begin(), grid.end(), kFeatureSymbol);
    Mushroom(grid, SlotRandom::GetSlotRandom(4, 6));
    FeatureStats::Inst().Histogram(Feature("mushroom"), "cells turned to 13",
                                   std::count(grid.begin(), grid.end(), kFeatureSymbol) - before);
  }
  // A stored setting, off by default, fills the whole grid with one of the symbols 7, 11 or 12. It
  // runs after the mushroom change and so overwrites it too.
  if (SlotDB::Inst("default").GetBool("easy collect", false)) {
    static constexpr uint16_t kEasy[] = {7, 11, 12};
    const uint16_t sym = kEasy[SlotRandom::GetSlotRandom(3)];
    std::fill(grid.begin(), grid.end(), sym);
  }
}

task::Task<bool> ThemeMagicunicorn::PreReelDoneHandler() {
  // The listeners are emptied before they are called, so each runs for one spin and then has to be
  // armed again.
  if (Step stamp = std::exchange(_magicunicornListener, nullptr)) stamp();
  if (std::function<void(Step)> exchange = std::exchange(_magicunicornListener2, nullptr)) {
    auto done = std::make_shared<bool>(false);
    std::weak_ptr<bool> alive = alive_;
    exchange([done] { *done = true; });
    // Holds the reels back frame by frame until the exchange reports its end. The token ends the
    // wait if the theme goes first, and no member is touched after that.
    while (!*done && !alive.expired())
      co_await task::NextFrame();
  }
  co_return false;
}

void ThemeMagicunicorn::OnWin(SlotWinResult& result) {
  SlotGameTheme<>::OnWin(result);
  // The feature spin's own wins, before any double a window adds to the context's total.
  if (running_) spunWin_ += result._totalWin;
  // A win cell holds row, column and symbol, while posList_ holds column first, hence the swapped
  // indexes: a cell at row 1, column 3 matches the pair {3, 1}. Marked cells on winning lines then
  // count as the feature symbol.
  if (readyChangeSomePos13Effect) {
    readyChangeSomePos13Effect = false;
    for (SlotLineResult& line : result._winLines)
      for (SlotCell& cell : *line._symbols)
        if (std::find(posList_.begin(), posList_.end(), std::pair<int, int>{cell[1], cell[0]}) !=
            posList_.end())
          cell[2] = kFeatureSymbol;
  }
  // For the mushroom, feature symbols on winning lines are replaced by the shown symbol in the win
  // result; the grid itself is not touched here.
  if (readyChangeAll13Effect) {
    readyChangeAll13Effect = false;
    for (SlotLineResult& line : result._winLines)
      for (SlotCell& cell : *line._symbols)
        if (cell[2] == kFeatureSymbol) cell[2] = kShownSymbol;
  }
}
