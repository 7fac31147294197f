// SlotTools: reward flights (the plain flight, the burst and their wrappers),
// the curve helpers and the draggable button.
//
// Index: [helpers] · [plain flight] · [burst] · [by form] · [curves] · [drag]

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <utility>

#include "SlotCore/Debug/SlotTrace.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/TweenHelper.h"
#include "platform/core/EngineRandom.h"
#include "platform/core/Log.h"
#include "platform/core/TextUtil.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"

// [SECTION] helpers

namespace {

// Flies reward icons over the root from one object to another and tells the caller through a
// FlyListener: false for a landing, true for the end. The coin, diamond, ticket and score wrappers
// end up in CreateCollectAction, which sends icons along a Bezier curve, or in
// CreateColelctActionBlast, which scatters them first. Both report the end at once when either
// object is gone, and keep their timing when icons cannot be made. FreeMove stands apart: it drags
// a button, snaps it to a side and saves the place in SlotDB.
constexpr int kMaxPlainIcons = 40;
constexpr int kMaxBurstIcons = 10;
constexpr const char* kNoStart = "收集动画起点不存在或已被销毁";
constexpr const char* kNoEnd = "收集动画终点不存在或已被销毁";

using FlyListener = SlotTools::FlyListener;
using tween::TweenClock;

// The object's origin on screen, plus half its size when its pivot is not its
// anchor, in the root's coordinates.
ui::Vec2 ScreenAnchor(const ui::Object& o) {
  ui::Vec2 p = o.LocalToGlobal({0, 0});
  // A 100 by 40 object gets (50, 20) added, before the conversion, so the offset is in global
  // units.
  if (!o.pivotAsAnchor()) p = p + ui::Vec2{o.width() / 2, o.height() / 2};
  return ui::Root::Inst().GlobalToLocal(p);
}

// The same half-size rule as in ScreenAnchor, for callers that need the origin and the centre
// apart.
ui::Vec2 HalfUnlessAnchored(const ui::Object& o) {
  return o.pivotAsAnchor() ? ui::Vec2{} : ui::Vec2{o.width() / 2, o.height() / 2};
}

ui::Vec2 Lerp(ui::Vec2 a, ui::Vec2 b, float t) {
  return a + (b - a) * t;
}

// A landing (false) or the end of the flight (true), on the timeline and to the caller.
void Report(const std::string& comp, bool done, const FlyListener& listener) {
  SlotTrace::Note("fly", done ? "end" : "land", comp);
  if (listener) listener(done);
}

// A flight needs both ends alive; without one it logs which and ends at once.
bool BothEnds(const ui::Ptr<ui::Object>& startObj, const ui::Ptr<ui::Object>& endObj, const std::string& comp,
              const FlyListener& listener) {
  const bool start = ui::Alive(startObj);
  if (start && ui::Alive(endObj)) return true;
  // When both objects are gone, only the start is named in the log.
  core::Log::Error(start ? kNoEnd : kNoStart);
  // The listener runs before the flight call returns, so a caller must have its state ready before
  // it starts a flight.
  Report(comp, true, listener);
  return false;
}

// True when the icon item exists; its absence is logged once per flight and
// the flight keeps its timing without icons.
bool HasIcon(const std::string& pkg, const std::string& comp) {
  if (ui::PackageRegistry::Inst().GetItem(pkg, comp)) return true;
  core::Log::Errorf("reward flight: no icon {} in package {}; it flies without icons", comp, pkg);
  return false;
}

// An icon on top of the root, pivot at its centre used as anchor.
ui::Ptr<ui::Object> MakeIcon(const std::string& pkg, const std::string& comp, ui::Vec2 pos, float scale,
                             float alpha) {
  ui::Ptr<ui::Object> icon = ui::PackageRegistry::Inst().CreateObject(pkg, comp);
  // Callers go on with a null icon: the tweens then move nothing, but their callbacks still
  // report.
  if (!icon) return nullptr;
  ui::Root::Inst().AddChild(icon);
  icon->SetPivot(0.5f, 0.5f, true);
  icon->SetPosition(pos);
  icon->SetScale(scale, scale);
  icon->SetAlpha(alpha);
  return icon;
}

void DisposeIcon(const std::weak_ptr<ui::Object>& weak) {
  // The lock alone is not enough: a disposed object can still be held by another pointer, so Alive
  // is asked as well.
  if (auto icon = weak.lock(); ui::Alive(icon)) {
    icon->RemoveFromParent();
    icon->Dispose();
  }
}

void SetRootTouchable(bool on) {
  if (ui::Stage* stage = ui::Stage::Current()) SlotTrace::SetTouchable(stage->root(), on);
}

void PlaySound(const std::string& name) {
  SlotAudio::Inst().PlaySoundLong(name);
}

ui::Ptr<ui::Object> GameCoinPosition() {
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  return game ? game->_sCoinPosition() : nullptr;
}

// Shown from the first landing to the end, when it is still there.
void ShowIndicator(const std::weak_ptr<ui::Object>& weak, bool on) {
  if (auto indicator = weak.lock(); ui::Alive(indicator)) indicator->SetVisible(on);
}

// The indicator is a sibling of the end object, found by name. Without an end or a parent the
// result is an empty pointer, which ShowIndicator passes over.
std::weak_ptr<ui::Object> Indicator(const ui::Ptr<ui::Object>& end, std::string_view name) {
  if (!ui::Alive(end) || !end->parent()) return {};
  return end->parent()->FindChild(name);
}

}  // namespace

