#pragma once
// SlotTools: the static helpers every screen and feature calls.
//
// Index: [clock] · [bet] · [coin texts] · [text] · [random] · [lists] ·
// [files] · [scheduling] · [positions] · [logging] · [scrambler] · [player] ·
// [popups] · [rewarded video] · [reward flights] · [number rolls] ·
// [reward popups] · [prize wheel]

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/ByteReader.h"
#include "platform/core/Bytes.h"
#include "platform/num/BigInt.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Object.h"

enum class SlotPlayerType : int32_t;
enum class AdEvents : int32_t;
namespace ui {
class Button;
class Component;
class List;
class TextField;
class Window;
struct Package;
}  // namespace ui

// What ParseGoldUnit made of a coin text: the amount, or why it was refused.
struct ParseGoldUnitResult {
  enum class Error { None, Format, Overflow };

  num::BigInt amount;
  Error error = Error::None;
  // The error's text ("无法解析数值: " and the text for a format error); empty when ok.
  std::string message;

  bool ok() const { return error == Error::None; }
  // Readers of a shown coin text keep the amount they already hold when the text is refused.
  num::BigInt ValueOr(const num::BigInt& fallback) const { return ok() ? amount : fallback; }
};

// Static helpers shared by every screen: clock and days, the reference bet,
// coin texts with unit suffixes, weighted picks, small list and text helpers,
// delayed calls, popup windows, the rewarded-video wrapper, reward flights and
// number rolls.
class SlotTools {
 public:
  SlotTools() = delete;

  // ---- [clock] All read the device clock; times are whole Unix seconds. ----

  static int32_t GetNowTime();
  // Today's local date at this local clock time; Today() starts the local day.
  static int32_t Today(int hour = 0, int min = 0, int sec = 0);
  // Whole days since 1970-01-01 UTC.
  static int32_t GetDay();
  // True from local midnight at the start of that date on.
  static bool HasPassedDate(int year, int month, int day);
  // Seconds (not days) since the "default" store's "first-login-time".
  static int32_t LoginDay();

  // ---- [bet] ----

  // The "default" store's "hisb", 2000 when absent.
  static uint64_t HistoryBet();
  // HistoryBet() clamped to 8,000..500,000. The bounds passed do not move the
  // range: callers passing 10,000 still get the 8,000 floor.
  static uint64_t FixedHisBet(uint64_t min = 8000, uint64_t max = 500000);
  // Decimal digits of an amount; 1 for zero and anything negative.
  static int GetDigitCount(const num::BigInt& num);

  // ---- [coin texts] Decimals are truncated, never rounded. ----

  // Entry i stands for 1000^i.
  static constexpr std::array<std::string_view, 21> Units = {"",   "K",   "M",   "B",   "T",   "Qa",  "Qi",
                                                             "Sx", "Sp",  "Oc",  "No",  "Dc",  "Ud",  "Dd",
                                                             "Td", "Qad", "Qid", "Sxd", "Spd", "Ocd", "Nod"};

  // In full with "," between thousands: -123,456.
  static std::string FormatGold(const num::BigInt& v);
  // With a unit suffix: 1500 -> "1.50K", 1,000,005 -> "1.0M" (the decimals
  // shown never outnumber the digits of the remainder). significantDigits
  // below 1 means no limit; otherwise the smallest unit whose quotient text
  // fits in that many characters is taken.
  static std::string FormatGoldUnit(const num::BigInt& number, uint16_t decimalPlaces = 2,
                                    int significantDigits = -1);
  // FormatGoldUnit from 10^12 up, FormatGold below.
  static std::string FormatGoldCoin(const num::BigInt& v);
  // Reads a unit text back ("1.5K" -> 1500, suffixes in any case). Empty or
  // blank text is 0. A refused text is logged once and comes back as an
  // error; it never throws.
  static ParseGoldUnitResult ParseGoldUnit(std::string_view input);
  // The trailing zeros become copies of the lowest non-zero digit: 1200 -> 1222.
  static uint64_t NormalizeTrailingByLastNonZero(uint64_t value);

