/*
 * Stands in for the slot game controller, so lobby code can run without a real theme. Actions
 * append a line to a shared call list and otherwise do little, while getters answer from public
 * fields that a test sets beforehand and leave no line in the list. Some accessors hand out
 * references to those fields, so code under test can change them and the test can read the result.
 * Load listeners are kept, not fired: the test decides when loading starts or ends.
 */
#pragma once
// A recording ILegacySlotGame for tests of the lobby side: every call is logged
// by name (with its text arguments), results come from public fields.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/ILegacySlotGame.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"

class FakeLegacySlotGame : public ILegacySlotGame {
 public:
  // "AfterLogin", "LoadGame theme_x", "StartLoadGame theme_x House", "Pause", ...
  std::vector<std::string> calls;

  std::string gameId;
  int gameType = 1;
  int maxBetLevel = 0;
  uint64_t maxBetPerLine = 0;
  // Mutable because the const getter appends to it. These queries are kept here and not in the
  // call list.
  mutable std::vector<int> maxBetPerLineLevels;  // the levels GetMaxBetPerLine was asked for
  // Plain pointers that the fake does not own: the test must keep the data alive while it is in
  // use.
  MakeArrangementsDataTheme* maData = nullptr;
  MakeArrangementsDataDay* maDataDay = nullptr;
  std::shared_ptr<ui::Object> ticketTarget;
  std::shared_ptr<ui::Object> coinPosition;
  std::shared_ptr<ui::Component> gameView;
  std::vector<std::pair<int, uint64_t>> betLevels;
  // Handed out by reference, so windows added or removed by the code under test show up here.
  std::vector<std::shared_ptr<ui::Window>> retainWindows;
  int spinTime = 0;
  bool wq = false;
  bool onGameOpenPage = false;
  // Separate from gameId: GetGameId reads that one and _gameId() this one, so a test that needs
  // them to agree must set both.
  std::string gameIdField;
  bool portrait = true;
  // Given out as a reference to the pointer itself, so a caller can replace it. The coin and
  // diamond positions are returned as copies and cannot be replaced that way.
  std::shared_ptr<ui::Object> ticketPosition;
  std::shared_ptr<ui::Object> diamondPosition;
  GameStatu gs = GameStatu::GAMING;
  bool init = false;
  // What LoadGame answers.
  bool loads = true;
  uint64_t bet = 0;
  uint64_t historyBet = 0;
  std::shared_ptr<ui::Component> effectRoot;
  // The listeners and content of the last StartLoadGame, for tests to fire.
  ContentListener lastStartListener;
  ContentListener lastListener;
  // Shared ownership keeps the component alive until the next StartLoadGame or the end of the
  // fake.
  std::shared_ptr<ui::Component> lastMainContent;
  // What CreateHotMaster answers (none when unset).
  std::function<std::shared_ptr<SlotHotMaster>(const std::string& comp, const json::Node& j)> makeHotMaster;

  void AfterLogin() override { calls.push_back("AfterLogin"); }
  bool LoadGame(const std::string& id) override {
    calls.push_back("LoadGame " + id);
    // Only the answer changes with this flag. The id is logged either way, and gameId is not
    // updated.
    return loads;
  }
  void StartLoadGame(ContentListener startListener, ContentListener listener, const std::string& id,
                     std::shared_ptr<ui::Component> mainContent, const std::string& enter) override {
    calls.push_back("StartLoadGame " + id + " " + enter);
    // Each call overwrites the stored listeners, so a test that needs those of an earlier load
    // must take them before the next one.
    lastStartListener = std::move(startListener);
    lastListener = std::move(listener);
    lastMainContent = std::move(mainContent);
  }
  void LoadMain() override { calls.push_back("LoadMain"); }
  void GameToMianClearAction() override { calls.push_back("GameToMianClearAction"); }
  void DestroySlotGameUI() override { calls.push_back("DestroySlotGameUI"); }
  void Pause() override { calls.push_back("Pause"); }
  const std::string& GetGameId() const override { return gameId; }
  int GetGameType() const override { return gameType; }
  void HandNextSpinEndHandler() override { calls.push_back("HandNextSpinEndHandler"); }
  MakeArrangementsDataTheme* GetMAData() override { return maData; }
  MakeArrangementsDataDay* GetMADataDay() override { return maDataDay; }
  int GetMaxBetLevel() const override { return maxBetLevel; }
  uint64_t GetMaxBetPerLine(int level) const override {
    // The level has no effect on the answer, so a test checks the requested levels through this
    // list.
    maxBetPerLineLevels.push_back(level);
    return maxBetPerLine;
  }
  void OnPlayerTypeChanged() override { calls.push_back("OnPlayerTypeChanged"); }
  void OnPaidUserChanged() override { calls.push_back("OnPaidUserChanged"); }
  std::shared_ptr<ui::Object> SlotGameUITicketGO() const override { return ticketTarget; }

