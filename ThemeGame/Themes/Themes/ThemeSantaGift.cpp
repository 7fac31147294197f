/*
 * Runs a collect game in which broken ice cells fill a meter, and the wheel feature that a full
 * meter opens. Init hooks the grid into the meter's config: a collected symbol goes to Break, and
 * a full meter goes to Full, which leads through Intro to Open. From there Spin draws a segment
 * and Result books it; then comes another spin, or Pot leads to End, which pays the pot and runs
 * the stored continuation. Delayed steps check an alive token that Exit resets, so they stop with
 * the game. Without a game view the same steps run with no animation.
 */
#include "ThemeGame/Themes/Themes/ThemeSantaGift.h"

// Index: [SECTION] members · [SECTION] rules · [SECTION] set-up · [SECTION]
// cells · [SECTION] the wheel · [SECTION] the end

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <utility>

#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/UniValue.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"

namespace {

constexpr float kTurnSeconds = 7.8f;

using View = IceGrid::View;
using Action = IceGrid::Action;

// A dead parent, a missing child and a child of another type all give null, so callers need only
// one test.
template <class T>
ui::Ptr<T> Find(const View& in, const std::string& name) {
  return ui::Alive(in) ? std::dynamic_pointer_cast<T>(in->FindChild(name)) : nullptr;
}

View Comp(const View& in, const std::string& name) {
  return Find<ui::Component>(in, name);
}

// done must run in either case, because the next step of the feature hangs on it. A view without
// the transition, or no view at all, moves on at once.
void Play(const View& in, const std::string& transition, Action done) {
  ui::Ptr<ui::Transition> t = ui::Alive(in) ? in->FindTransition(transition) : nullptr;
  if (!t) {
    if (done) done();
    return;
  }
  t->Play(std::move(done));
}

// This overload takes the controller by position and the next one by name; a literal 0 picks this
// one. Too few controllers leave the view as it is.
void SetIndex(const View& in, int controller, int index) {
  if (ui::Alive(in) && in->numControllers() > controller)
    in->ControllerAt(controller)->SetSelectedIndex(index);
}

void SetIndex(const View& in, const std::string& controller, int index) {
  if (!ui::Alive(in)) return;
  if (auto c = in->FindController(controller)) c->SetSelectedIndex(index);
}

void SetPage(const View& in, const std::string& controller, const std::string& page) {
  if (!ui::Alive(in)) return;
  if (auto c = in->FindController(controller)) c->SetSelectedPage(page);
}

using themekit::Show;

void Long(const std::string& sound) {
  SlotAudio::Inst().PlaySoundLong(sound);
}

}  // namespace

// [SECTION] members

const IceGrid::Member& IceGrid::SantaGift() {
  // One list serves all three faces because Label writes only segments with a positive value. n1_3
  // is skipped on the first two faces, where segment 0 is an upgrade (-1), and written on the
  // third, where it is 20.
  static const std::vector<std::string> labels = {"n1_3",   "n8_123", "n7_123", "n6_123",
                                                  "n5_123", "n4_123", "n3_123", "n2_123"};
  // The values fill Member's fields by position, so a new field needs its value at the same place
  // in both tables.
  static const Member m{
      "santa wheel",
      0.01f,
      "progress",
      "",
      "",
      {"progress2", "progress3", "progress4"},
      "",
      {"ice", "ice", "ice"},
      "ice_break",
      false,
      true,
      {{-1, 1429, 3, 1865, -3, 6, 15, 34, -2, 1071, 4, 1865, 5, 1865, 6, 1865},
       {-1, 1143, 6, 1985, -3, 9, 20, 51, -2, 857, 8, 1985, 10, 1985, 12, 1985},
       {20, 971, 8, 2050, -3, 14, 40, 86, -2, 729, 10, 2050, 12, 2050, 15, 2050}},
      {labels, labels, labels},
      "reward_light_wheel",
      "turntable{}",
      1,
      false,
      false,
      1.38f,
      0.0f,
  };
  return m;
}

