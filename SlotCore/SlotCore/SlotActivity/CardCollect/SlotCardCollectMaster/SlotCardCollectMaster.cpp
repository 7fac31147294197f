// [model] pages and albums; [season] Init, the season clock, the records;
// [grants] PopupGetBag and the icon; [completion] page and album prizes.

#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/SlotCardCollectMaster.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <utility>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/PrizeDebt.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/CardStats.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/CardUi.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotDBCommit.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

// Written into both the season record and the album files. The readers accept any version and
// ignore the number, so a change of layout must also teach ReadRecord or ReadBody to tell old data
// from new.
constexpr int32_t kRecordVersion = 1;

// Fewest bytes one stored entry takes: a count past what the bytes left can
// hold is damage, so a garbled count never loops for long.
constexpr size_t kHisBytes = 3 * 4 + 4 + 4 + 1;
// A level plus the least size of a string.
constexpr size_t kBagBytes = 4 + 4;
constexpr size_t kPageBytes = 1 + 4;
// Level, count, two flags and the spare count make 14 bytes, so with 30 bytes left a stored count
// above 2 cannot be true. Adding a field to the card layout means raising this.
constexpr size_t kCardBytes = 4 + 4 + 1 + 1 + 4;

// Undoes WriteSalted. Both sides must use the salt that SlotDB passes to the callback, and an
// integer written one way must be read the same way. Flags and strings are stored without it.
int32_t ReadSalted(core::ByteReader& r, int32_t salt) {
  return SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
}
void WriteSalted(core::ByteWriter& w, int32_t v, int32_t salt) {
  SlotDB::WriteInt(w, SlotDB::AddSalt(v, salt));
}

// The id is the album's position in albums, counted from 0, not its season number: the first album
// goes to "packcardmain0".
std::string AlbumFile(int32_t id) {
  return "packcardmain" + std::to_string(id);
}

}  // namespace

// [SECTION] model

int32_t SlotCardCollectMaster::Page::GetCollectCount() const {
  return static_cast<int32_t>(
      std::count_if(cards.begin(), cards.end(), [](const Card& c) { return c.count > 0; }));
}

// Works on leftCount, while GetCollectCount works on count. A card with count 3 and leftCount 0 is
// in that total but not in this one.
int32_t SlotCardCollectMaster::Page::GetLeftCount() const {
  return static_cast<int32_t>(
      std::count_if(cards.begin(), cards.end(), [](const Card& c) { return c.leftCount > 0; }));
}

// True for a page without cards, since 0 equals 0. Callers that pay prizes must rule out the empty
// page themselves, as CheckCompletion does.
bool SlotCardCollectMaster::Page::IsCompleted() const {
  return GetLeftCount() == static_cast<int32_t>(cards.size());
}

void SlotCardCollectMaster::Page::CollectOnce() {
  for (Card& c : cards)
    c.CollectOnce();
}

// The pointers lead into this page's own cards. They dangle once the vector grows or the album is
// replaced, so use them at once and don't store them.
std::vector<Card*> SlotCardCollectMaster::Page::GetCollectCards(int32_t level) {
  std::vector<Card*> out;
  for (Card& c : cards)
    if (c.level == level && c.leftCount > 0) out.push_back(&c);
  return out;
}

// The exact complement of GetCollectCards within one level. A card that was collected before but
// has no leftCount now is listed here as missing.
std::vector<Card*> SlotCardCollectMaster::Page::GetNoCollectCards(int32_t level) {
  std::vector<Card*> out;
  for (Card& c : cards)
    if (c.level == level && c.leftCount <= 0) out.push_back(&c);
  return out;
}

int32_t SlotCardCollectMaster::Page::GetNewCount() const {
  return static_cast<int32_t>(
      std::count_if(cards.begin(), cards.end(), [](const Card& c) { return c.isNew; }));
}

// Clears progress only. The name, prizes and the list of cards come from the configuration and
// stay.
void SlotCardCollectMaster::Page::Reset() {
  isCollectedPrize = false;
  for (Card& c : cards)
    c.Reset();
}

std::string SlotCardCollectMaster::Page::GetPath() const {
  return "ui://pack_cardseason" + std::to_string(season);
}

std::string SlotCardCollectMaster::CardHis::GetPath() const {
  return "ui://pack_cardseason" + std::to_string(season);
}

