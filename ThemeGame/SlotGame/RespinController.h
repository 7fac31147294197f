#pragma once
// RespinController: the respins left of a theme's coin respin game, shared by
// the engine and the coin-respin themes.

#include <cstdint>

// Process-wide (Inst); the slot game controller resets it when the game is left.
class RespinController {
 public:
  static RespinController& Inst();

  void Reset() { RespinCount = 0; }
  void AddRespinCount(int32_t n) { RespinCount += n; }
  void SetRespinCount(int32_t n) { RespinCount = n; }
  void RemoveRespinCount(int32_t n) { RespinCount -= n; }
  int32_t GetRespinCount() const { return RespinCount; }

  int32_t RespinCount = 0;
};
