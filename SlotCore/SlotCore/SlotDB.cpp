#include "SlotCore/SlotCore/SlotDB.h"

// Index: [SECTION] state · [SECTION] files · [SECTION] record files ·
// [SECTION] encodings · [SECTION] registry · [SECTION] store body ·
// [SECTION] sources · [SECTION] store operations · [SECTION] M hooks

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "SlotCore/SlotCore/SlotDBCommit.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Clock.h"
#include "platform/core/Entropy.h"
#include "platform/core/Files.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prng.h"
#include "platform/engine/World.h"

// [SECTION] state

namespace {

// Shapes are unique across stores and threads, so a key resolved against a
// store that is gone never matches the store made in its place.
std::atomic<uint64_t> gShapes{1};
uint64_t NewShape() {
  return gShapes.fetch_add(1, std::memory_order_relaxed);
}

struct SlotDBState {
  std::string root;
  // Changes with the root: a source that saw this one has the current root.
  uint64_t rootShape = NewShape();
  std::map<std::string, std::unique_ptr<SlotDB>, std::less<>> stores;
  // Why the body being read was marked damaged, and where; the first wins.
  std::string damageReason;
  int64_t damageAt = -1;
  // Files whose last write failed, by path: written again at the next save point.
  std::map<std::string, core::Bytes> unsaved;
  core::Prng salts{core::EntropyWord()};
  SlotDB* last = nullptr;
  // Commits (see SlotDBCommit.h).
  bool frameCommits = false;
  int batch = 0;
  bool committing = false;
  bool saverRunning = false;
  bool touched = false;
  std::function<void()> saver;
  // Files a commit will write, by path.
  std::map<std::string, core::Bytes> pending;
  // The last bytes given each file in commit mode and their salt: a file
  // saved again with the same content is left as it is.
  struct Known {
    int32_t salt = 0;
    core::Bytes bytes;
  };
  std::map<std::string, Known, std::less<>> known;
  std::array<const void*, 8> holds{};
  int heldFrames = 0;
  bool lapseLogged = false;
  // A store changed since the last commit.
  bool storesDirty = false;
  // A feature asked for a save (not the commit's own saves): this commit
  // syncs its files, as such a save always did.
  bool durable = false;
  ~SlotDBState() { slotdb_detail::defaultStore = nullptr; }
};

SlotDBState& State() {
  return core::Lazy<SlotDBState>::Inst();
}

void MarkStoresDirty() {
  State().storesDirty = true;
}

// Sets the damage reason unless a more precise one is already there.
void NoteDamage(std::string why) {
  auto& st = State();
  if (st.damageReason.empty()) st.damageReason = std::move(why);
}

// In [-2147483647, -1]: never positive, so a salted count or small value
// reads nowhere near its true value in the file, and never 0, so a file the
// game wrote never starts with four zero bytes.
int32_t NewSalt() {
  return -State().salts.NextInt(1, std::numeric_limits<int32_t>::max());
}

// ASCII keeps the classic code × 2; the top bit rotates into the low bit, so
// bytes of non-ASCII characters land on the odd values ASCII never takes.
uint8_t MaskByte(uint8_t b) {
  return static_cast<uint8_t>((b << 1) | (b >> 7));
}
uint8_t UnmaskByte(uint8_t b) {
  return static_cast<uint8_t>((b >> 1) | (b << 7));
}

// The generation kept beside a file: what it held before its last save.
std::string PreviousPath(const std::string& path) {
  return path + ".prev";
}

// Replaces a file; what it held stays as its previous generation, so damage
// to the new one costs no more than the last save.
bool WriteGeneration(const std::string& path, core::ByteView bytes) {
  if (core::Files::IsFile(path)) {
    const std::string prev = PreviousPath(path);
    std::error_code ec;
    std::filesystem::remove(prev, ec);
    std::filesystem::create_hard_link(path, prev, ec);
    if (ec) {
      // No hard links here: a copy does the same.
      if (auto old = core::Files::ReadAll(path)) core::AtomicWrite(prev, core::ByteView(*old));
    }
  }
  return core::AtomicWrite(path, bytes);
}

// Moves a file out of the way as <path>.<tag>-<now>; the new name, or empty
// when it stays.
std::string MoveAside(const std::string& path, std::string_view tag) {
  const int64_t now = core::Clock::Get().NowUnix();
  std::string target = fmt::format("{}.{}-{}", path, tag, now);
  for (int n = 2; core::Files::Exists(target) && n < 1000; ++n) {
    target = fmt::format("{}.{}-{}-{}", path, tag, now, n);
  }
  std::error_code ec;
  std::filesystem::rename(path, target, ec);
  return ec ? std::string() : target;
}

std::string AsideText(const std::string& aside) {
  return aside.empty() ? std::string("could not move it aside")
                       : fmt::format("moved to \"{}\"", std::filesystem::path(aside).filename().string());
}

// Where and why a generation broke, as the damage line gives it.
std::string DamageText(const std::string& reason, int64_t at, size_t position, size_t size) {
  return fmt::format("{}, at byte {} of {}",
                     reason.empty() ? std::string("ends early or holds an impossible length") : reason,
                     at >= 0 ? static_cast<size_t>(at) : position, size);
}

void ReplayJournal(const std::string& root);

}  // namespace

