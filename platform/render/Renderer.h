#pragma once
// Renderer: the World service that paints the UI in the frame's render phase
// when a painter is attached; headless runs attach none and build nothing.

#include <memory>

namespace engine {
class World;
}

namespace render {

class Painter;

class Renderer {
 public:
  // The current World's renderer, made (and hooked to the frame) on first use.
  static Renderer& Get();

  explicit Renderer(engine::World& world);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void SetPainter(std::shared_ptr<Painter> painter) { painter_ = std::move(painter); }
  const std::shared_ptr<Painter>& painter() const { return painter_; }

  // Builds the draw list of the UI as it stands and hands it to the painter.
  void Paint();

 private:
  engine::World& world_;
  int hook_ = 0;
  std::shared_ptr<Painter> painter_;
};

}  // namespace render
