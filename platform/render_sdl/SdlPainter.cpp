/*
 * Paints draw commands through an SDL renderer it does not own. Draw picks a routine by the
 * command's kind, and these routines share primitives for filled quads, outlines, textured quads
 * and labels. Decoded images and rendered texts are cached as textures stamped with the frame that
 * last used them, so that DropStale can release the old ones. Between BeginFrame and EndFrame a
 * stack holds the nested clip rectangles, and a list gathers records of what was drawn, which
 * FindRecord searches once the frame has ended.
 */
#include "platform/render_sdl/SdlPainter.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Stage.h"

// Index of this file
// [SECTION] set-up and caches
// [SECTION] primitives
// [SECTION] commands

namespace render {

namespace {

// Textures not used for this many frames are released.
constexpr int64_t kStaleFrames = 120;
// At this many texts, TextTexture has DropStale make room before it adds another.
constexpr size_t kMaxTextTextures = 1024;
// Font sizes are clamped to this range; MeasureText scales its result to make up for that.
constexpr int kMinFontPixels = 4;
constexpr int kMaxFontPixels = 400;

// What has been warned of already in this run: each painter (a screenshot
// makes one) would otherwise say it again.
struct Warned {
  std::set<std::string> images;
  bool font = false;
};

Warned& WarnedOf() {
  return core::Lazy<Warned>::Inst();
}

float Clamp01(float v) {
  // A NaN fails the comparison and comes out as 0.
  return v > 0 ? std::min(v, 1.0f) : 0.0f;
}

uint8_t Byte(float v) {
  // 0.5 becomes 127.5 and rounds to 128.
  return static_cast<uint8_t>(std::lround(Clamp01(v) * 255));
}

float Luma(const ui::Color& c) {
  // The weights add up to 1, so a gray keeps its value; pure green becomes 0.59.
  return 0.30f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// How many screen pixels one unit of the object's space spans.
float ScaleOf(const ui::Affine& m) {
  // With a = 2, d = 3 and no rotation this is 3, the larger of the two scales.
  return std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
}

// No rotation, no mirroring: rectangles stay rectangles.
bool Upright(const ui::Affine& m) {
  // The comparison is exact, so even a tiny rotation takes the triangle path in FillQuad and
  // TexturedQuad.
  return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
}

ui::Color TileColor(int frame) {
  // Converts hue, saturation and value to RGB by sectors of 60 degrees; odd frames are paler.
  // Frame 0 has hue 200, which is sector 3, with c 0.54, x 0.36 and m 0.36: red 0.36, green 0.72,
  // blue 0.9.
  const float hue = std::fmod(static_cast<float>(frame) * 137.508f + 200, 360.0f) / 60.0f;
  const float v = 0.9f, s = frame % 2 ? 0.45f : 0.6f, c = v * s;
  const float x = c * (1 - std::fabs(std::fmod(hue, 2.0f) - 1)), m = v - c;
  const int sector = static_cast<int>(hue) % 6;
  const float r[6] = {c, x, 0, 0, x, c}, g[6] = {x, c, c, x, 0, 0}, b[6] = {0, 0, x, c, c, x};
  return {r[sector] + m, g[sector] + m, b[sector] + m, 1};
}

ui::Color Darker(ui::Color c, float by) {
  return {c.r * by, c.g * by, c.b * by, c.a};
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{};
  // SDL_IntersectRect can leave a negative size when the two do not meet; the result is then an
  // empty rectangle at a's corner.
  if (!SDL_IntersectRect(&a, &b, &out)) out = {a.x, a.y, 0, 0};
  return out;
}

SDL_Rect ToRect(const Rect& r) {
  // Rounds outwards so that no partly covered pixel is lost: x 10.2 with width 5.5 spans 10 to 16,
  // a width of 6.
  const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  const int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// [SECTION] set-up and caches

SdlPainter::SdlPainter(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)) {
  std::string why;
  // The font library is started if no one has done so and stays up for other painters; the
  // destructor closes only this painter's fonts.
  if (!TTF_WasInit() && TTF_Init() != 0) {
    why = fmt::format("the font library did not start ({})", TTF_GetError());
  } else if (TTF_Font* probe = TTF_OpenFont(fontPath_.c_str(), 16)) {
    // The probe shows that the file opens, and stays in the cache as the font of size 16.
    fontOk_ = true;
    fonts_[16] = probe;
  } else {
    why = fmt::format("font {} did not open ({})", fontPath_, TTF_GetError());
  }
  if (!fontOk_ && !WarnedOf().font) {
    core::Log::Warningf("render: {}; text is drawn as outlines", why);
    WarnedOf().font = true;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The textures belong to the renderer, so the painter has to go while the renderer still exists.
SdlPainter::~SdlPainter() {
  for (auto& [size, font] : fonts_)
    TTF_CloseFont(font);
  for (auto& [url, t] : images_)
    SDL_DestroyTexture(t.texture);
  for (auto& [key, t] : texts_)
    SDL_DestroyTexture(t.texture);
}

TTF_Font* SdlPainter::Font(int pixels) {
  if (!fontOk_) return nullptr;
  // Clamped before the lookup, so sizes 1 and 4 share one font. A size that fails to open is not
  // remembered and is tried again on the next call.
  pixels = std::clamp(pixels, kMinFontPixels, kMaxFontPixels);
  if (auto it = fonts_.find(pixels); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixels);
  if (!font) return nullptr;
  fonts_[pixels] = font;
  return font;
}

// The picture of an item as a texture, or null when a placeholder has to stand in. The pointer
// leads into the cache and holds only until DropStale erases the entry.
const SdlPainter::CachedTexture* SdlPainter::Image(const std::string& url, bool grayed) {
  // The gray copy is a texture of its own, while failures are noted under the plain URL and so
  // count for both.
  const std::string key = grayed ? url + "#gray" : url;
  if (auto it = images_.find(key); it != images_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  if (missingImages_.count(url)) return nullptr;
  ui::Stage* stage = ui::Stage::Current();
  auto item = stage ? stage->packages().ItemByUrl(url) : nullptr;
  if (!item || !item->bytes || item->bytes->empty()) {
    missingImages_[url] = false;  // no picture: the placeholder is the picture
    return nullptr;
  }
  // SDL reads these bytes in place, so the item must stay alive until the decode is done. The 1
  // passed to IMG_Load_RW makes it close the stream, also when decoding fails.
  SDL_RWops* rw = SDL_RWFromConstMem(item->bytes->data(), static_cast<int>(item->bytes->size()));
  SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  // Whatever the file's format, the pixels now lie as bytes in the order R, G, B, A, which the
  // gray loop relies on.
  SDL_Surface* surface = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (loaded) SDL_FreeSurface(loaded);
  if (!surface) {
    // The insert reports true only the first time, so one image is warned of once even when
    // several painters meet it.
    if (WarnedOf().images.insert(url).second)
      core::Log::Warningf("render: image {} ({}) does not decode: {}; drawn as a placeholder", url,
                          item->file, IMG_GetError());
    missingImages_[url] = true;
    return nullptr;
  }
  if (grayed) {
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
      // Rows are pitch bytes apart, which can be more than 4 times the width.
      auto* row = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
      for (int x = 0; x < surface->w; ++x) {
        uint8_t* p = row + x * 4;
        const uint8_t g = Byte(Luma({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1}));
        // The fourth byte, the alpha, stays as it was.
        p[0] = p[1] = p[2] = g;
      }
    }
    SDL_UnlockSurface(surface);
  }
  CachedTexture t;
  t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  t.width = surface->w;
  t.height = surface->h;
  t.lastUsed = frame_;
  SDL_FreeSurface(surface);
  if (!t.texture) {
    missingImages_[url] = true;
    return nullptr;
  }
  SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
  return &(images_[key] = t);
}

// Returns the rendered text from the cache or renders it now. Null means no font, an empty text or
// a failed render; Label then falls back to an outline.
const SdlPainter::CachedTexture* SdlPainter::TextTexture(const std::string& text, int pixels, SDL_Color color,
                                                         ui::TextAlign align) {
  TTF_Font* font = Font(pixels);
  if (!font || text.empty()) return nullptr;
  const uint32_t rgba =
      (uint32_t{color.r} << 24) | (uint32_t{color.g} << 16) | (uint32_t{color.b} << 8) | color.a;
  TextKey key{text, pixels, rgba, static_cast<int>(align)};
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  // Room is made before the new entry goes in, so the entry whose address is returned cannot be
  // the one dropped.
  if (texts_.size() >= kMaxTextTextures) DropStale();
  // The font object is shared by all texts of this size and keeps its alignment, so it is set anew
  // before rendering. It matters only for texts of several lines.
  TTF_SetFontWrappedAlign(font, align == ui::TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                : align == ui::TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_LEFT);
  // Opaque colour here; the alpha is applied to the texture, so one texture serves every fade.
  SDL_Color opaque{color.r, color.g, color.b, 255};
  // Wrap length 0: lines break at newlines only.
  SDL_Surface* s = text.find('\n') == std::string::npos
                       ? TTF_RenderUTF8_Blended(font, text.c_str(), opaque)
                       : TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), opaque, 0);
  if (!s) return nullptr;
  CachedTexture t;
  t.texture = SDL_CreateTextureFromSurface(renderer_, s);
  t.width = s->w;
  t.height = s->h;
  t.lastUsed = frame_;
  SDL_FreeSurface(s);
  if (!t.texture) return nullptr;
  SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
  return &(texts_[key] = t);
}

void SdlPainter::DropStale() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    // At the limit an entry goes whatever its age, until the cache is below it. With 1024 texts
    // the first is erased, and after that only those unused for more than 120 frames.
    if (frame_ - it->second.lastUsed > kStaleFrames || texts_.size() >= kMaxTextTextures) {
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = images_.begin(); it != images_.end();) {
    // Images have no limit on their number and go by age alone.
    if (frame_ - it->second.lastUsed > kStaleFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = images_.erase(it);
    } else {
      ++it;
    }
  }
}

ui::Vec2 SdlPainter::MeasureText(std::string_view text, const ui::TextStyle& style) {
  const int pixels = static_cast<int>(std::lround(style.fontSize));
  TTF_Font* font = Font(pixels);
  // Without a font the fixed-width estimate serves, so layout still gets a size.
  if (!font) return NullPainter().MeasureText(text, style);
  // Measured at the design size itself, so pixels are design units.
  int widest = 0, lines = 0;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    std::string line(
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    int w = 0, h = 0;
    // An empty line adds height but no width, and an empty text counts as one line.
    if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
    widest = std::max(widest, w);
    ++lines;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // Makes up for the rounding and clamping of the font size: for a style size of 2 the font is
  // opened at 4, and the measures are multiplied by 0.5.
  const float scale = style.fontSize / static_cast<float>(std::clamp(pixels, kMinFontPixels, kMaxFontPixels));
  return {static_cast<float>(widest) * scale, static_cast<float>(lines * TTF_FontLineSkip(font)) * scale};
}

// Searches the last finished frame for its first match. The path has to match in full, the text
// may be any part of the label, and an empty text matches any label. The pointer holds until the
// next EndFrame replaces the list.
const PaintRecord* SdlPainter::FindRecord(std::string_view path, std::string_view text) const {
  for (const auto& r : last_)
    if (r.path == path && r.label.find(text) != std::string::npos) return &r;
  return nullptr;
}

// [SECTION] primitives

SDL_Color SdlPainter::ToSdl(ui::Color c, const DrawCommand& cmd) const {
  // Graying touches the colour only. The command's alpha is multiplied in below: 0.5 times 0.5
  // gives a byte of 64.
  if (cmd.grayed) {
    const float g = Luma(c);
    c = {g, g, g, c.a};
  }
  return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a * cmd.alpha)};
}

void SdlPainter::FillQuad(const ui::Affine& m, ui::Vec2 from, ui::Vec2 to, SDL_Color color) {
  if (color.a == 0) return;
  if (Upright(m)) {
    // Unrotated: the renderer's rectangle fill, far cheaper than triangles in software.
    const ui::Vec2 a = m.Apply(from), b = m.Apply(to);
    const SDL_FRect r{a.x, a.y, b.x - a.x, b.y - a.y};
    // An opaque fill has nothing to blend and simply overwrites.
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &r);
    return;
  }
  const ui::Vec2 p[4] = {m.Apply(from), m.Apply({to.x, from.y}), m.Apply(to), m.Apply({from.x, to.y})};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = {{p[i].x, p[i].y}, color, {0, 0}};
  // The corners run round the quad, so these are two triangles that share the diagonal from corner
  // 0 to corner 2.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, v, 4, order, 6);
}

