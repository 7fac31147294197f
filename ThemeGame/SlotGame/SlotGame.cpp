/*
 * Runs one slot theme at a time, from the lobby to the reels and back. TryLoadGame checks the
 * theme object and its data file, fills bets, symbols, jackpots and meters, lays the saved record
 * over them, then links the bet and spin callbacks. Those callbacks look the game up through Inst,
 * which casts the installed legacy controller. Clear ends a theme in a fixed order: exit hook,
 * save, teardown, because the save needs the meters that the teardown empties. WriteRecord and
 * ReadRecord share one field order and must change together.
 */
#include "ThemeGame/SlotGame/SlotGame.h"

// Index: [SECTION] instance · lobby interface · login handlers · theme load ·
// leaving · pause · save record · accessors

#include <any>
#include <utility>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SDK/MakeArrangementsDataDay.h"
#include "SlotCore/SDK/MakeArrangementsDataTheme.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/Data/DataController.h"
#include "SlotCore/SlotCore/SlotActivity/ActivityStats.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotDBCommit.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotOnce.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRand.h"
#include "SlotCore/SlotCore/SlotShop/SlotBetPrice.h"
#include "SlotCore/SlotCore/SlotShop/SlotCoinPig.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/CardStatsSink.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotBingoFeature/SlotBingoBoard.h"
#include "ThemeGame/SlotBingoFeature/SlotBingoFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotClimbFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotCoinFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotStickyFeature.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotGame/SlotCollectManager.h"
#include "ThemeGame/SlotGame/SlotController.h"
#include "ThemeGame/SlotGame/SlotCoreLinks.h"
#include "ThemeGame/SlotGame/SlotGameLinks.h"
#include "ThemeGame/SlotGame/SlotThemeData.h"
#include "ThemeGame/SlotGame/SpinController.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SlotSymbolController.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/BossBattle/BossBattle.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "platform/core/Clock.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

SlotGameLinks& Links() {
  return SlotGameLinks::Inst();
}

SlotDB& DefaultDB() {
  return SlotDB::Default();
}

// A type of its own gives the placeholder meter its own core::Lazy instance. The initializer
// matches the value that Read assigns before it reads a record.
struct DummyCollect {
  SlotCollect collect{-1, 0, 0, "", 10};
};

// Smallest bytes one collect block of record version v can take: the two
// counts and the reward, then the grid count (v > 4), then the snapshot
// count and the current bet (v > 6).
int64_t MinCollectBlock(int32_t v) {
  // Version 4 gives 16 bytes, versions 5 and 6 give 20, version 7 gives 32. ReadRecord divides the
  // remaining bytes by this to reject a meter count that cannot fit.
  int64_t n = 4 + 4 + 8;
  if (v > 4) n += 4;
  if (v > 6) n += 4 + 8;
  return n;
}

// A jackpot entry is at least a string count and the 64-bit amount.
constexpr int64_t kMinJackpotEntry = 4 + 8;

}  // namespace

// [SECTION] instance

SlotGame::SlotGame() {
  // The game scene's spin counter comes with the game.
  SpinController::Inst();
  InstallCardStatsSink();
  // The timed activities' figures go with the features'.
  ActivityStats::Sink sink;
  // The callbacks capture nothing and look FeatureStats up when called, so the installed sink does
  // not depend on the life of this SlotGame.
  sink.count = [](std::string_view package, std::string_view name, uint64_t n) {
    FeatureStats::Inst().Count(FeatureStats::Activity(package), name, n);
  };
  sink.histogram = [](std::string_view package, std::string_view name, int64_t bucket) {
    FeatureStats::Inst().Histogram(FeatureStats::Activity(package), name, bucket);
  };
  sink.book = [](std::string_view package, std::string_view kind, const num::BigInt& amount) {
    FeatureStats::Inst().Book(FeatureStats::Activity(package), kind, amount);
  };
  sink.reward = [](std::string_view package, std::string_view kind, const num::BigInt& amount) {
    FeatureStats::Inst().Reward(FeatureStats::Activity(package), kind, amount);
  };
  ActivityStats::Install(sink);
}
SlotGame::~SlotGame() = default;

namespace {

// The installed controller as a SlotGame, cast once: it stays the same object
// until the singletons are reset, which drops this too.
struct InstalledCast {
  // The installed pointer that `to` was cast from; a different one makes Inst cast again.
  ILegacySlotGame* from = nullptr;
  // Null is a cached answer too: the installed object is then not of this class.
  SlotGame* to = nullptr;
};

}  // namespace

