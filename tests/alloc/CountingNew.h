#pragma once
// Heap blocks taken on this thread while counting: every operator new and
// every GMP block (a BigInt's digits). Linking CountingNew.cpp replaces the
// binary's global operator new, so the tests using it have a binary of their own.

namespace alloctest {
void StartCounting();  // from zero
long StopCounting();   // the blocks taken since the start
}  // namespace alloctest