  // ---- [text] ASCII white space. ----

  static std::string LTrim(std::string_view s);
  static std::string RTrim(std::string_view s);
  static std::string Trim(std::string_view s);

  // ---- [random] WeightedRandom, RandomSelect and RandomIdx draw from the
  // engine's uniform generator; Shuffle from its own stream. ----

  // One value of (value, weight) pairs, with probability proportional to its
  // weight; the last value when every weight is 0. An empty table logs an
  // error and gives 0 without drawing.
  static int32_t WeightedRandom(std::span<const std::pair<int32_t, int32_t>> table);
  // Weighted pick over ws[offset], ws[offset + step], ... (weights may be
  // interleaved with other data); the index counted in steps. total is the
  // caller's sum of the weights; a draw past the weights gives 0. A step
  // below 1, or an offset that points outside ws, logs an error and gives 0.
  static int32_t RandomSelect(std::span<const int32_t> ws, int32_t total, int32_t step = 1,
                              int32_t offset = 0);
  // count distinct indices of 0..maxIdx-1 in the order drawn. A count above
  // maxIdx is logged and cut to maxIdx.
  static std::vector<uint16_t> RandomIdx(uint16_t maxIdx, uint16_t count);
  // Fisher-Yates from the end, on the shuffle stream.
  template <class List>
  static void Shuffle(List& list) {
    const auto size = std::size(list);
    for (auto n = size; n >= 2; --n) {
      const auto j = static_cast<decltype(n)>(ShuffleIndex(static_cast<int>(n)));
      std::iter_swap(std::begin(list) + j, std::begin(list) + (n - 1));
    }
  }

  // ---- [lists] ----

  // Each value cut to its low 16 bits (a reel's symbol ids).
  static std::vector<uint16_t> ConvertInt2Char(std::span<const int32_t> symbols);

  // ---- [files] ----

  // Column name -> its texts. Fields are split at every "," (no quoting, no
  // trimming); a line with a field count other than the header's is skipped;
  // a repeated column name keeps one list fed by each column of that name.
  // An unreadable file is logged and gives an empty map.
  static std::map<std::string, std::vector<std::string>> ReadCsvWithHeaders(const std::string& path);
  // A reader over bs past its leading 32-bit integer; bs must outlive it.
  static core::ByteReader GetJsonBuffer(core::ByteView bs);

  // ---- [scheduling] Both fire once, on the main thread. ----

  // On the UI tween clock; an absent callback schedules nothing.
  static void DelayCall(float time, std::function<void()> callback);
  // An interval then the call, as a sequence on the library tween clock.
  static void LaterCall(float delay, std::function<void()> f);

  // ---- [positions] ----

  static void SetScreenOrientation(bool land);
  // A screen position in the UI root's local coordinates.
  static ui::Vec2 GetLogicPos(ui::Vec2 pos);

  // ---- [logging] ----

  // Error points report here with a short key ("cpw", "lg", "cs", "ts").
  static void SlotLog(std::string_view k, std::string_view v);

  // ---- [scrambler] ----

  // XOR with a key byte taken from each byte's position; its own inverse.
  static core::Bytes DecodeBundle(core::ByteView originalBytes);

  // ---- [player] Segment names and the balance, defined with SlotPlayer. ----

  // The segment of a name "new_user" .. "lost_user"; "unknown_user" and any
  // other text are logged and give nullopt.
  static std::optional<SlotPlayerType> ToPlayerType(std::string_view s);
  // "unknown_user" .. "lost_user"; a value outside -1..8 throws std::out_of_range.
  static std::string PlayerType2String(SlotPlayerType type);
  // The player's level + 1 in decimal ("1" before login).
  static std::string GetPlayerLevel();
  // Decimal digits of the player's balance; 1 for zero, less, or no player.
  static int GetDigitCount();

