/*
 * Checks how a package manifest is written and read back, and how faults in its text are handled.
 * Faults in the overall structure, or a package or version other than the expected one, reject the
 * whole text with an error message. A fault in a single entry only marks that entry invalid and
 * logs it, so the others stay usable. The JSON is put together from small string helpers, which
 * lets each case break one thing at a time.
 */
#include "platform/assets/Manifest.h"

#include <gtest/gtest.h>

#include "platform/assets/Sha256.h"
#include "platform/core/Log.h"

namespace {

using assets::Manifest;
using assets::ManifestEntry;

// The hash of "hello", whose 5 bytes agree with the default size in EntryJson.
const std::string kHash = assets::Sha256Hex("hello");

// Size and tag are inserted as raw JSON, so a case can pass null, a negative number or a quoted
// string; a normal tag therefore has to bring its own quotes. Location and file are put inside
// quotes here, but nothing in them is escaped.
std::string EntryJson(const std::string& location, const std::string& file, const std::string& size = "5",
                      const std::string& tag = "\"common\"") {
  return "{\"location\": \"" + location + "\", \"tag\": " + tag + ", \"file\": \"" + file +
         "\", \"size\": " + size + ", \"kind\": \"data\"}";
}

std::string ManifestJson(const std::string& entries, const std::string& version = "1-0-0-0") {
  return "{\"format\": 1, \"package\": \"DefaultPackage\", \"version\": \"" + version + "\", \"assets\": [" +
         entries + "]}";
}

TEST(Manifest, WriteThenParseKeepsEveryEntry) {
  Manifest m;
  m.package = "DefaultPackage";
  m.version = "2026-01-02-3";
  m.Add({"Assets/RawResources/common/common.ui.json", "common", kHash, 5, "ui"});
  m.Add({"Assets/RawResources/theme_zeus/data.json", "theme_zeus", assets::Sha256Hex("x"), 1, "data"});
  m.Add({"Assets/RawResources/theme_zeus/bg.ogg", "theme_zeus", assets::Sha256Hex("y"), 1, "sound"});

  std::string error;
  // The expected package and version are passed in and have to agree with those in the text.
  auto back = Manifest::Parse(m.ToJson(), "DefaultPackage", "2026-01-02-3", &error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->entries().size(), 3u);
  const ManifestEntry* e = back->Find("Assets/RawResources/common/common.ui.json");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->valid);
  EXPECT_EQ(e->file, kHash);
  EXPECT_EQ(e->size, 5);
  EXPECT_EQ(e->kind, "ui");
  EXPECT_EQ(back->ByTag("theme_zeus").size(), 2u);
  // An unknown tag gives an empty list and not an error.
  EXPECT_TRUE(back->ByTag("font").empty());
  EXPECT_EQ(back->Find("Assets/RawResources/common/missing.json"), nullptr);
}

// A bad entry is kept as invalid (so its tag never reads as ready) and logged;
// the rest of the manifest stays usable.
TEST(Manifest, BadEntriesAreRejectedOneByOne) {
  struct Case {
    const char* name;
    std::string entry;
  };
  const std::string loc = "Assets/RawResources/common/a.json";
  // The rows are built so that a single check must catch each one. 63 letters plus "g" make the
  // full 64 characters, leaving only the non-hex letter wrong, and the 22 characters of the path
  // plus 42 letters also make 64, so a length check alone would let it through. The four
  // backslashes are two in the JSON text and one after parsing.
  const Case cases[] = {
      {"hash too short", EntryJson(loc, kHash.substr(1))},
      {"hash not hex", EntryJson(loc, std::string(63, 'a') + "g")},
      {"hash empty", EntryJson(loc, "")},
      {"hash with a path", EntryJson(loc, "../../../../etc/passwd" + std::string(42, 'a'))},
      {"dot-dot in location", EntryJson("Assets/RawResources/common/../../../etc/passwd", kHash)},
      {"absolute location", EntryJson("/etc/passwd", kHash)},
      {"location outside the prefix", EntryJson("Other/common/a.json", kHash)},
      {"backslash", EntryJson("Assets/RawResources/common\\\\a.json", kHash)},
      {"empty part", EntryJson("Assets/RawResources/common//a.json", kHash)},
      {"no package folder", EntryJson("Assets/RawResources/a.json", kHash)},
      {"negative size", EntryJson(loc, kHash, "-1")},
      {"size as text", EntryJson(loc, kHash, "\"5\"")},
      {"fractional size", EntryJson(loc, kHash, "5.5")},
      {"missing tag", EntryJson(loc, kHash, "5", "null")},
      {"not an object", "42"},
  };
  for (const auto& c : cases) {
    core::LogCapture log;
    std::string good = EntryJson("Assets/RawResources/common/good.json", kHash);
    std::string error;
    // The good entry follows the bad one, which shows that parsing carries on after a rejected
    // entry.
    auto m = Manifest::Parse(ManifestJson(c.entry + ", " + good), "DefaultPackage", "1-0-0-0", &error);
    ASSERT_TRUE(m) << c.name << ": " << error;
    ASSERT_EQ(m->entries().size(), 2u) << c.name;
    EXPECT_FALSE(m->entries()[0].valid) << c.name;
    EXPECT_TRUE(m->entries()[1].valid) << c.name;
    // Each bad entry is reported once, even where more than one rule might object to it.
    EXPECT_EQ(log.Errors(), 1) << c.name;
  }
}

