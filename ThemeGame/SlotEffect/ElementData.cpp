/*
 * Places effect objects, symbol clips and flying particles over the cells of the main reels. Cell
 * positions come from a snapshot that GetTemporaryElementsPos takes, and PosIn converts them to
 * the space of the target object. CreateObjInEffect renews the snapshot itself, while TestCreate
 * and ExchangeATOB rely on one taken earlier. Created objects are remembered by cell, so a second
 * request finds the first object until the matching clear call disposes of it.
 */
#include "ThemeGame/SlotEffect/ElementData.h"

#include <utility>

#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "ThemeGame/Common/StepTaskManager.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "platform/core/Log.h"
#include "platform/task/Awaitables.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Component.h"
#include "platform/ui/Graph.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/PackageRegistry.h"

namespace {

constexpr int kWidth = 5;

const std::vector<std::shared_ptr<SlotReel>>* Reels() {
  SlotGame* game = SlotGame::Inst();
  return game ? &game->_reels : nullptr;
}

std::shared_ptr<SlotReel> Column(int x) {
  const auto* reels = Reels();
  if (!reels || x < 0 || x >= static_cast<int>(reels->size())) return nullptr;
  return (*reels)[static_cast<size_t>(x)];
}

}  // namespace

void ElementData::ShowAllSymbol() {
  for (const auto& column : symbolNodes) {
    for (const auto& node : column) {
      if (node && node->GetRoot()) node->GetRoot()->SetVisible(true);
    }
  }
}

void ElementData::GetTemporaryElementsPos() {
  temporaryPosList.clear();
  const auto* reels = Reels();
  if (!reels) return;
  for (const auto& reel : *reels) {
    std::vector<fx::Vec3> column;
    if (reel) {
      for (const auto& node : reel->GetSymbols()) {
        // A missing node still gets an entry at the origin, and a missing reel an empty column, so
        // the indexes keep matching the reels and their rows.
        const ui::Vec2 p = node && node->GetRoot() ? node->GetRoot()->position() : ui::Vec2{};
        column.push_back({p.x, p.y, 0});
      }
    }
    temporaryPosList.push_back(std::move(column));
  }
}

fx::Vec3 ElementData::GetTemporaryPos(int x, int y) const {
  // Outside the snapshot the answer is the origin, which a real cell could also have; PosIn
  // reports such a cell as a failure instead.
  if (x < 0 || x >= static_cast<int>(temporaryPosList.size())) return {};
  const auto& column = temporaryPosList[static_cast<size_t>(x)];
  if (y < 0 || y >= static_cast<int>(column.size())) return {};
  return column[static_cast<size_t>(y)];
}

int ElementData::GetObjXorY(int index, int /*width*/, bool isX) {
  // Always counts in rows of five, whatever width is passed: index 7 gives x 2 and y 1.
  return isX ? index % kWidth : index / kWidth;
}

bool ElementData::PosIn(int x, int y, const ui::Object& to, ui::Vec2& out) const {
  auto reel = Column(x);
  // A negative x has already given no reel in Column. The snapshot is checked separately because
  // it may be older than the reels and differ from them in size.
  if (!reel || !reel->GetRootComp() || x >= static_cast<int>(temporaryPosList.size()) || y < 0 ||
      y >= static_cast<int>(temporaryPosList[static_cast<size_t>(x)].size())) {
    core::Log::Errorf("ElementData: cell ({}, {}) is outside the main grid; skipped", x, y);
    return false;
  }
  const fx::Vec3 p = temporaryPosList[static_cast<size_t>(x)][static_cast<size_t>(y)];
  // The stored position is relative to the reel's root component, so it has to be converted before
  // use under another parent.
  out = reel->GetRootComp()->TransformPoint({p.x, p.y}, to);
  return true;
}

void ElementData::SetFrameInGame(int x, int y, int sym, bool isVisual) {
  auto reel = Column(x);
  std::shared_ptr<SymbolNode> node = reel ? reel->GetSymbolNode(y) : nullptr;
  if (!node) {
    core::Log::Errorf("ElementData: cell ({}, {}) is outside the main grid; skipped", x, y);
    return;
  }
  node->SetFrame(static_cast<uint16_t>(sym), isVisual);
}