const IceGrid::Member& IceGrid::Medusa() {
  // The faces have 10, 8 and 6 segments. Spin takes the count from the pairs, and each list of
  // labels must follow the segment order of its face.
  static const Member m{
      "medusa wheel",
      0.0f,
      "Medusa_jd_0_1",
      "Medusa_jd_0",
      "collect",
      {},
      "Medusa_jd_1_1",
      {"Medusa_stone_c", "Medusa_stone_b", "Medusa_stone_a"},
      "",
      true,
      false,
      {{-1, 1110, 3, 1110, 15, 1110, -3, 10, 4, 1110, 5, 1110, -2, 1110, 6, 1110, 7, 1110, 8, 1110},
       {-1, 1143, 6, 1985, -3, 15, 20, 51, -2, 857, 8, 1985, 10, 1985, 12, 1985},
       {20, 2000, 8, 2000, -3, 30, 40, 2000, 10, 2000, 15, 1930}},
      {{"", "n10_123", "n9_123", "", "n7_123", "n6_123", "", "n4_123", "n3_123", "n2_123"},
       {"", "n7_123", "", "n6_123", "", "n4_123", "n3_123", "n2_123"},
       {"n1_3", "n6_123", "", "n3_123", "n4_123", "n2_123"}},
      "wheel_light",
      "Medusa_ui_{}_1",
      5,
      true,
      true,
      0.0f,
      0.76f,
  };
  return m;
}

// [SECTION] rules

int IceGrid::Segment(const std::vector<int32_t>& face, int32_t d) {
  // Walks the running sum of the weights. With 1429, 1865 and 6 at the front, d = 1429 gives
  // segment 0, d = 1430 gives segment 1 and d = 3295 gives segment 2.
  int64_t sum = 0;
  for (size_t k = 0; k + 1 < face.size(); k += 2) {
    sum += face[k + 1];
    if (sum >= d) return static_cast<int>(k / 2);
  }
  // Weights that add up to less than 10000 leave the rest to segment 0. The last Medusa face adds
  // up to 9960, so its first segment is hit by 2040 values of d: 1 to 2000 and 9961 to 10000.
  return 0;
}

std::vector<int32_t> IceGrid::Odds(const std::vector<int32_t>& face) {
  // Counts each d through Segment instead of copying the weights, so the figures include what a
  // sum above or below 10000 does to a segment. The face needs at least one pair.
  std::vector<int32_t> odds(face.size() / 2, 0);
  for (int32_t d = 1; d <= kWeightTotal; ++d)
    ++odds[static_cast<size_t>(Segment(face, d))];
  return odds;
}

const char* IceGrid::JackpotName(int face) {
  static constexpr const char* kNames[] = {"minor", "major", "grand"};
  return face >= 0 && face < kFaces ? kNames[face] : "";
}

// m_ is a reference, so the member must outlive the grid, as the two static tables do. The odds
// are counted once here because Spin files them on each draw.
IceGrid::IceGrid(const Member& member) : m_(member), alive_(std::make_shared<Alive>()) {
  for (const auto& face : m_.faces)
    odds_.push_back(Odds(face));
}

IceGrid::~IceGrid() = default;

std::shared_ptr<SlotCollect> IceGrid::Meter() const {
  return meter_.lock();
}

// The wrapper holds the token weakly, so it may outlive the grid. After Exit the pending actions
// do nothing, and neither do those wrapped before the next Init.
Action IceGrid::Guard(Action a) const {
  std::weak_ptr<Alive> alive = alive_;
  return [alive, a = std::move(a)] {
    if (!alive.expired() && a) a();
  };
}

// The view's own angle counts while the view lives; rotation_ stands in for it headless.
float IceGrid::rotation() const {
  return ui::Alive(face_) ? face_->rotation() : rotation_;
}

// [SECTION] set-up