// Compares the installed pointer with the cached one and runs dynamic_cast only when they differ.
// Both start as null, so without an installed game the result is null and no cast is made. Callers
// have to test the result.
SlotGame* SlotGame::Inst() {
  ILegacySlotGame* installed = LegacySlot::SlotGame::Inst();
  InstalledCast& cast = core::Lazy<InstalledCast>::Inst();
  if (installed != cast.from) {
    cast.from = installed;
    cast.to = dynamic_cast<SlotGame*>(installed);
  }
  return cast.to;
}

// The pointer is borrowed from gameTheme. The next TryLoadGame replaces that object, so do not
// hold the result across loads.
SlotGameTheme<>* SlotGame::RunningTheme() {
  SlotGame* game = Inst();
  return game ? game->gameTheme.get() : nullptr;
}

std::string SlotGame::RunningGameId() {
  SlotGame* game = Inst();
  return game ? game->_gameId() : std::string();
}

SlotCollect& SlotGame::_dummy_collect() {
  return core::Lazy<DummyCollect>::Inst().collect;
}

// [SECTION] lobby interface

void SlotGame::GameToMianClearAction() {
  if (gameTheme) gameTheme->GameToMianClear();
}

bool SlotGame::LoadGame(const std::string& gameId) {
  return TryLoadGame(gameId);
}

void SlotGame::LoadMain() {
  RunExitHook();
}

// TryLoadGame arms the flag, and both LoadMain and Clear end up here: whichever comes first runs
// OnGameExit and the other finds the flag down. It drops before the call, so a hook that leads
// back here does not run twice.
void SlotGame::RunExitHook() {
  if (!_exitHookDue || !gameTheme) return;
  _exitHookDue = false;
  gameTheme->OnGameExit();
}

// Runs one handler per call, last in first out: after pushing A and then B, the first call runs B.
// The handler is moved out and popped before it runs, so it may push a follow-up without
// disturbing the entry being executed.
void SlotGame::HandNextSpinEndHandler() {
  if (spinCompleteHandlerStack.empty()) return;
  auto handler = std::move(spinCompleteHandlerStack.back());
  spinCompleteHandlerStack.pop_back();
  if (handler) handler();
}

void SlotGame::PushSpinEndHandler(std::function<void()> handler) {
  spinCompleteHandlerStack.push_back(std::move(handler));
}

int SlotGame::GetGameType() const {
  const SlotGameType type = _controller ? _controller->GetGameType() : SlotGameType::MAIN_GAME;
  return static_cast<int>(type);
}

// The names are compared exactly, case included, and any other package gets null. A new package
// therefore needs an entry here as well as support in the links' factory.
std::shared_ptr<SlotHotMaster> SlotGame::CreateHotMaster(const std::string& comp, const json::Node& j) {
  if (comp == "Pack_EasterCarnival" || comp == "pack_christmas" || comp == "pack_bingo") {
    return Links().createHotMaster(comp, j);
  }
  return nullptr;
}

// The wait is counted and cleared before the reel-done step runs again, so a second call without a
// new wait adds nothing to the count.
void SlotGame::AfterReelDoneReCheck() {
  if (!_hotItemWaiting.empty()) {
    FeatureStats::Inst().Count(FeatureStats::Activity(_hotItemWaiting), "spins resumed");
    _hotItemWaiting.clear();
  }
  AfterReelDone();
}

void SlotGame::StopEffectInGame() {
  SlotEffect::Inst().Stop(true);
}

// The theme's target controller and the process-wide economy both follow the player type.
// TryLoadGame calls this as well, so a newly made controller starts on the current type.
void SlotGame::OnPlayerTypeChanged() {
  const SlotPlayer* player = Player();
  const SlotPlayerType type = player ? player->GetPlayerType() : SlotPlayerType::UNKNOWN_PLAYER;
  if (_controller) _controller->SwitchTarget(type);
  SlotController::Inst().OnPlayerTypeChanged(type);
}

// Stores the spin count of the first point of the curve in use, which is 0 while no curve is in
// use.
void SlotGame::OnPaidUserChanged() {
  DefaultDB().SetInt("paid-user-spin-time", SlotController::Inst().GetTargetSpin(0));
}

MakeArrangementsDataTheme* SlotGame::GetMAData() {
  if (!maData) maData = std::make_unique<MakeArrangementsDataTheme>();
  return maData.get();
}

