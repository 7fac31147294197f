#pragma once
// SlotCardCollectMaster: the card album activity ("pack_cardmain"). Cards of
// one to five stars come out of card bags (spin drops and other features'
// grants) into the season albums; a page whose every card has an unspent copy
// pays coins, an album whose every page has paid pays once more. A season
// lasts 30 days from a local midnight.
//
// Sections: [model] pages, albums, bags, history; [season] Init, the clock and
// the records (SlotCardCollectMaster.cpp); [bags] drops, grants, the bag
// window and the reveal (SlotCardCollectBags.cpp); [screens] the album, its
// pages, the offer and the rules (SlotCardCollectScreens.cpp); [wheel] the
// free card-pack wheel (SlotCardCollectWheel.cpp).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/Prize.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/Card.h"
#include "SlotCore/SlotCore/SlotActivity/SlotHotMaster.h"
#include "platform/json/Node.h"

namespace core {
class ByteReader;
class ByteWriter;
}  // namespace core
namespace ui {
class Button;
class Component;
class List;
class Window;
}  // namespace ui
class RoundWheel;

class SlotCardCollectMaster : public SlotHotMaster {
 public:
  using Action = std::function<void()>;

  // [model]
  class Page {
   public:
    int32_t GetCollectCount() const;
    int32_t GetCardCollectCount() const { return GetCollectCount(); }
    int32_t GetLeftCount() const;
    bool IsCompleted() const;
    void Collected() { CollectOnce(); }
    void CollectOnce();
    std::vector<Card*> GetCollectCards(int32_t level);
    std::vector<Card*> GetNoCollectCards(int32_t level);
    int32_t GetNewCount() const;
    void Reset();
    std::string GetPath() const;

    int32_t season = 1;
    std::string name;
    std::vector<Card> cards;
    std::vector<SlotPrize> prizes;
    bool isCollectedPrize = false;
  };

  class Album {
   public:
    std::vector<Card*> GetCollectCards(int32_t level);
    std::vector<Card*> GetNocoolectCards(int32_t level);
    void Reset();
    // The album's record "packcardmain" + id.
    void Read(int32_t id);
    void Save(int32_t id) const;
    void ReadBody(core::ByteReader& r, int32_t salt);
    void WriteBody(core::ByteWriter& w, int32_t salt) const;
    int32_t CardCount() const;
    // Cards with a copy received.
    int32_t HavedCount() const;
    // The levels 1..5 with no card at all.
    std::vector<int32_t> MissingLevels() const;

    std::string package;
    int32_t duration = 0;
    std::vector<Page> pages;
    SlotPrize prizes{"coin", 0, false};
    bool isCollectedPrize = false;
    bool isCompleted = false;
  };

  struct CardBag {
    int32_t level = 1;
    std::string source;
  };

  struct CardHis {
    CardHis(int32_t season, int32_t level, std::string name, std::string source, int32_t time, bool isFlash)
        : season(season),
          level(level),
          name(std::move(name)),
          source(std::move(source)),
          time(time),
          isFlash(isFlash) {}
    CardHis() = default;
    std::string GetPath() const;

    int32_t season = 0;
    int32_t level = 0;
    std::string name;
    std::string source;
    int32_t time = 0;
    bool isFlash = false;
  };

  static constexpr const char* kPackage = "pack_cardmain";
  static constexpr int32_t kSeasons = 4;
  static constexpr int32_t kSeasonDuration = 2592000;
  static constexpr size_t kHistoryCap = 20;

  SlotCardCollectMaster() = default;
  explicit SlotCardCollectMaster(const json::Node& entry);
  ~SlotCardCollectMaster() override;

  // One season's album from its "config.json" text; nullopt (logged) when
  // the text is not a JSON album. Card levels are clamped to 1..5.
  static std::optional<Album> ParseSeason(const std::string& text, int32_t season);

  // [season] The activity's operations.
  void Init() override;
  void Dispose() override;
  void Reset() override;
  int32_t LeftTime() override;
  bool Valid() override;
  void Save() override;
  void Show() override;
  void MakeValid() override;
  int32_t GetCollectableCount() override { return 0; }
  void CheckCatch() override;
  void PopupGetBag(int32_t type, int32_t count, std::string source, Action listener, Action closeListener,
                   bool popup) override;
  void InitIcon(std::shared_ptr<ui::Button> icon, bool inTheme) override;