// [SECTION] plain flight

void SlotTools::CreateCollectAction(const ui::Ptr<ui::Object>& startObj, const ui::Ptr<ui::Object>& endObj,
                                    FlyListener listener, const std::string& comp, int32_t iconCount,
                                    const std::string& pkg, float scale, float /*rotation*/, FLYSTATU type,
                                    float v, float duration) {
  if (!BothEnds(startObj, endObj, comp, listener)) return;
  const ui::Vec2 S = ScreenAnchor(*startObj);
  // The origin is kept apart from the centre E because the SNOW_COIN curve is scaled by the
  // origin's height, not the centre's.
  const ui::Vec2 O = endObj->LocalToRoot({0, 0});
  const ui::Vec2 E = O + HalfUnlessAnchored(*endObj);
  BezierConfig path;
  // The curve leaves the start vertically and reaches the end horizontally. From (0, 0) to (100,
  // 200) the control points are (0, 60) and (70, 200).
  if (type == FLYSTATU::NORMAL_COIN) {
    path.endpos = E;
    path.c1 = {S.x, S.y + 0.3f * (E.y - S.y)};
    path.c2 = {E.x - 0.3f * (E.x - S.x), E.y};
  } else if (type == FLYSTATU::SNOW_COIN) {
    // The bend grows with the height to cover: S.y 720 and O.y 0 give k = 2, so c1 lies 600 above
    // the start and c2 lies 600 or 400 below the end. With the start above the end, k is negative
    // and both bends flip.
    const float k = (S.y - O.y) / 360.0f;
    // Drawn once per flight, so its icons share one curve.
    const float h = core::EngineRandom::Range(0, 2) == 0 ? 300.0f : 200.0f;
    path.endpos = E;
    path.c1 = {S.x, S.y - 300.0f * k};
    path.c2 = {E.x, E.y + h * k};
  }

  // 64 bits, so that the magnitude of the lowest count does not overflow.
  const int n = static_cast<int>(std::min<int64_t>(std::llabs(int64_t{iconCount}), kMaxPlainIcons));
  if (n == 0) {
    // Nothing flies, yet the caller's flow waits for the end.
    Report(comp, true, listener);
    return;
  }
  // The package is looked up in lower case, so the ticket flight's "Common" and the coin flight's
  // "common" name the same one.
  const std::string lower = core::ToLower(pkg);
  const bool haveIcon = HasIcon(lower, comp);
  for (int i = 0; i < n; ++i) {
    const float r = static_cast<float>(core::EngineRandom::Range(0, 31));
    // Even icons start to the right of S and odd ones to the left, which spreads the stream. The
    // control points stay the same, so the paths draw together on the way to the end.
    const ui::Vec2 Si{i % 2 == 0 ? S.x + r : S.x - r, S.y};
    ui::Ptr<ui::Object> icon = haveIcon ? MakeIcon(lower, comp, Si, scale, 0.0f) : nullptr;
    if (auto clip = std::dynamic_pointer_cast<ui::MovieClip>(icon)) {
      // Gives neighbouring icons different frames, so they do not spin in step. The check on
      // frameCount also keeps the remainder from dividing by zero.
      if (clip->frameCount() > 0) clip->SetFrame(i % clip->frameCount());
      clip->SetPlaying(true);
    }
    std::weak_ptr<ui::Object> weak = icon;

    tween::Sequence seq = TweenClock::lib().NewSequence();
    // Icons leave one after the other: with v = 0.02 the fortieth waits 39 * 0.02 = 0.78 before it
    // moves.
    seq.AppendInterval(TweenHelper::Seconds(static_cast<float>(i) * v));
    seq.Append(TweenClock::lib()
                   .To<float>(0.0f, 1.0f, TweenHelper::Seconds(duration),
                              [weak, Si, path, scale](float t) {
                                auto ic = weak.lock();
                                if (!ui::Alive(ic)) return;
                                ic->SetPosition(BezierAt(Si, path, t));
                                // The size swells in mid-flight: at t = 0 and t = 1 the pulse is
                                // 0.7 either way and the factor is (1.1 - 0.49) * 0.5 = 0.305, at
                                // t = 0.5 it is 0.55. This replaces the scale set by MakeIcon from
                                // the first update on.
                                const float pulse = 1.4f * t - 0.7f;
                                const float s = (1.1f - pulse * pulse) * 0.5f * scale;
                                ic->SetScale(s, s);
                              })
                   .SetEase(tween::Ease::Linear));
    // Joined to the move, so the fade starts with it. Icons are made with alpha 0 and stay unseen
    // until their turn.
    seq.Join(TweenClock::lib()
                 .To<float>(0.0f, 1.0f, 0.01,
                            [weak](float a) {
                              if (auto ic = weak.lock(); ui::Alive(ic)) ic->SetAlpha(a);
                            })
                 .SetEase(tween::Ease::Linear));
    // The first icon reports the only landing and the last one the end, whatever n is. With n = 1
    // the same icon does both, and the 0.01 delay keeps the end behind the landing. The callback
    // runs without an icon too, so the caller still gets its reports.
    seq.AppendCallback([weak, i, n, comp, listener] {
      if (i == 0) Report(comp, false, listener);
      if (i == n - 1) TweenClock::ui().Delay(0.01, [comp, listener] { Report(comp, true, listener); });
      TweenClock::ui().Delay(0.001, [weak] { DisposeIcon(weak); });
    });
  }
}