// Made on the first call, with the gold held at that moment or 0 without a player. Going back
// 86400 seconds gives the text of the day before. maDataDay keeps ownership of the result.
MakeArrangementsDataDay* SlotGame::GetMADataDay() {
  if (!maDataDay) {
    const int64_t now = core::Clock::Get().NowUnix();
    const SlotPlayer* player = Player();
    maDataDay = std::make_unique<MakeArrangementsDataDay>(MakeArrangementsDataDay::DateText(now),
                                                          MakeArrangementsDataDay::DateText(now - 86400),
                                                          player ? player->GetGold() : num::BigInt());
  }
  return maDataDay.get();
}

std::shared_ptr<ui::Component> SlotGame::GetEffectRootObj() {
  return SlotEffect::Inst().GetRootObj();
}

void SlotGame::EffectStopShowLineSound() {
  SlotEffect::Inst().StopShowLineSound();
}

void SlotGame::DestroySlotGameUI() {
  SlotGameUI::Inst().Destroy();
}

std::shared_ptr<ui::Object> SlotGame::SlotGameUITicketGO() const {
  return SlotGameUI::Inst()._ticketGO();
}

void SlotGame::SlotGameUIBindShop(std::shared_ptr<ui::Object> btn, bool isMainUI) {
  SlotGameUI::Inst().BindShop(std::move(btn), isMainUI);
}

void SlotGame::SlotGameUIBindGold(std::shared_ptr<ui::Component> root) {
  SlotGameUI::Inst().BindGold(std::move(root));
}

uint64_t SlotGame::GetHistoryBet() {
  return SlotRespinMaster::Inst()._bet;
}

// [SECTION] login handlers

void SlotGame::AfterLogin() {
  SlotBet::Inst().ReadConfig();
  _slotWin = std::make_shared<SlotWin_>();
  UpdateMaxBetLevel();

  // No owner tag: these stay for the whole process.
  SlotEvent::RegisterEvent("spin", [this](const std::any& data) {
    // The pointer form of any_cast gives null instead of throwing, so a "spin" event with another
    // payload is ignored.
    if (!std::any_cast<TaskEvent>(&data)) return;
    // Spins in a VIP room do not advance the target controller from here.
    if (SlotCoreLinks::Inst().isVip()) return;
    if (_controller) _controller->TriggerSpin();
  });
  SlotEvent::RegisterEvent("spinning-stop", [this](const UniValue&) { StopAllReels(); });
  SlotEvent::RegisterEvent("window-closed", [this](const UniValue& name) {
    if (name.ToString() == "sale_firstpurchase") OfferFreeCoins();
  });
  SlotEvent::RegisterEvent("game-loaded", [this](const UniValue&) { OnGameLoaded(); });
}

// Ends the columns on their planned symbols. Only the last one carries a listener, so with 5
// columns OnReelDone is reported once, from column 4, and not five times.
void SlotGame::StopAllReels() {
  for (int c = 0; c < _col; ++c) {
    const auto index = static_cast<size_t>(c);
    if (index >= _reels.size() || !_reels[index]) continue;
    // Static so that `symbols` can bind to it by reference without a copy. A column with no
    // planned symbols ends on this empty list.
    static const std::vector<uint16_t> kNone;
    const std::vector<uint16_t>& symbols = index < _symss.size() ? _symss[index] : kNone;
    std::function<void()> listener;
    if (c == _col - 1) {
      // The game is looked up when the reel finishes rather than captured, because the object may
      // have been replaced by then.
      listener = [] {
        if (SlotGame* game = SlotGame::Inst()) game->OnReelDone();
      };
    }
    _reels[index]->End(symbols, std::move(listener));
  }
}