void IceGrid::Init(const std::string& gameId, View gameView, SlotCollectConfig& config,
                   SlotCollect& collect) {
  gameId_ = gameId;
  // A new token cuts off the callbacks left from an earlier Init.
  alive_ = std::make_shared<Alive>();
  gameView_ = std::move(gameView);
  headless_ = !gameView_;
  ice_ = Comp(gameView_, "ice");
  panel_ = Comp(gameView_, "wheel");
  face_ = Comp(panel_, "wheel");
  spin_ = Find<ui::Button>(panel_, "spin");
  light_ = Find<ui::SkeletonLoader>(gameView_, "progress_light");
  target_ = config._target;
  if (SlotGame* game = SlotGame::Inst()) {
    // collect comes as a plain reference, so the shared pointer to the same meter is looked up
    // here for meter_ to watch weakly. With no meter to lock, Break counts nothing.
    for (const auto& m : game->_collects) {
      if (m.get() == &collect) meter_ = m;
    }
  }
  if (!headless_) {
    std::string missing;
    for (const char* name : {"ice", "wheel", "progress_light"}) {
      if (!gameView_->FindChild(name)) missing += missing.empty() ? name : std::string(", ") + name;
    }
    if (!face_ || !spin_)
      missing += missing.empty() ? "wheel/wheel or wheel/spin" : ", wheel/wheel or wheel/spin";
    if (!missing.empty())
      core::Log::Errorf("{}: the game view lacks {}; they show nothing", gameId_, missing);
  }

  collect._step = 0;
  collect.SetLoop(kFaces);
  config._win = true;

  Show(light_, true);
  // An animation cut off by Exit does not reach the callback that clears this count, and Light
  // shows nothing while it is above 0.
  pCount_ = 0;
  std::weak_ptr<SlotCollect> weakMeter = meter_;
  auto install = [this, weakMeter] {
    SlotGame* game = SlotGame::Inst();
    std::shared_ptr<SlotCollect> meter = weakMeter.lock();
    if (!game || !meter) return;
    // The hook goes on the entry whose meter is this one, looked up when the delay ends, not on
    // the config passed to Init.
    for (const auto& c : game->_collectConfigs) {
      if (c && c->_collect == meter) c->_progressFn = [this](int now, int max) { Light(now, max); };
    }
  };
  if (m_.progressDelay > 0) {
    // The binding joins the game's list after this hook returns.
    SlotTools::LaterCall(m_.progressDelay, Guard(install));
  } else {
    config._progressFn = [this](int now, int max) { Light(now, max); };
  }
  LevelIcon();

  if (collect._grids.empty()) collect._grids.assign(kCells, false);
  RedrawCells(false);

  levelChanged_ = false;
  std::weak_ptr<Alive> alive = alive_;
  SlotEvent::RegisterEvent("game", "spin-stop", [this, alive](const UniValue&) {
    if (!alive.expired()) OnSpinStop();
  });

  effectCount_ = 0;
  // Break plays hitAnim itself, so the config's own show is replaced by one that does nothing.
  if (m_.hitAnim[0] != '\0') config._collectShow = [] {};
  config._onCollect = [this](int, int row, int column, Action arrived, ui::Vec2, float, int) {
    return Break(row, column, arrived);
  };
  config._onCollectedListener = [this, alive](SlotCollectConfig::Action next) {
    // A listener from an earlier game still passes the turn on, or whoever waits for next would
    // hang.
    if (alive.expired()) {
      if (next) next();
      return;
    }
    Full(std::move(next));
  };
  config._onBetChangedUI = [this, alive] {
    if (!alive.expired()) RedrawCells(false);
  };

  if (m_.symbolScale > 0) SlotEffect::Inst().SetSkeletonScale(m_.symbolScale);
  if (m_.particleScaleY > 0) SlotEffect::Inst().SetParticleScale({1.0f, m_.particleScaleY});
}

