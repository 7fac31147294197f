/*
 * Compares the in-memory hash with known digests and with the hash of a file of the same bytes,
 * and checks which texts count as a SHA-256 in hex.
 */
#include "platform/assets/Sha256.h"

#include <gtest/gtest.h>

#include "tests/platform/assets/TestTree.h"

namespace {

TEST(Sha256, KnownDigestsInMemoryAndFromFile) {
  struct Case {
    std::string bytes;
    const char* hex;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // Longer than one read chunk of the file hasher: file and memory must agree.
      {std::string(200000, 'a'), ""},
  };
  assets_test::TempDir dir;
  for (const auto& c : cases) {
    std::string mem = assets::Sha256Hex(c.bytes);
    // A case without a known digest is checked by the file comparison alone.
    if (*c.hex) {
      EXPECT_EQ(mem, c.hex);
    }
    assets_test::WriteFile(dir / "f", c.bytes);
    auto file = assets::Sha256File(dir / "f");
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, mem);
  }
  EXPECT_FALSE(assets::Sha256File(dir / "missing"));
}

TEST(Sha256, HexTextCheck) {
  std::string good = assets::Sha256Hex("x");
  EXPECT_TRUE(assets::IsSha256Hex(good));
  EXPECT_TRUE(assets::IsSha256Hex(std::string(64, 'F')));
  EXPECT_FALSE(assets::IsSha256Hex(good.substr(1)));
  EXPECT_FALSE(assets::IsSha256Hex(good + "0"));
  // The length is right at 64, but / comes just before 0 in ASCII, so a range check off by one
  // would let it in.
  EXPECT_FALSE(assets::IsSha256Hex(std::string(63, 'a') + "/"));
}

}  // namespace