void SlotGame::OfferFreeCoins() {
  // The offer is a tenth of the coins at this price point, with the remainder dropped: 12345 coins
  // would give 1234. The same number is shown, credited and flown.
  const uint64_t coin = SlotBetPrice::Inst().GetCoin("$0.99") / 10;
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow("shop", "Popup_FreeCoin");
  SlotTools::ShowPopupWindow(win, "popup_open");
  ui::Ptr<ui::Component> content = win ? win->content() : nullptr;
  ui::Ptr<ui::Component> n4 = content ? content->Child<ui::Component>("n4") : nullptr;
  if (auto n6 = n4 ? n4->Child<ui::TextField>("n6") : nullptr)
    n6->SetText(SlotTools::FormatGoldUnit(num::BigInt(coin)));
  auto holder = content ? content->Child<ui::Component>("bt_collect") : nullptr;
  if (auto collect = holder ? holder->Child<ui::Button>("bt_collect") : nullptr) {
    // The click handler is stored in a button inside this window, so strong pointers here would
    // close an ownership cycle and keep the window alive.
    std::weak_ptr<ui::Window> weakWin = win;
    std::weak_ptr<ui::Component> weakN4 = n4;
    collect->onClick.Add([coin, weakWin, weakN4](const ui::TouchEvent&) {
      json::OrderedMap click;
      click.Set("video_condition", "click_video");
      click.Set("video_mode", "popup_freecoin");
      MakeArrangements::TrackEventWithPlayerInfo("ads_video_trigger", click);
      // The click is already tracked at this point, so clicks made while no ad is ready are in the
      // figures too.
      if (!ADSDK::HasRewardedAd()) {
        SlotTools::PopupToast(0);
        return;
      }
      SlotTools::ShowRewardAd("popup_freecoin", [coin, weakWin, weakN4](bool rewarded) {
        if (!rewarded) return;
        // The gold is credited before the coin flight and does not wait for it. If the popup is
        // gone by now, `from` is null but the player has the coins.
        if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(coin), true);
        auto n4 = weakN4.lock();
        ui::Ptr<ui::Object> from = n4 ? n4->FindChild("n5") : nullptr;
        SlotGame* game = SlotGame::Inst();
        SlotTools::CreateCoinAction(
            from, coin,
            [weakWin](bool done) {
              if (!done) return;
              // The popup may have gone away during the flight. A successful lock proves only that
              // the object still exists, so Alive is asked as well before closing it.
              if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
            },
            game ? game->_sCoinPosition() : nullptr);
      });
    });
  } else {
    core::Log::Error("free coins: Popup_FreeCoin has no bt_collect; the offer cannot be taken");
  }
  json::OrderedMap shown;
  shown.Set("video_condition", "show_button");
  shown.Set("video_mode", "popup_freecoin");
  MakeArrangements::TrackEventWithPlayerInfo("ads_video_trigger", shown);
}

void SlotGame::OnGameLoaded() {
  SlotDB& db = DefaultDB();
  // The stored flag reads as true until it is first set, so the card is triggered on the first VIP
  // room and not again. The VIP flag tested here was set from the theme's header in TryLoadGame.
  if (SlotCoreLinks::Inst().isVip() && db.GetBool("_vip_card_", true)) {
    db.SetBool("_vip_card_", false);
    SlotUIMaster::Inst().Trigger(SlotUIMSG::SHOW_FREE_COIN_CARD);
  }
  const std::string howTo = props_._gameId + "_how_to";
  // The key holds the game id, so each theme shows its page once. The flag is cleared only when
  // the package has the page: a theme that gains one later still shows it.
  if (db.GetBool(howTo, true) && ui::PackageRegistry::Inst().GetItem(props_._gameId, "detail_howtoplay")) {
    db.SetBool(howTo, false);
    SlotTools::PopupGameWindow("detail_howtoplay");
  }
  db.SetInt("_first_2_enter_", db.GetInt("_first_2_enter_") + 1);
}

// [SECTION] theme load

