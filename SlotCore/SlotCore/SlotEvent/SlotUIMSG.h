/*
 * One macro list yields both the enumeration here and the table of names in the lookup, so an
 * entry is written once. Its place in the list is its number: inserting or removing one in the
 * middle renumbers those that follow. SlotUIMaster sizes its bindings from UPDATE_CARDBAG, so an
 * entry appended after that one would fall outside the bindings and be dropped until that bound
 * moves too.
 */
#pragma once
// SlotUIMSG: the messages game logic sends to the screens through SlotUIMaster.

#include <string_view>

// Declaration order is the numbering: GOLD is 0, UPDATE_CARDBAG 86, no gaps.
#define SLOT_UI_MSG_LIST(X) \
  X(GOLD)                   \
  X(WIN)                    \
  X(STEP_WIN)               \
  X(BET_CHANGED)            \
  X(MAX_BET_TIP)            \
  X(GOLD_NOT_ENOUGH)        \
  X(SPIN_STARTED)           \
  X(SPIN_STOPPED)           \
  X(SPIN)                   \
  X(AUTO_SPIN_TIME)         \
  X(LEVEL_UPGRADE)          \
  X(EXP_CHANGED)            \
  X(TOGGLE_EXP_INFO)        \
  X(FREE_GAME_COMPLETED)    \
  X(FREE_GAME_STARTED)      \
  X(FREE_GAME_CLOSED)       \
  X(FREE_GAME_ANIMATION)    \
  X(WIN_FREE_GAME)          \
  X(START_FREE_GAME)        \
  X(BONUS_GAME_WHEEL)       \
  X(RATEUS)                 \
  X(DAILY_BONUS)            \
  X(SHOW_VIDEO_AD_COIN)     \
  X(SHOW_FREE_COIN_CARD)    \
  X(CLICK_VIDEO_AD)         \
  X(SPECIAL_OFFER)          \
  X(CHANGE_JACKPOT_STATE)   \
  X(WIN_JACKPOT)            \
  X(SHOW_DOUBLE_TICKET)     \
  X(UPDATE_TICKET_COUNT)    \
  X(UPGRADE_APP)            \
  X(POPUP_VEGAS_NIGHT)      \
  X(UPDATE_VEGAS_NIGHT)     \
  X(UPDATE_BATCH_SPIN_BTN)  \
  X(TASK_COMPLETE_COUNT)    \
  X(DAILY_MISSION_RED)      \
  X(WEEK_MISSION_RED)       \
  X(BATTLE_PASS_RED)        \
  X(SHOW_GAME_EVENT)        \
  X(WIN_RESPIN_GAME)        \
  X(ON_RESPIN_FRAME_DONE)   \
  X(ON_RESPIN_COMPLETE)     \
  X(MONTHLY_CARD_GET)       \
  X(MONTHLY_CARD_RENEW)     \
  X(POPUP_MONTHLY_CARD)     \
  X(POPUP_AD_QUEST)         \
  X(ON_BOSS_SPIN_BEGIN)     \
  X(ON_BOSS_SPIN_END)       \
  X(ON_BOSS_HURT)           \
  X(ON_BOSS_UPDATE)         \
  X(ON_BOSS_DEAD)           \
  X(NETWORK_ERROR)          \
  X(STICK_BOARD_CELL)       \
  X(UPDATE_SCRATCH_CARD)    \
  X(UPDATE_SHIELD)          \
  X(CHALLENGE_IT_COLLECTED) \
  X(BONUS_GAME_ANIMATION)   \
  X(POPUP_PRIVACY_WINDOW)   \
  X(UPDATE_PLAYER_GOLD)     \
  X(UPGRADE_GUN_BET_LEVEL)  \
  X(FISH_WAVE_COMING)       \
  X(BOSS_COMING)            \
  X(STAGE_CLEARED)          \
  X(WIN_QUICKFIRE)          \
  X(UPDATE_QUICKFIRE)       \
  X(NOTICE_NO_LOGIN)        \
  X(COLLECT_COIN_START)     \
  X(COLLECT_COIN_END)       \
  X(UPDATE_CLIMB_COIN)      \
  X(UPDATE_MAP_TASK)        \
  X(POPUP_SLOTS_WINDOW)     \
  X(UPDATE_EVENTBTN)        \
  X(CARD_PAGE_UPDATE)       \
  X(UPDATE_PAGE_ICON)       \
  X(UPDATE_HOT_EVENT_ICON)  \
  X(BP_UPDATE)              \
  X(DIAMOND)                \
  X(DAILYTASK_REDCOUNT)     \
  X(COIN_PIG)               \
  X(POPUP_DAILY_GAME)       \
  X(POPUP_DAILY_CARD)       \
  X(POPUP_DAILY_BOX)        \
  X(POPUP_DAILY_WHEEL)      \
  X(POPUP_DAILY_TASK)       \
  X(RED_COUNT_AD_GIFT)      \
  X(UPDATE_PASS_STATU)      \
  X(UPDATE_CARDBAG)

// Each entry expands to a bare enumerator without an initializer, so the values count up from 0:
// WIN is 1, STEP_WIN 2, BET_CHANGED 3. With int as the fixed underlying type, a cast from an int
// outside the list is still a valid value, which is why code indexing by message checks the range
// first.
enum class SlotUIMSG : int {
#define SLOT_UI_MSG_ENUM(name) name,
  SLOT_UI_MSG_LIST(SLOT_UI_MSG_ENUM)
#undef SLOT_UI_MSG_ENUM
};

// Last value plus one, 86 + 1. It is written by hand; the static_assert beside the name table
// compares it with the expanded list, so changing one without the other fails to compile.
inline constexpr int kSlotUIMSGCount = 87;

// The value's name ("GOLD"); "" for a number outside the enumeration.
std::string_view SlotUIMSGName(SlotUIMSG msg);
