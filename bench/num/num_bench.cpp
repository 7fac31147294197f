/*
 * Times BigInt addition into a new value, addition in place and conversion to decimal text, all
 * starting from one shared 30-digit number.
 */
#include "platform/num/BigInt.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const num::BigInt kThirtyDigits = *num::BigInt::Parse("123456789012345678901234567890");

void BM_BigIntAdd(benchmark::State& state) {
  num::BigInt a = kThirtyDigits;
  const num::BigInt b = *num::BigInt::Parse("987654321098765432109876543210");
  for (auto _ : state) {
    num::BigInt sum = a + b;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_BigIntAdd);

void BM_BigIntAddInPlace(benchmark::State& state) {
  num::BigInt a = kThirtyDigits;
  // A small step keeps the running sum at 30 digits: even a billion passes add only about 1.2e15
  // to a value near 1.2e29.
  const num::BigInt b = 1234567;
  for (auto _ : state) {
    a += b;
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_BigIntAddInPlace);

void BM_BigIntToString30Digits(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = kThirtyDigits.ToString();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_BigIntToString30Digits);

}  // namespace
