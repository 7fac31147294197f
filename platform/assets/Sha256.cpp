/*
 * Computes SHA-256 through OpenSSL's EVP interface, over a buffer in one go or a file chunk by
 * chunk, and checks the form of digest texts. Both routes take a fresh context from NewCtx, feed
 * it and end in Finish. A failure comes back as an empty string for a buffer and as nullopt for a
 * file.
 */
#include "platform/assets/Sha256.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

namespace assets {
namespace {

struct CtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_MD_CTX, CtxFree>;

std::string ToHex(const unsigned char* digest, unsigned len) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out(len * 2, '0');
  for (unsigned i = 0; i < len; ++i) {
    // High nibble first: byte 0xa7 becomes "a7", so a 32-byte digest gives 64 digits.
    out[2 * i] = kDigits[digest[i] >> 4];
    out[2 * i + 1] = kDigits[digest[i] & 0xf];
  }
  return out;
}

Ctx NewCtx() {
  Ctx ctx(EVP_MD_CTX_new());
  if (ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) ctx.reset();
  return ctx;
}

std::string Finish(EVP_MD_CTX* ctx) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned len = 0;
  if (EVP_DigestFinal_ex(ctx, digest, &len) != 1) return {};
  return ToHex(digest, len);
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  Ctx ctx = NewCtx();
  if (!ctx || EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1) return {};
  return Finish(ctx.get());
}

std::optional<std::string> Sha256File(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return std::nullopt;
  Ctx ctx = NewCtx();
  if (!ctx) return std::nullopt;
  char buf[64 * 1024];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
    if (EVP_DigestUpdate(ctx.get(), buf, n) != 1) return std::nullopt;
  }
  // fread returns 0 both at the end and on an error; without this check a partly read file would
  // yield a digest of truncated content.
  if (std::ferror(f.get())) return std::nullopt;
  std::string hex = Finish(ctx.get());
  if (hex.empty()) return std::nullopt;
  return hex;
}

bool IsSha256Hex(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

}  // namespace assets
