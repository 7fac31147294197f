/*
 * String constants grouped in a struct that is never filled with data, since its members are
 * static and known at compile time. A misspelt member stops the build, while a misspelt literal
 * would silently be a different name.
 */
#pragma once
// SlotEventCmd: the command names of NewSlotEvent.

// Names of the commands on NewSlotEvent. OnBetChanged travels as "BetChanged".
struct SlotEventCmd {
  static constexpr const char* OnStartFreeGame = "OnStartFreeGame";
  static constexpr const char* OnEndFreeGame = "OnEndFreeGame";
  static constexpr const char* OnRespinEnd = "OnRespinEnd";
  static constexpr const char* SpinAddJackpot = "SpinAddJackpot";
  // The one entry whose text differs from its member: the literal "OnBetChanged" does not match
  // it.
  static constexpr const char* OnBetChanged = "BetChanged";
  static constexpr const char* OnBeforeBetChanged = "OnBeforeBetChanged";
  static constexpr const char* OnPlayMp4 = "OnPlayMp4";
  static constexpr const char* OnLevelActivity = "OnLevelActivity";
  static constexpr const char* OnBuyFirstPurchase = "OnBuyFirstPurchase";
  static constexpr const char* OnShowEvent = "OnShowEvent";
  static constexpr const char* OnPlayerNameChanged = "OnPlayerNameChanged";
  static constexpr const char* OnPlayerIconChanged = "OnPlayerIconChanged";
};
