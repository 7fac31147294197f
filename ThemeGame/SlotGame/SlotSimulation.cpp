#include "ThemeGame/SlotGame/SlotSimulation.h"

// Index: [SECTION] results · [SECTION] boot · [SECTION] rounds · [SECTION] threads

#include <fmt/format.h>
#include <stdlib.h>

#include <algorithm>
#include <any>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/ABTest/AbTest_C.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/ZephActivity/MapCommands.h"
#include "ThemeGame/GameUI/GameUILinks.h"
#include "ThemeGame/GameUI/ScreenBot.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/RunCache.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/World.h"
#include "platform/ui/Component.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"

namespace {

constexpr const char* kPlayerId = "simulate";
// Missed UI lookups a report names by path.
constexpr size_t kUiMissNotes = 5;
// A fixed start so every run sees the same calendar.
constexpr int64_t kEpoch = 1767225600;
constexpr double kFrame = engine::FrameLoop::kFrameDt;
// A fast round is one frame of the longest the engine steps: the fewer
// delayed calls of earlier rounds are still waiting, the less each frame walks.
constexpr double kFastRoundDt = 1.0 / 30.0;
// Rounds a game plays before it reports them to the shared count.
constexpr uint64_t kProgressBatch = 256;
// Fast rounds end within the taps of one pump; these bound what may wait on
// time (level-up, quick fire and climb delays; the whole game in full mode).
constexpr int kFastSettleFrames = 600;
constexpr int kFullRoundFrames = 60 * 60 * 60;
constexpr size_t kPlayLogEntries = 64;

// Shows each line once a run and then only counts it: a missing item looked
// up by every spin would flood a run of millions. Lines that differ only in
// their numbers count as one; digits inside a name ("egypt_wild4_1") are the
// name's, so each missing item is still named. Shared by the run's threads.
class RepeatLimitSink : public core::LogSink {
 public:
  uint64_t hidden() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hidden_;
  }
  void Write(core::LogLevel level, std::string_view text) override {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string key = SimulationLogKind(text);
    auto it = seen_.find(key);
    if (it == seen_.end()) {
      if (seen_.size() >= kMaxKinds) {
        ++hidden_;
        return;
      }
      it = seen_.emplace(std::move(key), 0).first;
    }
    if (++it->second > kShown) {
      ++hidden_;
      return;
    }
    out_.Write(level, text);
  }

 private:
  static constexpr uint64_t kShown = 1;
  static constexpr size_t kMaxKinds = 4096;
  mutable std::mutex mutex_;
  core::StderrSink out_;
  std::unordered_map<std::string, uint64_t> seen_;
  uint64_t hidden_ = 0;
};

std::string DataRoot(const std::string& root) {
  const char* base = std::getenv("TMPDIR");
  return !root.empty() ? root : std::string(base && *base ? base : "/tmp");
}

// A new folder "slotgame-simulate-*" in the root; empty when it cannot be made.
std::string MakeTempFolder(const std::string& root) {
  std::string templ = DataRoot(root) + "/slotgame-simulate-XXXXXX";
  return ::mkdtemp(templ.data()) ? templ : std::string();
}

// Removes every file below `dir` and keeps its folders: what a game left, so
// that the next game in it starts on no files at all.
void RemoveFiles(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_directory(ec)) files.push_back(it->path());
  }
  for (const fs::path& f : files)
    fs::remove(f, ec);
}

// What the features credited themselves (their "paid" figures): the
// records of the spins do not hold it, the features' own books do.
const num::BigInt& FeaturePaid() {
  return FeatureStats::Inst().paid();
}

}  // namespace

// [SECTION] results

std::string SimulationLogKind(std::string_view text) {
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  std::string key;
  key.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (!digit(text[i])) {
      key.push_back(text[i++]);
      continue;
    }
    size_t end = i;
    while (end < text.size() && (digit(text[end]) || text[end] == '.'))
      ++end;
    const bool alone = (i == 0 || !word(text[i - 1])) && (end == text.size() || !word(text[end]));
    // A path's indices ("r1/n2") name where, not what.
    const bool inPath = end < text.size() && text[end] == '/';
    if (alone || inPath) {
      key.push_back('#');
    } else {
      key.append(text.substr(i, end - i));
    }
    i = end;
  }
  return key;
}