// [SECTION] files

SlotDBFile::SlotDBFile(std::string path, bool read, core::Bytes bytes)
    : path_(std::move(path)), read_(read), bytes_(std::move(bytes)), reader_(core::ByteView(bytes_)) {}

bool SlotDBFile::Close() {
  if (closed_) return closeResult_;
  closed_ = true;
  if (!read_) closeResult_ = WriteGeneration(path_, core::ByteView(writer_.bytes()));
  return closeResult_;
}

// [SECTION] record files

void SlotDB::InitWithUUID(const std::string& uuid) {
  auto& st = State();
  if (!IsSafeUUID(uuid)) {
    core::Log::Errorf("SlotDB: the player id \"{}\" cannot name a save folder; the storage root is not set",
                      uuid);
    return;
  }
  st.root = core::Paths::Join(core::Paths::Data("Db"), uuid);
  st.rootShape = NewShape();
  core::Log::Info("uuid :" + uuid);
  core::Log::Info("_rootDir :" + st.root);
  if (!core::Files::IsDirectory(st.root) && !core::Files::MakeDirs(st.root)) {
    core::Log::Errorf("SlotDB: cannot create the storage root \"{}\"", st.root);
  }
  core::SweepAtomicTemps(st.root);
  ReplayJournal(st.root);
  st.known.clear();
  st.pending.clear();
  // A store asked for before login found no file; read it again now, or a
  // later save would write that empty stand-in over the player's data.
  for (auto& [name, store] : st.stores) {
    if (!store->source_.Stale()) continue;
    if (!store->Empty()) {
      core::Log::Warningf("SlotDB: store \"{}\" was changed before InitWithUUID; those changes are dropped",
                          name);
    }
    store->Load();
  }
}

bool SlotDB::IsSafeUUID(std::string_view uuid) {
  if (uuid.empty() || uuid.size() > 64) return false;
  return std::all_of(uuid.begin(), uuid.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
  });
}

const std::string& SlotDB::RootDir() {
  return State().root;
}

std::string SlotDB::FilePath(std::string_view file) {
  const auto& root = State().root;
  if (root.empty()) return {};
  return core::Paths::Join(root, file);
}

bool SlotDB::IsFileExist(const std::string& file) {
  const std::string path = FilePath(file);
  return !path.empty() && core::Files::IsFile(path);
}

std::unique_ptr<SlotDBFile> SlotDB::OpenFile(const std::string& file, bool read) {
  const std::string path = FilePath(file);
  if (path.empty()) return nullptr;
  if (!read) return std::make_unique<SlotDBFile>(path, false, core::Bytes());
  auto bytes = core::Files::ReadAll(path);
  if (!bytes) return nullptr;
  return std::make_unique<SlotDBFile>(path, true, std::move(*bytes));
}

bool SlotDB::ReadDBHeader(core::ByteReader& reader, int32_t& version, int32_t& salt) {
  const int32_t s = ReadInt(reader);
  const int32_t v = ReadInt(reader);
  if (!reader.ok()) return false;
  salt = s;
  version = SubSalt(v, s);
  return true;
}

void SlotDB::WriteDBHeader(core::ByteWriter& writer, int32_t version, int32_t salt) {
  WriteInt(writer, salt);
  WriteInt(writer, AddSalt(version, salt));
}