  // ---- [popups] One contract for every dialog: a modal window whose content
  // is one component of one UI package, both named after the component. Its
  // "bt_close" plays the close transition, then the close listener runs and
  // the window closes. ClosePopupWindow raises "close-window" (before the
  // hide) and "window-closed" (after the hide and dispose), each with the
  // content's name. Defined in SlotToolsPopup.cpp. ----

  struct PopupWindowsData {
    // Shown through ShowPopupWindow and not yet closed through
    // ClosePopupWindow, in first-shown order, once each. A window hidden by
    // other means stays listed until it is closed.
    std::vector<std::weak_ptr<ui::Window>> showings;
    // The listed windows that still exist and are showing.
    int OpenCount() const;
  };
  static PopupWindowsData& popupWindowsData();

  // A modal window of component comp of package pack (lower-cased), not yet
  // shown. With autoDispose the first retained window of that name comes
  // back unchanged (its close button keeps the first call's listener and
  // transition choice); a new one is retained and is closed without dispose.
  // A component that cannot be made logs one error and gives a window
  // without content, which ShowPopupWindow refuses to show.
  static ui::Ptr<ui::Window> CreatePopupWindow(const std::string& pack, const std::string& comp,
                                               std::function<void()> closeListener = {},
                                               bool playCloseTransition = true, bool autoDispose = false,
                                               bool makeFull = false);
  static void ShowPopupWindow(const ui::Ptr<ui::Window>& win, const std::string& soundName = "popup_open",
                              bool full = true);
  static void ClosePopupWindow(const ui::Ptr<ui::Window>& win, bool dispose = true);
  // The same made asynchronously; a retained window of that name reaches
  // listener at once, whatever autoDispose says. A component that cannot be
  // made never reaches listener.
  static void CreatePopupWindowAsync(const std::string& pack, const std::string& comp,
                                     std::function<void(ui::Ptr<ui::Window>)> listener,
                                     bool autoDispose = true, std::function<void()> closeListener = {},
                                     bool playCloseTransition = true);
  // Component comp of the running theme's package, shown; "bt_close" closes it at once.
  static ui::Ptr<ui::Window> PopupGameWindow(const std::string& comp);
  // "Popup_Tip" on page index of its first controller; it closes itself when
  // its first transition ends.
  static void PopupToast(int index = 0);
  // The running theme's two-box pick: either box pays coin1, the other shows
  // coin2; the coins fly to the counter, then the popup closes and listener runs.
  static void PopupBox(uint64_t coin1, uint64_t coin2, std::function<void()> listener);
  // The registered UI package of that name; one the asset packages have
  // ready is registered first. Null when it is neither.
  static const ui::Package* AddPackage(const std::string& package);
  // Makes the content's button "close" touchable or not.
  static void CloseableWindow(const ui::Ptr<ui::Window>& w, bool yes);
  // The running game's retained windows (a list of this class's own until a game exists).
  static std::vector<ui::Ptr<ui::Window>>& RetainWindows();
  // Hides, detaches and disposes every retained window, then empties the
  // list: the game screen's teardown and every switch between lobby and game.
  static void DisposeRetainWindows();

  // ---- [rewarded video] Defined in SlotToolsAd.cpp. ----

  using AdListener = std::function<void(AdEvents, const std::string&)>;
  // Shows a rewarded video for the placement name; listener(true) when the
  // reward was earned, listener(false) when none was ready, the show failed
  // or the video closed (a reward then a close gives true, then false).
  static void ShowRewardAd(const std::string& name, std::function<void(bool)> listener);
  // The one handler on the SDK's rewarded-ad event: forwards to adListener.
  static void adDone(AdEvents t, const std::string& tag);
  // The callback of the latest request; each new request replaces it.
  static AdListener& adListener();

  // ---- [reward flights] Icons fly on top of everything, in the UI root's
  // coordinates, to the counter that holds the reward; the listener hears
  // false for a landing and true once the flight is over. Defined in
  // SlotToolsFly.cpp. ----

