/*
 * Gives activities one static entry point to the host game's results, view and win display, and to
 * popups, audio and saved text. It holds no state: calls act on the slot passed in or on shared
 * instances. The view lookups tolerate a game without a view and answer null or -1. Result grids
 * come in two row orders, so a caller must index a grid in the order of the method that made it.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/SlotGameExtend.h"

#include <algorithm>
#include <utility>

#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/GameUI/SlotGameUIDownBar.h"
#include "ThemeGame/GameUI/SpinBehavior.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/GridExtend.h"
#include "platform/core/Log.h"
#include "platform/task/Awaitables.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

// Written by SaveData and handed to ReadData's reader, so both sides must keep using the same
// value.
constexpr int32_t kRecordVersion = 1;

}  // namespace

// ---- result grids and symbol views ----

Lumo::Grid<int> SlotGameExtend::RetrieveIDGrid(const SlotGame& slot) {
  // Row 0 is the first result row here, while RetrieveGrid puts the last one there. The grid
  // starts as zeros, which remain wherever the result list is too short.
  Lumo::Grid<int> grid;
  Lumo::CollectionExtend::Create(grid, slot._col, slot._row, 0);
  const auto& flat = slot._resultSymbols;
  for (int r = 0; r < slot._row; ++r)
    for (int c = 0; c < slot._col; ++c) {
      const size_t at = static_cast<size_t>(r * slot._col + c);
      if (at < flat.size()) grid[static_cast<size_t>(r)][static_cast<size_t>(c)] = flat[at];
    }
  return grid;
}

Lumo::Grid<int> SlotGameExtend::RetrieveGrid(const SlotGame& slot) {
  return GridExtend::ConvertSlotCharToGrid(slot._resultSymbols, slot._col, slot._row);
}

Lumo::Grid<bool> SlotGameExtend::RetrieveBoolGrid(const SlotGame& slot, int targetId) {
  // RetrieveGrid is bottom-up and the true flips it back: with 3 rows, output row 0 reads
  // list-grid row 2, which is result row 0.
  return GridExtend::ConvertToBoolGrid(targetId, RetrieveGrid(slot), true);
}

ui::Ptr<ui::Object> SlotGameExtend::RetrieveSymbolObject(const SlotGame& slot, int row, int col) {
  // Negative indices are refused before the casts to size_t, which would turn them into huge
  // values.
  const auto& reels = slot.GetReels();
  if (col < 0 || row < 0 || col >= static_cast<int>(reels.size()) || !reels[static_cast<size_t>(col)])
    return nullptr;
  const auto& nodes = reels[static_cast<size_t>(col)]->GetSymbols();
  if (row >= static_cast<int>(nodes.size()) || !nodes[static_cast<size_t>(row)]) return nullptr;
  return nodes[static_cast<size_t>(row)]->GetRoot();
}

// ---- spin lock and the game view ----

void SlotGameExtend::StopMainSpin(SlotGame& slot) {
  slot.BeforeStartFeature();
}

// Counterpart of StopMainSpin; a feature puts the two calls around its run.
void SlotGameExtend::RecorveMainSpin(SlotGame& slot) {
  slot.AfterFinishFeature();
}

UiExtend::Runner* SlotGameExtend::GetRunner(const SlotGame& slot) {
  return UiExtend::GetRunner(slot._gameView());
}

ui::Ptr<ui::Component> SlotGameExtend::GetActivityMainGCom(const SlotGame& slot) {
  return slot._gameView();
}

int SlotGameExtend::PageIndex(const SlotGame& slot) {
  auto view = slot._gameView();
  // A missing view or controller gives -1, which cannot be mistaken for page 0.
  auto controller = view ? view->GetController(0) : nullptr;
  return controller ? controller->selectedIndex() : -1;
}

void SlotGameExtend::SwitchPage(const SlotGame& slot, int pageIndex) {
  auto view = slot._gameView();
  if (auto controller = view ? view->GetController(0) : nullptr) controller->SetSelectedIndex(pageIndex);
}

ui::Ptr<ui::Transition> SlotGameExtend::GetMainTransition(const SlotGame& slot, std::string_view name) {
  auto view = slot._gameView();
  return view ? view->GetTransition(name) : nullptr;
}

// ---- popups ----

ui::Ptr<ui::Window> SlotGameExtend::PopupWindow(const std::string& packName, const std::string& compName,
                                                const std::string& popSound) {
  auto window = SlotTools::CreatePopupWindow(packName, compName);
  SlotTools::ShowPopupWindow(window, "popup_open", true);
  // An empty popSound means a silent popup, without a lookup in PlaySound.
  if (!popSound.empty()) PlaySound(popSound);
  return window;
}

ui::Ptr<ui::Window> SlotGameExtend::PopupWindowWithPage(const std::string& packName,
                                                        const std::string& compName, int pageIndex,
                                                        int controllerIndex) {
  auto window = SlotTools::CreatePopupWindow(packName, compName);
  if (!window) return window;
  // The page is chosen before the window is shown, so the popup does not first appear on another
  // page.
  if (auto content = window->content()) {
    if (auto controller = content->GetController(controllerIndex)) controller->SetSelectedIndex(pageIndex);
  }
  SlotTools::ShowPopupWindow(window, "", true);
  return window;
}

void SlotGameExtend::ClosePopupWindow(const ui::Ptr<ui::Window>& window) {
  SlotTools::ClosePopupWindow(window, true);
}

int SlotGameExtend::GetPopupWindowsCount() {
  auto& showings = SlotTools::popupWindowsData().showings;
  // Walking from the end keeps the indices still to be visited valid after an erase. The entries
  // are weak references: a window that has been freed locks to null and its entry is dropped like
  // a hidden one. Three entries with the middle one gone leave a count of 2.
  for (size_t i = showings.size(); i-- > 0;) {
    auto w = showings[i].lock();
    if (!ui::Alive(w) || !w->showing()) showings.erase(showings.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return static_cast<int>(showings.size());
}

ui::Ptr<ui::Window> SlotGameExtend::GetBigWinWindow(const SlotGame&) {
  // The window comes from the shared down bar, so the slot argument plays no part.
  return SlotGameUI::Inst().downBar().GetPopupWin();
}

// ---- coins and the win display ----

void SlotGameExtend::ResetCoinUI(SlotGame&) {
  SlotUIMaster::Inst().TriggerWin(0, {}, true);
}

void SlotGameExtend::UpdateCoinUI(SlotGame& slot, uint64_t lastCoin, uint64_t currentCoin) {
  // The total is stored even when the counter has no step to make. The step is unsigned, so
  // currentCoin must not be below lastCoin: 500 to 800 sends 300. The std::any holds a uint64_t,
  // and a receiver has to cast to exactly that type.
  slot.SetTotalWin(currentCoin);
  if (lastCoin != currentCoin)
    SlotUIMaster::Inst().Trigger(SlotUIMSG::STEP_WIN, std::any(currentCoin - lastCoin));
}

void SlotGameExtend::TriggerBigWin(SlotGame& slot, uint64_t coins, SlotNextAction next) {
  // The clearing call carries an empty action, so next is attached to the second display alone and
  // is not triggered by the reset.
  ResetCoinUI(slot);
  SlotUIMaster::Inst().TriggerWin(coins, std::move(next), true);
}

void SlotGameExtend::AddGold(uint64_t gold) {
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(gold, true);
}

bool SlotGameExtend::IsFreeSpin(const SlotGame& slot) {
  // Without a win record the answer is false.
  const auto win = slot.GetSlotWin();
  return win && win->_isFreeSpin;
}

void SlotGameExtend::SetFreeSpinCount(int count) {
  if (auto sb = SlotGameUI::Inst().sb()) sb->SetFeatureSpin(count);
}

std::string SlotGameExtend::GetAnimationNameBySymbolID(const SlotGame& slot, int id) {
  // A theme without an effect table is treated like an id missing from it.
  const auto* entry = slot._effectDef ? slot._effectDef->Find(id) : nullptr;
  if (!entry) {
    core::Log::Errorf("id: {} is invalid!", id);
    return {};
  }
  return entry->second;
}

ui::Ptr<ui::Graph> SlotGameExtend::CreateParticle(const SlotGame& slot, const std::string& particleName,
                                                  bool keepOrigin) {
  const std::string& package = slot._gameId();
  // A package that is not ready ends in null, just like a missing template, so callers need one
  // null check for both.
  if (!AssetManager::AssetReady(package, false)) return nullptr;
  auto particle = AssetManager::GetInstantiateSceneObject(package, particleName, ".fx.json");
  if (!particle) return nullptr;
  // keepOrigin leaves the template's own transform in place; otherwise position, scale and
  // rotation are all overwritten.
  if (!keepOrigin) {
    particle->localPosition = {0, 0, 1000};
    particle->localScale = {100, 100, 1};
    particle->localRotation = {0, 0, 0};
  }
  auto graph = std::make_shared<ui::Graph>();
  graph->name = particleName;
  // The graph takes over the particle here, so the local pointer must not be used afterwards.
  graph->SetNativeObject(std::move(particle));
  return graph;
}

// ---- save records ----

void SlotGameExtend::SaveData(const std::string& id, const std::string& data) {
  // The writer holds data by reference and is valid only during this call.
  SlotDB::SaveDB(id, kRecordVersion,
                 [&data](core::ByteWriter& w, int32_t, int32_t) { SlotDB::WriteUTF8(w, data); });
}

std::string SlotGameExtend::ReadData(const std::string& id) {
  std::string text;
  // A record that was never saved returns here, before the reader and its fallback are involved.
  if (!SlotDB::IsFileExist(id)) return text;
  // A text cut short is no record: the previous save is read instead, or nothing.
  SlotDB::ReadDB(
      id,
      [&text](core::ByteReader& r, int32_t, int32_t) {
        // The reader's state is checked after the read, because that is when a short text shows.
        // Assigning text on failure too wipes whatever an earlier attempt left, so no partial text
        // gets out.
        std::string read = SlotDB::ReadUTF8(r);
        text = r.ok() ? std::move(read) : std::string();
      },
      kRecordVersion, "the activity's progress starts over");
  return text;
}

// ---- sounds and music ----

void SlotGameExtend::PlaySound(const std::string& name) {
  SlotAudio& audio = SlotAudio::Inst();
  if (!audio.GetSound(name)) {
    core::Log::Infof("sound {} is missing", name);
    return;
  }
  audio.PlaySound(name);
}

// The name is taken by value because the coroutine's frame must own it across suspensions; a
// reference could outlive the caller's string.
task::Task<> SlotGameExtend::PlaySoundIE(std::string name) {
  auto clip = GetSound(name);
  if (!clip) {
    // Waiting a frame makes a missing sound suspend too, so a loop over such sounds still yields.
    co_await task::NextFrame();
    co_return;
  }
  SlotAudio::Inst().PlaySound(name);
  // This waits out the clip's length and does not watch playback, so a sound cut off early still
  // takes the full time.
  co_await task::Seconds(clip->length);
}

audio::ClipPtr SlotGameExtend::GetSound(std::string_view name) {
  return SlotAudio::Inst().GetSound(name);
}

void SlotGameExtend::PlayMusic(const std::string& name, bool loop) {
  SlotAudio::Inst().PlayMusic(name, loop, true, true);
}

// The music is paused, not stopped, through PauseMusic.
void SlotGameExtend::StopMusic() {
  SlotAudio::Inst().PauseMusic();
}