namespace {

// Saves wait for the commit: inside one, or while a frame is stepped.
bool Deferring(const SlotDBState& st) {
  if (st.batch > 0) return true;
  const engine::World* w = engine::World::Current();
  return w && w->stepping();
}

// Queues a file for the commit, unless what it would hold is what it holds.
void Queue(const std::string& path, int32_t version, const SlotDB::WriteFunc& write) {
  auto& st = State();
  auto known = st.known.find(path);
  // Left as it is only while it is there: a file gone is written again.
  if (known != st.known.end() && core::Files::IsFile(path)) {
    core::ByteWriter same;
    SlotDB::WriteDBHeader(same, version, known->second.salt);
    if (write) write(same, version, known->second.salt);
    if (same.bytes() == known->second.bytes) return;
  }
  const int32_t salt = NewSalt();
  core::ByteWriter w;
  SlotDB::WriteDBHeader(w, version, salt);
  if (write) write(w, version, salt);
  core::Bytes bytes = w.Take();
  st.known.insert_or_assign(path, SlotDBState::Known{salt, bytes});
  st.pending.insert_or_assign(path, std::move(bytes));
}

// FNV-1a: a journal cut or garbled never replays.
uint64_t Checksum(core::ByteView bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

constexpr uint32_t kJournalMagic = 0x4A4C5331;  // "1SLJ" little-endian

core::Bytes JournalBytes(const std::map<std::string, core::Bytes>& files) {
  core::ByteWriter w;
  w.WriteUInt32(kJournalMagic);
  w.WriteUInt32(static_cast<uint32_t>(files.size()));
  for (const auto& [path, bytes] : files) {
    const std::string name = std::filesystem::path(path).filename().string();
    w.WriteUInt32(static_cast<uint32_t>(name.size()));
    w.WriteBytes(core::ByteView(reinterpret_cast<const uint8_t*>(name.data()), name.size()));
    w.WriteUInt32(static_cast<uint32_t>(bytes.size()));
    w.WriteBytes(core::ByteView(bytes));
  }
  w.WriteUInt64(Checksum(core::ByteView(w.bytes())));
  return w.Take();
}

// A bare name of the root that a journal may write.
bool JournalName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name != SlotCommit::kJournalFile;
}

// The files of a whole journal; nullopt when it is cut short or garbled.
std::optional<std::vector<std::pair<std::string, core::Bytes>>> ParseJournal(const core::Bytes& bytes) {
  if (bytes.size() < 16) return std::nullopt;
  const core::ByteView body(bytes.data(), bytes.size() - 8);
  core::ByteReader tail(core::ByteView(bytes.data() + body.size(), 8));
  if (tail.ReadUInt64() != Checksum(body)) return std::nullopt;
  core::ByteReader r(body);
  if (r.ReadUInt32() != kJournalMagic) return std::nullopt;
  const uint32_t count = r.ReadUInt32();
  std::vector<std::pair<std::string, core::Bytes>> files;
  for (uint32_t i = 0; r.ok() && i < count; ++i) {
    const uint32_t n = r.ReadUInt32();
    if (!r.ok() || n > r.remaining()) return std::nullopt;
    const core::Bytes name = r.ReadBytes(n);
    const uint32_t size = r.ReadUInt32();
    if (!r.ok() || size > r.remaining()) return std::nullopt;
    std::string text(name.begin(), name.end());
    if (!JournalName(text)) return std::nullopt;
    files.emplace_back(std::move(text), r.ReadBytes(size));
  }
  if (!r.ok() || r.remaining() != 0) return std::nullopt;
  return files;
}

// Finishes the commit a kill cut short after its journal was in place.
void ReplayJournal(const std::string& root) {
  const std::string path = core::Paths::Join(root, SlotCommit::kJournalFile);
  if (!core::Files::IsFile(path)) return;
  auto bytes = core::Files::ReadAll(path);
  auto files = bytes ? ParseJournal(*bytes) : std::nullopt;
  if (!files) {
    // Written whole or not at all: a garbled one began no change of a file.
    core::Log::Errorf("SlotDB: \"{}\" is damaged; the save it began is dropped, the files stay as they were",
                      SlotCommit::kJournalFile);
  } else {
    int written = 0;
    for (const auto& [name, content] : *files) {
      const std::string target = core::Paths::Join(root, name);
      auto now = core::Files::ReadAll(target);
      if (now && *now == content) continue;
      if (WriteGeneration(target, core::ByteView(content))) {
        ++written;
      } else {
        core::Log::Errorf("SlotDB: finishing the interrupted save of \"{}\" failed", name);
      }
    }
    core::Log::Warningf("SlotDB: a save cut short was finished from its journal ({} of {} files written)",
                        written, files->size());
  }
  core::Files::Delete(path);
}

// Writes a commit's files: through the journal when there are several.
bool Apply(std::map<std::string, core::Bytes>& files) {
  auto& st = State();
  if (files.empty()) return true;
  const std::string journal = SlotDB::FilePath(SlotCommit::kJournalFile);
  bool journaled = false;
  if (files.size() > 1 && !journal.empty()) {
    journaled = core::AtomicWrite(journal, core::ByteView(JournalBytes(files)));
    if (!journaled)
      core::Log::Error("SlotDB: the save's journal could not be written; its files go one by one");
  }
  bool all = true;
  for (auto& [path, bytes] : files) {
    if (WriteGeneration(path, core::ByteView(bytes))) {
      st.unsaved.erase(path);
      continue;
    }
    all = false;
    core::Log::Errorf("SlotDB: saving \"{}\" failed; the previous file is kept and the save is tried again",
                      std::filesystem::path(path).filename().string());
    // Written again from these bytes: the next commit must not think it holds them.
    st.known.erase(path);
    st.unsaved.insert_or_assign(path, std::move(bytes));
  }
  if (journaled) core::Files::Delete(journal);
  return all;
}

}  // namespace

bool SlotDB::SaveDB(const std::string& file, int32_t version, const WriteFunc& write) {
  const std::string& root = RootDir();
  if (root.empty()) {
    core::Log::Errorf("SlotDB: cannot save \"{}\": rootdir is null", file);
    return false;
  }
  if (!core::Files::IsDirectory(root)) core::Files::MakeDirs(root);
  auto& st = State();
  if (st.frameCommits) {
    const std::string path = FilePath(file);
    if (!st.committing) st.durable = true;
    Queue(path, version, write);
    if (Deferring(st)) return true;
    // Outside a frame: this save and whatever else changed, now, together.
    SlotCommit::Commit();
    return st.unsaved.find(path) == st.unsaved.end();
  }
  auto f = OpenFile(file, false);
  const int32_t salt = NewSalt();
  WriteDBHeader(f->writer(), version, salt);
  if (write) write(f->writer(), version, salt);
  auto& unsaved = st.unsaved;
  if (!f->Close()) {
    core::Log::Errorf("SlotDB: saving \"{}\" failed; the previous file is kept and the save is tried again",
                      file);
    unsaved.insert_or_assign(f->path(), f->writer().bytes());
    return false;
  }
  unsaved.erase(f->path());
  return true;
}