void IceGrid::Exit() {
  // Withdrawn while spin_ still points at the button that was offered.
  if (spin_) FeatureTaps::Withdraw(spin_);
  alive_.reset();
  continuation_ = nullptr;
  open_ = false;
  gameView_.reset();
  ice_.reset();
  panel_.reset();
  face_.reset();
  spin_.reset();
  light_.reset();
  target_.reset();
}

void IceGrid::AddStateDigest(std::string& out, uint64_t bet) const {
  // A bet of 0 lists every bet the meter has a state for; another value lists that bet alone.
  std::shared_ptr<SlotCollect> meter = Meter();
  if (!meter) return;
  out += "wheel faces:";
  for (const auto& [b, state] : meter->StateByBet()) {
    const int32_t level = state.level;
    if (bet == 0 || b == bet) out += fmt::format(" at {} face {};", b, level);
  }
  out += "\n";
}

// [SECTION] cells

void IceGrid::Light(int now, int max) {
  if (now == 0 || now >= max) return;
  // Only the first step of a burst starts the animation; later ones raise the count until its end
  // sets it back to 0. Three symbols arriving together light it once.
  if (pCount_++ != 0) return;
  if (m_.lightSound[0] != '\0') SlotAudio::Inst().PlaySound(m_.lightSound);
  Show(light_, true);
  std::weak_ptr<ui::SkeletonLoader> weak = light_;
  themekit::PlayOnce(light_, m_.lightOnce, Guard([this, weak] {
                       pCount_ = 0;
                       if (m_.lightLoop[0] != '\0') {
                         themekit::PlayLoop(weak.lock(), m_.lightLoop);
                       } else {
                         Show(weak.lock(), false);
                       }
                     }));
}

void IceGrid::LevelIcon() {
  std::shared_ptr<SlotCollect> meter = Meter();
  if (m_.levelIcons.empty() || !meter) return;
  // The level can reach 2, so a list of icons that is not empty needs kFaces entries.
  const size_t level = static_cast<size_t>(std::clamp<int>(meter->CurrentLevel(), 0, kFaces - 1));
  themekit::PlayLoop(target_, m_.levelIcons[level]);
}

float IceGrid::Break(int row, int column, const Action& arrived) {
  if (m_.hitAnim[0] != '\0') {
    // This comes before the cell is checked, so a symbol over a cell already broken shows the hit
    // too.
    if (effectCount_ == 0) themekit::PlayOnce(target_, m_.hitAnim, Guard([this] { effectCount_ = 0; }));
    ++effectCount_;
  }
  std::shared_ptr<SlotCollect> meter = Meter();
  // Column 0, row 0 gives 3 and so the view ice_4; column 0, row 3 gives 0 and ice_1; column 4,
  // row 0 gives 19 and ice_20.
  const int i = CellIndex(column, row);
  if (!meter || i < 0 || i >= kCells) {
    core::Log::Errorf("{}: a symbol at column {} row {} is outside the ice grid; not counted", gameId_,
                      column, row);
    return 0;
  }
  if (meter->_grids.size() < kCells) meter->_grids.resize(kCells, false);
  // arrived is not called for a cell broken before, so the symbol adds nothing.
  if (meter->_grids[static_cast<size_t>(i)]) return 0;
  // Set before the cell's view is touched, so the count is the same with and without a screen.
  meter->_grids[static_cast<size_t>(i)] = true;
  View cell = Comp(ice_, fmt::format("ice_{}", i + 1));
  SetPage(cell, "c1", "break");
  auto loader = Find<ui::SkeletonLoader>(cell, "ice_break");
  const size_t level = static_cast<size_t>(std::clamp<int>(meter->CurrentLevel(), 0, kFaces - 1));
  if (m_.breakSound[0] != '\0') SlotAudio::Inst().PlaySound(m_.breakSound);
  std::weak_ptr<ui::SkeletonLoader> weak = loader;
  themekit::PlayOnce(loader, m_.breakAnims[level], [weak] { Show(weak.lock(), false); });
  if (arrived) arrived();
  return 0.01f;
}