void SdlPainter::Outline(const ui::Affine& m, ui::Vec2 size, SDL_Color color, float pixels) {
  const float s = ScaleOf(m);
  if (s <= 0) return;
  // Converted to object units so that the line is about `pixels` wide on the screen: 2 pixels at
  // scale 0.5 are 4 units. Half the box is the limit, so opposite sides never cross.
  const float t = std::min({pixels / s, size.x / 2, size.y / 2});
  FillQuad(m, {0, 0}, {size.x, t}, color);
  FillQuad(m, {0, size.y - t}, {size.x, size.y}, color);
  // The sides stop short of the top and bottom bars; overlapping corners would blend a translucent
  // colour twice.
  FillQuad(m, {0, t}, {t, size.y - t}, color);
  FillQuad(m, {size.x - t, t}, {size.x, size.y - t}, color);
}

void SdlPainter::TexturedQuad(const ui::Affine& m, ui::Vec2 from, ui::Vec2 to, SDL_Texture* texture,
                              SDL_Color tint) {
  if (tint.a == 0) return;
  if (Upright(m)) {
    const ui::Vec2 a = m.Apply(from), b = m.Apply(to);
    const SDL_FRect r{a.x, a.y, b.x - a.x, b.y - a.y};
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopyF(renderer_, texture, nullptr, &r);
    return;
  }
  // A texture keeps its modulation between calls, and cached textures are drawn many times, so it
  // is reset here. The tint travels in the vertices instead.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  const ui::Vec2 p[4] = {m.Apply(from), m.Apply({to.x, from.y}), m.Apply(to), m.Apply({from.x, to.y})};
  const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = {{p[i].x, p[i].y}, tint, uv[i]};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, v, 4, order, 6);
}