// Cards come in page order, then in card order within the page. The pointers are valid only as
// long as the pages they lead into.
std::vector<Card*> SlotCardCollectMaster::Album::GetCollectCards(int32_t level) {
  std::vector<Card*> out;
  for (Page& p : pages) {
    auto part = p.GetCollectCards(level);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

std::vector<Card*> SlotCardCollectMaster::Album::GetNocoolectCards(int32_t level) {
  std::vector<Card*> out;
  for (Page& p : pages) {
    auto part = p.GetNoCollectCards(level);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

void SlotCardCollectMaster::Album::Reset() {
  isCollectedPrize = false;
  isCompleted = false;
  for (Page& p : pages)
    p.Reset();
}

int32_t SlotCardCollectMaster::Album::CardCount() const {
  int32_t n = 0;
  for (const Page& p : pages)
    n += static_cast<int32_t>(p.cards.size());
  return n;
}

// Counts distinct cards, not copies: a card held five times adds 1. It goes by count, so cards
// whose leftCount is back to 0 still show as owned.
int32_t SlotCardCollectMaster::Album::HavedCount() const {
  int32_t n = 0;
  for (const Page& p : pages)
    n += p.GetCollectCount();
  return n;
}

// Returned in rising order. An album with cards of levels 1, 2 and 4 gives 3 and 5; an album
// without cards gives all five.
std::vector<int32_t> SlotCardCollectMaster::Album::MissingLevels() const {
  std::vector<int32_t> out;
  for (int32_t l = 1; l <= 5; ++l) {
    bool any = false;
    for (const Page& p : pages)
      for (const Card& c : p.cards)
        any = any || c.level == l;
    if (!any) out.push_back(l);
  }
  return out;
}

// The order of fields is the file format and must match ReadBody step by step. Names, flash marks
// and prizes are left out because ParseSeason supplies them on each load.
void SlotCardCollectMaster::Album::WriteBody(core::ByteWriter& w, int32_t salt) const {
  SlotDB::WriteBool(w, isCollectedPrize);
  SlotDB::WriteBool(w, isCompleted);
  WriteSalted(w, static_cast<int32_t>(pages.size()), salt);
  for (const Page& p : pages) {
    SlotDB::WriteBool(w, p.isCollectedPrize);
    WriteSalted(w, static_cast<int32_t>(p.cards.size()), salt);
    for (const Card& c : p.cards) {
      WriteSalted(w, c.level, salt);
      WriteSalted(w, c.count, salt);
      SlotDB::WriteBool(w, c.isNew);
      SlotDB::WriteBool(w, c.isHaved);
      WriteSalted(w, c.leftCount, salt);
    }
  }
}

void SlotCardCollectMaster::Album::ReadBody(core::ByteReader& r, int32_t salt) {
  // Read into a fresh copy: only an album read whole is taken.
  Album read = *this;
  // The copy brings the configured pages, names and prizes, and the reset clears progress, so
  // pages or cards the file does not mention start empty rather than keeping old counts.
  read.Reset();
  read.isCollectedPrize = SlotDB::ReadBool(r);
  read.isCompleted = SlotDB::ReadBool(r);
  const int32_t p = SlotDB::BoundedCount(ReadSalted(r, salt), r, kPageBytes);
  // Pages and cards beyond the configured ones are read and dropped.
  Page spare;
  for (int32_t i = 0; i < p && r.ok(); ++i) {
    // With 5 configured pages and 6 stored, the sixth is read into spare. Its bytes must still be
    // consumed, or everything after them would be read from the wrong place. Spare has no cards,
    // so its cards all land in extra.
    Page& page = static_cast<size_t>(i) < read.pages.size() ? read.pages[static_cast<size_t>(i)] : spare;
    page.isCollectedPrize = SlotDB::ReadBool(r);
    const int32_t c = SlotDB::BoundedCount(ReadSalted(r, salt), r, kCardBytes);
    for (int32_t k = 0; k < c && r.ok(); ++k) {
      Card extra;
      Card& card = static_cast<size_t>(k) < page.cards.size() ? page.cards[static_cast<size_t>(k)] : extra;
      const int32_t level = ReadSalted(r, salt);
      card.count = ReadSalted(r, salt);
      card.isNew = SlotDB::ReadBool(r);
      card.isHaved = SlotDB::ReadBool(r);
      card.leftCount = ReadSalted(r, salt);
      // Checked only while the reader is fine, because values from a failed read mean nothing.
      // Returning here drops the copy and leaves the album as it was.
      if (r.ok() && (level < 1 || level > 5 || card.count < 0 || card.leftCount < 0)) {
        SlotDB::MarkDamaged(r, fmt::format("a card of level {} and count {}", level, card.count));
        return;
      }
      // The stored level wins over the configured one, so changing a card's level in the
      // configuration does not reach an album that was already saved.
      card.level = level;
    }
  }
  // Replaces the whole pages vector, so card pointers taken before a read are no longer valid.
  if (r.ok()) *this = std::move(read);
}

void SlotCardCollectMaster::Album::Read(int32_t id) {
  SlotDB::ReadDB(
      AlbumFile(id), [this](core::ByteReader& r, int32_t, int32_t salt) { ReadBody(r, salt); },
      SlotDB::kAnyVersion, "the album's cards start over");
}

void SlotCardCollectMaster::Album::Save(int32_t id) const {
  SlotDB::SaveDB(AlbumFile(id), kRecordVersion,
                 [this](core::ByteWriter& w, int32_t, int32_t salt) { WriteBody(w, salt); });
}

std::optional<SlotCardCollectMaster::Album> SlotCardCollectMaster::ParseSeason(const std::string& text,
                                                                               int32_t season) {
  std::string err;
  const json::Node root = json::Parse(text, &err);
  // The file is an array and only its first element is used. An empty array or another type
  // becomes a blank node, which the next check turns down.
  const json::Node a = root.IsArray() && root.size() > 0 ? root[0] : json::Node();
  if (!err.empty() || !a.IsObject()) {
    core::Log::Errorf("card album: season {}'s \"config.json\" holds no album{}; the season is left out",
                      season, err.empty() ? "" : " (" + err + ")");
    return std::nullopt;
  }
  Album album;
  album.prizes = SlotPrize("coin", a["prize"]["coin"].AsInt(0), false);
  const json::Node pages = a["pages"];
  // A missing or mistyped list of pages is not an error here: the album is returned with no pages.
  for (size_t i = 0; pages.IsArray() && i < pages.size(); ++i) {
    const json::Node p = pages[i];
    Page page;
    page.season = season;
    page.name = p["name"].AsString("");
    page.prizes.emplace_back("coin", p["prize"]["coin"].AsInt(0), false);
    const json::Node cards = p["cards"];
    for (size_t k = 0; cards.IsArray() && k < cards.size(); ++k) {
      const json::Node c = cards[k];
      Card card;
      const int level = c["level"].AsInt(0);
      if (level < 1 || level > 5)
        core::Log::Errorf("card album: season {} card \"{}\" has level {}; clamped to 1..5", season,
                          c["name"].AsString(""), level);
      // Level 7 becomes 5, and a missing level, read as 0, becomes 1. The range must hold because
      // ReadBody takes a stored level outside 1..5 as damage.
      card.level = std::clamp(level, 1, 5);
      card.name = c["name"].AsString("");
      card.flash = c["flash"].AsBool(false);
      card.season = season;
      // Counted from 0, unlike season, which starts at 1.
      card.page = static_cast<int32_t>(i);
      page.cards.push_back(std::move(card));
    }
    album.pages.push_back(std::move(page));
  }
  // This only warns. The album is still returned and used.
  for (int32_t l : album.MissingLevels())
    core::Log::Warningf("card album: season {} has no card of {} stars; such rolls take the nearest level",
                        season, l);
  return album;
}

// [SECTION] season

SlotCardCollectMaster::SlotCardCollectMaster(const json::Node& entry) : SlotHotMaster(entry) {}

SlotCardCollectMaster::~SlotCardCollectMaster() {
  *alive_ = false;
}

// Builds the albums from the configuration first and then lays the saved progress over them. The
// order matters: ReadRecord reads album files only for albums that already exist, and the season
// index can be checked only once their number is known.
void SlotCardCollectMaster::Init() {
  CheckCatch();
  albums.clear();
  // All seasons are checked before any is parsed, so a partial download never leaves some albums
  // built and others not.
  for (int32_t s = 1; s <= kSeasons; ++s) {
    // An unfinished download stops here; the next refresh tries again.
    if (!AssetManager::AssetReady("pack_cardseason" + std::to_string(s), false)) return;
  }
  for (int32_t s = 1; s <= kSeasons; ++s) {
    const std::string pkg = "pack_cardseason" + std::to_string(s);
    if (!SlotTools::AddPackage(pkg)) {
      core::Log::Errorf("card album: the package \"{}\" cannot be registered; its season is left out", pkg);
      continue;
    }
    const std::optional<std::string> text = AssetManager::GetFileText(pkg, "config.json");
    if (!text) {
      core::Log::Errorf("card album: \"{}\" has no \"config.json\"; its season is left out", pkg);
      continue;
    }
    if (auto album = ParseSeason(*text, s)) albums.push_back(std::move(*album));
  }
  SlotHotMaster::Init();
  // An index from 0, so a player without a usable record begins with the second album, if there is
  // one.
  currentSeason = 1;
  // Every generation is read from the state before any: a damaged one leaves nothing behind.
  const RecordFields fresh = Fields();
  bool whole = false;
  SlotDB::ReadDB(
      name,
      [this, &fresh, &whole](core::ByteReader& r, int32_t, int32_t salt) {
        // An earlier attempt may have stopped halfway, with some fields already overwritten.
        // Albums are not part of the snapshot, as ReadBody replaces an album only when it was read
        // whole.
        SetFields(fresh);
        ReadRecord(r, salt);
        whole = r.ok();
      },
      SlotDB::kAnyVersion, "the album's season, bags and history start over");
  // Covers both a missing record, where the callback never set the flag, and one where the last
  // attempt failed.
  if (!whole) {
    SetFields(fresh);
    currentSeason = 1;
  }
  if (albums.empty() || currentSeason < 0 || currentSeason >= static_cast<int32_t>(albums.size()))
    currentSeason = std::clamp(currentSeason, 0, std::max(0, static_cast<int32_t>(albums.size()) - 1));
  // Zero means no season has started yet. This must come before MakeValid, which would otherwise
  // see a season that ended long ago and move on to the next one.
  if (seasonStartTime == 0) seasonStartTime = SlotTools::Today(0, 0, 0);
  MakeValid();
  // Both are numbered from 1 while currentSeason is an index from 0, so the screens open on the
  // season being played.
  nowversion = currentSeason + 1;
  nowSelected = currentSeason + 1;
  // Repeated because the albums now exist and currentSeason may have changed, and the result
  // depends on both.
  CheckCatch();
  if (IsUnlocked() && Valid()) RegisterSpinHandlers();
}

void SlotCardCollectMaster::RegisterSpinHandlers() {
  // Init can run more than once. Without this test each run would add another pair of handlers,
  // and one bet would be counted several times.
  if (!gameHandlers().empty()) return;
  // An event may arrive after this object is disposed or destroyed. The handlers check the flag
  // through a weak pointer before they touch any member.
  std::weak_ptr<bool> alive = alive_;
  RegisterGameEvent("bet", [this, alive](const UniValue& v) {
    auto a = alive.lock();
    // Bets sent as any other type than uint64_t are ignored.
    if (a && *a && v.type() == typeid(uint64_t)) OnBet(v.Get<uint64_t>());
  });
  RegisterGameEvent("collect-fragments", [this, alive](const UniValue& v) {
    if (auto a = alive.lock(); a && *a) OnCollectFragments(static_cast<std::string>(v));
  });
}

// Clearing the flag at the end turns the event handlers and the pending prize steps into no-ops,
// even while the object itself still exists.
void SlotCardCollectMaster::Dispose() {
  SlotHotMaster::Dispose();
  myPack.reset();
  if (window) {
    window->RemoveFromParent();
    window->Dispose();
    window.reset();
  }
  *alive_ = false;
}

// Starts the next season, wrapping to the first after the last: with two albums, index 1 goes to
// 0. The index moves first, so the album cleared is the one about to be played, and the one just
// left keeps its cards. Unopened bags and the history are lost.
void SlotCardCollectMaster::Reset() {
  currentSeason += 1;
  if (currentSeason >= static_cast<int32_t>(albums.size())) currentSeason = 0;
  seasonStartTime = SlotTools::Today(0, 0, 0);
  if (Album* a = PlayAlbum()) a->Reset();
  cardBags.clear();
  hiss.clear();
  maxBetCount = simpleBetCount = random_1 = random_2 = prizeLevel = 0;
  freePackCount = 3;
  collectFirst = true;
  nowversion = currentSeason + 1;
  nowSelected = currentSeason + 1;
}

// Falls below zero once the season is over, so callers that display it must handle that.
int32_t SlotCardCollectMaster::LeftTime() {
  return seasonStartTime + seasonDuration - SlotTools::GetNowTime();
}

// The end itself no longer counts: with a start of 1000 and a duration of 500, the last valid time
// is 1499.
bool SlotCardCollectMaster::Valid() {
  return SlotTools::GetNowTime() < seasonStartTime + seasonDuration;
}

// Moves on by one season however long the player was away, since Reset starts the new one today.
void SlotCardCollectMaster::MakeValid() {
  if (seasonStartTime + seasonDuration < SlotTools::GetNowTime()) Reset();
}

void SlotCardCollectMaster::Save() {
  // Before Init has run the members hold no loaded progress, and saving them would overwrite the
  // stored record with blanks.
  if (!init) return;
  SlotDB::SaveDB(name, kRecordVersion,
                 [this](core::ByteWriter& w, int32_t, int32_t salt) { WriteRecord(w, salt); });
}

// The order here is the format that ReadRecord expects. The bet counters and prizeLevel are not
// stored, so they do not survive a restart.
void SlotCardCollectMaster::WriteRecord(core::ByteWriter& w, int32_t salt) const {
  WriteSalted(w, startTime, salt);
  WriteSalted(w, endTime, salt);
  WriteSalted(w, innerStartTime, salt);
  WriteSalted(w, innerEndTime, salt);
  WriteSalted(w, completeCount, salt);
  SlotDB::WriteBool(w, end);
  WriteSalted(w, currentSeason, salt);
  WriteSalted(w, freePackCount, salt);
  WriteSalted(w, static_cast<int32_t>(hiss.size()), salt);
  for (const CardHis& h : hiss) {
    WriteSalted(w, h.season, salt);
    WriteSalted(w, h.level, salt);
    WriteSalted(w, h.time, salt);
    SlotDB::WriteUTF8(w, h.name);
    SlotDB::WriteUTF8(w, h.source);
    SlotDB::WriteBool(w, h.isFlash);
  }
  WriteSalted(w, static_cast<int32_t>(albums.size()), salt);
  // The record holds only the number of albums. Their cards go to separate files, so each save of
  // the season also rewrites every album.
  for (size_t i = 0; i < albums.size(); ++i)
    albums[i].Save(static_cast<int32_t>(i));
  WriteSalted(w, static_cast<int32_t>(cardBags.size()), salt);
  for (const CardBag& b : cardBags) {
    WriteSalted(w, b.level, salt);
    SlotDB::WriteUTF8(w, b.source);
  }
  WriteSalted(w, seasonStartTime, salt);
  SlotDB::WriteBool(w, collectFirst);
  WriteSalted(w, random_1, salt);
  WriteSalted(w, random_2, salt);
}

// Fills the members directly as it goes, so a failure leaves them half changed. The caller must
// restore them, as Init does with SetFields.
void SlotCardCollectMaster::ReadRecord(core::ByteReader& r, int32_t salt) {
  // Kept apart from startTime and endTime, which describe the event as configured now. The two
  // pairs are compared at the end.
  const int32_t storedStart = ReadSalted(r, salt);
  const int32_t storedEnd = ReadSalted(r, salt);
  innerStartTime = ReadSalted(r, salt);
  innerEndTime = ReadSalted(r, salt);
  completeCount = ReadSalted(r, salt);
  end = SlotDB::ReadBool(r);
  currentSeason = ReadSalted(r, salt);
  freePackCount = ReadSalted(r, salt);
  hiss.clear();
  const int32_t n = SlotDB::BoundedCount(ReadSalted(r, salt), r, kHisBytes);
  for (int32_t i = 0; i < n && r.ok(); ++i) {
    CardHis h;
    h.season = ReadSalted(r, salt);
    h.level = ReadSalted(r, salt);
    h.time = ReadSalted(r, salt);
    h.name = SlotDB::ReadUTF8(r);
    h.source = SlotDB::ReadUTF8(r);
    h.isFlash = SlotDB::ReadBool(r);
    if (r.ok() && (h.season < 1 || h.season > kSeasons || h.level < 1 || h.level > 5)) {
      SlotDB::MarkDamaged(r, fmt::format("a history card of season {} and level {}", h.season, h.level));
      return;
    }
    // Goes through AddHis so that a record with more entries than the cap keeps only the newest.
    if (r.ok()) AddHis(std::move(h));
  }
  const int32_t m = ReadSalted(r, salt);
  // Albums the configuration does not have are not read.
  for (int32_t i = 0; i < std::min<int32_t>(m, static_cast<int32_t>(albums.size())); ++i)
    albums[static_cast<size_t>(i)].Read(i);
  cardBags.clear();
  const int32_t k = SlotDB::BoundedCount(ReadSalted(r, salt), r, kBagBytes);
  for (int32_t i = 0; i < k && r.ok(); ++i) {
    CardBag b;
    b.level = ReadSalted(r, salt);
    b.source = SlotDB::ReadUTF8(r);
    if (r.ok() && (b.level < 1 || b.level > 5)) {
      SlotDB::MarkDamaged(r, fmt::format("a bag of level {}", b.level));
      return;
    }
    if (r.ok()) cardBags.push_back(std::move(b));
  }
  seasonStartTime = ReadSalted(r, salt);
  collectFirst = SlotDB::ReadBool(r);
  random_1 = ReadSalted(r, salt);
  random_2 = ReadSalted(r, salt);
  // Tests against kSeasons, not the albums really loaded. Init narrows the index to those
  // afterwards.
  if (r.ok() && (currentSeason < 0 || currentSeason >= kSeasons || freePackCount < 0 || completeCount < 0))
    SlotDB::MarkDamaged(r, fmt::format("season {} with {} free packs", currentSeason, freePackCount));
  if (!r.ok()) return;
  // The event now has other dates than when this was saved, so it starts over. This has to wait
  // until the record and albums are read, because Reset steps on from the stored season and clears
  // the next album in memory. completeCount and end keep their stored values.
  if (storedStart != startTime || storedEnd != endTime) {
    innerStartTime = -1;
    innerEndTime = -1;
    Reset();
  }
}

// The values are matched by position with the members of RecordFields, so both must keep the same
// order. A new stored field belongs here, in SetFields, in WriteRecord and in ReadRecord.
SlotCardCollectMaster::RecordFields SlotCardCollectMaster::Fields() const {
  return {innerStartTime, innerEndTime, completeCount,   end,          currentSeason, freePackCount,
          hiss,           cardBags,     seasonStartTime, collectFirst, random_1,      random_2};
}

// Copies the lists instead of moving them, because one snapshot may be restored several times
// during a load.
void SlotCardCollectMaster::SetFields(const RecordFields& f) {
  innerStartTime = f.innerStartTime;
  innerEndTime = f.innerEndTime;
  completeCount = f.completeCount;
  end = f.end;
  currentSeason = f.currentSeason;
  freePackCount = f.freePackCount;
  hiss = f.hiss;
  cardBags = f.cardBags;
  seasonStartTime = f.seasonStartTime;
  collectFirst = f.collectFirst;
  random_1 = f.random_1;
  random_2 = f.random_2;
}

void SlotCardCollectMaster::CheckCatch() {
  // Rolls, completions and screens index the albums, so all four must be there.
  isCatch = SlotTools::AddPackage(package.empty() ? kPackage : package) != nullptr &&
            SlotTools::AddPackage("pack_cardseason" + std::to_string(currentSeason + 1)) != nullptr &&
            static_cast<int32_t>(albums.size()) == kSeasons;
}

// Null when no album fits the index, so callers must check. The pointer goes stale when Init
// rebuilds albums.
SlotCardCollectMaster::Album* SlotCardCollectMaster::PlayAlbum() {
  if (currentSeason < 0 || currentSeason >= static_cast<int32_t>(albums.size())) return nullptr;
  return &albums[static_cast<size_t>(currentSeason)];
}

// The album on screen, which can differ from the one being played. nowSelected starts at 1, so 0
// gives null.
SlotCardCollectMaster::Album* SlotCardCollectMaster::ShownAlbum() {
  const int32_t i = nowSelected - 1;
  if (i < 0 || i >= static_cast<int32_t>(albums.size())) return nullptr;
  return &albums[static_cast<size_t>(i)];
}

std::string SlotCardCollectMaster::PageIconUrl(int32_t selected) {
  return selected == 1 ? "ui://pf08jx3iq6hc7x" : selected == 2 ? "ui://ic4svgpmh5y72n" : "";
}

std::string SlotCardCollectMaster::PageIconItem(int32_t selected) {
  // The page addresses name an item without its package; both items live in the activity package.
  const std::string url = PageIconUrl(selected);
  return url.empty() ? url : std::string("ui://") + kPackage + "/" + url.substr(5);
}

void SlotCardCollectMaster::DrawPageIcon(const std::shared_ptr<ui::Component>& c, int32_t selected,
                                         const std::string& anim) {
  if (!c) return;
  auto l = c->Child<ui::SkeletonLoader>("icon");
  const std::string url = PageIconItem(selected);
  if (!l) return;
  l->SetVisible(!url.empty());
  if (url.empty()) return;
  l->SetUrl(url);
  l->SetAnimation(anim, true);
}

// Drops the oldest entry, which sits at the front. One erase is enough because each call adds just
// one.
void SlotCardCollectMaster::AddHis(CardHis his) {
  hiss.push_back(std::move(his));
  if (hiss.size() > kHistoryCap) hiss.erase(hiss.begin());
}

// [SECTION] grants

namespace {

// The icon belongs to the screen that shows it: what it lacks is left alone.
void IconPage(const ui::Ptr<ui::Button>& icon, std::string_view controller, std::string_view page) {
  auto c = icon->FindController(controller);
  if (c && c->PageIndex(page) >= 0) c->SetSelectedPage(page);
}

}  // namespace

void SlotCardCollectMaster::InitIcon(std::shared_ptr<ui::Button> button, bool inTheme) {
  SlotHotMaster::InitIcon(button, inTheme);
  if (ui::Alive(icon)) {
    if (auto bar = icon->FindChild("progressbar")) bar->SetVisible(false);
  }
  // Shows bags that were already waiting when the icon is created, without needing a new grant.
  UpdateIcon();
}

void SlotCardCollectMaster::UpdateIcon() {
  const int32_t n = GetCardBagsCount();
  // Sent before the icon is checked, so listeners get the new count even when this icon is not on
  // screen.
  SlotEvent::Trigger("update-card-btn", std::any(n));
  if (!ui::Alive(icon)) return;
  IconPage(icon, "c1", "progress");
  IconPage(icon, "notice", n > 0 ? "yes" : "no");
  // With no bags the old number stays in the field; the notice controller is set to "no" instead.
  if (auto tip = std::dynamic_pointer_cast<ui::TextField>(icon->FindChild("tip_num")); tip && n > 0)
    tip->SetText(std::to_string(n));
}

// The type becomes the bag's level and must be 1 to 5: ReadRecord takes a stored bag outside that
// range as damage and rejects the whole record.
void SlotCardCollectMaster::PopupGetBag(int32_t type, int32_t count, std::string source, Action listener,
                                        Action closeListener, bool popup) {
  if (count < 1) {
    core::Log::Warningf("card album: a grant of {} bags from \"{}\" gives none", count, source);
    if (listener) listener();
    if (closeListener) closeListener();
    return;
  }
  // One entry per bag, so a grant of 3 adds three equal entries and each bag can be taken out on
  // its own.
  for (int32_t i = 0; i < count; ++i)
    cardBags.push_back(CardBag{type, source});
  UpdateIcon();
  // The bags are already in the list at this point. Without the packages only the popup is
  // skipped, and the callbacks run so that the caller's flow goes on.
  if (!IsCatched()) {
    if (listener) listener();
    if (closeListener) closeListener();
    return;
  }
  SlotUIMaster::Inst().Trigger(SlotUIMSG::UPDATE_CARDBAG);
  SlotEvent::Trigger("update-card-btn", std::any(GetCardBagsCount()));
  if (!popup) return;
  OpenBagWindow(type, count, source, std::move(listener), std::move(closeListener));
}

// [SECTION] completion

void SlotCardCollectMaster::CheckCompletion(Action listener) {
  Album* album = PlayAlbum();
  // Shared because the popups are answered after this function has returned.
  auto queue = std::make_shared<std::vector<int32_t>>();
  if (album) {
    for (size_t i = 0; i < album->pages.size(); ++i) {
      Page& p = album->pages[i];
      // IsCompleted is true for a page with no cards, so without the first test such a page would
      // pay a prize.
      if (!p.cards.empty() && p.IsCompleted()) {
        p.Collected();
        queue->push_back(static_cast<int32_t>(i));
      }
    }
  }
  // The step holds itself weakly; each prize popup's callback holds it until it runs.
  auto next = std::make_shared<std::function<void(size_t)>>();
  std::weak_ptr<std::function<void(size_t)>> weakNext = next;
  std::weak_ptr<bool> alive = alive_;
  *next = [this, alive, queue, weakNext, listener = std::move(listener)](size_t k) {
    auto a = alive.lock();
    // Also ends the chain when the owner is gone. With pages 0 and 2 completed, the steps are k =
    // 0, k = 1, and at k = 2 the listener runs, once.
    if (!a || !*a || k >= queue->size()) {
      if (listener) listener();
      return;
    }
    PopupCollectPrize((*queue)[k], false, [self = weakNext.lock(), k] {
      if (self) (*self)(k + 1);
    });
  };
  (*next)(0);
}

// Here level is the index of a page in the album, not a star level. With end set, the page is
// neither marked as paid nor given its icon, but the coins are still offered.
void SlotCardCollectMaster::PopupCollectPrize(int32_t level, bool end, Action listener) {
  Album* album = PlayAlbum();
  if (!album || level < 0 || level >= static_cast<int32_t>(album->pages.size())) {
    if (listener) listener();
    return;
  }
  Page& page = album->pages[static_cast<size_t>(level)];
  // The configured prize is a multiple of the bet: a prize of 20 at a bet of 1000 pays 20000. A
  // negative prize is cut to 0 first, as the unsigned cast would turn it into a huge sum.
  const uint64_t coins = static_cast<uint64_t>(std::max(0, page.prizes.empty() ? 0 : page.prizes[0].count)) *
                         SlotTools::HistoryBet();
  if (!end) page.isCollectedPrize = true;
  CardStats::Count("pages completed");
  auto win = SlotTools::CreatePopupWindow(kPackage, "popup_card_open", {}, true, false, false);
  auto content = win ? win->content() : nullptr;
  // Runs after the page's coins are paid. When this was the last unpaid page the album prize
  // follows and takes over the listener; otherwise the listener runs directly. The album's own
  // mark keeps that prize from being offered twice.
  auto after = [this, album, listener = std::move(listener)] {
    bool all = !album->pages.empty();
    for (const Page& p : album->pages)
      all = all && p.isCollectedPrize;
    if (all && !album->isCollectedPrize) {
      PopupEndPrize(listener);
    } else if (listener) {
      listener();
    }
  };
  if (!content) {
    // No window to show it in: paid at once.
    SlotPlayer::Inst()->UpdateGold(num::BigInt(coins), true);
    CardStats::Book("page prize", num::BigInt(coins));
    after();
    return;
  }
  SlotTools::ShowPopupWindow(win, "popup_open");
  cardui::Page(content, "c1", "finish");
  SlotAudio::Inst().PlaySound("open_bg");
  if (!end) {
    DrawPageIcon(content, nowSelected, page.name);
  }
  cardui::Text(content, "coin", SlotTools::FormatGoldUnit(num::BigInt(coins), 0, 11));
  auto collect = content->Child<ui::Button>("bt_collect");
  const std::string path = "window:popup_card_open/bt_collect";
  CardStats::Offer(path);
  // The button belongs to this window, so a strong pointer in its click callback would make the
  // window keep itself alive.
  std::weak_ptr<ui::Window> weak = win;
  std::weak_ptr<ui::Component> weakContent = content;
  // The page is marked paid: its coins are owed until the collect, saved with the mark.
  const std::string debt = "album:page" + std::to_string(level);
  PrizeDebt::Owe(debt, num::BigInt(coins));
  SlotCommit::Touch();
  cardui::OnClick(collect, [weak, weakContent, coins, after, path, debt] {
    auto w = weak.lock();
    auto c = weakContent.lock();
    if (!w || !c) return;
    CardStats::WithdrawPrefix(path);
    // Blocks a second tap while the coins fly, which would pay the prize again.
    if (auto b = c->Child<ui::Button>("bt_collect")) b->SetTouchable(false);
    // Settled in the same handler that credits the coins. A debt left standing would count the sum
    // as still owed after it was paid.
    PrizeDebt::Settle(debt);
    SlotPlayer::Inst()->UpdateGold(num::BigInt(coins), true);
    CardStats::Book("page prize", num::BigInt(coins));
    SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_START, std::any(w));
    // The balance has already changed; this is only the animation. Its callback may report several
    // times, and just the last report closes the window and continues the chain.
    SlotTools::CreateCoinAction(c->Child<ui::Object>("n15"), coins, [weak, after](bool last) {
      if (!last) return;
      SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_END);
      if (auto w2 = weak.lock()) SlotTools::ClosePopupWindow(w2, true);
      after();
    });
  });
}

void SlotCardCollectMaster::PopupEndPrize(Action listener) {
  Album* album = PlayAlbum();
  if (!album) {
    if (listener) listener();
    return;
  }
  // Marked before the popup opens, so a page prize finishing in the meantime does not start a
  // second album prize.
  album->isCollectedPrize = true;
  CardStats::Count("album prizes");
  // The popup may pay more than the configured amount, so the booked sum is the change in balance:
  // from 1000 to 1500 books 500.
  const num::BigInt before = SlotPlayer::Inst()->GetGold();
  SlotTools::PopupCommonCollect(
      "card-endPrize", {{"coin", static_cast<uint64_t>(std::max(0, album->prizes.count))}},
      [before, listener = std::move(listener)] {
        // What the collect popup credited, a doubled collect included.
        CardStats::Book("album prize", SlotPlayer::Inst()->GetGold() - before);
        if (listener) listener();
      },
      -1, true, false);
}
