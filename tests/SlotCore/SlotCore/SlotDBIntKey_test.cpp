// Int keys resolved once read and write what the string API does, through
// every change of the store's shape: a key added, removed, the store read again.
#include <gtest/gtest.h>

#include "SlotCore/SlotCore/SlotDB.h"
#include "tests/SlotCore/SlotCore/SlotDBFixture.h"

namespace {

using SlotDBIntKey = SlotDBFixture;

TEST_F(SlotDBIntKey, AResolvedKeyFollowsEveryChangeOfTheStore) {
  SlotDB::InitWithUUID("player");
  SlotDB& db = SlotDB::Inst("default");
  const SlotDB::IntKey key("spins");
  // Absent: the default, then an entry added by name is seen.
  EXPECT_EQ(db.GetInt(key, 7), 7);
  db.SetInt("spins", 3);
  EXPECT_EQ(db.GetInt(key), 3);
  // Written through the key (no lookup) and by name, read both ways.
  db.SetInt(key, 4);
  EXPECT_EQ(db.GetInt("spins"), 4);
  db.SetInt("spins", 5);
  EXPECT_EQ(db.GetInt(key), 5);
  // Other keys coming and going move the entries around, not this one's value.
  for (int i = 0; i < 50; ++i)
    db.SetInt("k" + std::to_string(i), i);
  for (int i = 0; i < 50; i += 2)
    db.RemoveInt("k" + std::to_string(i));
  EXPECT_EQ(db.GetInt(key), 5);
  // Removed, by either remove: the default again; a write through the key adds it back.
  db.RemoveInt("spins");
  EXPECT_EQ(db.GetInt(key, -1), -1);
  db.SetInt(key, 9);
  EXPECT_EQ(db.GetInt("spins"), 9);
  db.Remove("spins");
  EXPECT_FALSE(db.HasInt("spins"));
  EXPECT_EQ(db.GetInt(key, -2), -2);
  // Bools through a key keep the store's rules (-1 reads as the default).
  const SlotDB::IntKey flag("flag");
  db.SetInt("flag", -1);
  EXPECT_TRUE(db.GetBool(flag, true));
  db.SetBool(flag, true);
  EXPECT_EQ(db.GetInt("flag"), 1);
  EXPECT_TRUE(db.GetBool("flag"));
}

// Long keys the same, with long entries coming and going around them.
TEST_F(SlotDBIntKey, ALongKeyFollowsEveryChangeOfTheStore) {
  SlotDB::InitWithUUID("player");
  SlotDB& db = SlotDB::Inst("default");
  const SlotDB::LongKey key("lost");
  EXPECT_EQ(db.GetLong(key, 7), 7u);
  db.SetLong("lost", 3);
  EXPECT_EQ(db.GetLong(key), 3u);
  db.SetLong(key, 1ull << 40);
  EXPECT_EQ(db.GetLong("lost"), 1ull << 40);
  for (int i = 0; i < 50; ++i)
    db.SetLong("k" + std::to_string(i), static_cast<uint64_t>(i));
  for (int i = 0; i < 50; i += 2)
    db.RemoveLong("k" + std::to_string(i));
  EXPECT_EQ(db.GetLong(key), 1ull << 40);
  db.RemoveLong("lost");
  EXPECT_EQ(db.GetLong(key, 5), 5u);
  db.SetLong(key, 9);
  EXPECT_EQ(db.GetLong("lost"), 9u);
  db.Remove("lost");
  EXPECT_FALSE(db.HasLong("lost"));
  EXPECT_EQ(db.GetLong(key, 2), 2u);
  db.SetLong(key, 4);
  ASSERT_TRUE(db.Save());
  db.SetLong(key, 6);  // never saved
  Relaunch();
  EXPECT_EQ(SlotDB::Inst("default").GetLong(key), 4u);
}

// Big-integer keys the same: the wallet is written through one every spin.
TEST_F(SlotDBIntKey, ABigKeyFollowsEveryChangeOfTheStore) {
  SlotDB::InitWithUUID("player");
  SlotDB& db = SlotDB::Default();
  EXPECT_EQ(&db, &SlotDB::Inst("default"));
  const SlotDB::BigKey key("gold");
  db.SetBigInteger(key, num::BigInt(3));
  EXPECT_EQ(db.GetBigInteger("gold"), num::BigInt(3));
  for (int i = 0; i < 50; ++i)
    db.SetBigInteger("k" + std::to_string(i), num::BigInt(i));
  for (int i = 0; i < 50; i += 2)
    db.Remove("k" + std::to_string(i));
  db.SetBigInteger(key, num::BigInt(1ull << 40));
  EXPECT_EQ(db.GetBigInteger("gold"), num::BigInt(1ull << 40));
  db.Remove("gold");
  EXPECT_FALSE(db.HasBigInteger("gold"));
  db.SetBigInteger(key, num::BigInt(4));
  EXPECT_EQ(db.GetBigInteger("gold"), num::BigInt(4));
  ASSERT_TRUE(db.Save());
  db.SetBigInteger(key, num::BigInt(6));  // never saved
  Relaunch();
  EXPECT_EQ(SlotDB::Default().GetBigInteger("gold"), num::BigInt(4));
  SlotDB::Default().SetBigInteger(key, num::BigInt(7));
  EXPECT_EQ(SlotDB::Inst("default").GetBigInteger("gold"), num::BigInt(7));
}

TEST_F(SlotDBIntKey, AKeyResolvedBeforeARelaunchReadsTheNewStore) {
  SlotDB::InitWithUUID("player");
  const SlotDB::IntKey key("spins");
  SlotDB::Inst("default").SetInt("spins", 2);
  EXPECT_EQ(SlotDB::Inst("default").GetInt(key), 2);
  SlotDB::Inst("default").SetInt(key, 8);
  ASSERT_TRUE(SlotDB::Inst("default").Save());
  SlotDB::Inst("default").SetInt(key, 11);  // never saved
  Relaunch();
  SlotDB& db = SlotDB::Inst("default");
  EXPECT_EQ(db.GetInt(key), 8);
  db.SetInt(key, 12);
  EXPECT_EQ(db.GetInt("spins"), 12);
  // A second store: the key resolves against whichever it is asked of.
  SlotDB& other = SlotDB::Inst("theme");
  EXPECT_EQ(other.GetInt(key, 0), 0);
  other.SetInt(key, 1);
  EXPECT_EQ(db.GetInt(key), 12);
  EXPECT_EQ(other.GetInt("spins"), 1);
}

TEST_F(SlotDBIntKey, TheDefaultStoreKeptAtHandIsTheOneOfTheNewRegistry) {
  SlotDB::InitWithUUID("player");
  SlotDB::Default().SetInt("spins", 3);
  ASSERT_TRUE(SlotDB::Default().Save());
  SlotDB::Default().SetInt("spins", 5);  // never saved
  Relaunch();
  EXPECT_EQ(&SlotDB::Default(), &SlotDB::Inst("default"));
  EXPECT_EQ(SlotDB::Default().GetInt("spins"), 3);
}

}  // namespace