// [SECTION] commits

namespace SlotCommit {

void SetFrameCommits(bool on) {
  State().frameCommits = on;
}

bool FrameCommits() {
  return State().frameCommits;
}

void SetSaver(std::function<void()> saver) {
  State().saver = std::move(saver);
}

void Touch() {
  State().touched = true;
}

bool SaverRunning() {
  return State().saverRunning;
}

Batch::Batch() {
  ++State().batch;
}
Batch::~Batch() {
  --State().batch;
}

bool Commit(bool durable) {
  auto& st = State();
  // A save made by the commit's own saver.
  if (st.committing) return true;
  if (durable) st.durable = true;
  if (st.root.empty()) return st.pending.empty();
  st.committing = true;
  ++st.batch;
  const bool changed = st.touched || st.storesDirty || !st.pending.empty() || !st.unsaved.empty();
  if (changed) {
    if (st.saver) {
      st.saverRunning = true;
      try {
        st.saver();
      } catch (const std::exception& e) {
        core::Log::Errorf("SlotDB: saving the records for a commit failed: {}", e.what());
      }
      st.saverRunning = false;
    }
    // Unchanged stores are passed over by the queue.
    for (auto& [name, store] : st.stores)
      store->Save();
  }
  --st.batch;
  st.touched = false;
  st.storesDirty = false;
  for (const auto& [path, bytes] : st.unsaved)
    if (st.pending.find(path) == st.pending.end()) st.pending.emplace(path, bytes);
  std::map<std::string, core::Bytes> files = std::move(st.pending);
  st.pending.clear();
  // A frame's own commit needs no fsync: a killed process leaves each file
  // whole either way, and the journal orders them.
  const core::ScopedAtomicNoSync noSync(!st.durable);
  st.durable = false;
  const bool ok = Apply(files);
  st.committing = false;
  return ok;
}

void CommitFrame() {
  auto& st = State();
  if (!st.frameCommits) return;
  if (Held()) {
    if (++st.heldFrames <= kMaxHeldFrames) return;
    if (!st.lapseLogged) {
      st.lapseLogged = true;
      core::Log::Infof("SlotDB: a change held the saves for {} frames; they go on", kMaxHeldFrames);
    }
    st.holds.fill(nullptr);
  }
  st.heldFrames = 0;
  Commit();
}

void Hold(const void* owner) {
  auto& st = State();
  if (!st.frameCommits || !owner) return;
  for (const void* h : st.holds)
    if (h == owner) return;
  for (const void*& h : st.holds) {
    if (!h) {
      h = owner;
      return;
    }
  }
}

void Release(const void* owner) {
  auto& st = State();
  if (!st.frameCommits) return;
  for (const void*& h : st.holds)
    if (h == owner) h = nullptr;
}

bool Held() {
  for (const void* h : State().holds)
    if (h) return true;
  return false;
}

}  // namespace SlotCommit

bool SlotDB::SaveUnsaved() {
  auto& unsaved = State().unsaved;
  // The next commit writes them first.
  if (State().frameCommits) return unsaved.empty();
  for (auto it = unsaved.begin(); it != unsaved.end();) {
    if (WriteGeneration(it->first, core::ByteView(it->second))) {
      it = unsaved.erase(it);
    } else {
      ++it;
    }
  }
  return unsaved.empty();
}

std::vector<std::string> SlotDB::UnsavedFiles() {
  std::vector<std::string> names;
  for (const auto& [path, bytes] : State().unsaved)
    names.push_back(std::filesystem::path(path).filename().string());
  return names;
}

namespace {

// How one generation of a record file read.
struct GenerationRead {
  SlotDB::ReadOutcome out;
  bool damaged = false;
  // Damaged: why and where, and how far the owner's reader got.
  std::string damage;
  size_t position = 0;
};

// A version this far past the newest an owner reads is no later game's: the
// header is garbled.
constexpr int64_t kVersionsAhead = 1000;

}  // namespace

// Reads one generation of a record file; damage is described, not logged.
static GenerationRead ReadGeneration(const std::string& file, const std::string& path, bool current,
                                     const SlotDB::ReadFunc& read, int32_t newestVersion) {
  auto& st = State();
  GenerationRead g;
  auto bytes = core::Files::ReadAll(path);
  if (!bytes) {
    core::Log::Errorf("SlotDB: \"{}\" is there but cannot be read; it is left as it is", file);
    return g;
  }
  // A body reader may itself read another record file.
  std::string outerReason = std::exchange(st.damageReason, std::string());
  const int64_t outerAt = std::exchange(st.damageAt, -1);
  core::ByteReader r{core::ByteView(*bytes)};
  int32_t version = 0;
  int32_t salt = 0;
  if (!bytes->empty() && std::all_of(bytes->begin(), bytes->end(), [](uint8_t b) { return b == 0; })) {
    // What a crash leaves of a file whose blocks were never written.
    NoteDamage("every byte is zero");
    st.damageAt = 0;
    r.Skip(-1);
  } else if (!SlotDB::ReadDBHeader(r, version, salt)) {
    NoteDamage("header cut short");
  } else if (newestVersion != SlotDB::kAnyVersion &&
             static_cast<int64_t>(version) - newestVersion > kVersionsAhead) {
    NoteDamage(fmt::format("header garbled: version {}", version));
    st.damageAt = 4;
    r.Skip(-1);
  } else if (version > newestVersion) {
    const std::string aside = current ? MoveAside(path, "newer") : std::string();
    core::Log::Errorf(
        "SlotDB: \"{}\" has version {}, newer than this game reads ({}); it is not read; file {}", file,
        version, newestVersion, AsideText(aside));
    g.out.mayReplace = !aside.empty();
  } else {
    if (read) read(r, version, salt);
    g.out.read = true;
  }
  if (!r.ok()) {
    g.damaged = true;
    g.damage = DamageText(st.damageReason, st.damageAt, r.position(), r.size());
    g.position = r.position();
  } else if (g.out.read) {
    g.out.mayReplace = true;
  }
  st.damageReason = std::move(outerReason);
  st.damageAt = outerAt;
  return g;
}