void SdlPainter::Label(const ui::Affine& m, ui::Vec2 box, const std::string& text, float designSize,
                       SDL_Color color, ui::TextAlign align, bool centreVertically, bool shrinkToFit) {
  const float s = ScaleOf(m);
  // The text is rendered at its size on the screen, so it is not stretched later: size 36 at scale
  // 0.5 gives an 18-pixel font.
  const int pixels = static_cast<int>(std::lround(designSize * s));
  if (text.empty() || s <= 0 || pixels < 1 || color.a == 0) return;
  const CachedTexture* t = TextTexture(text, pixels, color, align);
  // Labels of boxes shrink to fit their box; texts keep the size they were given.
  if (t && shrinkToFit && box.x > 0 && static_cast<float>(t->width) > box.x * s * 0.92f) {
    // A label 200 pixels wide at font size 20, in a box 100 pixels wide, gives 20 * 100 * 0.92 /
    // 200 = 9.2, so 9. If the fitted size is below the smallest font, the first texture is kept
    // and the label overhangs.
    const int fitted =
        static_cast<int>(static_cast<float>(pixels) * box.x * s * 0.92f / static_cast<float>(t->width));
    if (fitted >= kMinFontPixels) t = TextTexture(text, fitted, color, align);
  }
  if (!t) {
    // No font: an outline where the text would be.
    const ui::Vec2 size =
        box.x > 0 && box.y > 0 ? box : ui::Vec2{designSize * 0.5f * text.size(), designSize};
    Outline(m, size, color, 1);
    return;
  }
  // The texture in the object's own units.
  const float w = static_cast<float>(t->width) / s, h = static_cast<float>(t->height) / s;
  float x = 0, y = 0;
  // A box without width gives nothing to align in, so the text starts at 0. In a narrower box,
  // centred text gets a negative x and overhangs both sides equally.
  if (box.x > 0) {
    if (align == ui::TextAlign::Center) x = (box.x - w) / 2;
    if (align == ui::TextAlign::Right) x = box.x - w;
  }
  if (centreVertically && box.y > 0) y = (box.y - h) / 2;
  // White leaves the colour alone, as the texture already has it; only the alpha is applied.
  TexturedQuad(m, {x, y}, {x + w, y + h}, t->texture, {255, 255, 255, color.a});
}