bool ParseSlotPlayerType(const std::string& text, SlotPlayerType& out) {
  static constexpr std::array<const char*, 10> kShort = {"unknown", "new",  "normal", "game", "loyal",
                                                         "pay1",    "pay2", "pay3",   "pay4", "lost"};
  auto lower = [](std::string_view t) {
    std::string l;
    for (char c : t)
      l.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return l;
  };
  const std::string wanted = lower(text);
  for (int i = -1; i <= 8; ++i) {
    if (wanted == lower(MakeArrangements::PlayerTypeName(i)) ||
        wanted == kShort[static_cast<size_t>(i + 1)] || wanted == std::to_string(i)) {
      out = static_cast<SlotPlayerType>(i);
      return true;
    }
  }
  return false;
}

void SlotSimulationResult::Merge(const SlotSimulationResult& o) {
  if (error.empty()) {
    error = o.error;
    badSetting = o.badSetting;
  }
  rounds += o.rounds;
  freeSpins += o.freeSpins;
  hits += o.hits;
  freeGames += o.freeGames;
  freeGameRetriggers += o.freeGameRetriggers;
  respinGames += o.respinGames;
  respinRounds += o.respinRounds;
  respinCoins += o.respinCoins;
  respinPay += o.respinPay;
  jackpots += o.jackpots;
  bonusGames += o.bonusGames;
  winMultipleSum += o.winMultipleSum;
  maxWinMultiple = std::max(maxWinMultiple, o.maxWinMultiple);
  spinReturns.Merge(o.spinReturns);
  gameReturns.Merge(o.gameReturns);
  games += o.games;
  spinsPerGame = std::max(spinsPerGame, o.spinsPerGame);
  screenFallback = screenFallback || o.screenFallback;
  startCoins += o.startCoins;
  endCoins += o.endCoins;
  bets += o.bets;
  wins += o.wins;
  rewards += o.rewards;
  ledgerExact = ledgerExact && o.ledgerExact;
  outOfCoins = outOfCoins || o.outOfCoins;
  hiddenLogLines += o.hiddenLogLines;
  screen = screen || o.screen;
  uiMisses += o.uiMisses;
  for (const std::string& note : o.uiMissNotes) {
    if (uiMissNotes.size() >= kUiMissNotes) break;
    if (std::find(uiMissNotes.begin(), uiMissNotes.end(), note) == uiMissNotes.end())
      uiMissNotes.push_back(note);
  }
  themeMap.insert(themeMap.end(), o.themeMap.begin(), o.themeMap.end());
  FeatureStats::Merge(features, o.features);
  MergeDrives(o);
  seconds = std::max(seconds, o.seconds);
}

void ReturnMoments::Merge(const ReturnMoments& o) {
  n += o.n;
  won += o.won;
  bet += o.bet;
  wonWon += o.wonWon;
  betBet += o.betBet;
  wonBet += o.wonBet;
}

double ReturnMoments::HalfWidth95() const {
  if (n < 2 || bet <= 0) return 0.0;
  // Student's t at 97.5 % for 1..30 degrees of freedom; the normal's beyond.
  static constexpr std::array<double, 30> kT = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306,
                                                2.262,  2.228, 2.201, 2.179, 2.160, 2.145, 2.131, 2.120,
                                                2.110,  2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064,
                                                2.060,  2.056, 2.052, 2.048, 2.045, 2.042};
  const double count = static_cast<double>(n);
  const double r = Return();
  // The spread of won - r x bet, whose mean is 0 by the choice of r.
  const double ss = std::max(0.0, wonWon - 2.0 * r * wonBet + r * r * betBet);
  const double sd = std::sqrt(ss / (count - 1.0));
  const double t = n - 1 <= kT.size() ? kT[n - 2] : 1.96;
  return t * sd / std::sqrt(count) / (bet / count);
}

// [SECTION] boot