SlotDB::ReadOutcome SlotDB::TryReadDB(const std::string& file, const ReadFunc& read, int32_t newestVersion,
                                      std::string_view startsOver) {
  auto& st = State();
  ReadOutcome out;
  if (st.root.empty()) {
    core::Log::Warning("rootdir is null");
    return out;
  }
  if (!IsFileExist(file)) {
    out.mayReplace = true;
    return out;
  }
  const std::string path = FilePath(file);
  GenerationRead g = ReadGeneration(file, path, true, read, newestVersion);
  if (!g.damaged) return g.out;
  // One line for the whole fallback: what broke, what was read instead, what is lost.
  const std::string aside = MoveAside(path, "damaged");
  g.out.mayReplace = !aside.empty() || g.out.read;
  const std::string prev = PreviousPath(path);
  std::string instead;
  if (core::Files::IsFile(prev)) {
    GenerationRead older = ReadGeneration(file, prev, false, read, newestVersion);
    if (older.out.read && !older.damaged) {
      core::Log::Errorf(
          "SlotDB: \"{}\" is damaged ({}) and is read from its previous save: only its last "
          "save is lost; file {}",
          file, g.damage, AsideText(aside));
      g.out.read = true;
      return g.out;
    }
    instead = older.damaged ? fmt::format("its previous save is damaged too ({}); ", older.damage)
                            : std::string("its previous save is not read either; ");
  } else {
    instead = "there is no previous save; ";
  }
  const std::string kept =
      !startsOver.empty() ? std::string(startsOver)
      : g.out.read && g.position > 8
          ? fmt::format("what was read whole before byte {} stays, the rest takes defaults", g.position)
          : std::string("nothing of it is used");
  core::Log::Errorf("SlotDB: \"{}\" is damaged ({}); {}{}; file {}", file, g.damage, instead, kept,
                    AsideText(aside));
  return g.out;
}

void SlotDB::MarkDamaged(core::ByteReader& reader, std::string_view why) {
  if (reader.ok()) {
    NoteDamage(std::string(why));
    if (State().damageAt < 0) State().damageAt = static_cast<int64_t>(reader.position());
  }
  reader.ReadBytes(-1);  // fails the reader for good
}

int32_t SlotDB::BoundedCount(int32_t count, core::ByteReader& reader, size_t each) {
  if (!reader.ok()) return 0;
  if (count < 0 || static_cast<uint64_t>(count) * each > reader.remaining()) {
    MarkDamaged(reader, fmt::format("a count of {} with {} bytes left", count, reader.remaining()));
    return 0;
  }
  return count;
}

void SlotDB::SeedSalts(uint64_t seed) {
  State().salts.Seed(seed);
}

bool SlotDB::DeleteDB(const std::string& file) {
  const std::string path = FilePath(file);
  if (path.empty()) return false;
  State().unsaved.erase(path);
  State().pending.erase(path);
  State().known.erase(path);
  return core::Files::Delete(PreviousPath(path)) && core::Files::Delete(path);
}

// [SECTION] encodings

num::BigInt SlotDB::ReadBigInt(core::ByteReader& r) {
  const int32_t count = r.ReadInt32();
  if (!r.ok()) return num::BigInt();
  if (count < 0 || static_cast<uint64_t>(count) > r.remaining()) {
    MarkDamaged(r, fmt::format("big integer of {} bytes with {} left", count, r.remaining()));
    return num::BigInt();
  }
  const core::Bytes bytes = r.ReadBytes(count);
  return num::BigInt::FromTwosComplementLE(bytes);
}

void SlotDB::WriteBigInt(core::ByteWriter& w, const num::BigInt& v) {
  const auto bytes = v.ToTwosComplementLE();
  w.WriteInt32(static_cast<int32_t>(bytes.size()));
  w.WriteBytes(bytes);
}

std::string SlotDB::ReadUTF8(core::ByteReader& r) {
  const int32_t count = r.ReadInt32();
  if (!r.ok() || count == -1 || count == 0) return {};
  if (count < 0) {
    MarkDamaged(r, fmt::format("text length {}", count));
    return {};
  }
  const size_t left = r.remaining();
  const size_t n = std::min<size_t>(static_cast<size_t>(count), left);
  if (n < static_cast<size_t>(count) && State().damageAt < 0)
    State().damageAt = static_cast<int64_t>(r.position());
  const core::Bytes bytes = r.ReadBytes(static_cast<int64_t>(n));
  std::string out(n, '\0');
  for (size_t i = 0; i < n; ++i)
    out[i] = static_cast<char>(UnmaskByte(bytes[i]));
  if (n < static_cast<size_t>(count))
    MarkDamaged(r, fmt::format("text of {} characters with {} bytes left", count, left));
  return out;
}

