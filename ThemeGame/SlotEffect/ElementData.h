#pragma once
// ElementData: where the main grid's cells are, effect objects and symbol
// copies made over chosen cells, particle flights on a layer of its own, and
// the exchange that turns every symbol 13 on the grid into 14.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ThemeGame/Common/Singleton.h"
#include "platform/fx/Particle.h"
#include "platform/task/Task.h"
#include "platform/ui/Object.h"

namespace ui {
class Component;
class Graph;
class MovieClip;
}  // namespace ui
class SymbolNode;

// Cells are (x, y): x the main column, y the node in it (0 the lowest). The
// grid is taken as 5 wide, as the themes that use it are; a cell outside the
// main grid is logged and skipped. Main thread only.
class ElementData : public Singleton<ElementData> {
 public:
  using Cell = std::pair<int, int>;
  using Clips = std::map<Cell, ui::Ptr<ui::MovieClip>>;

  void ShowAllSymbol();
  const ui::Ptr<ui::Component>& GetMainContent() const { return mainContent; }
  void SetMainContent(ui::Ptr<ui::Component> g) { mainContent = std::move(g); }
  // A new snapshot of every node position of the main columns.
  void GetTemporaryElementsPos();
  fx::Vec3 GetTemporaryPos(int x, int y) const;
  static int GetObjXorY(int index, int width, bool isX);
  void SetFrameInGame(int x, int y, int sym, bool isVisual);
  // An effect holder over the cell with the symbol's animation; the inner
  // component, or null off the grid. One a cell until ClearAllEffectCreated.
  ui::Ptr<ui::Component> CreateObjInEffect(int x, int y, int sym, float scale, bool isTemporaryPos,
                                           bool isVisual);
  void ClearAllEffectCreated();
  // A copy of symbol id over the cell, in father, recorded in dic; null off the grid.
  ui::Ptr<ui::MovieClip> TestCreate(int x, int y, const ui::Ptr<ui::Component>& father, int id, Clips& dic);
  void ClearAllInCollect();
  Clips& GetPicPosAndGcom() { return picPosAndGcom; }
  // Every cell showing 13 becomes 14 when a particle lands on it, one a second.
  task::Task<> ExchangeATOB(std::function<void()> callback, int p);
  void StartStepTaskExchange(std::function<void()> callback, int p);
  ui::Ptr<ui::Component> GetParticlesObj();
  void CreateParticleMove(const std::string& particleName, fx::Vec3 starPos, fx::Vec3 pos,
                          std::function<void()> particleDown, float Time);

  ui::Ptr<ui::Component> mainContent;
  std::vector<std::vector<fx::Vec3>> temporaryPosList;
  std::map<Cell, ui::Ptr<ui::Component>> effectPosAndGcom;
  Clips picPosAndGcom;
  ui::Ptr<ui::MovieClip> aMovie;
  std::vector<std::vector<std::shared_ptr<SymbolNode>>> symbolNodes;
  ui::Ptr<ui::Component> particlesObj;
  ui::Ptr<ui::Graph> graph;

 private:
  // The snapshot position of the cell in `to`'s coordinates; false off the grid.
  bool PosIn(int x, int y, const ui::Object& to, ui::Vec2& out) const;
  ui::Ptr<ui::Component> MakeLayer();
};
