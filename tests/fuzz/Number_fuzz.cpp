// Decimal96 and BigInt from text, and BigInt from two's-complement bytes,
// with the round trips their headers promise.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/num/BigInt.h"
#include "platform/num/Decimal96.h"

namespace {

// Turns a broken round trip into an abort, which the fuzzer records as a crash, after printing
// which check failed and on what input. The entry point sends each of its comparisons through
// here, for values read from text and then for the same input taken as raw bytes.
void Check(bool ok, const char* what, std::string_view text) {
  if (ok) return;
  // A string_view has no terminator, so the length goes in as the precision, which must be an int.
  // Printing still stops at the first zero byte in the input.
  std::fprintf(stderr, "fuzz: %s broken for '%.*s'\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

void ReadAll(const num::BigInt& v) {
  (void)v.ToInt64();
  (void)v.ToUInt64();
  (void)v.ToDouble();
  (void)v.ToFloatSingle();
  (void)v.DigitCount();
  (void)v.Hash();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (core::Log::ResetSinks(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto d = num::Decimal96::TryParse(text)) {
    const std::string shown = d->ToString();
    const auto back = num::Decimal96::TryParse(shown);
    // The scale is compared besides the value, so a result that is equal but carries another scale
    // fails too.
    Check(back && *back == *d && back->Scale() == d->Scale(), "Decimal96 ToString/Parse", text);
    ReadAll(d->TruncToBigInt());
    // The power follows from the input length and stays within 0 to 11: 25 bytes give 1. Overflow
    // is an accepted outcome, while another exception type would escape and end the run.
    try {
      (void)d->MulPow1000(static_cast<int>(size % 12));
    } catch (const num::OverflowError&) {
    }
  }

  if (const auto b = num::BigInt::Parse(text)) {
    ReadAll(*b);
    Check(num::BigInt::Parse(b->ToString()) == *b, "BigInt ToString/Parse", text);
    Check(num::BigInt::FromTwosComplementLE(b->ToTwosComplementLE()) == *b, "BigInt two's complement", text);
  }

  const num::BigInt raw = num::BigInt::FromTwosComplementLE(std::span<const uint8_t>(data, size));
  ReadAll(raw);
  Check(num::BigInt::FromTwosComplementLE(raw.ToTwosComplementLE()) == raw, "BigInt bytes round trip", text);
  // Writing may shorten the input but not lengthen it. Empty input is allowed one byte, so a zero
  // value may still take a byte.
  Check(raw.ToTwosComplementLE().size() <= (size ? size : 1), "BigInt shortest bytes", text);
  return 0;
}