void SdlPainter::Record(const DrawCommand& c, std::string label) {
  PaintRecord r;
  r.kind = c.kind;
  r.path = c.path;
  r.label = std::move(label);
  // The object's whole bounds, not cut to the current clip. The viewport's offset is added to turn
  // screen pixels into pixels of the render target.
  r.rect = ToRect(c.Bounds());
  r.rect.x += viewport_.x;
  r.rect.y += viewport_.y;
  current_.push_back(std::move(r));
}

// [SECTION] commands

void SdlPainter::BeginFrame(const FrameInfo& frame) {
  frame_ = frame.frame;
  current_.clear();
  clips_.clear();
  // A viewport without a size takes the frame's own and keeps it for later frames.
  if (viewport_.w <= 0 || viewport_.h <= 0) viewport_ = {0, 0, frame.width, frame.height};
  // The renderer remembers its viewport and clip from the frame before, so both are lifted first.
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // The letterbox bars, when the screen does not fill the target.
  if (viewport_.x > 0 || viewport_.y > 0 || viewport_.w < w || viewport_.h < h) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // SDL_RenderClear fills the whole target whatever the viewport is.
    SDL_RenderClear(renderer_);
  }
  SDL_RenderSetViewport(renderer_, &viewport_);
  // The screen's own ground, under a UI that may have none.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 24, 26, 32, 255);
  // Coordinates count from the viewport's corner, hence 0, 0.
  SDL_Rect all{0, 0, viewport_.w, viewport_.h};
  SDL_RenderFillRect(renderer_, &all);
}

