/*
 * Builds and drives the two UI graphics of a piece from its size's configuration and a twin, the
 * set of values that separates the two games. Create makes the package item, collects its children
 * into an owner struct and hands that to the graphic; a child that is absent stays null and the
 * calls on it do nothing. The show graphic goes from entry and stand to the offered tap and the
 * blast, which ends on the coin page. The spin graphic feeds its reel a prepared id list and
 * writes coin texts as the symbols receive their ids. Step sequences may outlive their graphic, so
 * they work on copies and weak references.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataGraphic.h"

#include <fmt/format.h>

#include <utility>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/LumoSlot.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/LumoSlotCreateHelper.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/PieceSymbols.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/SlotGameExtend.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/UIUtility/StringFormat.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"

namespace {

using ActivityHelper::Core::LumoSlot;
using ActivityHelper::Core::LumoSlotCreateHelper;
using ActivityHelper::Core::PieceGraphicSymbol;
using ActivityHelper::Core::SpinLumoSlotParas;

// The child the configuration names; an empty name asks for none, a miss is
// recorded as a UI miss.
template <class T>
ui::Ptr<T> Named(const ui::Ptr<ui::Component>& root, const std::string& name) {
  if (name.empty() || !root) return nullptr;
  return root->Child<T>(name);
}

// A big piece's skeleton shares its name with the tap-to-play button: the
// loader is the child of that name, or the button of that name holds it.
ui::Ptr<ui::SkeletonLoader> SkeletonChild(const ui::Ptr<ui::Component>& root, const std::string& name) {
  if (name.empty() || !root) return nullptr;
  ui::Ptr<ui::Object> o = root->FindChild(name);
  // The direct match is tried first; only when the name belongs to a component is the same name
  // searched one level down inside it.
  if (auto loader = std::dynamic_pointer_cast<ui::SkeletonLoader>(o)) return loader;
  if (auto holder = std::dynamic_pointer_cast<ui::Component>(o))
    if (auto loader = std::dynamic_pointer_cast<ui::SkeletonLoader>(holder->FindChild(name))) return loader;
  // Reached when neither place holds a loader: this typed lookup is the one that records the miss,
  // as in Named.
  return root->Child<ui::SkeletonLoader>(name);
}

// The page belongs to the root's first controller. The Alive test matters after a blast, when the
// root may have been disposed while the animation ran.
void SelectPage(const ui::Ptr<ui::Component>& root, int page) {
  if (!ui::Alive(root)) return;
  if (auto c = root->GetController(0)) c->SetSelectedIndex(page);
}

// Grouped digits need both a width of 3 or more and a twin without shortOnly. A pinata 3 cells
// wide shows them, one 2 cells wide gets the abbreviated form, and a monkey gets it at any width.
std::string CoinText(uint64_t coin, int32_t width, bool shortOnly) {
  if (!shortOnly && width > 2) return Lumo::StringFormat::ToMoneyString(coin, ",");
  return Lumo::StringFormat::ToMoneyAbbrev(coin);
}

ui::Ptr<ui::Component> CreateRoot(const std::string& pkg, const std::string& item) {
  // A missing item is logged by the registry.
  ui::Ptr<ui::Object> made = ui::PackageRegistry::Inst().CreateObject(pkg, item);
  auto root = std::dynamic_pointer_cast<ui::Component>(made);
  // An item of the wrong type was still created, and no caller will ever receive it, so it is
  // disposed here before null is returned.
  if (made && !root) {
    core::Log::Errorf("pinata graphic: {}/{} is not a component", pkg, item);
    made->Dispose();
  }
  return root;
}

// Scales the current size by the cell counts, so 40 x 30 on a 1 x 3 piece becomes 40 x 90. A
// second call on the same object would multiply again; Create applies it once to a new item.
void Stretch(const ui::Ptr<ui::Object>& o, int32_t w, int32_t h) {
  if (o) o->SetSize(o->width() * static_cast<float>(w), o->height() * static_cast<float>(h));
}

}  // namespace

// [SECTION] twins

const PinataTwin& PinataTwin::OfPinata() {
  // Built on first use and kept for the life of the program, so graphics can hold a plain pointer
  // to it. Fields not set here keep their defaults: entry names stay empty, which selects the
  // configuration's first show, and blastInSpin stays true.
  static const PinataTwin twin = [] {
    PinataTwin t;
    t.kind = "pinata";
    t.spinSlot = &LumoSlotCreateHelper::CreatePinataGraphicSpinSlot;
    return t;
  }();
  return twin;
}

const PinataTwin& PinataTwin::OfMonkeyKing() {
  static const PinataTwin twin = [] {
    PinataTwin t;
    t.kind = "MonkeyKing";
    t.monkeyOffsets = true;
    t.sizeAnimationNames = true;
    t.entryAniName = "monkey_11";
    t.entryNewAniName = "monkey_11d";
    t.shortCoinOnly = true;
    t.blastRevealSound = "feature_finish";
    t.blastInSpin = false;
    t.coinLights = true;
    t.maskMainSymbols = true;
    t.spinSlot = &LumoSlotCreateHelper::CreateMonkeyKingGraphicSpinSlot;
    return t;
  }();
  return twin;
}

// The comparison is exact and case-sensitive; an empty or unknown kind yields the pinata rather
// than an error.
const PinataTwin& PinataTwin::ForKind(std::string_view kind) {
  return kind == OfMonkeyKing().kind ? OfMonkeyKing() : OfPinata();
}

// [SECTION] graphic

void PinataGraphic::SetVisible(bool visible) {
  if (auto r = groot()) r->SetVisible(visible);
}

// Disposes the root but does not clear the owner's pointer to it, so groot() can still return a
// disposed component afterwards. Code that resumes later has to test Alive, as SelectPage does.
void PinataGraphic::ReleasePinata() {
  if (auto r = groot()) r->Dispose();
}

// [SECTION] show graphic

std::shared_ptr<PinataShowGraphic> PinataShowGraphic::Create(const PinataGraphicShowConfig& config,
                                                             const PinataTwin& twin) {
  ui::Ptr<ui::Component> root = CreateRoot(config.pkgName, config.itemName);
  if (!root) return nullptr;
  ShowGraphicOwner o;
  o.groot = root;
  o.width = config.width;
  o.height = config.height;
  o.gpinataSkeleton = SkeletonChild(root, config.skeletonName);
  o.gMonkeyKingLight = Named<ui::SkeletonLoader>(root, config.light);
  o.normalControlIdx = config.normalControlIndex;
  o.coinControlIdx = config.coinControlIndex;
  o.gspinBtn = Named<ui::Object>(root, config.spinBtnName);
  o.gspinTip = Named<ui::Object>(root, config.spinTipName);
  o.gspinMaskTip = Named<ui::Object>(root, config.spinTipMaskName);
  o.gcoin = Named<ui::TextField>(root, config.coinName);
  // For a 2 x 3 piece this gives "monkey_23" to stand, "monkey_23b" to fade and "monkey_23c" to
  // blast, and the configured names are ignored. The first show name serves the fade here, because
  // the monkey's entry is taken from the twin.
  if (twin.sizeAnimationNames) {
    o.standAniName = fmt::format("monkey_{}{}", config.width, config.height);
    o.firstShowAniName = o.standAniName + "b";
    o.blastAniName = o.standAniName + "c";
    o.fadeAniName = o.firstShowAniName;
  } else {
    o.standAniName = config.standAniName;
    o.firstShowAniName = config.firstShowAniName;
    o.blastAniName = config.blastAniName;
    o.fadeAniName = config.rotateAniName;
  }
  if (config.sizeAdaptive) {
    Stretch(Named<ui::Object>(root, config.bgName), config.width, config.height);
    Stretch(Named<ui::Object>(root, config.coinBgName), config.width, config.height);
  }
  auto g = std::make_shared<PinataShowGraphic>(std::move(o), twin);
  // Wiring the tap needs weak_from_this, which is still empty inside the constructor, so it has to
  // follow make_shared.
  g->BindSpinButton();
  return g;
}

// Keeps only the address of the twin, which must therefore outlive the graphic; the static twins
// do. The body reads _owner because the parameter has already been moved from.
PinataShowGraphic::PinataShowGraphic(ShowGraphicOwner owner, const PinataTwin& twin)
    : _owner(std::move(owner)), _twin(&twin) {
  SelectPage(_owner.groot, _owner.normalControlIdx);
  TrySetSpinSetVisible(false);
  if (_owner.gspinBtn) _owner.gspinBtn->SetTouchable(false);
}

void PinataShowGraphic::BindSpinButton() {
  const auto& btn = _owner.gspinBtn;
  if (!btn) return;
  _spinButtonClicked = false;
  // The button lives under the root this graphic owns: hold it weakly.
  std::weak_ptr<PinataShowGraphic> weak = weak_from_this();
  // A strong capture would close a ring: graphic, root, button, handler and back to the graphic,
  // and none of them would be freed.
  auto tapped = [weak](const ui::TouchEvent&) {
    if (auto g = weak.lock()) g->ClickSpinButton();
  };
  // A real button reports through onClick; any other object has only the end of a touch to go by.
  // Both lead to ClickSpinButton, so the rules for a tap sit in one place.
  if (auto b = std::dynamic_pointer_cast<ui::Button>(btn)) {
    b->onClick.Add(tapped);
  } else {
    btn->onTouchEnd.Add(tapped);
  }
}

ui::Ptr<ui::Component> PinataShowGraphic::groot() const {
  return _owner.groot;
}

bool PinataShowGraphic::ShowSpinButton() {
  TrySetSpinSetVisible(true);
  if (!_owner.gspinBtn) {
    // With nothing to tap, the flag is set at once so that a caller polling isSpinButtonClicked
    // does not wait forever.
    _spinButtonClicked = true;
    return false;
  }
  _owner.gspinBtn->SetTouchable(true);
  return true;
}

void PinataShowGraphic::ClickSpinButton() {
  // An untouchable button takes no tap: it is not offered yet, or was tapped.
  if (!_owner.gspinBtn || !_owner.gspinBtn->touchable()) return;
  _spinButtonClicked = true;
  TrySetSpinSetVisible(false);
  // Touchability is also the gate tested on entry: clearing it makes a second tap return early,
  // whether it comes from the UI or from code.
  _owner.gspinBtn->SetTouchable(false);
}

void PinataShowGraphic::TrySetSpinSetVisible(bool visible) {
  if (_owner.gspinTip) _owner.gspinTip->SetVisible(visible);
  if (_owner.gspinMaskTip) _owner.gspinMaskTip->SetVisible(visible);
}

void PinataShowGraphic::ShowLight(bool show) {
  if (_owner.gMonkeyKingLight) _owner.gMonkeyKingLight->SetVisible(show);
}

void PinataShowGraphic::SetCoinNum(uint64_t coin) {
  if (_owner.gcoin) _owner.gcoin->SetText(CoinText(coin, _owner.width, _twin->shortCoinOnly));
}

// The step sequences below touch only what they copied before their first
// wait: the graphic may be released while they run.

task::Task<> PinataShowGraphic::BlastAndShow(uint64_t coin) {
  // The text is written before the burst, while the normal page is still selected; the coin page
  // follows only once the animation has finished.
  SetCoinNum(coin);
  ui::Ptr<ui::Component> root = _owner.groot;
  const int page = _owner.coinControlIdx;
  co_await Blast();
  SelectPage(root, page);
}

task::Task<> PinataShowGraphic::Blast() {
  // An empty sound name skips both the reveal and the sound, which is the pinata's case. The two
  // children are looked up by fixed names, not by the configuration's coinName.
  if (!_twin->blastRevealSound.empty()) {
    if (auto r = _owner.groot) {
      for (const char* name : {"coin1", "coin1_num"})
        if (auto c = r->Child<ui::Object>(name)) c->SetVisible(true);
    }
    // Not awaited, so the 1 s delay runs alongside the blast animation. The sound name is captured
    // by value, which lets the call run even after the graphic is gone.
    SlotTools::LaterCall(1.0f, [sound = _twin->blastRevealSound] { SlotGameExtend::PlaySound(sound); });
  }
  co_await SkeletonLoaderExtend::SafelyPlayOnceIE(_owner.gpinataSkeleton, _owner.blastAniName);
}

task::Task<> PinataShowGraphic::FirstShow() {
  const std::string& name = _twin->entryAniName.empty() ? _owner.firstShowAniName : _twin->entryAniName;
  co_await SkeletonLoaderExtend::SafelyPlayOnceIE(_owner.gpinataSkeleton, name);
}

void PinataShowGraphic::PlayFirstShow(std::function<void()> complete) {
  const std::string& name = _twin->entryAniName.empty() ? _owner.firstShowAniName : _twin->entryAniName;
  SkeletonLoaderExtend::SafelyPlayOnce(_owner.gpinataSkeleton, name, std::move(complete));
}

void PinataShowGraphic::PlayFirstShowNew(std::function<void()> complete) {
  // A twin without a separate starting-board entry uses the ordinary one; complete is moved on, so
  // it is handed over exactly once.
  if (_twin->entryNewAniName.empty()) {
    PlayFirstShow(std::move(complete));
    return;
  }
  SkeletonLoaderExtend::SafelyPlayOnce(_owner.gpinataSkeleton, _twin->entryNewAniName, std::move(complete));
}

void PinataShowGraphic::PlayStand() {
  SkeletonLoaderExtend::SafelyPlayLoop(_owner.gpinataSkeleton, _owner.standAniName);
}

// [SECTION] spin graphic

void SpinGraphicOwner::SetCoinNum(uint64_t coin) const {
  if (!tslot) return;
  for (const auto& reel : tslot->reels())
    for (const auto& s : reel->symbols())
      if (s) SetCoinNum(coin, *s);
}

void SpinGraphicOwner::SetCoinNum(uint64_t coin, const ActivityHelper::Core::Symbol& symbol) const {
  auto root = std::dynamic_pointer_cast<ui::Component>(symbol.gRoot());
  if (!root) return;
  if (auto text = Named<ui::TextField>(root, coinName)) text->SetText(CoinText(coin, width, shortCoinOnly));
}

std::shared_ptr<PinataSpinGraphic> PinataSpinGraphic::Create(const PinataGraphicSpinConfig& config,
                                                             const PinataTwin& twin) {
  ui::Ptr<ui::Component> root = CreateRoot(config.pkgName, config.itemName);
  if (!root) return nullptr;
  SpinGraphicOwner o;
  o.groot = root;
  o.coinName = config.coinName;
  o.width = config.width;
  o.height = config.height;
  o.shortCoinOnly = twin.shortCoinOnly;
  // Static, so the reference below can bind to an empty list without copying the shared page list
  // in the usual case.
  static const std::vector<int> kNone;
  const std::vector<int>& pages = config.spinControlIdxList ? *config.spinControlIdxList : kNone;
  if (twin.spinSlot) o.tslot = twin.spinSlot(root, pages);
  // A missing reel is logged but the graphic is still returned: SetCoinNum then does nothing and
  // Spin attaches no handlers.
  if (!o.tslot) core::Log::Errorf("pinata graphic: {}/{} has no bonus reel", config.pkgName, config.itemName);
  return std::make_shared<PinataSpinGraphic>(std::move(o), twin);
}

PinataSpinGraphic::PinataSpinGraphic(SpinGraphicOwner owner, const PinataTwin& twin)
    : _owner(std::move(owner)), _twin(&twin) {}

std::vector<std::vector<int>> PinataSpinGraphic::GetResultSymbol(int resultSymbol, int maxSymbol,
                                                                 int baseSymbol,
                                                                 const SpinLumoSlotParas& paras) {
  std::vector<std::vector<int>> rows;
  // Every row starts as the result; the loop below stops one short, so the last row keeps it.
  Lumo::CollectionExtend::Create(rows, 1, paras.rounds, resultSymbol);
  std::vector<int> others;
  // With maxSymbol 5 and base 0 the others are 1 to 4, and the rows run 0, 0, 1, 0, 0, 2, 0, 0, 3
  // and so on. The result is not left out, so it may pass by before it lands.
  for (int id = 0; id < maxSymbol; ++id)
    if (id != baseSymbol) others.push_back(id);
  int c = 0;
  size_t k = 0;
  for (int r = 0; r + 1 < paras.rounds; ++r) {
    // A reel of the base symbol alone has no others to show.
    if (c == 2 && !others.empty()) {
      rows[static_cast<size_t>(r)][0] = others[k];
      k = (k + 1) % others.size();
      c = 0;
    } else {
      rows[static_cast<size_t>(r)][0] = baseSymbol;
      ++c;
    }
  }
  return rows;
}

std::function<float(float, float)> PinataSpinGraphic::TimeScale() {
  // Held through a shared pointer because std::function may be copied: the copies then go on with
  // one creep timer, while each TimeScale call starts a new one.
  auto still = std::make_shared<float>(0.0f);
  return [still](float elapsed, float deltaTime) {
    // 30 rounds of about 0.2433 s make 7.3 s. The rate is 1 up to 6.57 s and 0.4 up to about 7.18
    // s; after that 0.1 holds until 0.8 s of deltaTime has been added up, and then 2.5.
    constexpr float total = kRounds * kSecPerRound;
    if (elapsed < total - 3 * kSecPerRound) return 1.0f;
    if (elapsed < total - 0.5f * kSecPerRound) return 0.4f;
    *still += deltaTime;
    return *still < 0.8f ? 0.1f : 2.5f;
  };
}

task::Task<> PinataSpinGraphic::Spin(uint64_t baseCoin, std::function<uint64_t()> getBaseCoin,
                                     int resultSymbol, int maxSymbol, int baseSymbol) {
  SpinLumoSlotParas paras;
  // Must be set before GetResultSymbol is called below, which sizes its list by it.
  paras.rounds = kRounds;
  paras.secPerRound = kSecPerRound;
  paras.tslot = _owner.tslot;
  paras.useGrid = true;
  paras.playSound = false;
  paras.resultIDs = GetResultSymbol(resultSymbol, maxSymbol, baseSymbol, paras);
  paras.timeScale = TimeScale();

  struct Count {
    int symbols = 0;
    std::vector<std::weak_ptr<PieceGraphicSymbol>> landed;
  };
  // The handlers end with the spin, or with this task when it is dropped:
  // getBaseCoin may hold the game that owns this piece.
  struct Handlers {
    // Strong references, so the destructor can still reach and clear the handlers if the slot has
    // let go of its symbols.
    std::vector<std::shared_ptr<PieceGraphicSymbol>> symbols;
    ~Handlers() {
      for (const auto& s : symbols)
        s->onIdSet = nullptr;
    }
  } handlers;
  auto count = std::make_shared<Count>();
  // Text only: a handler on a symbol must not hold the slot.
  SpinGraphicOwner owner;
  // The copy leaves groot and tslot empty on purpose: a tslot here would tie slot, symbol and
  // handler into a ring.
  owner.coinName = _owner.coinName;
  owner.width = _owner.width;
  owner.shortCoinOnly = _owner.shortCoinOnly;
  const PinataTwin* twin = _twin;
  if (_owner.tslot)
    for (const auto& reel : _owner.tslot->reels())
      for (const auto& s : reel->symbols())
        if (auto g = std::dynamic_pointer_cast<PieceGraphicSymbol>(s)) handlers.symbols.push_back(g);
  for (const auto& s : handlers.symbols) {
    std::weak_ptr<PieceGraphicSymbol> weak = s;
    s->onIdSet = [count, weak, owner, twin, baseCoin, getBaseCoin, baseSymbol](PieceGraphicSymbol& sym) {
      // One counter is shared by all the symbols and also advances for jackpot ids, since it tells
      // how far the reel has come. Ids 1 to 29 are passing ones and the 30th is the landing.
      ++count->symbols;
      core::Log::Debugf("{} spin: symbol count - {}", twin->kind, count->symbols);
      if (sym.id() != baseSymbol) return;
      if (count->symbols < kRounds) {
        // getBaseCoin is called anew for each passing base symbol, so the amounts can differ;
        // without it they all show baseCoin.
        owner.SetCoinNum(getBaseCoin ? getBaseCoin() : baseCoin, sym);
        return;
      }
      core::Log::Debugf("{} spin: set base coin ui - {}", twin->kind, baseCoin);
      owner.SetCoinNum(baseCoin, sym);
      if (twin->coinLights) count->landed.push_back(weak);
    };
  }
  co_await ActivityHelper::Core::LumoSlot::Spin(std::move(paras));
  // Lights wait for the reel to stop. The list is empty when the spin lands on a jackpot or the
  // twin has no coin lights, and a symbol released meanwhile fails to lock and is skipped.
  for (const auto& w : count->landed)
    if (auto s = std::dynamic_pointer_cast<ActivityHelper::Core::MonkeyKingGraphicSymbol>(w.lock()))
      s->ShowCoinLight(true);
}