bool SlotGame::TryLoadGame(const std::string& gameId) {
  SlotAudio::Inst().PlaySoundLong("loading");
  // Without a theme object, or on a data file beyond the engine's bounds,
  // nothing below can run: the game stays as it was.
  std::unique_ptr<SlotGameTheme<>> theme = SlotGameThemeRegister::GetThemeHandler(gameId);
  if (!theme) return false;
  std::optional<std::string> dataText = AssetManager::GetFileText(gameId, "data.json");
  if (!dataText)
    core::Log::Errorf("SlotGame: {} has no data.json; the theme loads with the defaults", gameId);
  json::Node doc = json::ParseShared(dataText.value_or(std::string()));
  // An empty object stands in for a document that did not parse, so the readers below find no keys
  // and leave their defaults.
  if (doc.IsMissing()) doc = json::Parse("{}");  // the parser logged why
  if (std::string why; !SlotThemeData::WithinBounds(doc, why)) {
    core::Log::Errorf("SlotGame: {} is not loaded: its data.json {}", gameId, why);
    return false;
  }

  gameTheme = std::move(theme);
  // Armed only once the new theme object is in place; RunExitHook spends it.
  _exitHookDue = true;
  gameTheme->PlayLoadingEffect();
  props_._gameId = gameId;
  buffer = doc;
  std::optional<std::string> controllerText = AssetManager::GetFileText(gameId, "controller.json");
  // The result is null when controller.json is absent or its "controller" is not an object. That
  // is a valid state for a theme, so uses of _controller test for null first.
  _controller =
      CreateTargetController(json::ParseShared(controllerText.value_or(std::string()))["controller"]);
  if (!_controller) SlotTools::SlotLog("lg", "t: lg, g: " + gameId);

  _randContainer = std::make_shared<SlotRandContainer>(_containerlevel);

  SlotThemeData header;
  header.ReadHeader(doc);
  // SlotCoreLinks::isVip reads this flag, so it is set early in the load, before the bets are
  // reset and their levels updated. Clear drops it on leaving.
  if (SlotPlayer* player = Player()) player->_isVip = header._isVip;
  _isNewStrategy = header._isNewStrategy;
  _row = header._row;
  _col = header._col;
  _WILD = header._WILD;
  _SCATTER = header._SCATTER;
  _BONUS = header._BONUS;
  _JACKPOT = header._JACKPOT;
  _RESPIN = header._RESPIN;
  _hasBattle = header._hasBattle;
  _respinRate = header._respinRate;
  SlotBet& bets = SlotBet::Inst();
  bets._betLevelStep = header._betLevelStep;

  // Comes before Read, so history values from a saved record of version 3 or later win over what
  // is set here.
  bets.ResetHistoryBet(header._isVip);

  // Paylines and the pay table are read against the reel size, and the pay table against the
  // scatter symbol too, so the header has to be applied first.
  _payLines = SlotThemeData::ReadPayLines(doc, _row, _col);
  _payTable = SlotThemeData::ReadPayTable(doc, _row, _col, _SCATTER);

  if (!_effectDef) _effectDef = std::make_shared<SlotEffectDef>();
  SlotThemeData::Source source;
  source.gameId = gameId;
  SlotThemeData::ReadSymbols(doc, source, *_effectDef, _specialSymbols);
  // Only features place a special symbol: the base game never draws one.
  for (const auto& [symbol, special] : _specialSymbols) {
    if (special) SlotExcludeFeature::Inst().AddSym(symbol, SlotGameType::MAIN_GAME);
  }

  _jackpots.clear();
  _jackpotList.clear();
  // Has to run before the controller block, which passes the mini jackpot count on, and before
  // Read, which looks the saved jackpots up by name.
  const int32_t miniJackpotCount = SlotThemeData::ReadJackpots(doc, _jackpots, _jackpotList);

  if (_controller) {
    _controller->SetSize(static_cast<uint16_t>(_row), static_cast<uint16_t>(_col));
    _controller->SetSymbols(static_cast<uint16_t>(_SCATTER), static_cast<uint16_t>(_WILD),
                            static_cast<uint16_t>(_JACKPOT), static_cast<uint16_t>(_RESPIN), _payTable);
    _controller->SetPaylines(_payLines);
    _controller->SetMiniJackpotCount(static_cast<uint16_t>(miniJackpotCount));
    _controller->OnFreeGameEnd();
    LinkTargetController();
  }

  _freeGames.clear();
  _freeGameList.clear();
  // The A/B group picks the key, so two groups can play different free games from one data file.
  SlotThemeData::ReadFreeGames(doc, SlotCoreLinks::Inst().freeName(doc), _freeGames, _freeGameList);

  // A new game's meters start unbound and at no bet (a theme loaded over another too).
  SlotCollectManager::Inst().UnregisterAll();
  _collectConfigs.clear();
  _collects.clear();
  SlotThemeData::ReadPlay(doc, _mergeConfig, _collects);

  // Must follow ReadJackpots and ReadPlay. The record is matched to jackpots by name and to meters
  // by position, so it can only fill entries that already exist.
  Read();

  SlotConfig::Inst().RegisterConfig(gameId);

  SlotRespinMaster& respin = SlotRespinMaster::Inst();
  respin.SetSymbol(_RESPIN);
  // A raw pointer to the theme that gameTheme owns. It is set on each load because the object it
  // pointed to before has just been replaced.
  respin.theme = gameTheme.get();
  _hasBingoFeature = false;

  // Linked before the level updates, so a bet change they cause already reaches the respin master,
  // the reels and the meters.
  LinkBets();
  UpdateMaxBetLevel();
  UpdateBetLevel(false, false, true, false);
  OnPlayerTypeChanged();

  SpinPipeline::Create(0, 0, false);
  LinkSpinPipeline();

  gameTheme->OnGameLoad();
  BindCollects(nullptr);
  return true;
}