  int32_t GetCardBagsCount() const { return static_cast<int32_t>(cardBags.size()); }
  void UpdateIcon();
  void AddHis(CardHis his);
  // Spends one copy of each card of every complete page of the album in
  // play, then shows their prizes one after another, then listener.
  void CheckCompletion(Action listener);
  void PopupCollectPrize(int32_t level, bool end, Action listener);
  void PopupEndPrize(Action listener);
  // The album in play, or null while the albums are not loaded.
  Album* PlayAlbum();
  // The album the screens show (index nowSelected - 1), or null.
  Album* ShownAlbum();

  // The activity record, as SlotDB::SaveDB / ReadDB hand it over.
  void WriteRecord(core::ByteWriter& w, int32_t salt) const;
  void ReadRecord(core::ByteReader& r, int32_t salt);

  // [bags]
  void OnBet(uint64_t bet);
  void UpdateProgress();
  void OnCollectFragments(const std::string& name);
  // The five cards of a bag, already credited.
  std::vector<Card*> ProduceBagPrize(int32_t level);
  // The star levels of a bag's five cards; rolls (1..100) default to the game's random.
  static std::vector<int32_t> RollStars(int32_t level, const std::function<int()>& rolls = {});
  // One card of level L from the album in play, credited; null with no card at all.
  Card* PickCard(int32_t level);
  void OpenBag(int32_t level, const std::string& source, Action listener);
  // Takes the newest bag of that level out of the list; false when none.
  bool TakeBag(int32_t level, CardBag& out);
  int32_t BagCount(int32_t level) const;

  // [screens]
  void ShowAlbum(int32_t season);
  void OnBind(const std::shared_ptr<ui::Component>& content, int32_t season);
  void BindVersionCard(const std::shared_ptr<ui::Component>& content);
  void VersionCardClick(const std::shared_ptr<ui::Component>& content, const std::shared_ptr<ui::Button>& btn,
                        int32_t index);
  void SetBeforeCard(const std::shared_ptr<ui::Component>& content, int32_t i);
  void ShowPages(int32_t page, int32_t season, const std::shared_ptr<ui::List>& pageList, Action listener);
  void BindCard(const std::shared_ptr<ui::Component>& icon, Card& card, bool isPopup);
  void PopupRules();
  void PopupPurchase(Action listener);
  void PopupPageList();
  // Coins of the offer: what bill 4's price buys at the history bet.
  static uint64_t OfferCoins();
  // Whole days of a countdown.
  static int32_t DaysLeft(int32_t seconds) { return seconds > 0 ? seconds / 86400 : 0; }

  // [wheel]
  void FreeWheel(const std::shared_ptr<ui::Button>& btn);
  void PopupFreeWheel(Action listener);
  static RoundWheel& Wheel();

  // The page pictures' item for a season shown.
  static std::string PageIconUrl(int32_t selected);
  // The same as an item address the UI resolves (empty for no picture).
  static std::string PageIconItem(int32_t selected);
  // The loader "icon" of c shows the page picture of that name.
  static void DrawPageIcon(const std::shared_ptr<ui::Component>& c, int32_t selected,
                           const std::string& anim);

  int32_t currentSeason = 0;
  int32_t seasonStartTime = 0;
  int32_t seasonDuration = kSeasonDuration;
  std::shared_ptr<ui::Button> myPack;
  std::shared_ptr<ui::Window> window;
  int32_t maxBetCount = 0;
  int32_t simpleBetCount = 0;
  int32_t random_1 = 0;
  int32_t random_2 = 0;
  int32_t prizeLevel = 0;
  bool collectFirst = true;
  std::string lastMusic;
  std::vector<Album> albums;
  std::vector<CardBag> cardBags;
  std::vector<CardHis> hiss;
  int32_t baseCount = 1;
  int32_t freePackCount = 3;
  int32_t nowversion = 2;
  int32_t nowSelected = 2;

 private:
  // What the master's own record holds.
  struct RecordFields {
    int32_t innerStartTime, innerEndTime, completeCount;
    bool end;
    int32_t currentSeason, freePackCount;
    std::vector<CardHis> hiss;
    std::vector<CardBag> cardBags;
    int32_t seasonStartTime;
    bool collectFirst;
    int32_t random_1, random_2;
  };
  RecordFields Fields() const;
  void SetFields(const RecordFields& f);
  void RegisterSpinHandlers();
  void BindBagButtons(const std::weak_ptr<ui::Component>& content);
  void RefreshBar(const std::shared_ptr<ui::Component>& content, const Album* album);

  void OpenBagWindow(int32_t type, int32_t count, const std::string& source, Action listener,
                     Action closeListener);

  // Set while the object lives: delayed UI steps check it before they run.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
