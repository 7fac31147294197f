/*
 * Places a board piece, gives it a graphic when one is asked for and runs its fades and
 * animations. The switch methods reuse the current graphic if its kind fits; otherwise they make
 * and place a new one and release the old. Fades, the tap button and the animations go through
 * GetShowGraphic, so calling them on a piece that shows its reel puts the show graphic back. Where
 * no graphic can be made they end at once, so a model-only piece does not hold up its caller.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/Pinata.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Log.h"
#include "platform/ui/Component.h"
#include "platform/ui/SkeletonLoader.h"

namespace {

std::string ConfigText(const PinataConfig* c) {
  if (!c || !c->show) return "none";
  return fmt::format("show {}/{} {}x{}, spin {}", c->show->pkgName, c->show->itemName, c->show->width,
                     c->show->height, c->spin ? c->spin->itemName : std::string("none"));
}

}  // namespace

// No graphic is made yet. config and twin are kept as plain pointers, so both have to outlive the
// piece. The size comes before the origin here, the reverse of CreatePinata.
Pinata::Pinata(ui::Ptr<ui::Component> parent, const PinataConfig* config, int32_t width, int32_t height,
               int32_t x, int32_t y, const PinataTwin& twin)
    : x(x),
      y(y),
      width(width),
      height(height),
      config(config),
      _graphicParent(std::move(parent)),
      _twin(&twin) {}

Pinata::~Pinata() = default;

bool Pinata::Contain(int32_t column, int32_t row) const {
  return Lumo::Graphic2d::LineContain(x, width, column) && Lumo::Graphic2d::LineContain(y, height, row);
}

std::string Pinata::ToString() const {
  return fmt::format("x,y,width,height:{},{},{},{}", x, y, width, height);
}

void Pinata::SetOrigin(int32_t column, int32_t row) {
  x = column;
  y = row;
}

ui::Vec2 Pinata::CalcPosition() const {
  const PinataCanvasConfig* canvas = config ? config->canvas.get() : nullptr;
  if (!canvas) return {};
  // The row is flipped: with yn 5, a piece at y 0 of height 2 starts 5 - 0 - 2 = 3 cells below the
  // top and so fills the two lowest rows.
  ui::Vec2 p{canvas->pinataWidth * static_cast<float>(x),
             canvas->pinataHeight * static_cast<float>(canvas->yn - y - height)};
  if (_twin->monkeyOffsets) {
    // The monkey art of one-column pieces hangs from the top of its cells.
    int k = 0;
    // k is a downward shift in half cells: a piece 1 wide and 4 high gets k 3 and sits 1.5 cells
    // lower, one 2 wide and 4 high gets k 2 and sits one cell lower.
    if (height == 1) {
      k = 0;
    } else if (height == 3) {
      k = width >= 2 && width <= 5 ? 0 : 2;
    } else {
      k = width == 1 ? height - 1 : height - 2;
    }
    p.y += static_cast<float>(k) * 0.5f * canvas->pinataHeight;
  }
  return p;
}

// Runs only when a graphic is made, so a later SetOrigin shows in the next graphic, not in the
// current one.
void Pinata::Place(const ui::Ptr<ui::Component>& root) const {
  _graphicParent->AddChild(root);
  root->SetPosition(CalcPosition());
}

void Pinata::SetVisible(bool visible) {
  if (_graphic) _graphic->SetVisible(visible);
}

// The new graphic is made and placed before the old one is released, so a failure returns null and
// leaves the piece with what it had.
std::shared_ptr<PinataShowGraphic> Pinata::SwitchToShowGraphic() {
  if (auto show = std::dynamic_pointer_cast<PinataShowGraphic>(_graphic)) return show;
  if (!ui::Alive(_graphicParent) || !config || !config->show) return nullptr;
  auto show = PinataShowGraphic::Create(*config->show, *_twin);
  if (!show) return nullptr;
  Place(show->groot());
  if (_graphic) _graphic->ReleasePinata();
  _graphic = show;
  return show;
}

std::shared_ptr<PinataShowGraphic> Pinata::GetShowGraphic() {
  return SwitchToShowGraphic();
}

std::shared_ptr<PinataSpinGraphic> Pinata::SwitchToSpinGraphic() {
  if (!isSpinPinata()) {
    core::Log::Errorf("try to convert to spin garphic at a only show {}\nconfig:\n{}", _twin->kind,
                      ConfigText(config));
    return nullptr;
  }
  if (auto spin = std::dynamic_pointer_cast<PinataSpinGraphic>(_graphic)) return spin;
  if (!ui::Alive(_graphicParent)) return nullptr;
  auto spin = PinataSpinGraphic::Create(*config->spin, *_twin);
  if (!spin) return nullptr;
  const ui::Ptr<ui::Component>& root = spin->groot();
  const ui::Vec2 pivot = _graphicParent->pivot();
  root->SetPivot(pivot.x, pivot.y, _graphicParent->pivotAsAnchor());
  Place(root);
  if (_graphic) _graphic->ReleasePinata();
  _graphic = spin;
  return spin;
}

void Pinata::ReleasePinata() {
  if (_graphic) _graphic->ReleasePinata();
  // Cleared as well, so the next request makes a new graphic instead of reusing a released one.
  _graphic.reset();
}

bool Pinata::ShowSpinButton() {
  auto show = GetShowGraphic();
  return show && show->ShowSpinButton();
}

bool Pinata::spinBtnTapped() {
  auto show = GetShowGraphic();
  return !show || show->isSpinButtonClicked();
}

void Pinata::FadeInit(float originAlpha, float targetAlpha) {
  if (!steper) steper = std::make_unique<Lumo::Steper>();
  steper->Reset();
  auto show = GetShowGraphic();
  if (!show) {
    steper->SetCompleted(true);
    return;
  }
  const ui::Ptr<ui::SkeletonLoader>& skeleton = show->gskeleton();
  const std::string& name = show->owner().fadeAniName;
  const anim::Animation* a = skeleton ? SkeletonLoaderExtend::FindAnimation(skeleton, name) : nullptr;
  const float duration = a ? static_cast<float>(a->duration) : 0.0f;
  show->SetVisible(true);
  SkeletonLoaderExtend::SafelyPlayOnce(skeleton, name, {});
  // Held weakly because the step function stays in steper after the fade: it must not keep a
  // replaced graphic's root alive.
  std::weak_ptr<ui::Component> root = show->groot();
  steper->Init(duration, originAlpha, targetAlpha, [root](float alpha) {
    if (auto r = root.lock()) r->SetAlpha(alpha);
  });
  // Without the animation there is nothing to time the fade by: it lands.
  if (duration <= 0) {
    if (auto r = root.lock()) r->SetAlpha(targetAlpha);
    steper->SetCompleted(true);
  }
}

bool Pinata::StepFade(float deltaTime) {
  return !steper || steper->Step(deltaTime);
}

void Pinata::PlayFirstShow(std::function<void(Pinata&)> end) {
  auto show = GetShowGraphic();
  if (!show) {
    if (end) end(*this);
    return;
  }
  // The piece owns the graphic, so a strong reference in the graphic's callback could form a
  // cycle. If the piece is gone by then, end is not called.
  std::weak_ptr<Pinata> weak = weak_from_this();
  show->PlayFirstShow([weak, end = std::move(end)] {
    auto self = weak.lock();
    if (self && end) end(*self);
  });
}

void Pinata::PlayFirstShowNew(std::function<void(Pinata&)> end) {
  auto show = GetShowGraphic();
  if (!show) {
    if (end) end(*this);
    return;
  }
  std::weak_ptr<Pinata> weak = weak_from_this();
  show->PlayFirstShowNew([weak, end = std::move(end)] {
    auto self = weak.lock();
    if (self && end) end(*self);
  });
}

task::Task<> Pinata::FirstShow() {
  auto show = GetShowGraphic();
  if (show) co_await show->FirstShow();
}

void Pinata::PlayStand() {
  if (auto show = GetShowGraphic()) show->PlayStand();
}

// The step sequences hold the piece while they run; the piece does not hold
// them.

task::Task<> Pinata::BlastAndShow(uint64_t coin, int sortOrder) {
  // Keeps the piece alive across the co_await. For a piece without a shared owner this gives null,
  // where shared_from_this would throw.
  auto keep = weak_from_this().lock();
  auto show = GetShowGraphic();
  if (!show) co_return;
  show->groot()->SetSortingOrder(sortOrder);
  co_await show->BlastAndShow(coin);
}

// The order is fixed: blastAction, the blast if the twin has one, the switch to the reel,
// spinAction, the spin. blastAction runs even without a show graphic; spinAction is skipped when
// the reel cannot be made or has no symbols.
task::Task<> Pinata::BlastAndSpin(uint64_t coin, std::function<uint64_t()> getBaseCoin, int spinResult,
                                  int sortOrder, std::function<void()> blastAction,
                                  std::function<void()> spinAction) {
  auto keep = weak_from_this().lock();
  if (auto show = GetShowGraphic()) {
    show->groot()->SetSortingOrder(sortOrder);
    if (blastAction) blastAction();
    if (_twin->blastInSpin) co_await show->Blast();
  } else if (blastAction) {
    blastAction();
  }
  auto spin = SwitchToSpinGraphic();
  if (!spin) co_return;
  spin->groot()->SetSortingOrder(sortOrder);
  spin->SetCoinNum(coin);
  const int n =
      config->spin->spinControlIdxList ? static_cast<int>(config->spin->spinControlIdxList->size()) : 0;
  if (n <= 0) {
    core::Log::Errorf("{}: {} has a bonus reel without symbols", _twin->kind, ToString());
    co_return;
  }
  // n is above 0 here, which std::clamp needs for valid bounds. With 5 symbols a result of 7
  // becomes 4 and -1 becomes 0.
  const int result = std::clamp(spinResult, 0, n - 1);
  if (spinAction) spinAction();
  co_await spin->Spin(coin, std::move(getBaseCoin), result, n, 0);
}

// Pieces have to be made shared: without a shared owner weak_from_this is empty, and the end
// callback of a first show would be dropped.
std::shared_ptr<Pinata> PinataCreateHelper::CreatePinata(int32_t x, int32_t y, int32_t width, int32_t height,
                                                         ui::Ptr<ui::Component> parent,
                                                         const PinataConfig* config, const PinataTwin& twin) {
  return std::make_shared<Pinata>(std::move(parent), config, width, height, x, y, twin);
}