void IceGrid::RedrawCells(bool restore) {
  // With restore, each cell comes back whole whatever _grids says; without it, broken cells are
  // hidden. Restoring does not clear the entries in _grids.
  std::shared_ptr<SlotCollect> meter = Meter();
  if (!meter) return;
  if (meter->_grids.size() < kCells) meter->_grids.resize(kCells, false);
  for (int n = 1; n <= kCells; ++n) {
    if (restore) SlotAudio::Inst().PlaySound("ice_generate");
    View cell = Comp(ice_, fmt::format("ice_{}", n));
    if (!cell) continue;
    if (!restore && meter->_grids[static_cast<size_t>(n - 1)]) {
      cell->SetVisible(false);
      continue;
    }
    cell->SetVisible(true);
    // Undoes the break page that Break left on the cell.
    SetIndex(cell, "c1", 0);
    if (m_.cellLevelPage) SetIndex(cell, "c2", meter->CurrentLevel());
  }
}

// [SECTION] the wheel

void IceGrid::Full(Action continuation) {
  std::shared_ptr<SlotCollect> meter = Meter();
  // Fixed now, because the meter may change level once this returns. The wheel goes by level_ and
  // upgrade_ from here on, not by the meter.
  level_ = meter ? std::clamp<int>(meter->CurrentLevel(), 0, kFaces - 1) : 0;
  continuation_ = std::move(continuation);
  FeatureStats& stats = FeatureStats::Inst();
  stats.Trigger(m_.stats);
  stats.Histogram(m_.stats, "faces opened", level_);
  // The engine completes the meter when this returns: the intro starts after.
  SlotTools::LaterCall(0.0f, Guard([this] { Intro(); }));
}

void IceGrid::Intro() {
  // Both intros reach the feature page before Open runs. They differ in what leads up to the
  // change: two cuts in a row, or the light followed by the translate transition.
  if (m_.cutIntro) {
    auto gc = Find<ui::SkeletonLoader>(gameView_, "gc");
    Show(gc, true);
    Long("switch");
    std::weak_ptr<ui::SkeletonLoader> weak = gc;
    themekit::PlayOnce(gc, "cut", Guard([this, weak] {
                         themekit::PlayOnce(weak.lock(), "cut2", Guard([this, weak] {
                                              SetPage(gameView_, "c1", "feature");
                                              Show(weak.lock(), false);
                                              Open();
                                            }));
                       }));
    return;
  }
  Long("collect_success2");
  themekit::PlayOnce(light_, "Medusa_jd_0_1", Guard([this] {
                       Show(light_, false);
                       Play(gameView_, "translate", Guard([this] {
                              Show(light_, true);
                              SetPage(gameView_, "c1", "feature");
                              SlotTools::LaterCall(headless_ ? 0.0f : 1.5f,
                                                   Guard([] { Long("wheel_show"); }));
                              // Open does not wait for this transition, so it gets no done action.
                              Play(gameView_, "wheel_show", {});
                              Open();
                            }));
                     }));
}

void IceGrid::Open() {
  SetIndex(panel_, 0, 0);
  // Angle 0 and lastIdx_ 0 belong together: Spin measures the next turn from lastIdx_, so
  // resetting one without the other would land the wheel on the wrong segment.
  rotation_ = 0;
  if (ui::Alive(face_)) face_->SetRotation(0);
  Label(level_);
  upgrade_ = 0;
  coins_ = 0;
  lastIdx_ = 0;
  wheelSpinning_ = false;
  open_ = true;
  if (auto max = Find<ui::TextField>(panel_, "max")) max->SetText("");
  if (m_.resultLightStays) Show(Find<ui::Object>(panel_, m_.resultLight), false);
  if (spin_) {
    spin_->SetTitle("SPIN");
    std::weak_ptr<Alive> alive = alive_;
    spin_->clickAction = [this, alive](const ui::TouchEvent&) {
      if (!alive.expired()) Spin();
    };
    // Hidden until the face's show transition ends, so it cannot be tapped early.
    Show(spin_, false);
  }
  SetIndex(face_, 0, level_);
  if (m_.panelFacePage) SetIndex(panel_, "c1", level_);
  Play(face_, fmt::format("show{}", level_ + 1), Guard([this] { ShowSpin(true); }));
}