void SlotDB::WriteUTF8(core::ByteWriter& w, std::string_view text) {
  w.WriteInt32(static_cast<int32_t>(text.size()));
  for (char c : text)
    w.WriteUInt8(MaskByte(static_cast<uint8_t>(c)));
}

// [SECTION] registry

SlotDB::SlotDB(std::string name) : _db(std::move(name)), _intShape(NewShape()) {}

SlotDB& SlotDB::Inst(std::string_view name) {
  SlotDBState& st = State();
  // Callers mostly ask for the same store again; stores live as long as the state.
  if (st.last && st.last->_db == name) return *st.last;
  auto& stores = st.stores;
  auto it = stores.find(name);
  if (it != stores.end()) {
    st.last = it->second.get();
    return *st.last;
  }
  auto& store = stores.emplace(std::string(name), std::make_unique<SlotDB>(std::string(name))).first->second;
  store->Load();
  st.last = store.get();
  return *store;
}

SlotDB& SlotDB::FindDefault() {
  SlotDB& db = Inst("default");
  slotdb_detail::defaultStore = &db;
  return db;
}

std::unique_ptr<SlotDB> SlotDB::ReadSaved(std::string_view name) {
  auto store = std::make_unique<SlotDB>(std::string(name));
  store->Load();
  return store;
}

bool SlotDB::SaveAll() {
  // What failed before goes first: a store saved now writes over its own.
  bool all = SaveUnsaved();
  for (auto& [name, store] : State().stores)
    all = store->Save() && all;
  return all;
}

// [SECTION] store body

namespace {

// Files come in key order (they are written from ordered maps), so appending
// at the end is the common case; any other order still ends with the last
// entry of a key winning.
template <class M, class V>
void PutRead(M& map, std::string&& key, V&& v) {
  if (map.empty() || map.rbegin()->first < key) {
    map.emplace_hint(map.end(), std::move(key), std::forward<V>(v));
  } else {
    map.insert_or_assign(std::move(key), std::forward<V>(v));
  }
}

}  // namespace

void SlotDB::Load() {
  // Cleared on every read: a damaged file read first leaves nothing behind
  // when its previous save is read in its place.
  auto clear = [this] {
    _intShape = NewShape();
    _intDB.clear();
    _stringDB.clear();
    _uint64DB.clear();
    _floatDB.clear();
    _bigIntDB.clear();
  };
  clear();
  source_.Read(
      _db,
      [this, &clear](core::ByteReader& r, int32_t version, int32_t salt) {
        clear();
        ReadBody(r, version, salt);
      },
      kStoreVersion);
  _intShape = NewShape();
}

bool SlotDB::Empty() const {
  return _intDB.empty() && _stringDB.empty() && _uint64DB.empty() && _floatDB.empty() && _bigIntDB.empty();
}

void SlotDB::ReadBody(core::ByteReader& r, int32_t version, int32_t salt) {
  if (version < 1) {
    MarkDamaged(r, fmt::format("unknown store version {}", version));
    return;
  }
  // Reads one section; false once the reader has failed. Entries are kept
  // only when read whole.
  auto section = [&](const char* what, auto&& entry) {
    const int32_t count = SubSalt(ReadInt(r), salt);
    if (!r.ok()) {
      NoteDamage(fmt::format("{} count cut short", what));
      return false;
    }
    if (count < 0) {
      MarkDamaged(r, fmt::format("{} count {}", what, count));
      return false;
    }
    for (int32_t i = 0; i < count; ++i) {
      std::string key = ReadUTF8(r);
      if (!r.ok() || !entry(std::move(key))) {
        NoteDamage(fmt::format("{} section ends after {} of {} entries", what, i, count));
        return false;
      }
    }
    return true;
  };
  const bool whole = section("int",
                             [&](std::string key) {
                               const int32_t v = SubSalt(ReadInt(r), salt);
                               if (r.ok()) PutRead(_intDB, std::move(key), v);
                               return r.ok();
                             }) &&
                     section("64-bit",
                             [&](std::string key) {
                               const uint64_t v = SubSalt(ReadUlong(r), salt);
                               if (r.ok()) PutRead(_uint64DB, std::move(key), v);
                               return r.ok();
                             }) &&
                     section("text", [&](std::string key) {
                       std::string v = ReadUTF8(r);
                       if (r.ok()) PutRead(_stringDB, std::move(key), std::move(v));
                       return r.ok();
                     });
  if (!whole || version < 2) return;
  const bool floats = section("float", [&](std::string key) {
    const float v = ReadFloat(r);
    if (r.ok()) PutRead(_floatDB, std::move(key), v);
    return r.ok();
  });
  if (!floats || version < 3) return;
  section("big integer", [&](std::string key) {
    num::BigInt v = ReadBigInt(r);
    if (r.ok()) PutRead(_bigIntDB, std::move(key), std::move(v));
    return r.ok();
  });
}