void SlotTools::CreateCoinAction(const ui::Ptr<ui::Object>& start, uint64_t coins, FlyListener listener,
                                 const ui::Ptr<ui::Object>& end, FLYSTATU type) {
  // With no coin counter on screen either, the flight has no end.
  ui::Ptr<ui::Object> target = end ? end : GameCoinPosition();
  // Looked up from target and not from end, so that the fallback counter finds its own indicator.
  std::weak_ptr<ui::Object> indicator = Indicator(target, "coin_fly");
  PlaySound("common_collect");
  // A plain flight reports one landing however many icons it has, so TriggerGold gets the full
  // amount once, when the first coin arrives.
  auto wrapper = [coins, indicator, listener](bool done) {
    if (!done) {
      SlotUIMaster::Inst().TriggerGold(num::BigInt(coins));
      ShowIndicator(indicator, true);
    } else {
      ShowIndicator(indicator, false);
    }
    if (listener) listener(done);
  };
  // The number of icons does not depend on coins. The last one leaves at 0.78 and flies for 0.3,
  // so the flight takes about 1.08 seconds.
  CreateCollectAction(start, target, wrapper, "coin_frame", kMaxPlainIcons, "common", 1.0f, 0.0f, type, 0.02f,
                      0.3f);
}

void SlotTools::CreateDiamondAction(const ui::Ptr<ui::Object>& start, const ui::Ptr<ui::Object>& end,
                                    uint64_t count, FlyListener listener) {
  std::weak_ptr<ui::Object> indicator = Indicator(end, "diamond_fly");
  PlaySound("common_collect");
  auto wrapper = [indicator, listener](bool done) {
    // Shown on the landing, hidden at the end; a flight that never starts reports only the end and
    // so leaves it hidden.
    ShowIndicator(indicator, !done);
    if (listener) listener(done);
  };
  CreateCollectAction(start, end, wrapper, "prop_diamonds", static_cast<int32_t>(count), "common", 0.75f,
                      0.0f, FLYSTATU::NORMAL_COIN, 0.025f, 0.6f);
}

