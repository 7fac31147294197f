#pragma once
// The player's persistence: named key-value stores and salted record files,
// all kept under <data dir>/Db/<uuid>.
//
// Index: SlotDBString · SlotDBFile · SlotDBSource · SlotDB (root and record
// files, value encodings, store registry, store operations, inert M hooks)

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "platform/num/BigInt.h"

// Key names of the "default" store that more than one feature reads.
struct SlotDBString {
  static constexpr const char* LevelActivityStartLevel = "LevelActivityStartLevel";
};

// One file under the storage root, held whole in memory: a read works on a
// snapshot of the file; a write collects bytes and Close() replaces the file
// atomically, so a crash mid-save leaves the previous file in place.
class SlotDBFile {
 public:
  SlotDBFile(std::string path, bool read, core::Bytes bytes);
  SlotDBFile(const SlotDBFile&) = delete;
  SlotDBFile& operator=(const SlotDBFile&) = delete;

  bool forReading() const { return read_; }
  const std::string& path() const { return path_; }
  // Read mode: the file's bytes.
  const core::Bytes& bytes() const { return bytes_; }
  // Read mode only.
  core::ByteReader& reader() { return reader_; }
  // Write mode only.
  core::ByteWriter& writer() { return writer_; }
  // Write mode: replaces the file with what was written; false (logged) when
  // it could not, the old file then stays as it was. Read mode: true.
  // Later calls do nothing and repeat the first answer.
  bool Close();

 private:
  std::string path_;
  bool read_;
  core::Bytes bytes_;
  core::ByteReader reader_;
  core::ByteWriter writer_;
  bool closed_ = false;
  bool closeResult_ = true;
};

// Where an owner's record file was read from. An owner saves only back to the
// root it read from, and only when that read may be replaced (there was no
// file, or it was read, or it was moved aside): an owner that holds nothing
// of the player's file never writes over it.
class SlotDBSource {
 public:
  using ReadFunc = std::function<void(core::ByteReader& reader, int32_t version, int32_t salt)>;

  // Reads `file` from the current root (SlotDB::ReadDB) and keeps the outcome.
  bool Read(const std::string& file, const ReadFunc& read,
            int32_t newestVersion = std::numeric_limits<int32_t>::max(), std::string_view startsOver = {});
  // The root changed since the read (it was read before login): read again.
  bool Stale() const;
  // False, logged, when saving `file` now could replace a file never read.
  bool MaySave(const std::string& file) const;

 private:
  std::string root_;
  // The root's shape when root_ was last found current (0: never).
  mutable uint64_t rootShape_ = 0;
  bool mayReplace_ = false;
};

class SlotDB;
namespace slotdb_detail {
// This thread's "default" store; cleared when the registry goes (a test reset).
inline thread_local constinit SlotDB* defaultStore = nullptr;
}  // namespace slotdb_detail

// A named key-value store (one file per name), plus the static services every
// feature's record file goes through.
class SlotDB {
 public:
  using WriteFunc = std::function<void(core::ByteWriter& writer, int32_t version, int32_t salt)>;
  using ReadFunc = std::function<void(core::ByteReader& reader, int32_t version, int32_t salt)>;

  // The store format written by Save(); versions 1 and 2 are still read.
  static constexpr int32_t kStoreVersion = 3;
  // For ReadDB's newest version: every version is handed to the reader.
  static constexpr int32_t kAnyVersion = std::numeric_limits<int32_t>::max();

  // How a read of a record file went.
  struct ReadOutcome {
    // The owner's reader ran (on a body that may have turned out damaged).
    bool read = false;
    // A save may replace the file: there was none, it was read, or it was
    // moved aside. False while the root is unset, when the file would not
    // open, and when a file that was not read could not be moved aside.
    bool mayReplace = false;
  };

  // ---- Storage root and record files ----

  // Root = <data dir>/Db/<uuid>, created when missing; leftover temporary
  // files of saves killed mid-write are swept from it. Stores opened before
  // this call (they could find no file) are read again from the new root. An
  // id that is not safe as one folder name is refused (logged) and the root
  // stays as it was.
  static void InitWithUUID(const std::string& uuid);
  // 1 to 64 characters of [0-9A-Za-z_-]: names one folder under "Db", never
  // "Db" itself or a place outside it.
  static bool IsSafeUUID(std::string_view uuid);
  // The storage root; empty until InitWithUUID.
  static const std::string& RootDir();
  // Full path of a bare file name under the root; empty when the root is unset.
  static std::string FilePath(std::string_view file);

