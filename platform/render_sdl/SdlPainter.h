#pragma once
// SdlPainter: paints a frame's draw list with an SDL2 renderer. Images come
// from the UI packages' PNG files (textures cached by item URL), text from
// SDL2_ttf in DejaVu Sans. What has no picture is drawn so it can be read:
// placeholders as boxes coloured from their name with the name on them,
// movie clips (symbol cells) as tiles with the symbol's colour and short
// name, skeletons as boxes with the animation's name and a bar of its track
// time. Grayed objects are drawn grey, alpha is honoured, lists clip.
//
// Each frame it keeps a record of what it drew and where, in target pixels,
// so tests can check that a label landed where the draw list put it.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/render/Painter.h"

namespace render {

// One thing painted in the last frame.
struct PaintRecord {
  DrawKind kind = DrawKind::Rect;
  std::string path;   // the object, as a console path
  std::string label;  // the text shown on it ("" when none)
  SDL_Rect rect{};    // its bounds in target pixels (the letterbox offset included)
};

class SdlPainter : public Painter {
 public:
  // DejaVu Sans where Debian's fonts-dejavu-core puts it.
  static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // Paints with `renderer`, which it does not own and which must outlive it.
  // A font that does not open is logged once; text is then drawn as outlines.
  explicit SdlPainter(SDL_Renderer* renderer, std::string fontPath = kDefaultFont);
  ~SdlPainter() override;
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  // Where the screen lies in the target: the letterbox. The area outside it
  // is cleared black.
  void SetViewport(SDL_Rect viewport) { viewport_ = viewport; }
  const SDL_Rect& viewport() const { return viewport_; }

  // The short name shown on a movie clip's tile; by default its frame number
  // plus one (a symbol id shows frame id - 1). An empty answer falls back to it.
  using ClipNamer = std::function<std::string(const DrawCommand&)>;
  void SetClipNamer(ClipNamer namer) { clipNamer_ = std::move(namer); }

  void BeginFrame(const FrameInfo& frame) override;
  void Draw(const DrawCommand& command) override;
  // Ends the frame's records; presenting is the owner's business.
  void EndFrame() override;
  ui::Vec2 MeasureText(std::string_view text, const ui::TextStyle& style) override;

  // Lines of text on a dark panel along the bottom of the screen (the
  // console prompt); not recorded.
  void DrawOverlay(const std::vector<std::string>& lines);

  bool hasFont() const { return fontOk_; }
  // What the last finished frame drew, in painting order.
  const std::vector<PaintRecord>& records() const { return last_; }
  // The first record of `path` whose label holds `text`, or null.
  const PaintRecord* FindRecord(std::string_view path, std::string_view text = {}) const;

  // Textures held now, for the cache's bound.
  size_t cachedTextures() const { return images_.size() + texts_.size(); }

 private:
  struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int64_t lastUsed = 0;
  };
  using TextKey = std::tuple<std::string, int, uint32_t, int>;  // text, pixel size, colour, align

  TTF_Font* Font(int pixels);
  // The item's picture; null when it has none or it does not decode.
  const CachedTexture* Image(const std::string& url, bool grayed);
  const CachedTexture* TextTexture(const std::string& text, int pixels, SDL_Color color, ui::TextAlign align);
  void DropStale();

  // [primitives] Corners from the command's transform, in screen pixels.
  void FillQuad(const ui::Affine& m, ui::Vec2 from, ui::Vec2 to, SDL_Color color);
  void Outline(const ui::Affine& m, ui::Vec2 size, SDL_Color color, float pixels);
  void TexturedQuad(const ui::Affine& m, ui::Vec2 from, ui::Vec2 to, SDL_Texture* texture, SDL_Color tint);
  // A text inside the box (0,0)-(box), aligned, at `designSize` in the object's units.
  void Label(const ui::Affine& m, ui::Vec2 box, const std::string& text, float designSize, SDL_Color color,
             ui::TextAlign align, bool centreVertically, bool shrinkToFit = false);

  void DrawPlaceholder(const DrawCommand& c, const std::string& label, const ui::Color& fill);
  void DrawClipTile(const DrawCommand& c);
  void DrawSkeleton(const DrawCommand& c);
  void DrawProgress(const DrawCommand& c);
  void DrawText(const DrawCommand& c);
  void DrawImage(const DrawCommand& c);
  void DrawMesh(const DrawCommand& c);
  void Record(const DrawCommand& c, std::string label);

  SDL_Color ToSdl(ui::Color c, const DrawCommand& cmd) const;

  SDL_Renderer* renderer_;
  std::string fontPath_;
  bool fontOk_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::string, CachedTexture> images_;  // by URL, "#gray" for the grey copy
  std::map<std::string, bool> missingImages_;    // URLs with no picture; true when one failed to decode
  std::map<TextKey, CachedTexture> texts_;
  SDL_Rect viewport_{0, 0, 0, 0};
  std::vector<SDL_Rect> clips_;
  ClipNamer clipNamer_;
  int64_t frame_ = 0;
  std::vector<PaintRecord> current_, last_;
};

}  // namespace render