  enum class FLYSTATU : int32_t { NORMAL_COIN = 0, SNOW_COIN = 1 };
  // The shared part of one cubic Bezier path; each icon has its own start.
  struct BezierConfig {
    ui::Vec2 endpos;
    ui::Vec2 c1;
    ui::Vec2 c2;
  };
  using FlyListener = std::function<void(bool)>;

  // Up to 40 icons leave the start one every v seconds and follow one curve
  // to the end in duration seconds each; listener(false) when the first
  // lands, listener(true) 0.01 s after the last. A missing start or end, or
  // no icon to fly, calls listener(true) at once. rotation is not used.
  static void CreateCollectAction(const ui::Ptr<ui::Object>& startObj, const ui::Ptr<ui::Object>& endObj,
                                  FlyListener listener, const std::string& comp, int32_t iconCount,
                                  const std::string& pkg, float scale, float rotation, FLYSTATU type, float v,
                                  float duration);
  // Forty coins to end (the running game's coin counter when absent); GOLD
  // with the coins when the first lands.
  static void CreateCoinAction(const ui::Ptr<ui::Object>& start, uint64_t coins, FlyListener listener,
                               const ui::Ptr<ui::Object>& end = nullptr,
                               FLYSTATU type = FLYSTATU::NORMAL_COIN);
  static void CreateDiamondAction(const ui::Ptr<ui::Object>& start, const ui::Ptr<ui::Object>& end,
                                  uint64_t count, FlyListener listener);
  static void CreateTicketAction(const ui::Ptr<ui::Object>& start, const ui::Ptr<ui::Object>& end,
                                 int32_t ticketCount, FlyListener listener, float rotation = 0);
  // To the running game's ticket target.
  static void CreateTicketAction(const ui::Ptr<ui::Object>& start, int32_t ticketCount, FlyListener listener,
                                 float rotation = 0);
  // Up to 10 icons burst out around middlePos (the start when zero), pause,
  // then dart one after another to the end; input is blocked meanwhile.
  // listener(false) for each landing but the last, listener(true) for the
  // last; startListener at once.
  static void CreateColelctActionBlast(const ui::Ptr<ui::Object>& startObj, const ui::Ptr<ui::Object>& endObj,
                                       ui::Vec2 middlePos, FlyListener listener,
                                       std::function<void()> startListener, const std::string& comp,
                                       int32_t iconCount, const std::string& pkg, float scale);
  // The burst with GOLD at every landing call.
  static void CreateCoinBlast(const ui::Ptr<ui::Object>& startObj, const ui::Ptr<ui::Object>& endObj,
                              uint64_t coins, ui::Vec2 middlePos, FlyListener listener,
                              std::function<void()> startListener, const std::string& comp, int32_t iconCount,
                              const std::string& pkg, float scale);
  static void CreateDiamondBlast(const ui::Ptr<ui::Object>& startObj, const ui::Ptr<ui::Object>& endObj,
                                 ui::Vec2 middlePos, FlyListener listener,
                                 std::function<void()> startListener, const std::string& comp,
                                 int32_t iconCount, const std::string& pkg, float scale);
  static void CreateTicketBlast(const ui::Ptr<ui::Object>& startObj, const ui::Ptr<ui::Object>& endObj,
                                ui::Vec2 middlePos, FlyListener listener, std::function<void()> startListener,
                                const std::string& comp, int32_t iconCount, const std::string& pkg,
                                float scale);
  // A burst of `score` icons at half scale, centred on the start; scale and rotation are not used.
  static void CreateScoreAction(const ui::Ptr<ui::Object>& start, const ui::Ptr<ui::Object>& end,
                                int32_t score, FlyListener listener, const std::string& comp,
                                const std::string& pkg, float scale, float rotation);
  // Does nothing; its callers pass no listener.
  static void CreateScratchAction(const ui::Ptr<ui::Object>& start, const ui::Ptr<ui::Object>& end,
                                  int32_t ticketCount, FlyListener listener, float scale, float rotation);
  // tp 0: the plain flight of that reward; any other value: the burst.
  static void CollectCoinUI(const ui::Ptr<ui::Object>& startObj, const ui::Ptr<ui::Object>& endObj,
                            uint64_t coins, ui::Vec2 middlePos, FlyListener listener,
                            std::function<void()> startListener, const std::string& comp, int32_t iconCount,
                            const std::string& pkg, float scale, int32_t tp);
  static void CollectDiamondUI(const ui::Ptr<ui::Object>& startObj, const ui::Ptr<ui::Object>& endObj,
                               ui::Vec2 middlePos, FlyListener listener, std::function<void()> startListener,
                               const std::string& comp, int32_t iconCount, const std::string& pkg,
                               float scale, int32_t tp);
  static void CollectTicketUI(const ui::Ptr<ui::Object>& startObj, const ui::Ptr<ui::Object>& endObj,
                              ui::Vec2 middlePos, FlyListener listener, std::function<void()> startListener,
                              const std::string& comp, int32_t iconCount, const std::string& pkg, float scale,
                              int32_t tp);
  // An unstarted linear tween of t from 0 to 1 on the library clock, calling
  // updateListener with the plain flight's normal-style curve point; the
  // caller appends it to a sequence (alone it plays from the next update).
  static tween::Tween GetFlyTween(ui::Vec2 startPos, ui::Vec2 endPos, float duration,
                                  std::function<void(ui::Vec2)> updateListener);
  // The cubic Bezier of a, b, c, d at t, in double precision.
  static float BezierAt(float a, float b, float c, float d, float t);
  // The path of c from startPos at t, on both axes.
  static ui::Vec2 BezierAt(ui::Vec2 startPos, const BezierConfig& c, float t);
  // A point of the ring between sqrt(radiusRate) x radiusMax and radiusMax,
  // spread evenly over its area (the engine's random numbers).
  static ui::Vec2 RandomPointInCircle(float radiusRate, float radiusMax);
  // Makes btn draggable; on release it snaps to the left or right edge and
  // keeps its place in the "default" store under key + "x" / key + "y".
  static void FreeMove(const ui::Ptr<ui::Button>& btn, const std::string& key, bool onlyLeft);