  // Header with a fresh salt, then the owner's body. True only when the file
  // was written; a failed write keeps the previous file, and its bytes are
  // written again at the next save point unless a later save comes first.
  // What the file held before stays beside it as its previous generation.
  static bool SaveDB(const std::string& file, int32_t version, const WriteFunc& write);
  // False, without calling `read`, when the root is unset, the file is
  // missing or would not open, or the file is refused: its header is cut
  // short, every byte is zero, or its version is above `newestVersion` (the
  // newest the owner knows). A refused file is logged and moved aside, so the
  // next save neither reads it as current nor buries it. A body that turns
  // out damaged (the reader failed, or the owner called MarkDamaged) keeps
  // what the owner took from it, logs one error with the offset where it
  // broke and is moved aside too. A version far beyond `newestVersion` is a
  // garbled header: damage. After damage the previous
  // generation is read, when there is one, through the same `read`.
  // All of it is one error line, which says what was lost: the last save,
  // or (no generation reads whole) what the rest of the file takes, or
  // `startsOver` from an owner that takes nothing of a damaged body.
  static bool ReadDB(const std::string& file, const ReadFunc& read, int32_t newestVersion = kAnyVersion,
                     std::string_view startsOver = {}) {
    return TryReadDB(file, read, newestVersion, startsOver).read;
  }
  static ReadOutcome TryReadDB(const std::string& file, const ReadFunc& read,
                               int32_t newestVersion = kAnyVersion, std::string_view startsOver = {});
  // For a body reader that meets a value it cannot accept (an unknown
  // version, a negative count): fails the reader so ReadDB treats the file
  // as damaged; `why` goes into ReadDB's error line.
  static void MarkDamaged(core::ByteReader& reader, std::string_view why);
  // A stored count of entries of at least `each` bytes that the bytes left can
  // hold; any other marks the reader damaged and answers 0.
  static int32_t BoundedCount(int32_t count, core::ByteReader& reader, size_t each);
  // Salts are drawn from their own stream, seeded from the system's entropy
  // (never from the world seed), so no two runs or files share them and no
  // game stream moves when a file is saved. Tests may fix the stream.
  static void SeedSalts(uint64_t seed);

  static bool IsFileExist(const std::string& file);
  // Read: the file's bytes, null when it does not exist or cannot be read.
  // Write: an empty buffer that Close() puts in place; null when the root is unset.
  static std::unique_ptr<SlotDBFile> OpenFile(const std::string& file, bool read);
  // Salt, then version + salt. ReadDBHeader answers false when the bytes end early.
  static bool ReadDBHeader(core::ByteReader& reader, int32_t& version, int32_t& salt);
  static void WriteDBHeader(core::ByteWriter& writer, int32_t version, int32_t salt);
  // True when the file is gone afterwards.
  static bool DeleteDB(const std::string& file);