void SlotDB::WriteBody(core::ByteWriter& w, int32_t salt) const {
  auto count = [&](size_t n) { WriteInt(w, AddSalt(static_cast<int32_t>(n), salt)); };
  count(_intDB.size());
  for (const auto& [k, v] : _intDB) {
    WriteUTF8(w, k);
    WriteInt(w, AddSalt(v, salt));
  }
  count(_uint64DB.size());
  for (const auto& [k, v] : _uint64DB) {
    WriteUTF8(w, k);
    WriteUlong(w, AddSalt(v, salt));
  }
  count(_stringDB.size());
  for (const auto& [k, v] : _stringDB) {
    WriteUTF8(w, k);
    WriteUTF8(w, v);
  }
  count(_floatDB.size());
  for (const auto& [k, v] : _floatDB) {
    WriteUTF8(w, k);
    WriteFloat(w, v);
  }
  count(_bigIntDB.size());
  for (const auto& [k, v] : _bigIntDB) {
    WriteUTF8(w, k);
    WriteBigInt(w, v);
  }
}

bool SlotDB::Save() {
  if (!source_.MaySave(_db)) return false;
  return SaveDB(_db, kStoreVersion,
                [this](core::ByteWriter& w, int32_t, int32_t salt) { WriteBody(w, salt); });
}

std::unique_ptr<SlotDB> SlotDB::ReadBytes(std::string name, core::ByteView bytes) {
  auto store = std::make_unique<SlotDB>(std::move(name));
  auto& st = State();
  std::string outerReason = std::exchange(st.damageReason, std::string());
  core::ByteReader r(bytes);
  int32_t version = 0;
  int32_t salt = 0;
  if (ReadDBHeader(r, version, salt) && version <= kStoreVersion) store->ReadBody(r, version, salt);
  st.damageReason = std::move(outerReason);
  store->_intShape = NewShape();
  return store;
}

core::Bytes SlotDB::WriteBytes(int32_t salt) const {
  core::ByteWriter w;
  WriteDBHeader(w, kStoreVersion, salt);
  WriteBody(w, salt);
  return w.Take();
}

// [SECTION] sources

bool SlotDBSource::Read(const std::string& file, const ReadFunc& read, int32_t newestVersion,
                        std::string_view startsOver) {
  root_ = SlotDB::RootDir();
  rootShape_ = State().rootShape;
  const SlotDB::ReadOutcome out = SlotDB::TryReadDB(file, read, newestVersion, startsOver);
  mayReplace_ = out.mayReplace;
  return out.read;
}

bool SlotDBSource::Stale() const {
  // Asked on every use of a record (many a spin): the texts are compared once per root.
  const SlotDBState& st = State();
  if (rootShape_ == st.rootShape) return false;
  if (root_ != st.root) return true;
  rootShape_ = st.rootShape;
  return false;
}

bool SlotDBSource::MaySave(const std::string& file) const {
  const std::string& root = SlotDB::RootDir();
  if (root.empty()) {
    core::Log::Errorf("SlotDB: cannot save \"{}\": rootdir is null", file);
    return false;
  }
  if (root_ != root) {
    core::Log::Errorf("SlotDB: \"{}\" was not read from \"{}\"; not saved", file, root);
    return false;
  }
  if (!mayReplace_) {
    core::Log::Errorf("SlotDB: \"{}\" could not be read; not saved over", file);
    return false;
  }
  return true;
}

// [SECTION] store operations

namespace {

// True when the key was new. A value that changes marks the stores dirty.
template <class M>
bool SetIn(M& map, std::string_view key, typename M::mapped_type v) {
  auto it = map.find(key);
  if (it != map.end()) {
    if (!(it->second == v)) MarkStoresDirty();
    it->second = std::move(v);
    return false;
  }
  map.emplace(std::string(key), std::move(v));
  MarkStoresDirty();
  return true;
}

// True when the key was there.
template <class M>
bool EraseIn(M& map, std::string_view key) {
  auto it = map.find(key);
  if (it == map.end()) return false;
  map.erase(it);
  return true;
}

}  // namespace

int32_t SlotDB::GetInt(std::string_view key, int32_t def) const {
  auto it = _intDB.find(key);
  return it == _intDB.end() ? def : it->second;
}
void SlotDB::SetInt(std::string_view key, int32_t v) {
  if (SetIn(_intDB, key, v)) _intShape = NewShape();
}
bool SlotDB::HasInt(std::string_view key) const {
  return _intDB.find(key) != _intDB.end();
}
void SlotDB::RemoveInt(std::string_view key) {
  if (EraseIn(_intDB, key)) _intShape = NewShape(), MarkStoresDirty();
}

bool SlotDB::GetBool(std::string_view key, bool def) const {
  auto it = _intDB.find(key);
  if (it == _intDB.end() || it->second == -1) return def;
  return it->second == 1;
}
void SlotDB::SetBool(std::string_view key, bool v) {
  if (SetIn(_intDB, key, v ? 1 : 0)) _intShape = NewShape();
}

int32_t* SlotDB::Refind(const IntKey& key) const {
  auto it = _intDB.find(key.key_);
  key.slot_ = it == _intDB.end() ? nullptr : const_cast<int32_t*>(&it->second);
  key.store_ = this;
  key.shape_ = _intShape;
  return key.slot_;
}