void SdlPainter::EndFrame() {
  SDL_RenderSetClipRect(renderer_, nullptr);
  last_ = std::move(current_);
  current_.clear();
  // With frames numbered one by one, the sweep runs every 120 frames, so a texture may stay a
  // while after it has gone stale.
  if (frame_ % kStaleFrames == 0) DropStale();
}

void SdlPainter::Draw(const DrawCommand& c) {
  switch (c.kind) {
    case DrawKind::Rect:
    case DrawKind::Dim:
      FillQuad(c.transform, {0, 0}, c.size, ToSdl(c.color, c));
      Record(c, {});
      break;
    case DrawKind::Image:
      DrawImage(c);
      break;
    case DrawKind::Text:
      DrawText(c);
      break;
    case DrawKind::Placeholder:
      DrawPlaceholder(c, c.text, c.color);
      break;
    case DrawKind::Progress:
      DrawProgress(c);
      break;
    case DrawKind::Skeleton:
      DrawSkeleton(c);
      break;
    case DrawKind::MovieClip:
      DrawClipTile(c);
      break;
    case DrawKind::Mesh:
      DrawMesh(c);
      break;
    case DrawKind::ClipPush: {
      // SDL clips to upright rectangles only, so a rotated view is cut to its bounds.
      SDL_Rect r = ToRect(c.Bounds());
      // Each entry is already cut to the one outside it, so the top of the stack alone describes
      // the clip, and a pop just restores the entry below.
      if (!clips_.empty()) r = Intersect(r, clips_.back());
      clips_.push_back(r);
      SDL_RenderSetClipRect(renderer_, &r);
      break;
    }
    case DrawKind::ClipPop:
      if (!clips_.empty()) clips_.pop_back();
      // A null rectangle turns clipping off once the outermost clip has ended.
      SDL_RenderSetClipRect(renderer_, clips_.empty() ? nullptr : &clips_.back());
      break;
  }
}