  // ---- [number rolls] Each roll frame is 1/60 s; after the roll the
  // sequence waits 0.5 s, then completes. The sequences are unstarted
  // library-clock sequences: they play from the next tween update unless
  // played, appended to another sequence or killed first. Defined in
  // SlotToolsRoll.cpp. ----

  // |to - from| / minStep frames (none when the gap is below minStep), at
  // most maxFrame (a negative maxFrame counts as 0); updateListener hears the
  // values on the way and finally `to` exactly. A gap beyond signed 64 bits
  // rolls as the largest one.
  static tween::Sequence CreateFlipNumberAction(int32_t minStep, int32_t maxFrame, const num::BigInt& from,
                                                const num::BigInt& to,
                                                std::function<void(const num::BigInt&)> updateListener,
                                                std::function<void()> completeListener = {});
  // maxFrame truncated toward zero.
  static tween::Sequence CreateFlipNumberAction(int32_t minStep, float maxFrame, const num::BigInt& from,
                                                const num::BigInt& to,
                                                std::function<void(const num::BigInt&)> updateListener,
                                                std::function<void()> completeListener = {});
  // The same in single precision; its last update delivers the end value.
  static tween::Sequence CreateFlipFloatAction(float minStep, int32_t maxFrame, float from, float to,
                                               std::function<void(float)> updateListener,
                                               std::function<void()> completeListener = {});
  // Rolls the coin text from `from` to `to` in `time` seconds (or faster for
  // a small gap), started at once.
  static void FlipGoldText(const ui::Ptr<ui::TextField>& text, float time, uint64_t from, uint64_t to,
                           std::function<void()> completeListener = {});
  // Shows count at once (addCount with coinSpecial) and, when addCount was
  // just added to it, rolls up from count - addCount; a roll already running
  // on the text stops where it is.
  static void FilpNum(const ui::Ptr<ui::TextField>& text, const num::BigInt& count,
                      const num::BigInt& addCount, bool coinSpecial = false);