void SlotTools::CreateTicketAction(const ui::Ptr<ui::Object>& start, const ui::Ptr<ui::Object>& end,
                                   int32_t ticketCount, FlyListener listener, float rotation) {
  CreateCollectAction(start, end, std::move(listener), "item_double", ticketCount, "Common", 1.0f, rotation,
                      FLYSTATU::NORMAL_COIN, 0.02f, 0.8f);
}

void SlotTools::CreateTicketAction(const ui::Ptr<ui::Object>& start, int32_t ticketCount,
                                   FlyListener listener, float rotation) {
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  // Without a game the end is null, and the flight reports its end at once through BothEnds.
  CreateTicketAction(start, game ? game->SlotGameUITicketGO() : nullptr, ticketCount, std::move(listener),
                     rotation);
}

// [SECTION] burst

void SlotTools::CreateColelctActionBlast(const ui::Ptr<ui::Object>& startObj,
                                         const ui::Ptr<ui::Object>& endObj, ui::Vec2 middlePos,
                                         FlyListener listener, std::function<void()> startListener,
                                         const std::string& comp, int32_t iconCount, const std::string& pkg,
                                         float scale) {
  if (!BothEnds(startObj, endObj, comp, listener)) return;
  // Comes after the BothEnds check, whose early return would leave the input off. Each way out
  // below this line has to turn it on again.
  SetRootTouchable(false);
  PlaySound("point_show");
  const ui::Vec2 S = ScreenAnchor(*startObj);
  const ui::Vec2 E = ScreenAnchor(*endObj);
  // Unlike in the plain flight, a negative count means no icons here, not its magnitude; 25
  // becomes 10.
  const int n = iconCount >= 1 ? std::min<int>(iconCount, kMaxBurstIcons) : 0;
  // A zero middlePos stands for none given, and the icons then scatter around the start. The
  // length is compared squared, so the limit is 1e-5 units.
  const ui::Vec2 M = middlePos.x * middlePos.x + middlePos.y * middlePos.y < 1e-10f ? S : middlePos;
  const std::string lower = core::ToLower(pkg);
  const bool haveIcon = n > 0 && HasIcon(lower, comp);

  // The second loop needs the same icons and the same random points, or the icons would jump when
  // they set off for the end.
  std::vector<std::weak_ptr<ui::Object>> icons;
  std::vector<ui::Vec2> bursts;
  for (int i = 0; i < n; ++i) {
    ui::Ptr<ui::Object> icon = haveIcon ? MakeIcon(lower, comp, S, scale, 1.0f) : nullptr;
    std::weak_ptr<ui::Object> weak = icon;
    const ui::Vec2 B = M + RandomPointInCircle(0, 60);
    icons.push_back(weak);
    bursts.push_back(B);
    tween::Sequence seq = TweenClock::lib().NewSequence();
    seq.AppendInterval(i * 0.08);
    seq.Append(TweenClock::lib()
                   .To<float>(0.0f, 1.0f, 0.1,
                              [weak, S, B, scale](float t) {
                                auto ic = weak.lock();
                                if (!ui::Alive(ic)) return;
                                // The first stage: the icon moves from the start to its own burst
                                // point while it grows from nothing to its full scale.
                                ic->SetPosition(Lerp(S, B, t));
                                ic->SetScale(scale * t, scale * t);
                              })
                   .SetEase(tween::Ease::InQuad));
    seq.Join(TweenClock::lib()
                 .To<float>(0.0f, 1.0f, 0.01,
                            [weak](float a) {
                              if (auto ic = weak.lock(); ui::Alive(ic)) ic->SetAlpha(a);
                            })
                 .SetEase(tween::Ease::Linear));
  }
  // Runs as soon as the bursts are queued, not when they have played, and also when no icon flies,
  // then ahead of the end report.
  if (startListener) startListener();
  if (n == 0) {
    // No icon would ever land to give the input back.
    SetRootTouchable(true);
    Report(comp, true, listener);
    return;
  }
  for (int i = 0; i < n; ++i) {
    const std::weak_ptr<ui::Object> weak = icons[static_cast<size_t>(i)];
    const ui::Vec2 B = bursts[static_cast<size_t>(i)];
    tween::Sequence seq = TweenClock::lib().NewSequence();
    // No icon leaves until all have burst. With n = 10 the last burst is over at 9 * 0.08 + 0.1 =
    // 0.82, the first icon leaves at 0.8 + 0.5 = 1.3 and the last at 2.02, landing at 2.62.
    seq.AppendInterval(i * 0.08 + n * 0.08 + 0.5);
    seq.Append(TweenClock::lib()
                   .To<float>(0.0f, 1.0f, 0.6,
                              [weak, B, E](float t) {
                                if (auto ic = weak.lock(); ui::Alive(ic)) ic->SetPosition(Lerp(B, E, t));
                              })
                   .SetEase(tween::Ease::InQuad));
    // Each icon reports here, unlike in the plain flight: three icons give false, false, true, and
    // a single icon gives only true. Listeners used with both forms must not count on a landing
    // before the end.
    seq.AppendCallback([weak, i, n, comp, listener] {
      if (auto ic = weak.lock(); ui::Alive(ic)) ic->SetVisible(false);
      DisposeIcon(weak);
      if (i == 0) PlaySound("point_collect");
      if (i == n - 1) {
        // Given back before the report, so a listener that turns the input off again keeps its
        // setting.
        SetRootTouchable(true);
        Report(comp, true, listener);
      } else {
        Report(comp, false, listener);
      }
    });
  }
}

