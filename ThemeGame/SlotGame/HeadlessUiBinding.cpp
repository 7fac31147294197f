#include "ThemeGame/SlotGame/HeadlessUiBinding.h"

#include <algorithm>
#include <any>
#include <span>
#include <utility>
#include <vector>

#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "ThemeGame/SlotGame/SlotFreeGame.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameExtend.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"

namespace {

// The messages whose presentation has nothing to wait for without a screen;
// a game screen answers them itself.
constexpr SlotUIMSG kAnsweredAtOnce[] = {
    SlotUIMSG::WIN,
    SlotUIMSG::GOLD_NOT_ENOUGH,
    SlotUIMSG::WIN_JACKPOT,
    SlotUIMSG::FREE_GAME_ANIMATION,
    SlotUIMSG::BONUS_GAME_ANIMATION,
    SlotUIMSG::ON_BOSS_HURT,
    SlotUIMSG::ON_BOSS_SPIN_END,
    SlotUIMSG::WIN_QUICKFIRE,
};

// The events every spin raises, resolved once per thread.
struct Names {
  SlotEvent::Name spin{"spin"};
  SlotEvent::Name spinEnd{"spinEnd"};
};
Names& Events() {
  thread_local Names names;
  return names;
}

uint64_t& ChoiceState() {
  thread_local uint64_t state = 1;
  return state;
}

// splitmix64, as the screen bot draws.
uint64_t NextChoice() {
  uint64_t z = (ChoiceState() += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::span<const SlotUIMSG> AnsweredAtOnce(HeadlessUiBinding::Mode mode) {
  std::span<const SlotUIMSG> all(kAnsweredAtOnce);
  return mode == HeadlessUiBinding::Mode::Full ? all : all.first(0);
}

}  // namespace

void HeadlessUiBinding::SeedChoices(uint64_t seed) {
  // Mixed first: games' seeds a step of the draw's own increment apart would
  // otherwise draw the same numbers shifted by one.
  ChoiceState() = seed ^ 0xD1B54A32D192ED03ULL;
  ChoiceState() = NextChoice();
}

bool HeadlessUiBinding::TakeVideo() {
  return NextChoice() % 2 == 0;
}

size_t HeadlessUiBinding::PickChoice(size_t n) {
  return n == 0 ? 0 : static_cast<size_t>(NextChoice() % n);
}

HeadlessUiBinding::HeadlessUiBinding(SlotGame& game, engine::World* world, Mode mode)
    : game_(game), world_(world), mode_(mode) {
  if (mode_ == Mode::Full) {
    button_ = std::make_shared<ui::Button>();
    button_->RemoveSound();
    button_->clickAction = [this](const ui::TouchEvent&) { Defer([this] { StartSpin(); }); };
    game_._spinBtn = button_;
  } else {
    // The screen's spin button starts the spins: each one is booked here.
    spinHandle_ = SlotEvent::RegisterEvent("spin", [this](const UniValue&) { RecordSpin(false); });
    // The windows announce what they play: a free game with "win" "free", a
    // respin game with "start-specialSpin" while its script waits at frame 0.
    freeHandle_ = SlotEvent::RegisterEvent("win", [this](const UniValue& v) {
      if (v.ToString() == "free") BookFreeGame();
    });
    respinHandle_ = SlotEvent::RegisterEvent("start-specialSpin", [this](const std::any&) {
      const SlotRespinMaster& master = SlotRespinMaster::Inst();
      if (!master._frames.empty() && master._frameId == 0) BookRespinScript();
    });
  }
  Bind();
  if (world_) {
    hook_ = world_->AddPhaseHook(engine::Phase::Behaviours, [this](const engine::FrameTime&) { Pump(); });
  }
}

HeadlessUiBinding::~HeadlessUiBinding() {
  if (world_ && hook_) world_->RemovePhaseHook(hook_);
  SlotUIMaster& ui = SlotUIMaster::Inst();
  for (SlotUIMSG msg : AnsweredAtOnce(mode_))
    ui.BindUI(msg, {});
  if (mode_ == Mode::Full) ui.BindUI(SlotUIMSG::LEVEL_UPGRADE, {});
  if (mode_ == Mode::Full) {
    for (SlotUIMSG msg :
         {SlotUIMSG::WIN_FREE_GAME, SlotUIMSG::FREE_GAME_COMPLETED, SlotUIMSG::WIN_RESPIN_GAME,
          SlotUIMSG::ON_RESPIN_FRAME_DONE, SlotUIMSG::ON_RESPIN_COMPLETE}) {
      ui.BindUI(msg, {});
    }
  }
  if (spinHandle_ >= 0) SlotEvent::RemoveEvent("spin", spinHandle_);
  if (freeHandle_ >= 0) SlotEvent::RemoveEvent("win", freeHandle_);
  if (respinHandle_ >= 0) SlotEvent::RemoveEvent("start-specialSpin", respinHandle_);
  if (button_ && game_._spinBtn == button_) game_._spinBtn.reset();
}

void HeadlessUiBinding::Bind() {
  SlotUIMaster& ui = SlotUIMaster::Inst();
  for (SlotUIMSG msg : AnsweredAtOnce(mode_))
    ui.BindAnswerAtOnce(msg);
  if (mode_ == Mode::Full) {
    ui.BindUI(SlotUIMSG::LEVEL_UPGRADE, [this](const std::any&, SlotNextAction next) {
      ++counters_.levelUps;
      if (next) next();
    });
  }
  if (mode_ == Mode::FeatureWindows) return;
  // The window's start: the free spins begin on the player's next tap.
  ui.BindUI(SlotUIMSG::WIN_FREE_GAME, [this](const std::any&, SlotNextAction) {
    BookFreeGame();
    game_.OnEnterFreeGame();
    // The window's video offer, answered as the screen's player does: five more spins.
    const std::shared_ptr<SlotFreeGame> free = game_.GetFreeGame();
    const bool offered =
        ADSDK::HasRewardedAd() && free && free->_type == "normal" && !SlotGameExtend::IsFreeSpin(game_);
    if (offered && TakeVideo()) game_.UpdateFreeSpin(int32_t{5});
    Defer([this] {
      if (game_.gameTheme) game_.gameTheme->OnStartFreeGame();
      game_.OnFreeGameStart(false);
    });
  });
  // The result window's collect; the stack goes on as when the window has closed.
  ui.BindUI(SlotUIMSG::FREE_GAME_COMPLETED, [this](const std::any&, SlotNextAction) {
    Defer([this] {
      game_.OnLeaveFreeGame();
      if (game_.gameTheme) game_.gameTheme->OnEndFreeGame();
      game_.HandNextSpinEndHandler();
    });
  });
  // The respin windows: the entry starts the playback, each finished frame
  // starts the next respin, the last one collects the coins, and the result
  // window's collect lets the spin go on.
  ui.BindUI(SlotUIMSG::WIN_RESPIN_GAME, [this](const std::any&, SlotNextAction next) {
    ++counters_.respinGames;
    respinNext_ = std::move(next);
    Defer([this] { StartRespinGame(); });
  });
  ui.BindUI(SlotUIMSG::ON_RESPIN_FRAME_DONE,
            [this](const std::any&, SlotNextAction) { Defer([this] { PlayRespin(); }); });
  ui.BindUI(SlotUIMSG::ON_RESPIN_COMPLETE, [this](const std::any& payload, SlotNextAction) {
    // With a payload every cell has collected; without, the last frame is done.
    if (payload.has_value()) {
      Defer([this] { FinishRespin(); });
    } else {
      Defer([this] { CollectRespin(); });
    }
  });
}

bool HeadlessUiBinding::Tap() {
  if (spinning_) return false;
  Defer([this] { StartSpin(); });
  return true;
}

void HeadlessUiBinding::Defer(std::function<void()> tap) {
  taps_.push_back(std::move(tap));
}

int HeadlessUiBinding::Pump() {
  int ran = 0;
  while (tapHead_ < taps_.size()) {
    std::function<void()> tap = std::move(taps_[tapHead_]);
    if (++tapHead_ == taps_.size()) {
      taps_.clear();
      tapHead_ = 0;
    }
    if (tap) tap();
    ++ran;
  }
  return ran;
}

void HeadlessUiBinding::StartSpin() {
  const bool wasSpinning = spinning_;
  spinning_ = true;
  const bool bought = game_._featureBuy;
  if (!game_.Spin([this] { OnSpinComplete(); }, false, true, false)) {
    spinning_ = wasSpinning;
    outOfCoins_ = true;
    return;
  }
  outOfCoins_ = false;
  RecordSpin(bought);
  SlotUIMaster::Inst().Trigger(SlotUIMSG::SPIN_STARTED);
  SlotEvent::Trigger(Events().spin, UniValue(++spinCount_));
  // Nothing rolls without reels on a screen: they have stopped.
  if (game_._reels.empty()) game_.OnReelDone();
}

void HeadlessUiBinding::RecordSpin(bool bought) {
  const std::shared_ptr<SlotWin_> record = game_.GetSlotWin();
  if (!record) return;
  // The spin evaluated its grid before the reels roll: the records hold every result it pays.
  if (!bought && !record->_isFreeSpin) ledger_.bets += game_.GetBet();
  for (const auto& [kind, result] : record->_wins)
    ledger_.wins += result._totalWin;
}

void HeadlessUiBinding::BookFreeGame() {
  std::shared_ptr<SpinPipeline> current = SpinPipeline::Current();
  if (current && current->additionalWin) {
    ++counters_.freeGameRetriggers;
  } else {
    ++counters_.freeGames;
  }
}

void HeadlessUiBinding::BookRespinScript() {
  const SlotRespinMaster& master = SlotRespinMaster::Inst();
  // The script is the respin game's record: every coin it lands is paid.
  for (const GoldFrame& frame : master._frames) {
    for (uint64_t gold : frame._golds) {
      ledger_.wins += gold;
      counters_.respinPay += gold;
      ++counters_.respinCoins;
    }
  }
  if (mode_ == Mode::FeatureWindows) {
    ++counters_.respinGames;
    counters_.respinRounds += master._frames.size() - 1;
  }
}

void HeadlessUiBinding::StartRespinGame() {
  SlotRespinMaster& master = SlotRespinMaster::Inst();
  BookRespinScript();
  master.StartRespin();
  if (master.Done()) {
    CollectRespin();
    return;
  }
  PlayRespin();
}

void HeadlessUiBinding::PlayRespin() {
  SlotRespinMaster& master = SlotRespinMaster::Inst();
  if (master.Done()) return;
  ++counters_.respinRounds;
  game_.StartRespin();
  // Without a screen every cell's mini reel stops at once; the master moves
  // on (and says so) once all of the frame's cells have reported.
  const int32_t frame = master._frameId;
  const int32_t cells = master._isPirateTheme ? master._spinCountMax : 15;
  for (int32_t i = 0; i <= std::max(cells, 1) && master._frameId == frame; ++i)
    master.OnSpinDone();
  if (master._frameId == frame)
    core::Log::Errorf("HeadlessUiBinding: respin frame {} did not finish after {} cells", frame, cells);
}

void HeadlessUiBinding::CollectRespin() {
  game_.CollectRespinGold();
  // In place of the held cells: the coins in script order, each numbered and
  // credited; the last number ends the collection.
  std::vector<uint64_t>& golds = golds_;
  golds.clear();
  for (const GoldFrame& frame : SlotRespinMaster::Inst()._frames)
    golds.insert(golds.end(), frame._golds.begin(), frame._golds.end());
  if (golds.empty()) {
    FinishRespin();
    return;
  }
  game_._collectIdx = static_cast<int32_t>(golds.size());
  int32_t n = 0;
  for (uint64_t gold : golds) {
    game_.UpdateReward(gold, true);
    game_.RespinCollected(++n);
  }
}

void HeadlessUiBinding::FinishRespin() {
  game_.StopRespin();
  SlotRespinMaster::Inst().ClearFrames();
  SlotNextAction next = std::move(respinNext_);
  respinNext_ = nullptr;
  SlotUIMaster::Inst().TriggerWin(game_.GetTotalWin(), std::move(next), true);
}

void HeadlessUiBinding::OnSpinComplete() {
  if (game_._spinListener) {
    std::function<void()> listener = game_._spinListener;
    listener();
    return;
  }
  SlotEvent::Trigger(Events().spinEnd, UniValue());
  spinning_ = false;
  ++spinsEnded_;
  SlotUIMaster::Inst().Trigger(SlotUIMSG::SPIN_STOPPED);
  if (onSpinEnded) onSpinEnded();
}
