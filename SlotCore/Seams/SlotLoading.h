#pragma once
// Stand-in for the loading controller's switches between lobby and games,
// which the A/B groups ask for. Replaced when start-up and the scene
// transitions land.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/ILegacySlotGame.h"

namespace seam {

// The loading controller as the A/B groups use it.
class SlotLoading {
 public:
  using ContentListener = ILegacySlotGame::ContentListener;

  virtual ~SlotLoading() = default;

  // The installed controller, else a RecordingSlotLoading.
  static SlotLoading& Inst();
  static void Install(std::unique_ptr<SlotLoading> impl);

  // Lobby to game. listener and startListener receive the game view; either may be empty.
  virtual void MainToGame(const std::string& gameId, ContentListener listener, ContentListener startListener,
                          const std::string& enter) = 0;
  // Game to game; lastGameId is not used.
  virtual void GameToGame(const std::string& lastGameId, const std::string& gameId, ContentListener listener,
                          ContentListener startListener, const std::string& enter) = 0;
  // Game to lobby; listener runs when the lobby's greeting queue reaches its end.
  virtual void GameToMain(const std::string& gameId, std::function<void()> listener) = 0;
};

// Records "MainToGame theme_x House", "GameToGame theme_y House",
// "GameToMain theme_x" and keeps the listeners of the last call.
class RecordingSlotLoading : public SlotLoading {
 public:
  std::vector<std::string> calls;
  ContentListener listener;
  ContentListener startListener;
  std::function<void()> mainListener;

  void MainToGame(const std::string& gameId, ContentListener listener, ContentListener startListener,
                  const std::string& enter) override;
  void GameToGame(const std::string& lastGameId, const std::string& gameId, ContentListener listener,
                  ContentListener startListener, const std::string& enter) override;
  void GameToMain(const std::string& gameId, std::function<void()> listener) override;
};

}  // namespace seam