void SlotGame::LinkBets() {
  // Through Inst, not this: the bet rules outlive any one controller object.
  SlotBet& bets = SlotBet::Inst();
  bets.onBetChanged = [] {
    SlotGame* game = Inst();
    if (!game) return;
    // GetHistoryBet returns this copy, so it has to follow each bet change.
    SlotRespinMaster::Inst()._bet = game->GetBet();
    for (auto& reel : game->_reels) {
      if (reel) reel->UpdateRespinGold();
    }
    // The meters follow the bet here too, so a game without a bet control
    // keeps them per bet; the bet control's call then finds the bet held.
    SlotCollectManager& meters = SlotCollectManager::Inst();
    if (!meters.configs().empty()) meters.OnBetChanged(game->GetBet());
    SlotBingoFeature& card = SlotBingoFeature::Inst();
    if (game->_hasBingoFeature && card.attached()) {
      card.OnBetChanged();
      // A betSwap callback takes over the change of card, so the default swap and the seeding of
      // the board below are skipped.
      if (card.betSwap) {
        card.betSwap(game->GetBet());
        return;
      }
      card.OnBetChanged(game->GetBet());
      // A new bet's new card is seeded at once; the board shows the card in play.
      SlotBingoBoard& board = SlotBingoBoard::Inst();
      board.RefreshAll();
      // A negative symbol produces no birth on the board. `board` refers to the singleton and not
      // to a local object, so the callback does not depend on this scope.
      card.OnCreated([&board](int symbol, int cell) {
        if (symbol >= 0) board.CellBorn(cell);
      });
    }
  };
  // A bet picked by hand draws a new big-win target, zeroes the balance and saves both. Changes
  // reported only through onBetChanged leave the economy as it is.
  bets.onManualBetChange = [] { SlotController::Inst().Reset(); };
}

// The links store no game or theme pointer and look both up on each call, so they follow a theme
// that is loaded later.
void SlotGame::LinkSpinPipeline() {
  auto& links = SpinPipeline::respinGameLinks();
  links.isPlayFeatureGame = [] {
    SlotGame* game = Inst();
    return game && game->gameTheme && game->gameTheme->IsPlayFeatureGame;
  };
  links.playFeatureGame = [](std::function<void()> next) {
    SlotGame* game = Inst();
    if (game && game->gameTheme) game->gameTheme->PlayFeatureGame(std::move(next));
  };
}

// [SECTION] leaving

void SlotGame::Clear() {
  if (!IsThemeLoaded()) return;
  // The theme winds down its popups, reels and taps while they still stand.
  RunExitHook();
  props_._gameView.reset();
  // Must stay above the lines below: WriteRecord stores the history bet and _collects, which are
  // then set to 2000 and emptied. Saving later would overwrite the player's meters with an empty
  // list.
  Save();
  props_._isPortrait = true;
  SlotBet::Inst()._gameHistoryBet = 2000;
  if (SlotPlayer* player = Player()) player->_isVip = false;
  _collectConfigs.clear();
  _collects.clear();
  ResetReels();
  _resetSymbolJackPots.clear();
  SlotEffect::Inst().Dispose();
  if (_featureEffect) {
    _featureEffect->Dispose();
    _featureEffect.reset();
  }
  _featureReels.clear();
  // Relies on the IsThemeLoaded test at the top, as _effectDef is used without a check. Emptying
  // the table first means that other holders of the shared object lose this theme's animations
  // too; the reset makes the next load create a new one.
  _effectDef->_animations.clear();
  _effectDef.reset();
  _specialSymbols.clear();
  SpinPipeline::DestroyAll();
  SlotSymbolController::Inst().Destroy();
  SlotEffect::Inst().ReleaseTheme();
  SlotStickyFeature::Inst().ClearSymbols();
  SlotExcludeFeature::Inst().ClearSyms();
  SlotCoinFeature::Inst().ClearSymbols();
  SlotBingoFeature::Inst().ClearSyms();
  SlotBingoBoard::Inst().Unbind();
  SlotClimbFeature::Inst().Reset();
  _occupiedCells.clear();
  _coins.clear();
  _disableSymbol = -1;
  _customArea.clear();
  _customRespinArea.clear();
  _customScatterArea.clear();
  SlotRespinMaster::Inst().Destroy();
  RespinController::Inst().Reset();
  _spinListener = nullptr;
  _spinBtn.reset();
  // A spin cut short by the leave holds no save back.
  SlotCommit::Release(this);
}