void SlotTools::CreateCoinBlast(const ui::Ptr<ui::Object>& startObj, const ui::Ptr<ui::Object>& endObj,
                                uint64_t coins, ui::Vec2 middlePos, FlyListener listener,
                                std::function<void()> startListener, const std::string& comp,
                                int32_t iconCount, const std::string& pkg, float scale) {
  PlaySound("common_collect");
  // Acts on landings and on the end alike, so TriggerGold is also called when nothing flies and
  // the end is the only report.
  auto wrapper = [coins, listener](bool done) {
    SlotUIMaster::Inst().TriggerGold(num::BigInt(coins));
    if (listener) listener(done);
  };
  CreateColelctActionBlast(startObj, endObj, middlePos, wrapper, std::move(startListener), comp, iconCount,
                           pkg, scale);
}

void SlotTools::CreateDiamondBlast(const ui::Ptr<ui::Object>& startObj, const ui::Ptr<ui::Object>& endObj,
                                   ui::Vec2 middlePos, FlyListener listener,
                                   std::function<void()> startListener, const std::string& comp,
                                   int32_t iconCount, const std::string& pkg, float scale) {
  CreateColelctActionBlast(startObj, endObj, middlePos, std::move(listener), std::move(startListener), comp,
                           iconCount, pkg, scale);
}

void SlotTools::CreateTicketBlast(const ui::Ptr<ui::Object>& startObj, const ui::Ptr<ui::Object>& endObj,
                                  ui::Vec2 middlePos, FlyListener listener,
                                  std::function<void()> startListener, const std::string& comp,
                                  int32_t iconCount, const std::string& pkg, float scale) {
  CreateColelctActionBlast(startObj, endObj, middlePos, std::move(listener), std::move(startListener), comp,
                           iconCount, pkg, scale);
}

void SlotTools::CreateScoreAction(const ui::Ptr<ui::Object>& start, const ui::Ptr<ui::Object>& end,
                                  int32_t score, FlyListener listener, const std::string& comp,
                                  const std::string& pkg, float /*scale*/, float /*rotation*/) {
  PlaySound("pass_point_fly");
  // The score serves as the icon count: 250 flies 10 icons, and 0 ends at once. The empty middle
  // position makes them scatter around the start.
  CreateColelctActionBlast(start, end, {}, std::move(listener), {}, comp, score, pkg, 0.5f);
}

void SlotTools::CreateScratchAction(const ui::Ptr<ui::Object>&, const ui::Ptr<ui::Object>&, int32_t,
                                    FlyListener, float, float) {}

// [SECTION] by form