ui::Ptr<ui::Component> ElementData::CreateObjInEffect(int x, int y, int sym, float scale, bool, bool) {
  GetTemporaryElementsPos();
  SlotEffect& effect = SlotEffect::Inst();
  const ui::Ptr<ui::Component>& root = effect.GetRootObj();
  if (!root) {
    core::Log::Error("ElementData: the win presentation has no board; no effect object");
    return nullptr;
  }
  // A live object is returned as it is, without applying the new sym or scale. An entry whose
  // holder was disposed of falls through and is replaced below.
  if (auto it = effectPosAndGcom.find({x, y}); it != effectPosAndGcom.end() && ui::Alive(it->second)) {
    core::Log::Errorf("ElementData: cell ({}, {}) holds an effect object already; the first stays", x, y);
    return std::dynamic_pointer_cast<ui::Component>(it->second->GetChildAt(0));
  }
  ui::Vec2 p;
  // Resolved before anything is built, so a bad cell leaves no empty holder on the board.
  if (!PosIn(x, y, *root, p)) return nullptr;
  // The holder carries position, scale and centre pivot, and the inner component carries the
  // skeleton. Callers get the inner one, while the map keeps the holder so that clearing removes
  // both.
  auto holder = std::make_shared<ui::Component>();
  holder->SetSize(600, 600);
  holder->SetScale(scale, scale);
  holder->SetPivot(0.5f, 0.5f, true);
  root->AddChild(holder);
  holder->SetPosition(p);
  auto inner = std::make_shared<ui::Component>();
  inner->SetSize(600, 600);
  holder->AddChild(inner);
  effect.SetSkeleton(sym, inner, true);
  holder->SetVisible(true);
  effectPosAndGcom[{x, y}] = holder;
  return inner;
}

void ElementData::ClearAllEffectCreated() {
  for (auto& [cell, holder] : effectPosAndGcom) {
    if (ui::Alive(holder)) holder->Dispose();
  }
  effectPosAndGcom.clear();
}

ui::Ptr<ui::MovieClip> ElementData::TestCreate(int x, int y, const ui::Ptr<ui::Component>& father, int id,
                                               Clips& dic) {
  if (!father) return nullptr;
  // A live clip is reused with the frame it has; id counts only for a new one, and aMovie is left
  // unchanged.
  if (auto it = dic.find({x, y}); it != dic.end() && ui::Alive(it->second)) return it->second;
  ui::Vec2 p;
  if (!PosIn(x, y, *father, p)) return nullptr;
  SlotGame* game = SlotGame::Inst();
  const std::string pkg = game ? game->GetGameId() : std::string();
  auto clip =
      std::dynamic_pointer_cast<ui::MovieClip>(ui::PackageRegistry::Inst().CreateObject(pkg, "Symbols"));
  if (!clip) {
    core::Log::Errorf("ElementData: {} has no \"Symbols\" clip; no copy", pkg);
    return nullptr;
  }
  clip->SetPlaying(false);
  // Ids start at 1 and frames at 0, so id 1 shows frame 0.
  clip->SetFrame(id - 1);
  clip->SetPivot(0.5f, 0.5f, true);
  clip->SetScale(1.33f, 1.33f);
  clip->SetPosition(p);
  father->AddChild(clip);
  aMovie = clip;
  dic[{x, y}] = clip;
  return clip;
}

void ElementData::ClearAllInCollect() {
  // Clears this map only; clips that TestCreate stored in another map passed as dic are not
  // touched.
  for (auto& [cell, clip] : picPosAndGcom) {
    if (ui::Alive(clip)) clip->Dispose();
  }
  picPosAndGcom.clear();
}

ui::Ptr<ui::Component> ElementData::MakeLayer() {
  if (ui::Alive(particlesObj)) return particlesObj;
  SlotGame* game = SlotGame::Inst();
  ui::Ptr<ui::Component> view = game ? game->_gameView() : nullptr;
  if (!view) return nullptr;
  particlesObj = std::make_shared<ui::Component>();
  particlesObj->name = "123";
  view->AddChild(particlesObj);
  return particlesObj;
}