void IceGrid::ShowSpin(bool shown) {
  if (!spin_) {
    // Nobody could tap: the wheel spins on the next frame.
    if (shown) SlotTools::LaterCall(0.0f, Guard([this] { Spin(); }));
    return;
  }
  Show(spin_, shown);
  if (!shown) {
    FeatureTaps::Withdraw(spin_);
    return;
  }
  FeatureTaps::Offer(spin_);
}

void IceGrid::Label(int face) {
  if (!face_ || face < 0 || face >= kFaces) return;
  const std::vector<int32_t>& pairs = m_.faces[static_cast<size_t>(face)];
  const std::vector<std::string>& names = m_.labels[static_cast<size_t>(face)];
  const uint64_t hb = SlotTools::HistoryBet();
  for (size_t k = 0; k < names.size() && 2 * k < pairs.size(); ++k) {
    // A positive value is a multiple of the history bet: 15 at a bet of 200 shows 3000. Upgrade,
    // one bet and jackpot are negative and get no amount.
    if (names[k].empty() || pairs[2 * k] <= 0) continue;
    if (auto t = Find<ui::TextField>(face_, names[k]))
      t->SetText(SlotTools::FormatGoldUnit(num::BigInt(hb * static_cast<uint64_t>(pairs[2 * k]))));
  }
}

bool IceGrid::Spin() {
  if (!open_ || wheelSpinning_) return false;
  // Stays set through the turn and the result, so a second tap cannot draw again.
  wheelSpinning_ = true;
  if (spin_) FeatureTaps::Withdraw(spin_);
  if (m_.resultLightStays) Show(Find<ui::Object>(panel_, m_.resultLight), false);
  Long("wheel");
  const int w = face();
  const std::vector<int32_t>& pairs = m_.faces[static_cast<size_t>(w)];
  int t = 0;
  if (!scriptedSegments.empty()) {
    // A scripted segment past the end of the face becomes its last one, and a negative one becomes
    // 0.
    t = std::clamp<int>(scriptedSegments.front(), 0, static_cast<int>(pairs.size() / 2) - 1);
    scriptedSegments.erase(scriptedSegments.begin());
  } else {
    t = SlotTools::RandomSelect(pairs, kWeightTotal, 2, 1);
  }
  FeatureStats& stats = FeatureStats::Inst();
  stats.Histogram(m_.stats, fmt::format("face {} segments", w), t);
  // What the draw promises, beside what it gave: these add up to 10000 a spin.
  const std::vector<int32_t>& odds = odds_[static_cast<size_t>(w)];
  for (size_t k = 0; k < odds.size(); ++k)
    stats.Histogram(m_.stats, fmt::format("face {} odds x10000", w), static_cast<int64_t>(k),
                    static_cast<uint64_t>(odds[k]));
  const int n = static_cast<int>(pairs.size() / 2);
  // Ten full rounds plus the way from the last segment to the new one; adding n keeps that way
  // positive. With 8 segments, lastIdx_ 2 and t 5, this is 45 * 11 + 3600 = 4095 degrees, which
  // ends 135 degrees, or three segments, further on.
  const float total = 360.0f / static_cast<float>(n) * static_cast<float>(n + t - lastIdx_) + 3600.0f;
  const float from = rotation();
  // Names the drawn segment from here on, while the wheel is still turning.
  lastIdx_ = t;
  std::weak_ptr<Alive> alive = alive_;
  auto turn = [this, alive, from, total](float v) {
    if (alive.expired()) return;
    rotation_ = from + v / kTurnSeconds * total;
    if (ui::Alive(face_)) face_->SetRotation(rotation_);
  };
  if (headless_) {
    // One call with the full time puts rotation_ at the final angle. Result then comes through
    // LaterCall, so a run of extra spins does not nest its calls.
    turn(kTurnSeconds);
    SlotTools::LaterCall(0.0f, Guard([this, t] { Result(t); }));
    return true;
  }
  tween::TweenClock::lib()
      .To<float>(0.0f, kTurnSeconds, kTurnSeconds, turn)
      .SetEase(tween::Ease::InOutCirc)
      .OnComplete(Guard([this, t] { Result(t); }));
  return true;
}