  std::shared_ptr<ui::Object> _sCoinPosition() const override { return coinPosition; }
  std::vector<std::shared_ptr<ui::Window>>& _RetainWindows() override { return retainWindows; }
  std::shared_ptr<ui::Component> _gameView() const override { return gameView; }
  const std::vector<std::pair<int, uint64_t>>& _betLevels() const override { return betLevels; }
  int& _spinTime() override { return spinTime; }
  bool& isWQ() override { return wq; }
  bool& isOnGameOpenPage() override { return onGameOpenPage; }
  std::string& _gameId() override { return gameIdField; }
  bool _isPortrait() const override { return portrait; }
  std::shared_ptr<ui::Object>& _sTicketPosition() override { return ticketPosition; }
  std::shared_ptr<ui::Object> _sDiamondPosition() const override { return diamondPosition; }
  GameStatu& _gs() override { return gs; }
  bool& initialized() override { return init; }
  uint64_t GetBet() const override { return bet; }
  // The list of hot masters is ignored, and only the fact of the call is recorded.
  void OnRefreshHotMaster(const std::vector<std::shared_ptr<SlotHotMaster>>&) override {
    calls.push_back("OnRefreshHotMaster");
  }
  std::shared_ptr<SlotHotMaster> CreateHotMaster(const std::string& comp, const json::Node& j) override {
    // Logged before the factory runs, so the call shows even when the answer is null. The JSON is
    // not logged but does reach the factory.
    calls.push_back("CreateHotMaster " + comp);
    return makeHotMaster ? makeHotMaster(comp, j) : nullptr;
  }
  void AfterReelDoneReCheck() override { calls.push_back("AfterReelDoneReCheck"); }
  void StopEffectInGame() override { calls.push_back("StopEffectInGame"); }
  std::shared_ptr<ui::Component> GetEffectRootObj() override { return effectRoot; }
  void EffectStopShowLineSound() override { calls.push_back("EffectStopShowLineSound"); }
  // The callback is dropped and never runs, so code waiting for the popup to end does not
  // continue. A count of 3 logs "PopupTigerReelSlot 3".
  void PopupTigerReelSlot(int count, std::function<void()>) override {
    calls.push_back("PopupTigerReelSlot " + std::to_string(count));
  }
  void SlotGameUIBindShop(std::shared_ptr<ui::Object>, bool isMainUI) override {
    // The flag picks the suffix, which lets a test tell a lobby binding from one in a game. The
    // bound object itself is not kept.
    calls.push_back(isMainUI ? "SlotGameUIBindShop main" : "SlotGameUIBindShop game");
  }
  void SlotGameUIBindGold(std::shared_ptr<ui::Component>) override { calls.push_back("SlotGameUIBindGold"); }
  uint64_t GetHistoryBet() override { return historyBet; }

  // The fake installed in LegacySlot::SlotGame, or null.
  static FakeLegacySlotGame* Installed() {
    // The cast gives null both when nothing is installed and when the installed controller is of
    // another type. The holder keeps ownership.
    return dynamic_cast<FakeLegacySlotGame*>(LegacySlot::SlotGame::Inst());
  }
};