void SlotTools::CollectCoinUI(const ui::Ptr<ui::Object>& startObj, const ui::Ptr<ui::Object>& endObj,
                              uint64_t coins, ui::Vec2 middlePos, FlyListener listener,
                              std::function<void()> startListener, const std::string& comp, int32_t iconCount,
                              const std::string& pkg, float scale, int32_t tp) {
  // The plain form has its own icon, count and timing, so middlePos, startListener, comp,
  // iconCount, pkg and scale count only for the burst. It also accepts a null endObj, as
  // CreateCoinAction falls back on the game's coin counter; the burst does not.
  if (tp == 0) {
    CreateCoinAction(startObj, coins, std::move(listener), endObj, FLYSTATU::NORMAL_COIN);
    return;
  }
  CreateCoinBlast(startObj, endObj, coins, middlePos, std::move(listener), std::move(startListener), comp,
                  iconCount, pkg, scale);
}

void SlotTools::CollectDiamondUI(const ui::Ptr<ui::Object>& startObj, const ui::Ptr<ui::Object>& endObj,
                                 ui::Vec2 middlePos, FlyListener listener,
                                 std::function<void()> startListener, const std::string& comp,
                                 int32_t iconCount, const std::string& pkg, float scale, int32_t tp) {
  if (tp == 0) {
    // A negative count comes through the casts unchanged, and the plain flight then takes its
    // magnitude: -5 flies 5 icons.
    CreateDiamondAction(startObj, endObj, static_cast<uint64_t>(iconCount), std::move(listener));
    return;
  }
  PlaySound("pass_point_fly");
  CreateColelctActionBlast(startObj, endObj, middlePos, std::move(listener), std::move(startListener), comp,
                           iconCount, pkg, scale);
}

void SlotTools::CollectTicketUI(const ui::Ptr<ui::Object>& startObj, const ui::Ptr<ui::Object>& endObj,
                                ui::Vec2 middlePos, FlyListener listener, std::function<void()> startListener,
                                const std::string& comp, int32_t iconCount, const std::string& pkg,
                                float scale, int32_t tp) {
  if (tp == 0) {
    CreateTicketAction(startObj, endObj, iconCount, std::move(listener), 0);
    return;
  }
  PlaySound("pass_point_fly");
  CreateColelctActionBlast(startObj, endObj, middlePos, std::move(listener), std::move(startListener), comp,
                           iconCount, pkg, scale);
}

// [SECTION] curves

tween::Tween SlotTools::GetFlyTween(ui::Vec2 startPos, ui::Vec2 endPos, float duration,
                                    std::function<void(ui::Vec2)> updateListener) {
  BezierConfig path;
  // The same curve as NORMAL_COIN, but the caller gets the points and the tween, and decides what
  // moves.
  path.endpos = endPos;
  path.c1 = {startPos.x, startPos.y + 0.3f * (endPos.y - startPos.y)};
  path.c2 = {endPos.x - 0.3f * (endPos.x - startPos.x), endPos.y};
  return TweenClock::lib()
      .To<float>(0.0f, 1.0f, TweenHelper::Seconds(duration),
                 [startPos, path, updateListener = std::move(updateListener)](float t) {
                   if (updateListener) updateListener(BezierAt(startPos, path, t));
                 })
      .SetEase(tween::Ease::Linear);
}

float SlotTools::BezierAt(float a, float b, float c, float d, float t) {
  const double u = 1.0 - t;
  const double td = t;
  // The weights at t = 0.5 are 1/8, 3/8, 3/8 and 1/8, so the points 0, 60, 200, 200 give 22.5 + 75
  // + 25 = 122.5. At t = 0 the result is a, and at t = 1 it is d.
  return static_cast<float>(u * u * u * a + 3 * td * u * u * b + 3 * td * td * u * c + td * td * td * d);
}

// The start is not part of the config, so one path can serve many icons with different starts.
ui::Vec2 SlotTools::BezierAt(ui::Vec2 startPos, const BezierConfig& c, float t) {
  return {BezierAt(startPos.x, c.c1.x, c.c2.x, c.endpos.x, t),
          BezierAt(startPos.y, c.c1.y, c.c2.y, c.endpos.y, t)};
}