  // Salt arithmetic, wrapping like the file format (no overflow traps);
  // 64-bit values take the salt sign-extended.
  static int32_t AddSalt(int32_t v, int32_t salt) {
    return static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(salt));
  }
  static int32_t SubSalt(int32_t v, int32_t salt) {
    return static_cast<int32_t>(static_cast<uint32_t>(v) - static_cast<uint32_t>(salt));
  }
  static uint64_t AddSalt(uint64_t v, int32_t salt) {
    return v + static_cast<uint64_t>(static_cast<int64_t>(salt));
  }
  static uint64_t SubSalt(uint64_t v, int32_t salt) {
    return v - static_cast<uint64_t>(static_cast<int64_t>(salt));
  }
  static int64_t AddSalt(int64_t v, int32_t salt) {
    return static_cast<int64_t>(AddSalt(static_cast<uint64_t>(v), salt));
  }
  static int64_t SubSalt(int64_t v, int32_t salt) {
    return static_cast<int64_t>(SubSalt(static_cast<uint64_t>(v), salt));
  }

  // ---- Value encodings (little-endian; none of them salts) ----

  static int32_t ReadInt(core::ByteReader& r) { return r.ReadInt32(); }
  static void WriteInt(core::ByteWriter& w, int32_t v) { w.WriteInt32(v); }
  static uint32_t ReadUInt(core::ByteReader& r) { return r.ReadUInt32(); }
  static void WriteUInt(core::ByteWriter& w, uint32_t v) { w.WriteUInt32(v); }
  static int64_t ReadLong(core::ByteReader& r) { return r.ReadInt64(); }
  static void WriteLong(core::ByteWriter& w, int64_t v) { w.WriteInt64(v); }
  static uint64_t ReadUlong(core::ByteReader& r) { return r.ReadUInt64(); }
  static void WriteUlong(core::ByteWriter& w, uint64_t v) { w.WriteUInt64(v); }
  static int16_t ReadShort(core::ByteReader& r) { return r.ReadInt16(); }
  static void WriteShort(core::ByteWriter& w, int16_t v) { w.WriteInt16(v); }
  static uint16_t ReadUShort(core::ByteReader& r) { return r.ReadUInt16(); }
  static void WriteUShort(core::ByteWriter& w, uint16_t v) { w.WriteUInt16(v); }
  static uint8_t ReadUByte(core::ByteReader& r) { return r.ReadUInt8(); }
  static void WriteUByte(core::ByteWriter& w, uint8_t v) { w.WriteUInt8(v); }
  // Any non-zero byte reads as true.
  static bool ReadBool(core::ByteReader& r) { return r.ReadBool(); }
  static void WriteBool(core::ByteWriter& w, bool v) { w.WriteBool(v); }
  static float ReadFloat(core::ByteReader& r) { return r.ReadFloat(); }
  static void WriteFloat(core::ByteWriter& w, float v) { w.WriteFloat(v); }
  static double ReadDouble(core::ByteReader& r) { return r.ReadDouble(); }
  static void WriteDouble(core::ByteWriter& w, double v) { w.WriteDouble(v); }
  // One UTF-16 code unit as UTF-8 of 1 to 3 bytes.
  static char16_t ReadChar(core::ByteReader& r) { return r.ReadChar(); }
  static void WriteChar(core::ByteWriter& w, char16_t c) { w.WriteChar(c); }
  // Signed 32-bit byte count, then the shortest two's-complement bytes (zero
  // is the single byte 0). A negative count or one past the end fails the
  // reader and gives 0.
  static num::BigInt ReadBigInt(core::ByteReader& r);
  static void WriteBigInt(core::ByteWriter& w, const num::BigInt& v);
  // Signed 32-bit count, then one masked byte per byte of the UTF-8 text.
  // ASCII is stored as code × 2; bytes of non-ASCII characters take the odd
  // values ASCII never uses, so any text reads back unchanged. A count of -1
  // is the empty text; a text cut short by the end gives what is there (and
  // fails the reader); any other negative count fails the reader.
  static std::string ReadUTF8(core::ByteReader& r);
  static void WriteUTF8(core::ByteWriter& w, std::string_view text);

  // ---- Store registry ----

  // The store of that name, created and read from its file on first request.
  static SlotDB& Inst(std::string_view name);
  // Inst("default"), kept at hand: the spin asks for it many times a round.
  static SlotDB& Default() {
    if (SlotDB* db = slotdb_detail::defaultStore) [[likely]]
      return *db;
    return FindDefault();
  }
  // Saves every store, after the files whose last save failed; true when all
  // of them were written.
  static bool SaveAll();
  // Writes again the files whose last save failed; true when none is left.
  static bool SaveUnsaved();
  // The files whose last save failed and that wait for the next save point.
  static std::vector<std::string> UnsavedFiles();
  // The store as its file holds it now, read apart from the registry (what a
  // later run would find); empty when there is no file.
  static std::unique_ptr<SlotDB> ReadSaved(std::string_view name);

  explicit SlotDB(std::string name);
  SlotDB(const SlotDB&) = delete;
  SlotDB& operator=(const SlotDB&) = delete;

  const std::string& name() const { return _db; }

  // ---- Store operations (memory only; getters never fail) ----

  // An int (or bool) key looked up once: reads and writes through it go
  // straight to the entry until an int, long or big-integer entry of the
  // store is added or removed, or the store is read again. A key belongs to
  // one thread.
  template <class T>
  class SlotKey {
   public:
    explicit SlotKey(std::string key) : key_(std::move(key)) {}
    const std::string& key() const { return key_; }

   private:
    friend class SlotDB;
    std::string key_;
    mutable const SlotDB* store_ = nullptr;
    mutable uint64_t shape_ = 0;
    mutable T* slot_ = nullptr;
  };
  using IntKey = SlotKey<int32_t>;
  // The same for a long entry.
  using LongKey = SlotKey<uint64_t>;
  // The same for a big-integer entry.
  using BigKey = SlotKey<num::BigInt>;
  int32_t GetInt(const IntKey& key, int32_t def = 0) const {
    const int32_t* v = Resolve(key);
    return v ? *v : def;
  }
  void SetInt(const IntKey& key, int32_t v) {
    if (int32_t* slot = Resolve(key)) {
      *slot = v;
    } else {
      SetInt(key.key_, v);
    }
  }
  bool GetBool(const IntKey& key, bool def = false) const {
    const int32_t* v = Resolve(key);
    if (!v || *v == -1) return def;
    return *v == 1;
  }
  void SetBool(const IntKey& key, bool v) { SetInt(key, v ? 1 : 0); }

  int32_t GetInt(std::string_view key, int32_t def = 0) const;
  void SetInt(std::string_view key, int32_t v);
  bool HasInt(std::string_view key) const;
  void RemoveInt(std::string_view key);

  // Bools are int entries: 1 true, 0 false. Absent or -1 gives def; any other
  // value is true exactly when it is 1.
  bool GetBool(std::string_view key, bool def = false) const;
  void SetBool(std::string_view key, bool v);
  bool HasBool(std::string_view key) const { return HasInt(key); }
  void RemoveBool(std::string_view key) { RemoveInt(key); }

  uint64_t GetLong(std::string_view key, uint64_t def = 0) const;
  void SetLong(std::string_view key, uint64_t v);
  uint64_t GetLong(const LongKey& key, uint64_t def = 0) const {
    const uint64_t* v = Resolve(key);
    return v ? *v : def;
  }
  void SetLong(const LongKey& key, uint64_t v) {
    if (uint64_t* slot = Resolve(key)) {
      *slot = v;
    } else {
      SetLong(key.key_, v);
    }
  }
  bool HasLong(std::string_view key) const;
  void RemoveLong(std::string_view key);

  std::string GetString(std::string_view key) const;
  std::string GetString(std::string_view key, std::string_view def) const;
  void SetString(std::string_view key, std::string_view v);
  bool HasString(std::string_view key) const;
  void RemoveString(std::string_view key);

  float GetFloat(std::string_view key, float def = 0.0f) const;
  void SetFloat(std::string_view key, float v);
  bool HasFloat(std::string_view key) const;

  num::BigInt GetBigInteger(std::string_view key, const num::BigInt& def = num::BigInt()) const;
  void SetBigInteger(std::string_view key, const num::BigInt& v);
  void SetBigInteger(const BigKey& key, const num::BigInt& v);
  bool HasBigInteger(std::string_view key) const;

  // Removes the key from all five maps.
  void Remove(std::string_view key);
  // Writes this store to its file (version 3). Refuses (false, logged) while
  // the store was not read from the current root, or its file was there but
  // would not open, so an empty stand-in never replaces the player's file.
  bool Save();
  // The store's file format in memory, without a file: a store read from
  // `bytes` (a damaged body keeps what it read before the damage), and the
  // bytes Save would write with that salt.
  static std::unique_ptr<SlotDB> ReadBytes(std::string name, core::ByteView bytes);
  core::Bytes WriteBytes(int32_t salt) const;

  // ---- Inert hooks: only Mbool reads anything (the "default" store) ----

  static bool Mbool(std::string_view key, bool def);
  static bool Mhas(std::string_view key);
  static uint64_t Mlong(std::string_view key, uint64_t def);
  static int32_t Mint(std::string_view key, int32_t def);
  static float Mfloat(std::string_view key, float def);
  static double Mdouble(std::string_view key, double def);
  static std::string Mutf8(std::string_view key, std::string_view def);
  static void Msbool(std::string_view key, bool v);
  static void Mslong(std::string_view key, uint64_t v);
  static void MsBigInt(std::string_view key, const num::BigInt& v);
  static void Msint(std::string_view key, int32_t v);
  static void Msfloat(std::string_view key, float v);
  static void Msdouble(std::string_view key, double v);
  static void Msutf8(std::string_view key, std::string_view v);

 private:
  template <class T>
  using Map = std::map<std::string, T, std::less<>>;

  static SlotDB& FindDefault();
  void Load();
  void ReadBody(core::ByteReader& r, int32_t version, int32_t salt);
  void WriteBody(core::ByteWriter& w, int32_t salt) const;
  bool Empty() const;
  // The entry of a key, or null; looked up again after a change of shape.
  // Inline: the spin reads its switches through here many times a round.
  template <class T>
  T* Resolve(const SlotKey<T>& key) const {
    if (key.store_ == this && key.shape_ == _intShape) [[likely]]
      return key.slot_;
    return Refind(key);
  }
  int32_t* Refind(const IntKey& key) const;
  uint64_t* Refind(const LongKey& key) const;
  num::BigInt* Refind(const BigKey& key) const;

  std::string _db;
  // Changes whenever an int, long or big-integer entry is added or removed.
  uint64_t _intShape = 0;
  Map<int32_t> _intDB;
  Map<std::string> _stringDB;
  Map<uint64_t> _uint64DB;
  Map<float> _floatDB;
  Map<num::BigInt> _bigIntDB;
  SlotDBSource source_;
};