void IceGrid::Result(int t) {
  // Kept in w because ++upgrade_ below changes what face() returns.
  const int w = face();
  const std::vector<int32_t>& pairs = m_.faces[static_cast<size_t>(w)];
  SetIndex(panel_, 0, 1);
  if (spin_) spin_->SetTitle("SPIN");
  auto light = Find<ui::Object>(panel_, m_.resultLight);
  Show(light, true);
  std::weak_ptr<ui::Object> weakLight = light;
  const bool stays = m_.resultLightStays;
  // The number in the name is the face plus the member's base: face 0 gives turntable1 in one
  // table, and face 2 gives Medusa_ui_7_1 in the other.
  themekit::PlayOnce(light, fmt::vformat(m_.resultAnim, fmt::make_format_args(w + m_.resultAnimBase)),
                     [weakLight, stays] {
                       if (!stays) Show(weakLight.lock(), false);
                     });
  Long("wheel_get");
  const int32_t value = pairs[static_cast<size_t>(2 * t)];
  const uint64_t hb = SlotTools::HistoryBet();
  FeatureStats& stats = FeatureStats::Inst();
  if (value == kJackpot) {
    const std::string name = JackpotName(w);
    std::shared_ptr<SlotJackpot> jackpot;
    if (SlotGame* game = SlotGame::Inst()) jackpot = game->GetJackpot(name);
    uint64_t j = 0;
    if (jackpot) {
      // Read before Reset, so the pot gets the amount that had built up.
      j = jackpot->Coins();
      jackpot->Reset();
      SlotUIMaster::Inst().Trigger(SlotUIMSG::WIN_JACKPOT, {}, [] {});
    } else {
      core::Log::Errorf("{}: the data has no \"{}\" jackpot; the jackpot segment pays 0", gameId_, name);
    }
    coins_ += j;
    stats.Book(m_.stats, "jackpot " + name, num::BigInt(j));
    Pot(j, true);
  } else if (value == kOneBet) {
    coins_ += hb;
    stats.Book(m_.stats, "one bet", num::BigInt(hb));
    Pot(hb, false);
  } else if (value == kUpgrade && w + 1 < kFaces) {
    stats.Count(m_.stats, fmt::format("upgrades from face {}", w));
    ++upgrade_;
    // The next face starts from segment 0 at angle 0. Its segment count may differ, as when Medusa
    // goes from 10 to 8, so a carried-over position would not fit the new step angle.
    lastIdx_ = 0;
    Label(w + 1);
    SetIndex(face_, 0, w + 1);
    rotation_ = 0;
    if (ui::Alive(face_)) face_->SetRotation(0);
    SlotTools::LaterCall(headless_ ? 0.0f : 0.2f, Guard([] { Long("wheel_upgrade"); }));
    // wheelSpinning_ stays true until this transition ends, so no spin starts on a face that is
    // still changing.
    Play(face_, w == 0 ? "turn_red" : "turn_yellow", Guard([this, w] {
           wheelSpinning_ = false;
           if (m_.panelFacePage) {
             SetIndex(panel_, "c1", w + 1);
             Show(Find<ui::Object>(panel_, m_.resultLight), false);
           }
           ShowSpin(true);
         }));
  } else if (value > 0) {
    const uint64_t amount = static_cast<uint64_t>(value) * hb;
    coins_ += amount;
    stats.Book(m_.stats, "coins", num::BigInt(amount));
    Pot(amount, true);
  } else {
    core::Log::Errorf("{}: face {} segment {} has no value the wheel knows ({}); it pays 0", gameId_, w, t,
                      value);
    Pot(0, true);
  }
}