ui::Ptr<ui::Component> ElementData::GetParticlesObj() {
  // Read before MakeLayer, after which the layer is alive in either case. The pivot is set only on
  // a layer made by this call.
  const bool made = !ui::Alive(particlesObj);
  auto layer = MakeLayer();
  if (layer && made) layer->SetPivot(0.5f, 1.0f);
  return layer;
}

// particleDown runs only when a flight ends: without a layer or a particle, the method returns and
// never calls it. The sound plays in either case.
void ElementData::CreateParticleMove(const std::string& particleName, fx::Vec3 starPos, fx::Vec3 pos,
                                     std::function<void()> particleDown, float Time) {
  SlotAudio::Inst().PlaySound("wild_lz");
  auto layer = MakeLayer();
  if (!layer) return;
  if (!ui::Alive(graph)) {
    graph = std::make_shared<ui::Graph>();
    graph->name = "graph";
    layer->AddChild(graph);
  }
  SlotGame* game = SlotGame::Inst();
  std::shared_ptr<fx::ParticleObject> particle = AssetManager::GetInstantiateSceneObject(
      game ? game->GetGameId() : std::string(), particleName, ".fx.json");
  if (!particle) {
    core::Log::Errorf("ElementData: no particle {}; nothing flies", particleName);
    return;
  }
  // A newer flight takes the holder from an older one.
  graph->SetNativeObject(particle);
  particle->localPosition = {starPos.x, starPos.y, 0};
  // The tween holds weak pointers, so a particle or graph that goes away during the flight is not
  // kept alive, and the later steps skip it.
  std::weak_ptr<fx::ParticleObject> weak = particle;
  std::weak_ptr<ui::Graph> weakGraph = graph;
  const fx::Vec3 from = particle->localPosition;
  const fx::Vec3 to{pos.x, pos.y, 0};
  tween::TweenClock::lib()
      .To<float>(0.0f, 1.0f, Time,
                 [weak, from, to](float t) {
                   if (auto p = weak.lock())
                     p->localPosition = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, 0};
                 })
      .OnComplete([weak, weakGraph, particleDown] {
        if (particleDown) particleDown();
        // The particle stays 0.2 seconds after landing. It is then removed only if the graph still
        // holds this one, so a newer flight is not cut off.
        tween::TweenClock::ui().Delay(0.2, [weak, weakGraph] {
          auto p = weak.lock();
          auto g = weakGraph.lock();
          if (p && g && g->nativeObject() == p) g->SetNativeObject(nullptr);
        });
      });
}

// Walks the cells column by column and turns each symbol 13 into 14 when its particle lands, one
// cell at a time. Cells that are skipped cost no wait, so with none to change the callback runs
// without any pause. The grid size is read once, but reel and node are looked up again for each
// cell because they may change during a wait.
task::Task<> ElementData::ExchangeATOB(std::function<void()> callback, int) {
  SlotGame* game = SlotGame::Inst();
  const int cols = game ? game->_col : 0;
  const int rows = game ? game->_row : 0;
  for (int x = 0; x < cols; ++x) {
    for (int y = 0; y < rows; ++y) {
      auto reel = Column(x);
      std::shared_ptr<SymbolNode> node = reel ? reel->GetSymbolNode(y) : nullptr;
      if (!node || node->GetSymbol() != 13) continue;
      // After a wait: the service of now, not the one this routine began on.
      ElementData& self = ElementData::Instance();
      auto layer = self.MakeLayer();
      ui::Vec2 target;
      if (!layer || !self.PosIn(x, y, *layer, target)) continue;
      // Held weakly, so a node gone before the landing is simply not changed.
      std::weak_ptr<SymbolNode> weakNode = node;
      self.CreateParticleMove(
          "FX_TuoWei01", {0, 0, 0}, {target.x, target.y, 0},
          [weakNode] {
            if (auto n = weakNode.lock()) n->SetFrame(uint16_t{14}, true);
          },
          0.8f);
      // The wait is longer than the 0.8-second flight, leaving time for the landing before the
      // next particle takes over the shared graph.
      co_await task::Seconds(1.0);
    }
  }
  if (callback) callback();
}

void ElementData::StartStepTaskExchange(std::function<void()> callback, int p) {
  // The callback is moved into the coroutine's own parameter, so it outlives this call.
  StepTaskManager::Instance().StartManagedStepTask(ExchangeATOB(std::move(callback), p));
}