void SlotGame::ResetReels() {
  // The second set stacks on the first: it goes with it, or the next theme's
  // respins would reach this theme's columns.
  for (auto* set : {&_reels, &_reels2}) {
    for (auto& reel : *set) {
      if (reel) reel->Dispose();
    }
    set->clear();
  }
}

// [SECTION] pause

void SlotGame::Pause() {
  SlotGameLinks& links = Links();
  // The player, the game, the data controller and the timers save ahead of SlotDB::SaveAll, so
  // whatever they put into the stores is written out in the same pause. A new saver that uses a
  // store belongs above that call.
  if (SlotPlayer* player = Player()) player->Save();
  Save();
  links.saveWorldQuest();
  DataController::Save();
  SlotTimer::Inst().Save();
  // The pigs keep their amounts in the "default" store: they go in before the
  // stores are written, or this pause would not keep them.
  if (SlotCoinPigMaster::Exists()) SlotCoinPigMaster::Inst().Save();
  SlotDB::SaveAll();
  SlotOnce::Inst().Save();
  links.saveDailyTasks();
  links.saveTimedActivities();
  links.saveDailyMissions();
  links.saveWeekMissions();
  links.saveAdGift();
  links.saveBattlePass();
  if (AbTest* group = ABTestManager::Instance().abTest.get()) group->OnSave();
  links.saveRoundWheel();
}

// [SECTION] save record

void SlotGame::Save() {
  // Without a loaded theme nothing below runs, the economy's save included.
  if (!IsThemeLoaded()) return;
  SlotController::Inst().Save();
  // A refusal here skips only the theme's record. The random container, the "save" listeners, the
  // theme and the battle still save.
  if (props_._recordSource.MaySave(props_._gameId))
    SlotDB::SaveDB(props_._gameId, kSaveVersion,
                   [this](core::ByteWriter& w, int32_t, int32_t salt) { WriteRecord(w, salt); });
  if (_randContainer) _randContainer->Save();
  SlotEvent::Trigger("save", UniValue(0));
  if (gameTheme) gameTheme->OnSaveGame();
  if (_hasBattle) BossBattleMaster::Inst().Save();
}

// The order is jackpots, placeholder meter, the two history bet values, then the meters.
// ReadRecord takes the parts in the same order, so a new part goes at the end, with a higher
// kSaveVersion and a matching version test there.
void SlotGame::WriteRecord(core::ByteWriter& w, int32_t salt) const {
  SlotDB::WriteInt(w, SlotDB::AddSalt(static_cast<int32_t>(_jackpots.size()), salt));
  for (const auto& [name, jackpot] : _jackpots) {
    SlotDB::WriteUTF8(w, name);
    jackpot->Save(w, salt);
  }
  _dummy_collect().Save(w, kSaveVersion, salt);
  const SlotBet& bets = SlotBet::Inst();
  SlotDB::WriteUlong(w, bets._gameHistoryBet);
  SlotDB::WriteUlong(w, bets._historyBetTime);
  // Unlike the jackpot count, this one is written without the salt, and ReadRecord takes it
  // without SubSalt. Changing one side alone would make saved counts wrong.
  SlotDB::WriteInt(w, static_cast<int32_t>(_collects.size()));
  for (const auto& collect : _collects)
    collect->Save(w, kSaveVersion, salt);
}

void SlotGame::Read() {
  // The placeholder carries nothing between loads, so a record never adds to it.
  _dummy_collect() = SlotCollect(-1, 0, 0, "", 10);
  props_._recordSource.Read(
      props_._gameId,
      [this](core::ByteReader& r, int32_t version, int32_t salt) { ReadRecord(r, version, salt); },
      kSaveVersion);
}

