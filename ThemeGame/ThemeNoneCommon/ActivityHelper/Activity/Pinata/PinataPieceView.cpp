/*
 * Builds a piece's show item under a parent component and drives its animations, texts and alpha
 * from the piece's configuration. Create makes and places the item with the spin button locked;
 * ShowSpinButton unlocks it, the first tap sets the shared tapped_ flag, and BlastAndSpin runs the
 * bonus reel. FadeInit starts a fade that StepFade must carry on once per frame until it returns
 * true. config_ is a bare pointer, so the configuration has to outlive the view, and the view has
 * to outlive its running tasks.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataPieceView.h"

#include <fmt/format.h>

#include <algorithm>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/SlotGameExtend.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/UIUtility/StringFormat.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Log.h"
#include "platform/task/Awaitables.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"

namespace {

// The bonus reel turns this long before it lands.
constexpr float kBonusSpinSeconds = 7.3f;

std::string MonkeyAnim(int w, int h, const char* suffix) {
  return fmt::format("monkey_{}{}{}", w, h, suffix);
}

// An index outside the controller's pages, such as -1, leaves the current page as it is.
void SelectFirst(const ui::Ptr<ui::Component>& c, int page) {
  if (!ui::Alive(c) || c->numControllers() == 0) return;
  const auto& ctrl = c->ControllerAt(0);
  if (ctrl && page >= 0 && page < ctrl->pageCount()) ctrl->SetSelectedIndex(page);
}

}  // namespace

std::shared_ptr<PinataPieceView> PinataPieceView::Create(const ui::Ptr<ui::Component>& parent,
                                                         const Pinata& p, bool monkey) {
  if (!p.config || !p.config->show || !ui::Alive(parent)) return nullptr;
  const PinataGraphicShowConfig& show = *p.config->show;
  auto root = std::dynamic_pointer_cast<ui::Component>(
      ui::PackageRegistry::Inst().CreateObject(show.pkgName, show.itemName));
  if (!root) {
    core::Log::Errorf("pinata: no show item {}/{}", show.pkgName, show.itemName);
    return nullptr;
  }
  // The constructor is private, which rules out make_shared here.
  std::shared_ptr<PinataPieceView> v(new PinataPieceView());
  v->config_ = p.config;
  v->monkey_ = monkey;
  v->width_ = p.width;
  v->height_ = p.height;
  v->root_ = root;
  parent->AddChild(root);
  root->SetPosition(CalcPosition(p));
  // The backgrounds are scaled from their own size by the cells covered: a 40 by 40 one becomes 80
  // by 120 for a piece 2 wide and 3 high.
  if (show.sizeAdaptive) {
    for (const std::string& name : {show.bgName, show.coinBgName})
      if (auto o = v->Child(name))
        o->SetSize(o->width() * static_cast<float>(p.width), o->height() * static_cast<float>(p.height));
  }
  SelectFirst(root, show.normalControlIndex);
  if (auto tip = v->Child(show.spinTipName)) tip->SetVisible(false);
  if (auto tip = v->Child(show.spinTipMaskName)) tip->SetVisible(false);
  v->spinButton_ = std::dynamic_pointer_cast<ui::Button>(v->Child(show.spinBtnName));
  if (v->spinButton_) {
    v->spinButton_->SetTouchable(false);
    // The button owns this handler, so it holds weak pointers: a strong one to the button or its
    // root would form a cycle and keep them alive. tapped_ expires with the view, after which a
    // late tap does nothing.
    std::weak_ptr<bool> tapped = v->tapped_;
    std::weak_ptr<ui::Button> button = v->spinButton_;
    std::weak_ptr<ui::Component> weakRoot = root;
    const std::string tipName = show.spinTipName;
    const std::string maskName = show.spinTipMaskName;
    v->spinButton_->clickAction = [tapped, button, weakRoot, tipName, maskName](const ui::TouchEvent&) {
      auto t = tapped.lock();
      if (!t || *t) return;
      *t = true;
      if (auto b = button.lock()) {
        FeatureTaps::Withdraw(b);
        b->SetTouchable(false);
      }
      if (auto r = weakRoot.lock()) {
        for (const std::string& n : {tipName, maskName})
          if (auto o = n.empty() ? nullptr : r->FindChild(n)) o->SetVisible(false);
      }
    };
  }
  return v;
}

PinataPieceView::~PinataPieceView() {
  Release();
}

ui::Vec2 PinataPieceView::CalcPosition(const Pinata& p) {
  if (!p.config || !p.config->canvas) return {};
  const PinataCanvasConfig& c = *p.config->canvas;
  // y counts rows from the bottom, while the item's position counts from the top. With yn 5, a
  // piece at y 0 of height 2 starts 3 cells down and covers the two lowest rows.
  return {c.pinataWidth * static_cast<float>(p.x),
          c.pinataHeight * static_cast<float>(c.yn - p.y - p.height)};
}

ui::Ptr<ui::Object> PinataPieceView::Child(const std::string& name) const {
  if (name.empty() || !ui::Alive(root_)) return nullptr;
  return root_->FindChild(name);
}

ui::Ptr<ui::SkeletonLoader> PinataPieceView::Skeleton() const {
  const std::string& name = config_->show->skeletonName;
  auto o = Child(name);
  if (auto loader = std::dynamic_pointer_cast<ui::SkeletonLoader>(o)) return loader;
  // A tappable piece: the button holds the skeleton of its own name.
  auto c = std::dynamic_pointer_cast<ui::Component>(o);
  return c ? std::dynamic_pointer_cast<ui::SkeletonLoader>(c->FindChild(name)) : nullptr;
}

// 0 when the animation is missing, which FadeInit takes as no fade.
float PinataPieceView::AnimLength(const std::string& anim) const {
  auto loader = Skeleton();
  const anim::Animation* a = SkeletonLoaderExtend::FindAnimation(loader, anim);
  return a ? static_cast<float>(a->duration) : 0.0f;
}

task::Task<> PinataPieceView::PlayFirstShow(int times) {
  const PinataGraphicShowConfig& show = *config_->show;
  auto loader = Skeleton();
  // The monkeys of the starting board enter with their other animation.
  const std::string anim = !monkey_ ? show.firstShowAniName : (times > 1 ? "monkey_11d" : "monkey_11");
  for (int i = 0; i < times; ++i)
    co_await SkeletonLoaderExtend::SafelyPlayOnceIE(loader, anim);
}

void PinataPieceView::PlayStand() {
  const PinataGraphicShowConfig& show = *config_->show;
  auto loader = Skeleton();
  SkeletonLoaderExtend::SafelyPlayLoop(loader, monkey_ ? MonkeyAnim(width_, height_, "") : show.standAniName);
}

void PinataPieceView::SetVisible(bool v) {
  if (ui::Alive(root_)) root_->SetVisible(v);
}

task::Task<> PinataPieceView::BlastAndShow(uint64_t coin, int sortOrder) {
  const PinataGraphicShowConfig& show = *config_->show;
  if (ui::Alive(root_)) root_->SetSortingOrder(sortOrder);
  // Only a non-monkey piece wider than 2 cells gets the full amount with separators; the others
  // get the short form. The text is set before the burst, but the page for the coin is selected
  // only after it.
  if (auto text = std::dynamic_pointer_cast<ui::TextField>(Child(show.coinName)))
    text->SetText(!monkey_ && width_ > 2 ? Lumo::StringFormat::ToMoneyString(coin, ",")
                                         : Lumo::StringFormat::ToMoneyAbbrev(coin));
  auto loader = Skeleton();
  const std::string blast = monkey_ ? MonkeyAnim(width_, height_, "c") : show.blastAniName;
  co_await SkeletonLoaderExtend::SafelyPlayOnceIE(loader, blast);
  SelectFirst(root_, show.coinControlIndex);
}

void PinataPieceView::ShowSpinButton() {
  const PinataGraphicShowConfig& show = *config_->show;
  if (auto tip = Child(show.spinTipName)) tip->SetVisible(true);
  if (auto tip = Child(show.spinTipMaskName)) tip->SetVisible(true);
  // Without a live button no tap can come, so the flag is set here and whoever polls spinBtnTapped
  // can move on.
  if (!ui::Alive(spinButton_)) {
    *tapped_ = true;
    return;
  }
  spinButton_->SetTouchable(true);
  FeatureTaps::Offer(spinButton_);
}

task::Task<> PinataPieceView::MonkeyBlast() {
  const PinataGraphicShowConfig& show = *config_->show;
  if (auto light = Child(show.light)) light->SetVisible(false);
  auto loader = Skeleton();
  const std::string blast = MonkeyAnim(width_, height_, "c");
  co_await SkeletonLoaderExtend::SafelyPlayOnceIE(loader, blast);
}

task::Task<> PinataPieceView::BlastAndSpin(uint64_t coin, int result, int sortOrder,
                                           std::function<void()> blastCallback,
                                           std::function<void()> spinCallback) {
  const PinataGraphicShowConfig& show = *config_->show;
  if (ui::Alive(root_)) root_->SetSortingOrder(sortOrder);
  if (blastCallback) blastCallback();
  // The monkey's burst is a task of its own, MonkeyBlast, so only the other kind plays one here.
  if (!monkey_) {
    auto loader = Skeleton();
    co_await SkeletonLoaderExtend::SafelyPlayOnceIE(loader, show.blastAniName);
  }
  if (spinCallback) spinCallback();
  co_await task::Seconds(kBonusSpinSeconds);
  // Result 0 means coins; for a jackpot the text is emptied.
  if (auto text = std::dynamic_pointer_cast<ui::TextField>(Child(show.coinName)))
    text->SetText(result == 0 ? Lumo::StringFormat::ToMoneyAbbrev(coin) : std::string());
  SelectFirst(root_, show.coinControlIndex);
}

void PinataPieceView::FadeInit(float from, float to) {
  const PinataGraphicShowConfig& show = *config_->show;
  const std::string anim = monkey_ ? MonkeyAnim(width_, height_, "b") : show.rotateAniName;
  fadeFrom_ = from;
  fadeTo_ = to;
  fadeElapsed_ = 0;
  fadeTime_ = AnimLength(anim);
  SetVisible(true);
  auto loader = Skeleton();
  SkeletonLoaderExtend::SafelyPlayOnce(loader, anim);
  fading_ = true;
  // Without the animation there is no time to fade over: the end at once.
  if (!(fadeTime_ > 0)) {
    if (ui::Alive(root_)) root_->SetAlpha(to);
    fading_ = false;
    return;
  }
  if (ui::Alive(root_)) root_->SetAlpha(from);
}

bool PinataPieceView::StepFade(float dt) {
  if (!fading_) return true;
  // The clamp makes the last step land on fadeTo_. Fading from 1 to 0 over 0.5 seconds, alpha is
  // 0.6 after 0.2 seconds. fading_ is true only when fadeTime_ is above 0, so the division below
  // is defined.
  fadeElapsed_ = std::min(fadeTime_, fadeElapsed_ + dt);
  const float a = fadeFrom_ + (fadeTo_ - fadeFrom_) * (fadeElapsed_ / fadeTime_);
  if (ui::Alive(root_)) root_->SetAlpha(a);
  if (fadeElapsed_ >= fadeTime_) fading_ = false;
  return !fading_;
}

// The button is withdrawn while the pointer to it is still held. The destructor calls this again
// after an explicit release; both pointers are null by then and the steps are skipped.
void PinataPieceView::Release() {
  if (ui::Alive(spinButton_)) FeatureTaps::Withdraw(spinButton_);
  spinButton_.reset();
  if (ui::Alive(root_)) root_->Dispose();
  root_.reset();
}