struct SlotSimulation::Impl {
  explicit Impl(const std::shared_ptr<core::RunCache>& cache) : reads(cache) {}
  // For the game's whole life, restarts included.
  core::ScopedRunCache reads;
  // Nothing in the data folder outlives the game: none of it need survive a crash.
  core::ScopedAtomicNoSync throwaway{true};
  std::string dataDir;
  // Made by the game, and removed with it; else a run's folder the game only empties.
  bool ownsDataDir = true;
  std::shared_ptr<void> worldExtras;
  std::unique_ptr<ScreenBot> bot;
  // Books the game screen's spins and features.
  std::unique_ptr<HeadlessUiBinding> screenBook;
  // The bot's draws, carried across a restart.
  std::optional<uint64_t> botState;
  // UI messages sent, and the last one sent with a continuation and no handler.
  uint64_t messages = 0;
  std::string unanswered;
  std::vector<int> handlers;
  uint64_t jackpots = 0;
  uint64_t bonusGames = 0;
  uint64_t freeSpins = 0;
  // The ledger's wins before the round and the round's win, kept so their
  // digits are reused from round to round.
  num::BigInt winsBefore;
  num::BigInt won;
  num::BigInt betsBefore;
  num::BigInt roundBet;
  // The record wins since the last spin started, and whether it was free:
  // a free spin's go to the feature whose free games they are.
  num::BigInt segmentStart;
  num::BigInt segmentWon;
  bool inFreeSpin = false;
  // The bet level a held bet goes back to.
  int heldBetLevel = -1;