// The version decides how far to read: 1 holds only jackpots, 2 adds the placeholder meter, 3 the
// history bet, 4 the theme's meters. A version 3 record thus ends after the history bet and the
// meters keep their load-time values. False means the record was cut short or a count was refused.
bool SlotGame::ReadRecord(core::ByteReader& r, int32_t v, int32_t salt) {
  // Each part is applied once read whole: a record cut short keeps what came
  // before the cut, and the rest keeps its load-time values.
  const int32_t jackpots = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
  if (!r.ok()) return false;
  // Checked before the loop, so a damaged count cannot drive it. With 30 bytes left, 30 / 12
  // allows 2 entries, and a count of 3 marks the record damaged.
  if (jackpots < 0 || jackpots > static_cast<int64_t>(r.remaining()) / kMinJackpotEntry) {
    SlotDB::MarkDamaged(r, "jackpot count " + std::to_string(jackpots) + " does not fit the record");
    return false;
  }
  for (int32_t i = 0; i < jackpots; ++i) {
    const std::string name = SlotDB::ReadUTF8(r);
    SlotJackpot throwAway;
    // A jackpot the theme does not define is read into throwAway, which moves the reader past its
    // bytes to the next entry. The lookup is skipped when reading the name failed.
    std::shared_ptr<SlotJackpot>* kept = r.ok() ? _jackpots.Find(name) : nullptr;
    // A pool always reads back as 0, whole or not.
    (kept ? **kept : throwAway).Read(r, salt);
    if (!r.ok()) return false;
  }
  if (v >= 2) {
    SlotCollect copy = _dummy_collect();
    copy.Read(r, v, salt);
    if (!r.ok()) return false;
    _dummy_collect() = std::move(copy);
  }
  if (v >= 3) {
    const uint64_t historyBet = SlotDB::ReadUlong(r);
    // Both values are read before either is applied, so a cut between them cannot pair a new bet
    // with an old time.
    const uint64_t historyBetTime = SlotDB::ReadUlong(r);
    if (!r.ok()) return false;
    SlotBet::Inst()._gameHistoryBet = historyBet;
    SlotBet::Inst()._historyBetTime = historyBetTime;
  }
  if (v >= 4) {
    const int32_t meters = SlotDB::ReadInt(r);
    if (!r.ok()) return false;
    // For version 7, 100 bytes left allow 100 / 32 = 3 meters; a count of 4 is refused.
    if (meters < 0 || meters > static_cast<int64_t>(r.remaining()) / MinCollectBlock(v)) {
      SlotDB::MarkDamaged(r, "collect meter count " + std::to_string(meters) + " does not fit the record");
      return false;
    }
    // Meters are matched by position, so reordering them in a data file hands saved progress to
    // the wrong meter. With 3 saved and 2 in the theme, the third stays unread, which harms
    // nothing because the meters are the last part. With 2 saved and 3 in the theme, the third
    // keeps its load-time values.
    for (size_t i = 0; i < static_cast<size_t>(meters) && i < _collects.size(); ++i) {
      SlotCollect copy = *_collects[i];
      copy.Read(r, v, salt);
      if (!r.ok()) return false;
      *_collects[i] = std::move(copy);
    }
  }
  return r.ok();
}

// [SECTION] accessors

std::shared_ptr<SlotJackpot> SlotGame::GetJackpot(const std::string& name) const {
  const auto* jackpot = _jackpots.Find(name);
  return jackpot ? *jackpot : nullptr;
}

// Null when the current name is not in the map, so callers have to test the result.
std::shared_ptr<SlotFreeGame> SlotGame::GetFreeGame() const {
  const auto* freeGame = _freeGames.Find(_currentFreeGameName);
  return freeGame ? *freeGame : nullptr;
}

SlotPlayer* SlotGame::Player() const {
  return SlotPlayer::Inst();
}

std::shared_ptr<TargetController> SlotGame::CreateTargetController(const json::Node& j) const {
  if (!j.IsObject()) return nullptr;
  return std::make_shared<TargetController>(j);
}

// An argument of -1 means the level after the player's current one: at level 4 that is 5, and 5 *
// 2500 + 2500 gives 15000. Without a player it counts from 0, so level 1 pays 5000. The 64-bit
// level keeps the product from overflowing an int.
uint64_t SlotGame::GetUpgradeReward(int lv) const {
  int64_t level = lv;
  if (lv == -1) {
    const SlotPlayer* player = Player();
    level = (player ? player->GetLevel() : 0) + 1;
  }
  return static_cast<uint64_t>(level) * 2500 + 2500;
}

// Game and controller must work on the same lines, so both are updated here. `lines` is empty
// after the move, which is why the controller is given _payLines. The next TryLoadGame reads the
// lines from its data file again.
void SlotGame::UsePayLines(std::vector<std::vector<int32_t>> lines) {
  _payLines = std::move(lines);
  if (_controller) _controller->SetPaylines(_payLines);
}