  // ---- [reward popups] Each pays once: the collect makes the whole content
  // untouchable first, and a listener runs once, after its popup closed.
  // Defined in SlotToolsReward.cpp. ----

  // The common collect popup: "coin" (times the reference bet with baseCoin,
  // the clamped one with isLimiteBet; never for the tag "dailybonus-7"),
  // "diamond" and "ticket" are paid; "missionScore", "missionCup" and
  // "missionPasses" are only shown. page < 0 takes the layout of the number
  // of keys. The video button doubles the pay for a watched video named tag.
  static void PopupCommonCollect(const std::string& tag, const std::map<std::string, uint64_t>& prizes,
                                 std::function<void()> listener = {}, int page = -1, bool baseCoin = true,
                                 bool isLimiteBet = false);
  // The daily mini-game win popup: pays winCoin, or twice that for a video.
  static void PopupDailyGameWin(uint64_t winCoin, std::function<void()> listener = {});
  // A treasure chest that pays 20..30 hundredths of the "$0.99" coins through the win popup.
  static void PopupPrizeBox(std::function<void()> listener = {});
  // A prize card that pays 30..50 hundredths of the "$0.99" coins through the win popup.
  static void PopupPrizeCard(std::function<void()> listener = {});
  // The coin-pig teaser with its three-day countdown; under the main-popup
  // switch, once per lobby load, the lobby's events page on "PIGGY DAY".
  static void PigPopup();
  // The returning-player offer; its button only closes it.
  static void PopupSaleBack();
  // t times the reference bet (the largest 64-bit amount past that).
  static uint64_t RewardCount(uint64_t t);
  // Paging arrows over a horizontal list, each hidden at its end.
  static void ListWithButton(const ui::Ptr<ui::List>& list, const ui::Ptr<ui::Button>& left,
                             const ui::Ptr<ui::Button>& right);
  // Dims the screen and lifts the guides above it until a tap (with first,
  // only one inside the first guide) puts them back where they were, in their
  // former child order; then listener.
  static void BrightGuide(std::vector<ui::Ptr<ui::Object>> guides, std::function<void()> listener,
                          bool first = false);
  // What the guide on screen points at (a touch there passes it), for a
  // player who can only touch what is listed; empty when no guide shows.
  static std::vector<ui::Ptr<ui::Object>> GuideTargets();
  static void SetGuideTargets(std::vector<std::weak_ptr<ui::Object>> targets);

  // ---- [prize wheel] The daily mini-game wheel: one free spin of the
  // normal wheel, then five super spins for bill 1. Defined in
  // SlotToolsWheel.cpp. ----

  static void PopupWheel(std::function<void()> listener = {});
  // What the latest PopupWheel has done, for the console.
  struct PopupWheelRecord {
    uint64_t betValue = 0;
    num::BigInt normalWon;  // handed to the win popup by the normal wheel
    num::BigInt superWon;   // and by the super spins, over every purchase
    int normalSpins = 0;
    int superSpins = 0;
    int purchases = 0;
    bool open = false;
  };
  static const PopupWheelRecord& popupWheelRecord();

  // ---- [entering a theme] Defined in SlotToolsEnter.cpp. ----
  // Enters gameId through the loading controller's lobby-to-game switch; with
  // a download listener and the theme's package not on the device, downloads
  // it first instead (one download per theme, shared by later calls) and
  // reports its progress, then 1 or -1; the caller then calls again without
  // a listener to enter.
  static void EnterGame(const std::string& gameId,
                        std::function<void(std::shared_ptr<ui::Component>)> loadedListener = {},
                        std::function<bool(float)> downloadListener = {},
                        std::function<void(std::shared_ptr<ui::Component>)> startListener = {},
                        const std::string& enter = "House");
  // Does nothing; one lobby panel still calls it.
  static void GotoGame(const std::string& gameId, std::function<void()> listener = {},
                       std::function<void()> loadedListener = {});

 private:
  // Uniform in 0..n-1 on the shuffle stream.
  static int ShuffleIndex(int n);
};