TEST(Manifest, StructuralFaultsRejectTheWholeText) {
  struct Case {
    const char* name;
    std::string text;
    const char* version;
  };
  // Only the "other version" row asks for a version that differs from its text; the text itself is
  // well formed there.
  const Case cases[] = {
      {"not JSON", "{\"assets\": [", "1-0-0-0"},
      {"empty", "", "1-0-0-0"},
      {"array root", "[]", "1-0-0-0"},
      {"no asset list", "{\"package\": \"DefaultPackage\", \"version\": \"1-0-0-0\"}", "1-0-0-0"},
      {"asset list not a list", "{\"package\": \"DefaultPackage\", \"version\": \"1-0-0-0\", \"assets\": {}}",
       "1-0-0-0"},
      {"other version", ManifestJson(""), "2-0-0-0"},
      {"other package", "{\"package\": \"Other\", \"version\": \"1-0-0-0\", \"assets\": []}", "1-0-0-0"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Manifest::Parse(c.text, "DefaultPackage", c.version, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(Manifest, UppercaseHashIsStoredLowercase) {
  std::string upper = kHash;
  // The cast to unsigned char is needed because std::toupper is undefined for negative char
  // values.
  for (char& ch : upper)
    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  std::string error;
  auto m =
      Manifest::Parse(ManifestJson(EntryJson("Assets/RawResources/common/a.json", upper)), "", "", &error);
  ASSERT_TRUE(m) << error;
  EXPECT_TRUE(m->entries()[0].valid);
  // The stores use the hash as a file name, so one spelling is needed for lookups to agree.
  EXPECT_EQ(m->entries()[0].file, kHash);
}

TEST(Manifest, DuplicateLocationKeepsTheFirst) {
  core::LogCapture log;
  // Both entries share this location but carry different hashes, so the stored hash tells which of
  // them was kept.
  std::string loc = "Assets/RawResources/common/a.json";
  std::string error;
  auto m =
      Manifest::Parse(ManifestJson(EntryJson(loc, kHash) + ", " + EntryJson(loc, assets::Sha256Hex("other"))),
                      "", "", &error);
  ASSERT_TRUE(m) << error;
  ASSERT_EQ(m->entries().size(), 1u);
  EXPECT_EQ(m->Find(loc)->file, kHash);
  EXPECT_EQ(log.Errors(), 1);
}

TEST(Manifest, KindFollowsTheFileName) {
  struct Case {
    const char* name;
    const char* kind;
  };
  // A double ending wins over the plain one: "common.ui.json" is "ui" while "data.json" is "data".
  // One kind can have several endings, as with the two video names, and an unknown ending falls
  // back to "bytes".
  const Case cases[] = {{"common.ui.json", "ui"},
                        {"FX_coin.fx.json", "fx"},
                        {"switch_video.video.json", "video"},
                        {"data.json", "data"},
                        {"bg.ogg", "sound"},
                        {"bg2.png", "image"},
                        {"switch_video.mp4", "video"},
                        {"DefaultPackage.shadervariants", "shader"},
                        {"blob.bin", "bytes"}};
  for (const auto& c : cases)
    EXPECT_EQ(assets::KindOfFile(c.name), c.kind) << c.name;
}

}  // namespace