uint64_t SlotDB::GetLong(std::string_view key, uint64_t def) const {
  auto it = _uint64DB.find(key);
  return it == _uint64DB.end() ? def : it->second;
}
void SlotDB::SetLong(std::string_view key, uint64_t v) {
  if (SetIn(_uint64DB, key, v)) _intShape = NewShape();
}
uint64_t* SlotDB::Refind(const LongKey& key) const {
  auto it = _uint64DB.find(key.key_);
  key.slot_ = it == _uint64DB.end() ? nullptr : const_cast<uint64_t*>(&it->second);
  key.store_ = this;
  key.shape_ = _intShape;
  return key.slot_;
}
bool SlotDB::HasLong(std::string_view key) const {
  return _uint64DB.find(key) != _uint64DB.end();
}
void SlotDB::RemoveLong(std::string_view key) {
  if (EraseIn(_uint64DB, key)) _intShape = NewShape(), MarkStoresDirty();
}

std::string SlotDB::GetString(std::string_view key) const {
  return GetString(key, std::string_view());
}
std::string SlotDB::GetString(std::string_view key, std::string_view def) const {
  auto it = _stringDB.find(key);
  return it == _stringDB.end() ? std::string(def) : it->second;
}
void SlotDB::SetString(std::string_view key, std::string_view v) {
  auto it = _stringDB.find(key);
  if (it != _stringDB.end()) {
    if (it->second != v) it->second.assign(v), MarkStoresDirty();
    return;
  }
  _stringDB.emplace(std::string(key), std::string(v));
  MarkStoresDirty();
}
bool SlotDB::HasString(std::string_view key) const {
  return _stringDB.find(key) != _stringDB.end();
}
void SlotDB::RemoveString(std::string_view key) {
  if (EraseIn(_stringDB, key)) MarkStoresDirty();
}

float SlotDB::GetFloat(std::string_view key, float def) const {
  auto it = _floatDB.find(key);
  return it == _floatDB.end() ? def : it->second;
}
void SlotDB::SetFloat(std::string_view key, float v) {
  SetIn(_floatDB, key, v);
}
bool SlotDB::HasFloat(std::string_view key) const {
  return _floatDB.find(key) != _floatDB.end();
}

num::BigInt SlotDB::GetBigInteger(std::string_view key, const num::BigInt& def) const {
  auto it = _bigIntDB.find(key);
  return it == _bigIntDB.end() ? def : it->second;
}
void SlotDB::SetBigInteger(std::string_view key, const num::BigInt& v) {
  // Assigned in place: the wallet is written on every gold change.
  auto it = _bigIntDB.find(key);
  MarkStoresDirty();
  if (it != _bigIntDB.end()) {
    it->second = v;
    return;
  }
  if (SetIn(_bigIntDB, key, v)) _intShape = NewShape();
}
num::BigInt* SlotDB::Refind(const BigKey& key) const {
  auto it = _bigIntDB.find(key.key_);
  key.slot_ = it == _bigIntDB.end() ? nullptr : const_cast<num::BigInt*>(&it->second);
  key.store_ = this;
  key.shape_ = _intShape;
  return key.slot_;
}
void SlotDB::SetBigInteger(const BigKey& key, const num::BigInt& v) {
  if (num::BigInt* slot = Resolve(key)) {
    MarkStoresDirty();
    *slot = v;
  } else {
    SetBigInteger(key.key_, v);
  }
}
bool SlotDB::HasBigInteger(std::string_view key) const {
  return _bigIntDB.find(key) != _bigIntDB.end();
}

void SlotDB::Remove(std::string_view key) {
  if (EraseIn(_intDB, key)) _intShape = NewShape(), MarkStoresDirty();
  if (EraseIn(_stringDB, key)) MarkStoresDirty();
  if (EraseIn(_uint64DB, key)) _intShape = NewShape(), MarkStoresDirty();
  if (EraseIn(_floatDB, key)) MarkStoresDirty();
  if (EraseIn(_bigIntDB, key)) _intShape = NewShape(), MarkStoresDirty();
}

// [SECTION] M hooks

bool SlotDB::Mbool(std::string_view key, bool def) {
  return Inst("default").GetBool(key, def);
}
bool SlotDB::Mhas(std::string_view) {
  return false;
}
uint64_t SlotDB::Mlong(std::string_view, uint64_t def) {
  return def;
}
int32_t SlotDB::Mint(std::string_view, int32_t def) {
  return def;
}
float SlotDB::Mfloat(std::string_view, float def) {
  return def;
}
double SlotDB::Mdouble(std::string_view, double def) {
  return def;
}
std::string SlotDB::Mutf8(std::string_view, std::string_view def) {
  return std::string(def);
}
void SlotDB::Msbool(std::string_view, bool) {}
void SlotDB::Mslong(std::string_view, uint64_t) {}
void SlotDB::MsBigInt(std::string_view, const num::BigInt&) {}
void SlotDB::Msint(std::string_view, int32_t) {}
void SlotDB::Msfloat(std::string_view, float) {}
void SlotDB::Msdouble(std::string_view, double) {}
void SlotDB::Msutf8(std::string_view, std::string_view) {}