void IceGrid::Pot(uint64_t delta, bool final) {
  auto max = Find<ui::TextField>(panel_, "max");
  // delta is already in coins_, so the counter starts at coins_ - delta: 200 added to 300 climbs
  // from 300 to 500. A final pot calls End when the count is done; otherwise the wheel is free at
  // once, while the number still climbs.
  Action after = final ? Guard([this] { End(); }) : Action{};
  if (!final) {
    wheelSpinning_ = false;
    ShowSpin(true);
  } else if (spin_) {
    ShowSpin(false);
  }
  if (!max) {
    if (after) SlotTools::LaterCall(0.0f, std::move(after));
    return;
  }
  std::weak_ptr<ui::TextField> weak = max;
  SlotTools::CreateFlipNumberAction(
      1, 30, num::BigInt(coins_ - delta), num::BigInt(coins_),
      [weak](const num::BigInt& v) {
        if (auto t = weak.lock(); ui::Alive(t)) t->SetText(SlotTools::FormatGoldUnit(v, 2, 11));
      },
      std::move(after));
}

// [SECTION] the end

void IceGrid::End() {
  // Set before the event goes out, since OnSpinStop ignores a spin-stop without it.
  levelChanged_ = true;
  SlotEvent::Trigger("spin-stop", UniValue(0));
  const uint64_t pot = coins_;
  // Credited before the coins fly, so leaving the game during the flight does not lose the pot.
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(pot), true);
  const uint64_t hb = SlotTools::HistoryBet();
  // Whole bets only: a pot of 2650 at a bet of 200 counts as 13.
  FeatureStats::Inst().Histogram(m_.stats, "pot in history bets",
                                 hb > 0 ? static_cast<int64_t>(pot / hb) : 0);
  FeatureStats::Inst().Histogram(m_.stats, "upgrades a feature", upgrade_);
  SlotGame* game = SlotGame::Inst();
  ui::Ptr<ui::Object> from = headless_ ? nullptr : Find<ui::Object>(panel_, "max");
  ui::Ptr<ui::Object> to = game && !headless_ ? game->_sCoinPosition() : nullptr;
  std::weak_ptr<Alive> alive = alive_;
  auto landed = [this, alive, pot](bool end) {
    // Calls with end false are ignored, so the feature closes once the flight reports its end.
    if (!end || alive.expired()) return;
    wheelSpinning_ = false;
    open_ = false;
    SetIndex(gameView_, 0, 0);
    if (m_.lightLoop[0] != '\0') themekit::PlayLoop(light_, m_.lightLoop);
    SlotUIMaster::Inst().TriggerWin(
        pot,
        [this, alive, pot] {
          // Runs even when the grid has gone, as it needs only the copied pot.
          TaskTypeController::EndFeatureTirgger(pot);
          if (alive.expired()) return;
          // Moved out before the call, because next may lead to another Full that stores a new
          // continuation. The explicit null is needed since a moved-from function has no
          // guaranteed state.
          Action next = std::move(continuation_);
          continuation_ = nullptr;
          if (next) next();
        },
        true);
  };
  // With no place to fly from or to, the feature closes directly; a headless run takes this way.
  if (!ui::Alive(from) || !ui::Alive(to)) {
    landed(true);
    return;
  }
  SlotTools::CollectCoinUI(from, to, pot, {}, std::move(landed), {}, "prop_coins", 10, "common", 1.5f, 0);
}

void IceGrid::OnSpinStop() {
  // Other spin-stop events pass without a redraw. The flag is used up here, so the ice comes back
  // once after a feature.
  if (!levelChanged_) return;
  levelChanged_ = false;
  RedrawCells(true);
  LevelIcon();
}