ui::Vec2 SlotTools::RandomPointInCircle(float radiusRate, float radiusMax) {
  const float angle = core::EngineRandom::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  const float u = core::EngineRandom::Range(radiusRate, 1.0f);
  // The root spreads the points evenly over the area; without it they would crowd at the centre.
  // radiusRate applies before the root, so it limits the area and not the radius: a rate of 0.25
  // with radiusMax 60 keeps points at least 30 from the centre, not 15.
  const float r = std::sqrt(u) * radiusMax;
  return {r * std::cos(angle), r * std::sin(angle)};
}

// [SECTION] drag

void SlotTools::FreeMove(const ui::Ptr<ui::Button>& btn, const std::string& key, bool onlyLeft) {
  if (!ui::Alive(btn)) return;
  SlotDB& store = SlotDB::Inst("default");
  // The saved x only tells that a place was stored, with -1 for none. Just y is put back; the
  // button keeps its own x.
  if (store.GetFloat(key + "x", -1) >= 0) btn->SetY(store.GetFloat(key + "y", 0));

  struct Drag {
    ui::Vec2 touch;
    ui::Vec2 pos;
  };
  // Shared by the begin and move handlers, which outlive this call.
  auto drag = std::make_shared<Drag>();
  // The handlers are stored on the button itself, so a strong pointer in them would keep it alive
  // for good.
  std::weak_ptr<ui::Button> weak = btn;
  // Touches arrive in global coordinates while positions are relative to the parent; both must be
  // in the same space before they are subtracted.
  auto inParent = [](const ui::Object& o, ui::Vec2 global) {
    return o.parent() ? o.parent()->GlobalToLocal(global) : global;
  };
  btn->onTouchBegin.Add([weak, drag, inParent](const ui::TouchEvent& e) {
    auto b = weak.lock();
    if (!ui::Alive(b)) return;
    drag->touch = inParent(*b, e.position);
    drag->pos = b->position();
    // Stops a snap still running from the last release, which would otherwise pull the button away
    // from the finger. It finds the tween by the target set in onTouchEnd.
    TweenClock::ui().KillByTarget(b);
  });
  btn->onTouchMove.Add([weak, drag, inParent](const ui::TouchEvent& e) {
    auto b = weak.lock();
    if (!ui::Alive(b)) return;
    // Measured from the start of the drag and not from the last move, so no error adds up. A touch
    // from (10, 10) to (15, 30) takes a button at (100, 50) to (105, 70).
    b->SetPosition(drag->pos + (inParent(*b, e.position) - drag->touch));
  });
  btn->onTouchEnd.Add([weak, key, onlyLeft](const ui::TouchEvent&) {
    auto b = weak.lock();
    if (!ui::Alive(b)) return;
    const ui::Root& root = ui::Root::Inst();
    const float W = root.width(), H = root.height();
    const float w = b->width(), h = b->height();
    // Where the box's top left lies for a position: the position is the pivot
    // only when the pivot is an anchor. The box rests wholly on the screen.
    const ui::Vec2 lead = b->pivotAsAnchor() ? ui::Vec2{b->pivot().x * w, b->pivot().y * h} : ui::Vec2{0, 0};
    float y = b->y();
    // With H = 720, h = 80 and lead.y = 40, a release at y = 700 puts the lower edge at 740, so y
    // becomes 680.
    if (y - lead.y < 0)
      y = lead.y;
    else if (y - lead.y + h > H)
      y = H - h + lead.y;
    // The button's centre picks the side: with W = 1280, w = 80 and no lead, x = 500 has its
    // centre at 540 and goes to 0, while x = 700 goes to 1200.
    const float x = onlyLeft || b->x() - lead.x + w / 2 < W / 2 ? lead.x : W - w + lead.x;
    SlotDB& db = SlotDB::Inst("default");
    // The resting place is saved before the snap runs, so it holds even if the button is destroyed
    // midway.
    db.SetFloat(key + "x", x);
    db.SetFloat(key + "y", y);
    std::weak_ptr<ui::Button> target = b;
    TweenClock::ui()
        .To<ui::Vec2>(b->position(), ui::Vec2{x, y}, 0.3,
                      [target](ui::Vec2 p) {
                        if (auto t = target.lock(); ui::Alive(t)) t->SetPosition(p);
                      })
        .SetEase(tween::Ease::OutBack)
        .SetTarget(b);
  });
}
