/*
 * Builds a draw list from the current stage, paints it through an SdlPainter onto an in-memory
 * surface, then copies the pixels out and encodes a PNG as asked. The PNG is encoded whole into a
 * string before the file is written, so an encoding failure leaves the target file untouched.
 * Errors go through one helper that fills in the result and logs.
 */
#include "platform/render_sdl/Snapshot.h"

#include <SDL_image.h>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"

namespace render {

namespace {

// Returns false in every case, so callers can report and leave in one statement.
bool Fail(SnapshotInfo& info, std::string why) {
  info.error = std::move(why);
  core::Log::Errorf("snapshot: {}", info.error);
  return false;
}

// SDL_RWops writing into a string, for the PNG encoder.
struct StringWriter {
  static size_t Write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
  }
  // Frees only the SDL_RWops; the string belongs to the caller and keeps its bytes.
  static int Close(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
  }
  static SDL_RWops* Open(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->write = Write;
    rw->close = Close;
    rw->hidden.unknown.data1 = &out;
    return rw;
  }
};

}  // namespace

uint32_t SnapshotInfo::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return 0;
  // Rows are packed without padding: with width 4, (1, 2) is index 2 * 4 + 1 = 9.
  return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

bool Snapshot(engine::World& world, const std::string& png, SnapshotInfo* out, bool keepPixels,
              const SdlPainter::ClipNamer& clipNamer) {
  SnapshotInfo local;
  SnapshotInfo& info = out ? *out : local;
  // Clears records, pixels and error left from an earlier call with the same object.
  info = {};
  const auto& screen = world.app().screen();
  info.width = screen.width;
  info.height = screen.height;
  ui::Stage* stage = ui::Stage::Current();
  if (!stage) return Fail(info, "no UI to paint");
  if (info.width <= 0 || info.height <= 0) return Fail(info, "the screen has no size");

  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, info.width, info.height, 32, SDL_PIXELFORMAT_RGBA8888);
  if (!surface) return Fail(info, std::string("no surface: ") + SDL_GetError());
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    SDL_FreeSurface(surface);
    return Fail(info, std::string("no software renderer: ") + SDL_GetError());
  }
  {
    // The scope ends the painter before its renderer is destroyed, as the renderer must outlive
    // it.
    SdlPainter painter(renderer);
    painter.SetViewport({0, 0, info.width, info.height});
    if (clipNamer) painter.SetClipNamer(clipNamer);
    DrawList list = DrawList::Build(stage->root());
    painter.BeginFrame({world.time().frameCount(), info.width, info.height});
    for (const auto& c : list.commands())
      painter.Draw(c);
    painter.EndFrame();
    // Flushes any drawing SDL has still queued, so the surface is complete before it is read.
    SDL_RenderPresent(renderer);
    info.records = painter.records();
  }
  SDL_DestroyRenderer(renderer);

  bool ok = true;
  if (keepPixels) {
    SDL_LockSurface(surface);
    info.pixels.resize(static_cast<size_t>(info.width) * static_cast<size_t>(info.height));
    for (int y = 0; y < info.height; ++y) {
      // Steps by pitch, which counts bytes and may exceed width * 4.
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                          static_cast<ptrdiff_t>(y) * surface->pitch);
      std::copy(row, row + info.width, info.pixels.begin() + static_cast<ptrdiff_t>(y) * info.width);
    }
    SDL_UnlockSurface(surface);
  }
  if (!png.empty()) {
    std::string bytes;
    SDL_RWops* rw = StringWriter::Open(bytes);
    // The 1 makes SDL_image close the stream, which frees it through Close.
    if (!rw || IMG_SavePNG_RW(surface, rw, 1) != 0) {
      // No early return here: the surface must still be freed, and records and pixels stay
      // available.
      ok = Fail(info, std::string("PNG encoding failed: ") + IMG_GetError());
    } else if (!core::AtomicWrite(png, std::string_view(bytes))) {
      ok = Fail(info, "cannot write " + png);
    }
  }
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace render