  ~Impl() {
    if (dataDir.empty()) return;
    if (!ownsDataDir) {
      RemoveFiles(dataDir);
      return;
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
};

SlotSimulation::SlotSimulation(SlotSimulationSetup setup)
    : setup_(std::move(setup)), impl_(std::make_unique<Impl>(setup_.runCache)) {
  result_.themeId = setup_.themeId;
  result_.seed = setup_.seed;
  result_.screen = setup_.full;
  if (!Boot() && result_.error.empty()) result_.error = "the game did not start";
}

SlotSimulation::~SlotSimulation() {
  FeatureStats::Inst().beforeFreeGamesOf = nullptr;
  // Its event handler goes while the event bus is the game's.
  drive_.reset();
  // The game's singletons may hold the World's services: they go first.
  if (impl_) impl_->worldExtras.reset();
  if (impl_) impl_->bot.reset();
  active_ = nullptr;
  binding_.reset();
  core::ResetAllSingletons();
  loop_.reset();
  world_.reset();
  core::ResetAllSingletons();
}

SlotGame& SlotSimulation::game() {
  return *SlotGame::Inst();
}

bool SlotSimulation::Boot() {
  if (engine::World::Current()) {
    result_.error = "a World already runs on this thread";
    return false;
  }
  core::ResetAllSingletons();
  impl_->ownsDataDir = setup_.dataDir.empty();
  if (impl_->ownsDataDir) {
    impl_->dataDir = MakeTempFolder(setup_.dataRoot);
    if (impl_->dataDir.empty()) {
      result_.error = "cannot make a data directory under " + DataRoot(setup_.dataRoot);
      return false;
    }
  } else {
    // A folder taken away (the run stopped by a signal) is not made again.
    std::error_code ec;
    if (!std::filesystem::is_directory(setup_.dataDir, ec)) {
      result_.error = "the data directory " + setup_.dataDir + " is gone";
      return false;
    }
    impl_->dataDir = setup_.dataDir;
    RemoveFiles(impl_->dataDir);
  }
  core::Paths::SetDataDir(impl_->dataDir);
  if (!setup_.resourcesDir.empty()) core::Paths::SetResourcesDir(setup_.resourcesDir);
  if (!setup_.streamingDir.empty()) core::Paths::SetStreamingDir(setup_.streamingDir);
  if (!setup_.assetsRoot.empty()) core::Paths::SetAssetsRoot(setup_.assetsRoot);
  if (!setup_.assetCacheDir.empty()) AssetManager::SetCacheRoot(setup_.assetCacheDir);

  engine::WorldConfig config;
  config.seed = setup_.seed;
  config.dataDir = impl_->dataDir;
  config.resourcesDir = core::Paths::ResourcesDir();
  config.streamingDir = core::Paths::StreamingDir();
  config.virtualClock = setup_.virtualClock;
  config.epoch = setup_.epoch.value_or(kEpoch);
  config.hasUtcOffset = true;
  config.utcOffset = setup_.utcOffset.value_or(0);
  world_ = std::make_unique<engine::World>(config);
  if (setup_.onWorld) impl_->worldExtras = setup_.onWorld(*world_);
  loop_ = std::make_unique<engine::FrameLoop>(*world_);
  // Nobody reads a game's list of sound changes back (its counts stay exact):
  // a short ring spares every game touching the whole of a long one.
  audio::AudioDevice::Get().log().SetCapacity(kPlayLogEntries);

  SlotAudio::Inst();
  SlotDB::InitWithUUID(kPlayerId);
  RegisterSlotGame::RegisterSlotGameHandler();
  bool opened = false;
  AssetManager::Instance()->sceneObject()->host().Start(AssetManager::Initialize(),
                                                        [&opened] { opened = true; });
  if (!loop_->RunUntil([&opened] { return opened; }, 600)) {
    result_.error = "the asset package did not open";
    return false;
  }
  // The SDK the app added opens before the A/B group is read from its remote
  // values, as at the login; it also answers the video offers (the bot's, the
  // headless player's).
  if (impl_->worldExtras) OrvelSdk::Instance().Init();
  ABTestManager::Instance().InitAbTest();
  SlotPlayer* player = SlotPlayer::Create(kPlayerId);
  // The group's lobby packages and its start, as the lobby build runs them
  // (group C loads the theme map).
  if (AbTest* group = ABTestManager::Instance().abTest.get()) {
    // Group C's map walks the configured theme list, as the login reads it.
    if (dynamic_cast<AbTest_C*>(group) && SlotConfig::Inst()._games.empty())
      SlotConfig::Inst().RefreshConfig();
    std::vector<std::string> packs;
    group->OnLoadPackage(packs);
    // The map's popups show the themes' small logos, which the lobby's boot registers.
    if (dynamic_cast<AbTest_C*>(group)) packs.emplace_back("theme_logo");
    for (const std::string& pkg : packs)
      AssetManager::AddPackageToUi(pkg);
    group->OnInit();
  }
  SlotGame* game = SlotGame::Inst();
  if (!player || !game) {
    result_.error = "no player or no game controller";
    return false;
  }
  player->CheckType();
  if (setup_.playerLevel >= 0) player->SetLevel(setup_.playerLevel);
  // The login loads the price list before the game: a shop the run opens sells from it.
  if (!SlotShop::Inst().initialised()) SlotShop::Inst().Init();
  game->AfterLogin();
  // The shared sounds (the popups' in "common"), the game visit's and the
  // theme's own, as the boot and the loading page register them.
  for (const std::string& pkg : {std::string("common"), std::string("gameui"), setup_.themeId})
    AssetManager::AddPackageToUi(pkg);
  if (!game->TryLoadGame(setup_.themeId)) {
    result_.error = "no theme " + setup_.themeId;
    return false;
  }
  if (!game->_controller) {
    result_.error = setup_.themeId + " has no outcome generator";
    return false;
  }
  if (!setup_.full && game->gameTheme && game->gameTheme->FeaturesNeedScreen()) {
    // Its features play on the screen's own items: the run plays it the
    // full way, on the bet it starts with, rather than print another game.
    setup_.full = true;
    setup_.holdBet = true;
    result_.screenFallback = true;
    result_.screen = true;
  }

  if (!setup_.playerType.empty()) {
    SlotPlayerType type = SlotPlayerType::UNKNOWN_PLAYER;
    if (!ParseSlotPlayerType(setup_.playerType, type)) {
      result_.error = "unknown player type " + setup_.playerType;
      return false;
    }
    player->SetType(type);
    game->OnPlayerTypeChanged();
  }

  SlotBet& bets = SlotBet::Inst();
  if (setup_.betLevel >= 0) {
    if (bets._betLevels.empty() || setup_.betLevel >= static_cast<int>(bets._betLevels.size())) {
      result_.error = fmt::format("bet level {} is not in the bet table of {} levels", setup_.betLevel,
                                  bets._betLevels.size());
      result_.badSetting = true;
      return false;
    }
    const int unlock = bets._betLevels[static_cast<size_t>(setup_.betLevel)].first;
    if (unlock > player->GetLevel() + 1) player->SetLevel(unlock - 1);
    game->UpdateMaxBetLevel();
    player->SetBetLevel(setup_.betLevel);
  }
  game->UpdateBetLevel(false, false, true, false);

  player->SetGold(setup_.startCoins);
  player->UpdateTodadyStartCoin();

  // Without --activities the game screen binds no activity icon, so none
  // counts a bet; with it the activities are made and readied as the lobby does.
  if (setup_.activities) {
    SlotActivityMaster& activities = SlotActivityMaster::Inst();
    activities.RefreshHotMaster();
    // Their UI packages, as the lobby's boot registers them.
    for (const auto& m : activities.GetActHotMaster()) {
      if (AssetManager::AssetReady(m->package, true)) AssetManager::AddPackageToUi(m->package);
    }
    activities.InitHotMaster();
  } else {
    GameUILinks::Inst().dressHotIcons = [](const std::vector<ui::Ptr<ui::Button>>&, bool) { return 0; };
  }

  if (setup_.full) {
    WatchMessages();
    if (!EnterScreen()) return false;
  } else {
    binding_ = std::make_unique<HeadlessUiBinding>(*game, nullptr);
    active_ = binding_.get();
  }
  HeadlessUiBinding::SeedChoices(setup_.seed);
  FeatureStats::Inst().beforeFreeGamesOf = [this] { CloseFreeSegment(); };

  Impl* impl = impl_.get();
  SlotEvent::RegisterEvent("win", [impl](const std::any& data) {
    const auto* e = std::any_cast<TaskEvent>(&data);
    if (!e) return;
    if (e->_type == "jackpot") ++impl->jackpots;
    if (e->_type == "bonusgame") ++impl->bonusGames;
  });
  // What the activities credit beside the spins (the level challenge's steps, the map's prizes).
  SlotEvent::RegisterEvent("activity-coins", [](const std::any& data) {
    if (const auto* e = std::any_cast<TaskEvent>(&data))
      FeatureStats::Inst().Reward(e->_type, "coins", num::BigInt(e->_count));
  });
  SlotEvent::RegisterEvent("spin", [this, impl](const std::any& data) {
    const auto* e = std::any_cast<TaskEvent>(&data);
    if (!e || (e->_type != "time" && e->_type != "free")) return;
    CloseFreeSegment();
    impl->inFreeSpin = e->_type == "free";
    if (impl->inFreeSpin) {
      ++impl->freeSpins;
    } else {
      FeatureStats::Inst().EndFreeGamesOf();
    }
  });

  result_.playerType = MakeArrangements::PlayerTypeName(static_cast<int32_t>(player->GetPlayerType()));
  result_.level = player->GetLevel();
  result_.betLevel = player->GetBetLevel();
  result_.bet = game->GetBet();
  impl_->heldBetLevel = result_.betLevel;
  result_.startCoins = player->GetGold();
  if (result_.bet == 0) {
    result_.error = setup_.themeId + ": the bet is 0 (no bet table)";
    return false;
  }
  if (!BootDrives()) return false;
  // Only the rounds count, not what entering the game published.
  FeatureStats::Inst().Clear();
  return true;
}

bool SlotSimulation::EnterScreen() {
  SlotGame* game = SlotGame::Inst();
  // The theme's own view, entered as the lobby would.
  for (const std::string& pkg :
       {std::string("common"), std::string("gameui"), std::string("shop"), setup_.themeId})
    AssetManager::AddPackageToUi(pkg);
  auto view = std::dynamic_pointer_cast<ui::Component>(
      ui::PackageRegistry::Inst().CreateObject(setup_.themeId, setup_.themeId));
  if (!view) {
    result_.error = setup_.themeId + " has no game view";
    return false;
  }
  // The player has seen the theme's rules: the first-entry rules popup would hold the screen.
  SlotDB::Inst("default").SetBool(setup_.themeId + "_how_to", false);
  // Nor do the new-player guides of the groups that show them hold the spin button.
  SlotDB::Inst("default").SetBool("guide-spinreel", false);
  SlotDB::Inst("default").SetBool("guide-bet", false);
  AbTest* group = ABTestManager::Instance().abTest.get();
  game->StartLoadGame({}, group ? group->EnterListener(setup_.themeId) : nullptr, setup_.themeId, view,
                      "simulate");
  impl_->screenBook =
      std::make_unique<HeadlessUiBinding>(*game, nullptr, HeadlessUiBinding::Mode::FeatureWindows);
  active_ = impl_->screenBook.get();
  impl_->bot = std::make_unique<ScreenBot>(*game, setup_.seed);
  if (impl_->botState) impl_->bot->SetState(*impl_->botState);
  // Until the entry transition has played and the screen takes taps.
  // The windows the entry opens (the map's task popup) are answered meanwhile.
  auto started = [this, view] {
    if (ui::Root::Inst().openWindowCount() > 0) impl_->bot->Tick();
    return impl_->bot->idle() && view->touchable();
  };
  if (!active_ || !loop_->RunUntil(started, 600)) {
    result_.error = setup_.themeId + ": the game screen did not start";
    return false;
  }
  return true;
}

void SlotSimulation::LeaveScreen() {
  SlotGame& g = game();
  // The bot of the next visit goes on with the same draws.
  if (impl_->bot) impl_->botState = impl_->bot->state();
  impl_->bot.reset();
  active_ = nullptr;
  impl_->screenBook.reset();
  // As the way back to the lobby leaves it: the screen goes, and with it the game's save.
  g.GameToMianClearAction();
  g.DestroySlotGameUI();
  SlotUIMaster::Inst().Clear();
  g.LoadMain();
}

void SlotSimulation::WatchMessages() {
  Impl* impl = impl_.get();
  SlotUIMaster::Inst().SetTriggerObserver(
      [impl](SlotUIMSG msg, const std::any&, bool bound, SlotNextAction next) {
        ++impl->messages;
        // A message nobody answers drops its continuation: the round waits on it for good.
        if (!bound && next) impl->unanswered = std::string(SlotUIMSGName(msg));
        return next;
      });
}

// [SECTION] rounds

void SlotSimulation::Run(uint64_t rounds, std::atomic<uint64_t>* progress) {
  if (!ok()) return;
  const auto start = std::chrono::steady_clock::now();
  uint64_t unreported = 0;
  for (uint64_t i = 0; i < rounds; ++i) {
    if (!PlayRound()) break;
    if (progress && ++unreported == kProgressBatch) {
      progress->fetch_add(unreported, std::memory_order_relaxed);
      unreported = 0;
    }
  }
  if (progress && unreported > 0) progress->fetch_add(unreported, std::memory_order_relaxed);
  // The last free spin's win is the feature's before the figures are read.
  CloseFreeSegment();
  result_.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool SlotSimulation::Settle(int maxFrames) {
  if (setup_.full) {
    ScreenBot& bot = *impl_->bot;
    const bool hold = setup_.holdBet && setup_.betSwitchEvery == 0;
    for (int i = 0; i < maxFrames; ++i) {
      if (bot.idle()) return true;
      world_->Step(kFrame);
      // A level-up's raise is taken back at once: the round's free spins and
      // pays go on at the bet held.
      if (hold) HoldBet();
      bot.Tick();
      if (!WatchStall(bot.taps() + impl_->messages, bot.spinning(), ui::Root::Inst().openWindowCount(),
                      impl_->unanswered))
        return false;
    }
    return bot.idle();
  }
  for (int i = 0; i < maxFrames; ++i) {
    if (active_->idle()) return true;
    world_->Step(kFrame);
    active_->Pump();
  }
  return active_->idle();
}

void SlotSimulation::CloseFreeSegment(bool book) {
  Impl& m = *impl_;
  if (!active_) return;
  const num::BigInt& now = active_->ledger().wins;
  FeatureStats& stats = FeatureStats::Inst();
  if (book && m.inFreeSpin && !stats.freeGamesOf().empty()) {
    m.segmentWon = now;
    m.segmentWon -= m.segmentStart;
    if (m.segmentWon.Sign() != 0) stats.AddCoins(stats.freeGamesOf(), FeatureStats::kWon, m.segmentWon);
  }
  m.segmentStart = now;
}

void SlotSimulation::HoldBet() {
  SlotPlayer* player = SlotPlayer::Inst();
  if (!player || player->GetBetLevel() == impl_->heldBetLevel) return;
  // As the player taps the bet back down: the game follows the bet (its meters, its card).
  player->SetBetLevel(impl_->heldBetLevel);
  SlotBet::Inst().OnBetChanged();
  SlotUIMaster::Inst().Trigger(SlotUIMSG::BET_CHANGED);
}

bool SlotSimulation::PlayRound() {
  if (!BetweenRounds()) return false;
  if (setup_.full && setup_.holdBet && setup_.betSwitchEvery == 0) HoldBet();
  HeadlessUiBinding& b = *active_;
  num::BigInt& winsBefore = impl_->winsBefore;
  winsBefore = b.ledger().wins;
  winsBefore += FeaturePaid();
  impl_->betsBefore = b.ledger().bets;
  if (setup_.full) {
    ScreenBot& bot = *impl_->bot;
    impl_->unanswered.clear();
    const uint64_t endedBefore = bot.spinsEnded();
    if (!bot.Spin()) {
      result_.error = "the spin button is still busy";
      return false;
    }
    loop_->Step();
    if (!Settle(kFullRoundFrames)) {
      if (result_.error.empty()) result_.error = "a round did not end within an hour of game time";
      return false;
    }
    if (bot.spinsEnded() == endedBefore) {
      const SlotPlayer* player = SlotPlayer::Inst();
      result_.outOfCoins = player && player->GetGold() < num::BigInt(game().GetBet());
      if (!result_.outOfCoins) result_.error = "the spin did not start";
      return false;
    }
    return CountRound(winsBefore);
  }
  const uint64_t endedBefore = b.spinsEnded();
  if (!b.Tap()) {
    result_.error = "the spin button is still busy";
    return false;
  }
  b.Pump();
  // Time moves on by a frame a round, so delayed calls and timed waits come due.
  world_->Step(kFastRoundDt);
  if (!b.idle() && !Settle(kFastSettleFrames)) result_.error = "a round did not end within 600 frames";
  if (!result_.error.empty()) return false;
  if (b.spinsEnded() == endedBefore) {
    result_.outOfCoins = b.outOfCoins();
    if (!result_.outOfCoins) result_.error = "the spin did not start";
    return false;
  }
  return CountRound(winsBefore);
}

bool SlotSimulation::CountRound(const num::BigInt& winsBefore) {
  HeadlessUiBinding& b = *active_;
  ++result_.rounds;
  num::BigInt& won = impl_->won;
  won = b.ledger().wins;
  won += FeaturePaid();
  won -= winsBefore;
  num::BigInt& roundBet = impl_->roundBet;
  roundBet = b.ledger().bets;
  roundBet -= impl_->betsBefore;
  // A round's bet is its paid spin's; the game's bet for one the records took none for.
  const double bet = roundBet.Sign() > 0 ? roundBet.ToDouble() : static_cast<double>(game().GetBet());
  const double paid = won.ToDouble();
  result_.spinReturns.Add(paid, bet);
  if (won.Sign() > 0) {
    ++result_.hits;
    const double multiple = bet > 0 ? paid / bet : 0.0;
    result_.winMultipleSum += multiple;
    result_.maxWinMultiple = std::max(result_.maxWinMultiple, multiple);
  }
  return true;
}

SlotSimulationResult SlotSimulation::result() const {
  SlotSimulationResult r = result_;
  if (!world_ || !SlotGame::Inst() || !SlotPlayer::Inst()) return r;
  if (!active_) return r;
  const HeadlessUiBinding::Counters& c = active_->counters();
  r.bets = active_->ledger().bets;
  r.wins = active_->ledger().wins + FeaturePaid();
  // What features credited beside the spins (a boss's victory, its box, a
  // level-up's reward, a video's double).
  for (const auto& [name, feature] : FeatureStats::Inst().data()) {
    if (auto it = feature.coins.find(FeatureStats::kPaid); it != feature.coins.end()) r.rewards += it->second;
  }
  r.endCoins = SlotPlayer::Inst()->GetGold();
  r.freeGames = c.freeGames;
  r.freeGameRetriggers = c.freeGameRetriggers;
  r.respinGames = c.respinGames;
  r.respinRounds = c.respinRounds;
  r.respinCoins = c.respinCoins;
  r.respinPay = c.respinPay;
  r.jackpots = impl_->jackpots;
  r.bonusGames = impl_->bonusGames;
  r.freeSpins = impl_->freeSpins;
  r.features = FeatureStats::Inst().data();
  if (dynamic_cast<AbTest_C*>(ABTestManager::Instance().abTest.get()))
    r.themeMap.push_back(Zeph::Activity::MapStateText());
  // What the bindings before a restart counted.
  RetiredCounts(r);
  if (r.screen) {
    const ui::Diagnostics& d = ui::Diagnostics::Inst();
    r.uiMisses = d.total();
    for (const ui::Diagnostics::Miss& m : d.misses()) {
      if (r.uiMissNotes.size() >= kUiMissNotes) break;
      std::string note = m.path + " (" + m.why + ")";
      if (std::find(r.uiMissNotes.begin(), r.uiMissNotes.end(), note) == r.uiMissNotes.end())
        r.uiMissNotes.push_back(std::move(note));
    }
  }
  r.ledgerExact = r.startCoins - r.bets + r.wins + r.rewards == r.endCoins;
  return r;
}

// [SECTION] threads

uint64_t DefaultSimulationGames(uint64_t rounds) {
  return std::max<uint64_t>(1, (rounds + kSpinsPerGame - 1) / kSpinsPerGame);
}

SlotSimulationResult RunSlotSimulation(const SlotSimulationSetup& setup, uint64_t rounds, int threads,
                                       const std::function<void(uint64_t done)>& progress, uint64_t games) {
  if (games == 0) games = DefaultSimulationGames(rounds);
  games = std::max<uint64_t>(1, std::min(games, std::max<uint64_t>(rounds, 1)));
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const uint64_t n = std::min<uint64_t>(static_cast<uint64_t>(threads), games);
  SlotSimulationSetup shared = setup;
  if (shared.resourcesDir.empty()) shared.resourcesDir = core::Paths::ResourcesDir();
  if (shared.streamingDir.empty()) shared.streamingDir = core::Paths::StreamingDir();
  if (shared.assetsRoot.empty()) shared.assetsRoot = core::Paths::AssetsRoot();
  if (!shared.runCache) shared.runCache = std::make_shared<core::RunCache>();
  // The run's asset cache, removed with it; one that cannot be made leaves each game its own.
  std::string cacheDir;
  if (shared.assetCacheDir.empty()) shared.assetCacheDir = cacheDir = MakeTempFolder(shared.dataRoot);
  const core::LogLevel level = core::Log::MinLevel();

  // Games finish out of order: each is added once those before it are, so a
  // run keeps at most about a result a thread waiting, however many games.
  std::mutex merging;
  std::map<uint64_t, SlotSimulationResult> waiting;
  uint64_t merged = 0;
  SlotSimulationResult total;
  std::atomic<uint64_t> done{0};
  std::atomic<uint64_t> next{0};
  std::atomic<uint64_t> running{n};
  std::chrono::steady_clock::time_point lastEnd;
  // One limit for the run: a line is shown once whichever game logs it first.
  auto sink = std::make_shared<RepeatLimitSink>();
  auto play = [&](uint64_t index, const std::string& folder) {
    core::Log::ResetSinks(false);
    core::Log::AddSink(sink);
    SlotSimulationSetup mine = shared;
    mine.dataDir = folder;
    mine.seed = shared.seed + index * 0x9E3779B97F4A7C15ull;
    const uint64_t share = rounds / games + (index < rounds % games ? 1 : 0);
    SlotSimulationResult r;
    {
      SlotSimulation sim(mine);
      sim.Run(share, &done);
      r = sim.result();
    }
    core::Log::ResetSinks(true);
    r.games = 1;
    r.spinsPerGame = share;
    r.gameReturns = {};
    r.gameReturns.Add(r.wins.ToDouble(), r.bets.ToDouble());
    std::lock_guard<std::mutex> lock(merging);
    waiting.emplace(index, std::move(r));
    // In game order: the same sums, whichever thread played which game.
    for (auto it = waiting.find(merged); it != waiting.end(); it = waiting.find(merged)) {
      if (merged == 0) {
        total = std::move(it->second);
      } else {
        total.Merge(it->second);
      }
      waiting.erase(it);
      ++merged;
    }
  };
  auto work = [&] {
    core::Log::SetMinLevel(level);
    // One data folder a thread, emptied between its games; none made: each game makes its own.
    const std::string folder = MakeTempFolder(shared.dataRoot);
    for (uint64_t i = next.fetch_add(1); i < games; i = next.fetch_add(1))
      play(i, folder);
    if (!folder.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
    // The last thread to end marks the run's end: the wait below only polls.
    const auto end = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(merging);
    lastEnd = std::max(lastEnd, end);
    running.fetch_sub(1);
  };
  // Every game on a worker: the calling thread may run a World of its own.
  std::vector<std::thread> pool;
  pool.reserve(n);
  std::string startError;
  const auto start = std::chrono::steady_clock::now();
  for (uint64_t i = 0; i < n; ++i) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error& e) {
      // The threads already started play every game; with none, nothing runs.
      running.fetch_sub(n - i);
      if (i == 0) startError = fmt::format("cannot start a thread: {}", e.what());
      break;
    }
  }
  while (running.load() > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(progress ? 100 : 5));
    if (progress) progress(done.load());
  }
  for (auto& t : pool)
    t.join();

  if (!cacheDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(cacheDir, ec);
  }
  total.threads = static_cast<int>(n);
  total.seed = setup.seed;
  total.seconds = std::chrono::duration<double>(std::max(lastEnd, start) - start).count();
  total.hiddenLogLines = sink->hidden();
  if (!startError.empty()) total.error = startError;
  return total;
}