void SdlPainter::DrawMesh(const DrawCommand& c) {
  std::vector<SDL_Vertex> v;
  v.reserve(c.triangles.size());
  for (const ui::MeshVertex& p : c.triangles) {
    const ui::Vec2 at = c.transform.Apply(p.at);
    // Graying and alpha apply to each vertex; the texture coordinates are not used.
    v.push_back({{at.x, at.y}, ToSdl(p.color, c), {0, 0}});
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // Without an index list, each three vertices in a row make one triangle.
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
  Record(c, fmt::format("{} triangles", c.triangles.size() / 3));
}

void SdlPainter::DrawPlaceholder(const DrawCommand& c, const std::string& label, const ui::Color& fill) {
  const ui::Color body{fill.r, fill.g, fill.b, 0.85f * fill.a};
  FillQuad(c.transform, {0, 0}, c.size, ToSdl(body, c));
  Outline(c.transform, c.size, ToSdl(Darker(fill, 0.55f), c), 2);
  // The name on it, at most a third of the box high and about 14 pixels at least.
  const float s = ScaleOf(c.transform);
  // A box 300 high at scale 1 gives min(100, max(14, 50)) = 50. The floor of 0.01 keeps a
  // vanishing scale from dividing by zero.
  float size = std::min(c.size.y / 3, std::max(14 / std::max(s, 0.01f), c.size.y / 6));
  // Takes a character as 0.6 of the font size wide: 10 characters in a box of 120 fit at size 20.
  // An empty label counts as one character to avoid a division by zero.
  const float fit = c.size.x / (0.6f * std::max<size_t>(label.size(), 1));
  // The width may shrink the label, but this limit does not go below about 10 screen pixels.
  size = std::min(size, std::max(fit, 10 / std::max(s, 0.01f)));
  Label(c.transform, c.size, label, size, ToSdl({0.08f, 0.08f, 0.1f, 1}, c), ui::TextAlign::Center, true,
        true);
  Record(c, label);
}

void SdlPainter::DrawClipTile(const DrawCommand& c) {
  std::string name = clipNamer_ ? clipNamer_(c) : std::string();
  // Without a namer, or when it returns an empty name, the frame's number counted from 1 is shown.
  if (name.empty()) name = std::to_string(c.frame + 1);
  // One colour per symbol id, whatever clip shows it: hues a golden angle apart.
  const ui::Color fill = TileColor(c.frame);
  const float s = std::max(ScaleOf(c.transform), 0.01f);
  // A gap of 3 screen pixels, but at most a quarter of each side, so at least half of the tile
  // remains.
  const float inset = std::min({3 / s, c.size.x / 4, c.size.y / 4});
  ui::Affine inner = c.transform * ui::Affine::Translate({inset, inset});
  const ui::Vec2 size{c.size.x - 2 * inset, c.size.y - 2 * inset};
  FillQuad(inner, {0, 0}, size, ToSdl(fill, c));
  Outline(inner, size, ToSdl(Darker(fill, 0.5f), c), 2);
  // Four characters on a tile 124 wide give 124 / 2.48 = 50; the height may lower that further.
  const float fit = size.x / (0.62f * std::max<size_t>(name.size(), 1));
  Label(inner, size, name, std::min(size.y * 0.4f, fit), ToSdl({0.05f, 0.05f, 0.08f, 1}, c),
        ui::TextAlign::Center, true, true);
  Record(c, name);
}

void SdlPainter::DrawSkeleton(const DrawCommand& c) {
  // Coloured by URL, so one skeleton item looks the same wherever it is shown; the path serves
  // when there is no URL.
  const ui::Color fill = DrawList::ColorFor(c.url.empty() ? c.path : c.url);
  const ui::Color body{fill.r, fill.g, fill.b, 0.35f};
  FillQuad(c.transform, {0, 0}, c.size, ToSdl(body, c));
  Outline(c.transform, c.size, ToSdl(fill, c), 2);
  const std::string label = c.animation.empty() ? "-" : c.animation;
  const float s = std::max(ScaleOf(c.transform), 0.01f);
  Label(c.transform, c.size, label, std::min(c.size.y / 4, std::max(14 / s, c.size.y / 8)),
        ToSdl({1, 1, 1, 1}, c), ui::TextAlign::Center, true, true);
  // Track time as a bar along the bottom.
  const float barHeight = std::min(c.size.y / 8, 8 / s);
  // A track without duration shows an empty bar and avoids the division; 1.5 of 2 gives 0.75, and
  // a time beyond the end shows a full bar.
  const float share = c.duration > 0 ? Clamp01(static_cast<float>(c.trackTime / c.duration)) : 0;
  FillQuad(c.transform, {0, c.size.y - barHeight}, c.size, ToSdl({0, 0, 0, 0.5f}, c));
  FillQuad(c.transform, {0, c.size.y - barHeight}, {c.size.x * share, c.size.y}, ToSdl(fill, c));
  Record(c, label);
}

void SdlPainter::DrawProgress(const DrawCommand& c) {
  FillQuad(c.transform, {0, 0}, c.size, ToSdl({0.1f, 0.1f, 0.12f, 0.8f}, c));
  // Clamped so that the fill cannot leave its box: 0.25 of a width of 200 fills 50.
  const float share = Clamp01(static_cast<float>(c.value));
  FillQuad(c.transform, {0, 0}, {c.size.x * share, c.size.y}, ToSdl({0.3f, 0.8f, 0.35f, 1}, c));
  Outline(c.transform, c.size, ToSdl({0.8f, 0.8f, 0.8f, 1}, c), 1);
  Record(c, {});
}

void SdlPainter::DrawText(const DrawCommand& c) {
  Label(c.transform, c.size, c.text, c.style.fontSize, ToSdl(c.style.color, c), c.style.align, true);
  // The full text goes into the record, so FindRecord can look for any part of it.
  Record(c, c.text);
}

void SdlPainter::DrawImage(const DrawCommand& c) {
  const CachedTexture* t = c.url.empty() ? nullptr : Image(c.url, c.grayed);
  if (!t) {
    // The part after the last slash. Without a slash rfind gives npos, and npos + 1 wraps to 0, so
    // the whole string is taken.
    const std::string name =
        c.url.empty() ? c.path.substr(c.path.rfind('/') + 1) : c.url.substr(c.url.rfind('/') + 1);
    // A labelled image gets a box without a name, but its colour still comes from the name.
    DrawPlaceholder(c, c.labelled ? std::string() : name, DrawList::ColorFor(name));
    return;
  }
  ui::Vec2 size = c.size;
  // An object without a size shows the picture at the picture's own size.
  if (size.x <= 0 || size.y <= 0) size = {static_cast<float>(t->width), static_cast<float>(t->height)};
  TexturedQuad(c.transform, {0, 0}, size, t->texture, ToSdl(c.color, c));
  Record(c, {});
}

// Draws in screen pixels over what is already there, in the viewport BeginFrame left set. It adds
// no records.
void SdlPainter::DrawOverlay(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  SDL_RenderSetClipRect(renderer_, nullptr);
  const float lineHeight = 20;
  // Two lines make a strip 52 pixels high along the bottom edge.
  const float height = lineHeight * static_cast<float>(lines.size()) + 12;
  const ui::Affine m = ui::Affine::Translate({0, static_cast<float>(viewport_.h) - height});
  FillQuad(m, {0, 0}, {static_cast<float>(viewport_.w), height}, {10, 10, 14, 220});
  for (size_t i = 0; i < lines.size(); ++i) {
    const ui::Affine at = m * ui::Affine::Translate({8, 6 + lineHeight * static_cast<float>(i)});
    // The text starts 8 pixels in, and the width leaves 8 more on the right.
    Label(at, {static_cast<float>(viewport_.w) - 16, lineHeight}, lines[i], 15, {230, 230, 230, 255},
          ui::TextAlign::Left, true);
  }
}

}  // namespace render
