/*
 * Runs the whole feature as a chain of coroutines. TriggerGame prepares the slot, the parent
 * component and an empty board, and PinataGameFlow then awaits each stage in turn: entry, first
 * merge, mini spins, burst, windows. The stages share the board and _gold, and each takes the game
 * as a shared pointer, so it stays alive while a stage is suspended. Reel stops put loose pieces
 * on the view during a spin, and the merge after the spin enters their cells in the table. Money
 * stays a running figure in _gold until Credit books it.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataFeatureGame.h"

// Index: [SECTION] set-up · [SECTION] flow · [SECTION] spins · [SECTION] merge · [SECTION] blast ·
// [SECTION] windows

#include <fmt/format.h>

#include <utility>

#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataMerge.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/SlotActivityParas.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/LumoSlotCreateHelper.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/GridExtend.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/SlotGameExtend.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/UiExtend.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/UIUtility/StringFormat.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "platform/task/Awaitables.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

using ActivityHelper::Core::LumoSlot;
using ActivityHelper::Core::LumoSlotCreateHelper;

namespace {

// Pauses in seconds; kPopupRetry is the interval at which open popups are polled.
constexpr float kAfterSpin = 0.7f;
constexpr float kBeforeCongratulation = 0.5f;
constexpr float kPopupRetry = 0.2f;
constexpr float kAfterBigPiece = 0.5f;

// A dead parent, a missing child and a child of another type all give null, so callers need one
// check only.
template <class T>
ui::Ptr<T> Find(const ui::Ptr<ui::Component>& in, std::string_view name) {
  return ui::Alive(in) ? std::dynamic_pointer_cast<T>(in->FindChild(name)) : nullptr;
}

// Sets the page of the component's first controller. A page out of range leaves the current one.
// The enter and congratulation windows rely on this, as both parameter records name the same popup
// for them and differ only in the page, 0 or 1.
void SelectFirst(const ui::Ptr<ui::Component>& c, int page) {
  if (!ui::Alive(c) || c->numControllers() == 0) return;
  const auto& ctrl = c->ControllerAt(0);
  if (ctrl && page >= 0 && page < ctrl->pageCount()) ctrl->SetSelectedIndex(page);
}

}  // namespace

// [SECTION] set-up

PinataFeatureGame::PinataFeatureGame() : PinataFeatureGame(Twin{}) {}

PinataFeatureGame::PinataFeatureGame(Twin twin) : twin_(std::move(twin)) {}

// The jackpot window is released here and not in Dispose, because it is kept for reuse between
// jackpots.
PinataFeatureGame::~PinataFeatureGame() {
  Dispose();
  if (ui::Alive(jackpotTrigger)) jackpotTrigger->Dispose();
}

// The twin is filled by position, so a change in the order of Twin's fields changes what these
// values mean; the last two are gameHistoryBet and monkey.
MonkeyKingFeatureGame::MonkeyKingFeatureGame()
    : PinataFeatureGame(Twin{"MonkeyKing", "monkey king feature", PinataPays::MonkeyKing(), true, true}) {}

PinataFeatureGameParas* PinataFeatureGame::pParas() const {
  return dynamic_cast<PinataFeatureGameParas*>(_paras.get());
}

// Not a coroutine itself: the set-up runs within the call, and the caller gets the flow's task.
// The game must be owned by a shared pointer, or shared_from_this fails.
task::Task<> PinataFeatureGame::TriggerGame(std::shared_ptr<SlotActivityParas> paras) {
  auto self = std::static_pointer_cast<PinataFeatureGame>(shared_from_this());
  // Without a slot the board is still created, so board() and table() have an object to refer to;
  // the flow then returns at its first check.
  sg = paras ? paras->Slot() : nullptr;
  PinataFeatureGameParas* p = pParas();
  pinataParent =
      sg && p ? Find<ui::Component>(SlotGameExtend::GetActivityMainGCom(*sg), p->pinataParentName) : nullptr;
  // The board lies over the reels and their effect layer, which the theme raises.
  if (ui::Alive(pinataParent) && pinataParent->parent())
    pinataParent->parent()->SetChildIndex(*pinataParent, pinataParent->parent()->numChildren() - 1);
  // The board keeps a pointer to the configuration, not a copy, so the parameter record has to
  // outlive the board.
  board_ = std::make_unique<PinataBoard>(p ? &p->config : nullptr, twin_.kind);
  board_->graphicParent = pinataParent;
  // Every cell starts free; the real starting pieces come in step 2 of the flow.
  Lumo::Grid<bool> fresh;
  if (sg) Lumo::CollectionExtend::Create(fresh, sg->_col, sg->_row, false);
  board_->InitPinata(fresh);
  jackpotsWon_.clear();
  _gold = 0;
  return PinataGameFlow(std::move(self));
}

// Worked out afresh from the current bet at each call; nothing is stored on the piece.
uint64_t PinataFeatureGame::GetBaseCoin(const Pinata& p) const {
  const uint64_t bet = twin_.gameHistoryBet ? SlotBet::Inst()._gameHistoryBet : SlotTools::HistoryBet();
  return twin_.pays.GetBaseCoin(p.width, p.height, bet);
}

// The animations are chained through callbacks that run after this method has returned, which is
// why stand is captured by copy. For the starting board the first callback plays the entry again
// and only the second one goes to the standing pose.
void PinataFeatureGame::ShowDropped(const std::shared_ptr<Pinata>& p, bool starting) {
  if (!p) return;
  p->SetVisible(true);
  const bool monkey = twin_.monkey;
  auto stand = [](Pinata& q) { q.PlayStand(); };
  if (!starting) {
    p->PlayFirstShow(stand);
  } else if (monkey) {
    p->PlayFirstShowNew([stand](Pinata& q) { q.PlayFirstShowNew(stand); });
  } else {
    p->PlayFirstShow([stand](Pinata& q) { q.PlayFirstShow(stand); });
  }
}

// The text field is cached and looked up again once it is no longer alive.
void PinataFeatureGame::UpdateSpinCountUI(int count) {
  if (!ui::Alive(_gspinCount) && sg)
    _gspinCount = Find<ui::TextField>(SlotGameExtend::GetActivityMainGCom(*sg), "free_spin_num");
  if (ui::Alive(_gspinCount)) _gspinCount->SetText(std::to_string(count));
}

// The display gets the old and the new total, so it has to be updated before _gold moves.
void PinataFeatureGame::AddGainedGold(uint64_t delta) {
  if (sg) SlotGameExtend::UpdateCoinUI(*sg, _gold, _gold + delta);
  _gold += delta;
}

// Turns the final win into real gold and books it for the report. A game without a win still
// counts as ended and enters the histogram.
void PinataFeatureGame::Credit(uint64_t gold) {
  FeatureStats& stats = FeatureStats::Inst();
  const std::string& name = twin_.stats;
  stats.Count(name, "ended");
  const uint64_t bet = sg ? sg->GetBet() : 0;
  // Rounds to the nearest whole bet: with a bet of 100, a win of 250 gives 300 / 100 = 3 and a win
  // of 240 gives 290 / 100 = 2. A bet of zero is left out, as it cannot divide.
  if (bet > 0) stats.Histogram(name, "win in bets", static_cast<int64_t>((gold + bet / 2) / bet));
  if (gold == 0) return;
  SlotGameExtend::AddGold(gold);
  // Splits the credited sum without changing it: 1000 gold with a jackpot of 700 books 700 as
  // jackpot and 300 as coins. A jackpot larger than what is left is skipped, so the unsigned rest
  // cannot wrap and its amount stays under coins.
  uint64_t rest = gold;
  for (const auto& [dice, coin] : jackpotsWon_) {
    if (coin == 0 || coin > rest) continue;
    stats.Book(name, fmt::format("jackpot {}", PinataPays::GetJackPotName(dice)), num::BigInt(coin));
    rest -= coin;
  }
  if (rest > 0) stats.Book(name, "coins", num::BigInt(rest));
}

// Runs at the end of the flow and again from the destructor. The lists are emptied and the slot
// list is reset, so the second call finds nothing to do. The board object itself stays, which
// keeps board() and table() usable after the game.
void PinataFeatureGame::Dispose() {
  if (board_) {
    PinataMerge::ReleasePinatas(board_->oldPinatas);
    PinataMerge::ReleasePinatas(board_->tempPinatas);
    board_->oldPinatas.clear();
    board_->tempPinatas.clear();
  }
  if (spinLumoslotParas) {
    for (auto& e : *spinLumoslotParas)
      if (e.tslot) {
        // The handler goes first, so a reel stop reported during disposal no longer reaches the
        // game.
        e.tslot->onReelSpinFinish = nullptr;
        e.tslot->Dispose();
      }
    spinLumoslotParas.reset();
  }
}

// [SECTION] flow

task::Task<> PinataFeatureGame::PinataGameFlow(std::shared_ptr<PinataFeatureGame> self) {
  PinataFeatureGameParas* p = self->pParas();
  SlotGame* slot = self->sg;
  // Leaves before the main game is stopped, so there is nothing to restore on this path.
  if (!p || !slot) co_return;
  const std::string& log = self->twin_.kind;
  FeatureStats& stats = FeatureStats::Inst();
  stats.Trigger(self->twin_.stats);

  // 1. The main game stops.
  SlotGameExtend::StopMainSpin(*slot);
  SlotGameExtend::StopMusic();

  // 2. The spin's piece symbols are the starting board.
  const Lumo::Grid<bool> g = SlotGameExtend::RetrieveBoolGrid(*slot, p->pinataId);
  // Replaces the empty board from TriggerGame. The same g is needed again in step 5, where the
  // first merge enters it in the table.
  self->board_->InitPinata(g);
  for (const auto& piece : self->board_->oldPinatas)
    self->ShowDropped(piece, true);
  core::Log::Infof("{}: play sound ie - {}", log, p->startSoundName);
  co_await SlotGameExtend::PlaySoundIE(p->startSoundName);

  // 3. The transition, with the pinata's confetti on its label.
  if (ui::Alive(self->pinataParent)) self->pinataParent->SetVisible(false);
  if (auto trans = SlotGameExtend::GetMainTransition(*slot, p->transitionName)) {
    // A shared holder, because the particle is made inside the hook while the transition plays and
    // is disposed of out here afterwards.
    auto particle = std::make_shared<ui::Ptr<ui::Graph>>();
    if (!self->twin_.monkey) {
      std::weak_ptr<ui::Graph> none;
      trans->SetHook("confetti", [particle, slot] {
        auto view = SlotGameExtend::GetActivityMainGCom(*slot);
        auto made = SlotGameExtend::CreateParticle(*slot, "ConfettiExplosionMix", true);
        if (!made || !ui::Alive(view)) return;
        *particle = made;
        view->AddChild(made);
        made->SetVisible(true);
        // Centres the confetti on the "trans" element.
        if (auto anchor = view->FindChild("trans"))
          made->SetPosition(anchor->x() + anchor->width() / 2, anchor->y() + anchor->height() / 2);
      });
      core::Log::Infof("{}: play transition", log);
    }
    co_await UiExtend::PlayTransition(trans);
    // The hook holds the raw slot pointer and the particle holder; left in place it would fire
    // again the next time this transition plays.
    trans->ClearHooks();
    if (ui::Alive(*particle)) (*particle)->Dispose();
  }

  // 4. The board shows with the spin counter; the enter window.
  SlotGameExtend::ResetCoinUI(*slot);
  self->UpdateSpinCountUI(p->spinCount);
  // Read before the switch, since both endings of the flow go back to this page.
  const int page = SlotGameExtend::PageIndex(*slot);
  SlotGameExtend::SwitchPage(*slot, 1);
  if (ui::Alive(self->pinataParent)) self->pinataParent->SetVisible(true);
  core::Log::Infof("{}: pop enter window", log);
  co_await PopEnterWindow(self);

  // 5. The starting pieces merge.
  SlotGameExtend::PlayMusic(p->bgName, true);
  core::Log::Infof("{}: merge init {} - {}", log, log, Lumo::CollectionExtend::GoodString(g));
  co_await TryMergePinata(self, g);

  // 6. The mini spins; without mini slots the game ends as the wheel game does.
  core::Log::Infof("{}: spin", log);
  // Spin's task returns no value, so it reports missing mini slots through this shared flag.
  auto failed = std::make_shared<bool>(false);
  co_await Spin(self, failed);
  // Nothing has been credited yet, so this path only cleans up and restores the view, with the
  // same calls as step 11.
  if (*failed) {
    core::Log::Error(fmt::format("{}: no mini slot; the game ends with nothing won", log));
    stats.Count(self->twin_.stats, "ended without mini slots");
    self->Dispose();
    SlotGameExtend::StopMusic();
    SlotGameExtend::SwitchPage(*slot, page);
    SlotGameExtend::RecorveMainSpin(*slot);
    co_return;
  }

  // 7. Every piece bursts.
  core::Log::Infof("{}: {} blast", log, log);
  // Resets _gold and fills it piece by piece; the steps after it depend on that sum.
  co_await PinataBlast(self);
  if (self->twin_.monkey) co_await task::Seconds(1.0);

  // 8. The win shows.
  slot->SetTotalWin(self->_gold);
  SlotGameExtend::TriggerBigWin(*slot, self->_gold, nullptr);
  TaskTypeController::EndFeatureTirgger(self->_gold);

  // 9.
  if (auto bigWin = SlotGameExtend::GetBigWinWindow(*slot)) {
    core::Log::Infof("{}: wait big win window close - {}", log, bigWin->name);
    co_await UiExtend::WaitWindowClose(bigWin);
  }

  // 10. The congratulation window credits on collect.
  self->_gold = slot->GetTotalWin();
  core::Log::Infof("{}: pop congratulation window", log);
  co_await PopCongratulationWindow(self);

  // 11.
  core::Log::Info("dispose");
  self->Dispose();
  SlotGameExtend::StopMusic();
  SlotGameExtend::SwitchPage(*slot, page);
  SlotGameExtend::RecorveMainSpin(*slot);
}

// [SECTION] spins

task::Task<> PinataFeatureGame::Spin(std::shared_ptr<PinataFeatureGame> self, std::shared_ptr<bool> failed) {
  // Creates the mini slots once and reuses them for every spin of the game.
  PinataFeatureGameParas* p = self->pParas();
  auto view = SlotGameExtend::GetActivityMainGCom(*self->sg);
  auto slots = self->twin_.monkey ? LumoSlotCreateHelper::CreateMonkeyKingSlots(view, p->pinataId)
                                  : LumoSlotCreateHelper::CreatePinataSlots(view, p->pinataId);
  if (!slots || slots->empty()) {
    core::Log::Errorf("LumoSlot create failed \n pinate paras is {}", p->ToString());
    *failed = true;
    co_return;
  }
  self->spinLumoslotParas = std::make_shared<std::vector<LumoSlot::SpinLumoSlotParas>>();
  std::weak_ptr<PinataFeatureGame> weak = self;
  for (size_t i = 0; i < slots->size(); ++i) {
    LumoSlot::SpinLumoSlotParas e;
    e.playSound = true;
    e.rounds = kRounds;
    // Over nine rounds slot 0 takes 2.3 seconds, and each later slot 0.3 more: slot 4 has (1.2 +
    // 2.3) / 9, about 0.39 seconds a round, or 3.5 in total. The slots therefore come to rest one
    // after another.
    e.secPerRound = SecPerRound(static_cast<int>(i));
    e.tslot = (*slots)[i];
    e.useGrid = true;
    // The game owns the slots through this list, so a strong pointer in the handler would form a
    // cycle and neither would be freed.
    e.tslot->onReelSpinFinish = [weak](int c, LumoSlot&, ActivityHelper::Core::Reel& reel) {
      if (auto s = weak.lock()) s->OnReelStop(c, reel);
    };
    self->spinLumoslotParas->push_back(std::move(e));
  }
  for (int i = 0; i < p->spinCount; ++i) {
    // The counter shows the spins left after this one: with five spins it reads 4, 3, 2, 1, 0.
    self->UpdateSpinCountUI(p->spinCount - 1 - i);
    // OnReelStop fills this list anew during each spin.
    self->board_->tempPinatas.clear();
    co_await PinataSingleSpin(self);
    co_await task::Seconds(kAfterSpin);
  }
}

task::Task<> PinataFeatureGame::PinataSingleSpin(std::shared_ptr<PinataFeatureGame> self) {
  PinataFeatureGameParas* p = self->pParas();
  // The result is fixed before the reels move. The same grid steers the reels and feeds the merge,
  // so both agree.
  const Lumo::Grid<int> t = GridExtend::CreatePinataSymbolResultGrid(*self->sg);
  const int rows = static_cast<int>(t.size());
  // A copy of the shared pointer keeps the list alive across the await, even if Dispose resets the
  // member.
  auto list = self->spinLumoslotParas;
  for (size_t i = 0; i < list->size(); ++i) {
    auto& e = (*list)[i];
    e.resultIDs = t;
    // Each slot gets its own copy of the grid, in which the last row may be replaced. With three
    // rows, slot 0 copies row 2 onto itself, slot 1 gets row 1 there, and from slot 2 on the copy
    // stays as it is. The grid t is not changed, so the merge sees the real result.
    const int from = rows - 1 - static_cast<int>(i);
    if (from >= 1 && !e.resultIDs.empty()) e.resultIDs.back() = t[static_cast<size_t>(from)];
  }
  co_await LumoSlot::MultipleSpin(list);
  // Runs after the reels have finished, so the dropped pieces are already on the view when the
  // board is laid anew.
  Lumo::Grid<bool> nt = GridExtend::ConvertToBoolGrid(p->pinataId, t, false);
  co_await TryMergePinata(self, std::move(nt));
}

// Puts a loose 1 x 1 piece on each free cell where the stopped reel shows the piece symbol. The
// table is only read here; the merge at the end of the spin updates it.
void PinataFeatureGame::OnReelStop(int c, ActivityHelper::Core::Reel& reel) {
  PinataFeatureGameParas* p = pParas();
  if (!p || !board_) return;
  const auto& table = board_->table();
  for (int v = 0; v < reel.validCount(); ++v) {
    if (reel.GetValidSymbol(v).id() != p->pinataId) continue;
    // v is the row and c the column; a symbol outside the table gets no piece.
    if (static_cast<size_t>(v) >= table.size() ||
        static_cast<size_t>(c) >= table[static_cast<size_t>(v)].size())
      continue;
    // A piece already covers this cell. The starting cells count too, because step 5 entered them
    // before the first spin.
    if (table[static_cast<size_t>(v)][static_cast<size_t>(c)]) continue;
    auto piece = board_->CreatePinata(c, v, 1, 1);
    if (!piece) continue;
    ShowDropped(piece, false);
    board_->tempPinatas.push_back(piece);
    FeatureStats::Inst().Count(twin_.stats, "pieces dropped");
    if (twin_.monkey) SlotGameExtend::PlaySound("feature_down");
  }
}

// [SECTION] merge

task::Task<> PinataFeatureGame::TryMergePinata(std::shared_ptr<PinataFeatureGame> self, Lumo::Grid<bool> nt) {
  // pParas is used unchecked here and in the other stages, since the flow has already returned if
  // it was null.
  PinataMerge::Paras paras;
  paras.mergeSoundName = self->pParas()->mergeSoundName;
  if (self->twin_.monkey) paras.slot = self->sg;
  co_await PinataMerge::TryMergePinata(*self->board_, nt, paras);
}

// [SECTION] blast

task::Task<> PinataFeatureGame::PinataBlast(std::shared_ptr<PinataFeatureGame> self) {
  // Two passes: small pieces burst and pay at once in board order, while big ones are set aside
  // and then played one by one, each with its button and bonus reel.
  PinataFeatureGameParas* p = self->pParas();
  SlotGame* slot = self->sg;
  FeatureStats& stats = FeatureStats::Inst();
  const std::string& name = self->twin_.stats;
  self->_gold = 0;
  SlotGameExtend::ResetCoinUI(*slot);
  int sortOrder = 100;
  PinataList big;
  // A copy, because the loop suspends and the board's own list may change or be cleared meanwhile.
  const PinataList board = self->board_->oldPinatas;
  for (const auto& piece : board) {
    if (!piece) continue;
    stats.Histogram(name, "piece sizes, w x 10 + h", piece->width * 10 + piece->height);
    if (piece->isSpinPinata()) {
      big.push_back(piece);
      continue;
    }
    const uint64_t coin = self->GetBaseCoin(*piece);
    // Small pieces add their coins before the burst plays; the await then holds back the next
    // piece until this one is done.
    self->AddGainedGold(coin);
    SlotGameExtend::PlaySound(p->smallBlastSoundName);
    co_await piece->BlastAndShow(coin, sortOrder);
    ++sortOrder;
  }
  for (const auto& piece : big) {
    std::shared_ptr<PinataShowGraphic> show = piece->GetShowGraphic();
    if (show && self->twin_.monkey) {
      show->ShowLight(false);
      co_await show->Blast();
    }
    if (piece->ShowSpinButton()) {
      // The player's tap, or the bot's; nobody taps without a screen.
      auto button = show ? std::dynamic_pointer_cast<ui::Button>(show->owner().gspinBtn) : nullptr;
      // On screen the button is offered for a tap. With no button and no screen the click is made
      // directly, as no input would come.
      if (button) {
        FeatureTaps::Offer(button);
      } else if (show && !FeatureTaps::OnScreen()) {
        show->ClickSpinButton();
      }
      // Checked once a frame; the flow stays here until the piece reports the tap.
      while (!piece->spinBtnTapped())
        co_await task::NextFrame();
      if (button) FeatureTaps::Withdraw(button);
    }
    stats.Count(name, "big pieces tapped");
    const uint64_t base = self->GetBaseCoin(*piece);
    int jackpotDice = 0, baseDice = 0;
    self->twin_.pays.Dice(jackpotDice, baseDice);
    core::Log::Debugf("Dice result: base - {}, jackpot - {}", baseDice, jackpotDice);
    // With baseDice 1 the jackpot number moves up by one, so jackpotDice 3 gives 4 and 0 is left
    // for plain coins. The same number tells BlastAndSpin which result to show.
    const int result = jackpotDice + baseDice;
    stats.Histogram(name, "big-piece dice (0 coins, 1 mini .. 4 grand)", result);
    // The table's odds beside the draws, a thousand a big piece.
    const std::vector<int32_t>& jw = self->twin_.pays.jackpotWeights();
    int32_t sum = 0;
    for (int32_t w : jw)
      sum += w;
    // Of 1000 entries 900 go to coins and the other 100 are shared by weight: weights 1, 1 and 2
    // would give 25, 25 and 50. The division drops remainders, so the total can fall slightly
    // below 1000.
    stats.Histogram(name, "big-piece dice by the table, x1000", 0, 900);
    for (size_t k = 0; k < jw.size() && sum > 0; ++k)
      stats.Histogram(name, "big-piece dice by the table, x1000", static_cast<int64_t>(k + 1),
                      static_cast<uint64_t>(100 * jw[k] / sum));
    const int order = sortOrder++;
    {
      // Weak pointers, so that a callback stored by the piece cannot keep the piece or the game
      // alive.
      std::weak_ptr<PinataFeatureGame> weak = self;
      std::weak_ptr<Pinata> weakPiece = piece;
      std::function<uint64_t()> baseCoin = [weak, weakPiece]() -> uint64_t {
        auto s = weak.lock();
        auto q = weakPiece.lock();
        return s && q ? s->GetBaseCoin(*q) : 0;
      };
      std::function<void()> onBlast = [p] { SlotGameExtend::PlaySound(p->bigBlastSoundName); };
      std::function<void()> onSpin = [p] { SlotGameExtend::PlaySound(p->spinSoundName); };
      co_await piece->BlastAndSpin(base, std::move(baseCoin), result, order, std::move(onBlast),
                                   std::move(onSpin));
    }
    // A jackpot takes the place of the base coins; it is not added to them.
    uint64_t coin = base;
    if (baseDice == 1) {
      coin = PinataPays::GetJackpotCoin(slot, jackpotDice);
      core::Log::Debugf("add jackpot coin: {}", coin);
      stats.Count(name, fmt::format("jackpot {} won", PinataPays::GetJackPotName(jackpotDice)));
      // Kept so that Credit can later tell jackpot money from plain coins.
      self->jackpotsWon_.emplace_back(jackpotDice, coin);
      if (self->twin_.monkey)
        SlotGameExtend::PlaySound(fmt::format("jackpot_{}", PinataPays::GetJackPotName(jackpotDice)));
    } else {
      core::Log::Debugf("add base coin: {}", coin);
      if (self->twin_.monkey) SlotGameExtend::PlaySound("wheel_get");
    }
    // The total moves only after the bonus reel has finished, so the counter does not give away
    // the result.
    self->AddGainedGold(coin);
    co_await task::Seconds(kAfterBigPiece);
    // The window only displays the coins, which are already in _gold.
    if (baseDice == 1 && self->twin_.monkey) {
      co_await self->JackpotWindow(jackpotDice, coin);
      co_await task::Seconds(kAfterBigPiece);
    }
  }
  if (!big.empty()) co_await task::Seconds(kAfterBigPiece);
}

// Uses this rather than a shared self; the awaiting PinataBlast holds the game for the whole call.
task::Task<> PinataFeatureGame::JackpotWindow(int jackpotDice, uint64_t coin) {
  // Created at the first jackpot and reused as long as it is alive.
  if (!ui::Alive(jackpotTrigger)) {
    jackpotTrigger =
        SlotTools::CreatePopupWindow("theme_monkeyking", "jackpot_trigger", {}, true, false, false);
  }
  if (!ui::Alive(jackpotTrigger) || !jackpotTrigger->content()) {
    core::Log::Error("MonkeyKing: no jackpot window \"jackpot_trigger\"");
    co_return;
  }
  SlotGameExtend::PlaySound("jackpot_bg");
  SlotTools::ShowPopupWindow(jackpotTrigger, "", true);
  auto content = jackpotTrigger->content();
  // The pages run opposite to the dice: dice 3 selects page 0 and dice 0 page 3. A page the
  // controller lacks leaves the current one.
  if (auto c1 = content->FindController("c1");
      c1 && 3 - jackpotDice >= 0 && 3 - jackpotDice < c1->pageCount())
    c1->SetSelectedIndex(3 - jackpotDice);
  if (auto text = Find<ui::TextField>(content, "Coin"))
    text->SetText(SlotTools::FormatGoldUnit(num::BigInt(coin), 0, 11));
  // Shared with the click action, which can outlive this coroutine. It also makes a second tap do
  // nothing.
  auto closed = std::make_shared<bool>(false);
  auto button = Find<ui::Button>(content, "collect");
  if (!button) {
    core::Log::Error("MonkeyKing: the jackpot window has no \"collect\"; it closes at once");
    SlotTools::ClosePopupWindow(jackpotTrigger, false);
    co_return;
  }
  // The window holds the button and the button holds the action, so strong pointers in the action
  // would form a cycle.
  std::weak_ptr<ui::Window> weak = jackpotTrigger;
  std::weak_ptr<ui::Button> weakButton = button;
  button->clickAction = [weak, weakButton, closed](const ui::TouchEvent&) {
    if (*closed) return;
    *closed = true;
    if (auto b = weakButton.lock()) FeatureTaps::Withdraw(b);
    if (auto w = weak.lock()) SlotTools::ClosePopupWindow(w, false);
  };
  FeatureTaps::Offer(button);
  // Also ends when the window is destroyed from elsewhere, so the flow does not hang.
  while (!*closed && ui::Alive(jackpotTrigger))
    co_await task::NextFrame();
}

// [SECTION] windows

task::Task<> PinataFeatureGame::PopEnterWindow(std::shared_ptr<PinataFeatureGame> self) {
  PinataFeatureGameParas* p = self->pParas();
  // A missing window or missing content only skips this step; the game goes on.
  auto window = SlotGameExtend::PopupWindow(p->pkgName, p->enterWindowName, "");
  if (!window || !window->content()) {
    if (window) SlotGameExtend::ClosePopupWindow(window);
    co_return;
  }
  auto content = window->content();
  SelectFirst(content, p->enterCtrlIdx);
  // The window closes by itself, without a tap: after a fixed two seconds for the monkey twin,
  // otherwise when its transition ends, or at once if it has none.
  if (self->twin_.monkey) {
    SkeletonLoaderExtend::SafelyPlayOnce(Find<ui::SkeletonLoader>(content, "n11"), "monkey_Bframe");
    co_await task::Seconds(2.0);
  } else if (auto appear = content->FindTransition("start_appear")) {
    co_await UiExtend::PlayTransition(appear);
  }
  SlotGameExtend::ClosePopupWindow(window);
}

task::Task<> PinataFeatureGame::PopCongratulationWindow(std::shared_ptr<PinataFeatureGame> self) {
  PinataFeatureGameParas* p = self->pParas();
  co_await task::Seconds(kBeforeCongratulation);
  // Waits until no popup is open, so this window does not come up over another.
  while (SlotGameExtend::GetPopupWindowsCount() > 0)
    co_await task::Seconds(kPopupRetry);
  auto window = SlotGameExtend::PopupWindow(p->pkgName, p->cgtWindowName, "");
  if (!window || !window->content()) {
    // Shown but never collectable: it is credited now, not lost.
    core::Log::Errorf("{}: no congratulation window {}/{}; the win is credited at once", self->twin_.kind,
                      p->pkgName, p->cgtWindowName);
    if (window) SlotGameExtend::ClosePopupWindow(window);
    self->Credit(self->_gold);
    co_return;
  }
  auto content = window->content();
  SelectFirst(content, p->cgtCtrlIdx);
  // Taken once, so the amount on the window and the amount credited are the same.
  const uint64_t gold = self->_gold;
  if (self->twin_.monkey) {
    if (auto t = Find<ui::TextField>(content, "Coin"))
      t->SetText(Lumo::StringFormat::ToMoneyString(gold, ","));
  } else {
    if (auto t = Find<ui::TextField>(content, "free_win_gold"))
      t->SetText(Lumo::StringFormat::ToMoneyString(gold, ","));
    if (auto t = Find<ui::TextField>(content, "free_games_text")) t->SetText(std::to_string(p->spinCount));
  }
  // collect is copied into the click action; the shared flag lets all copies see that the win has
  // been paid, so repeated taps credit it once.
  auto credited = std::make_shared<bool>(false);
  std::weak_ptr<PinataFeatureGame> weak = self;
  auto collect = [weak, credited, gold](const ui::Ptr<ui::Window>& w) {
    if (*credited) return;
    *credited = true;
    // Credited before the window closes, because closing lets the flow go on to its clean-up.
    if (auto s = weak.lock()) s->Credit(gold);
    SlotGameExtend::ClosePopupWindow(w);
  };
  // The button gets its action only after this transition, so a tap during the appearance does not
  // collect.
  if (auto appear = content->FindTransition("result_appear")) co_await UiExtend::PlayTransition(appear);
  auto button = Find<ui::Button>(content, "collect");
  if (!button) {
    core::Log::Errorf("{}: the congratulation window has no \"collect\"; collected at once",
                      self->twin_.kind);
    collect(window);
    co_return;
  }
  std::weak_ptr<ui::Window> weakWindow = window;
  std::weak_ptr<ui::Button> weakButton = button;
  button->clickAction = [weakWindow, weakButton, collect](const ui::TouchEvent&) {
    if (auto b = weakButton.lock()) FeatureTaps::Withdraw(b);
    collect(weakWindow.lock());
  };
  FeatureTaps::Offer(button);
  // Holds the flow here until the window has closed; step 11 must not start earlier.
  co_await UiExtend::WaitWindowClose(window);
}
