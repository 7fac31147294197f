/*
 * Turns the occupancy grid of a merge-and-blast board into pieces and keeps them in step as cells
 * fill up. InitPinata starts with single-cell pieces; TryMergePinata then adds cells to table_,
 * lays the whole table out again through YScan and JoinPass, and compares the result with the
 * pieces it holds. A piece whose rectangle is unchanged stays the same object and so keeps its
 * graphic. The caller gets the new pieces and the ones whose rectangles are gone.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataBoard.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/core/Log.h"

namespace {

using Lumo::YScanResult;

std::string LayoutText(const std::vector<YScanResult>& list) {
  std::string out;
  for (const auto& r : list)
    out += r.ToString() + "\n";
  return out;
}

// Joins rectangles of two or more rows that sit side by side in place and
// returns the leftovers cut off them.
std::vector<YScanResult> JoinPass(std::vector<YScanResult>& l) {
  // Leftovers are collected apart because growing l inside the loops would invalidate the
  // references a and b.
  std::vector<YScanResult> cut;
  const size_t n = l.size();
  for (size_t i = 0; i < n; ++i) {
    if (l[i].height < 2) continue;
    for (size_t j = i + 1; j < l.size(); ++j) {
      YScanResult& a = l[i];
      YScanResult& b = l[j];
      // a.width grows with each join, so the edge to match moves right. The first entry that does
      // not start at that edge ends the search for a, which makes the list order matter.
      if (a.x + a.width != b.x) break;
      if (b.height < 2) continue;
      // With a on rows 0 to 2 and b on rows 1 to 3, h is 3 + 3 - max(4, 2) = 2, the shared rows 1
      // and 2.
      const int32_t h = a.height + b.height - std::max(b.y + b.height - a.y, a.y + a.height - b.y);
      if (h < 2) continue;
      const int32_t joined = (a.width + b.width) * h;
      // A join must not yield less than either part: one-column pieces on rows 0 to 4 and 3 to 5
      // share 2 rows, and 2 x 2 = 4 cells is below the first one's 5, so both stay.
      if (joined < a.area() || joined < b.area()) continue;
      // Copied before a changes, so the leftover keeps a's old column and width. Its height is 0
      // when a is used up whole.
      YScanResult c(a);
      c.height = a.height - h;
      if (a.y == b.y) {
        b.y = a.y + h;
        c.y = a.y + h;
      } else if (a.y < b.y) {
        a.y = a.y + a.height - h;
        b.y = b.y + h;
      } else {
        c.y = a.y + h;
      }
      a.height = h;
      a.width += b.width;
      b.height -= h;
      cut.push_back(c);
    }
  }
  return cut;
}

}  // namespace

std::vector<YScanResult> Pinata::YScan(const Lumo::Grid<bool>& table, const std::string& kind) {
  core::Log::Debugf("table {}:\n{}", kind, Lumo::CollectionExtend::GoodString(table));
  Lumo::YScan scan(table);
  scan.Scan();
  std::vector<YScanResult> list = scan.GetScanResult();
  // JoinPass looks for a partner further down the list, so left neighbours have to come first.
  std::stable_sort(list.begin(), list.end(),
                   [](const YScanResult& a, const YScanResult& b) { return a.x < b.x; });
  core::Log::Debugf("scan res:\n{}", LayoutText(list));
  // Leftovers go to the end of the list, where the next pass can try them; those cut in the third
  // pass stay as they are.
  for (int pass = 0; pass < 3; ++pass) {
    std::vector<YScanResult> cut = JoinPass(list);
    list.insert(list.end(), cut.begin(), cut.end());
  }
  core::Log::Debugf("merge scan res:\n{}", LayoutText(list));
  return list;
}

PinataBoard::PinataBoard(const PinataConfigMap* config, std::string kind)
    : config_(config), kind_(std::move(kind)) {}

std::shared_ptr<Pinata> PinataBoard::CreatePinata(int32_t x, int32_t y, int32_t width, int32_t height) const {
  const PinataConfig* c = config_ ? FindPinataConfig(*config_, {width, height}) : nullptr;
  if (!c) {
    core::Log::Errorf(
        "try to create a {} which is't contained in config\n(width,height)-({}, {})\nconfig:\n{}", kind_,
        width, height, config_ ? PinataConfigText(*config_) : std::string());
    return nullptr;
  }
  return PinataCreateHelper::CreatePinata(x, y, width, height, graphicParent, c, PinataTwin::ForKind(kind_));
}

void PinataBoard::InitPinata(const Lumo::Grid<bool>& g) {
  oldPinatas.clear();
  tempPinatas.clear();
  // The cells of g become pieces but are not marked here: table_ takes only the size, its width
  // from the first row, and is filled by TryMergePinata.
  table_.clear();
  Lumo::CollectionExtend::Create(table_, g.empty() ? 0 : static_cast<int>(g.front().size()),
                                 static_cast<int>(g.size()), false);
  for (size_t r = 0; r < g.size(); ++r)
    for (size_t c = 0; c < g[r].size(); ++c)
      if (g[r][c])
        if (auto p = CreatePinata(static_cast<int32_t>(c), static_cast<int32_t>(r), 1, 1))
          oldPinatas.push_back(p);
}

PinataList PinataBoard::CreatePinatasByTable(const Lumo::Grid<bool>& table) const {
  PinataList out;
  for (const auto& r : Pinata::YScan(table, kind_)) {
    // Joins leave used-up rectangles of height 0 in the list.
    if (r.width == 0 || r.height == 0) continue;
    if (r.width == 1 || r.height != 1) {
      if (auto p = CreatePinata(r.x, r.y, r.width, r.height)) out.push_back(p);
      continue;
    }
    // One-row strips have no size of their own: a piece per cell.
    for (int32_t k = 0; k < r.width; ++k)
      if (auto p = CreatePinata(r.x + k, r.y, 1, 1)) out.push_back(p);
  }
  return out;
}

PinataBoard::Merge PinataBoard::TryMergePinata(const Lumo::Grid<bool>& nt) {
  // Cells are only ever added, and those outside the smaller of the two grids are ignored.
  for (size_t r = 0; r < table_.size() && r < nt.size(); ++r)
    for (size_t c = 0; c < table_[r].size() && c < nt[r].size(); ++c)
      table_[r][c] = table_[r][c] || nt[r][c];
  core::Log::Debugf("new table:\n{}table:\n{}", Lumo::CollectionExtend::GoodString(nt),
                    Lumo::CollectionExtend::GoodString(table_));
  const PinataList created = CreatePinatasByTable(table_);
  PinataList all = oldPinatas;
  all.insert(all.end(), tempPinatas.begin(), tempPinatas.end());
  PinataList kept;
  PinataList fresh;
  for (const auto& p : created) {
    // A match keeps the existing piece and drops the newly made double, which has no graphic yet.
    auto same = std::find_if(all.begin(), all.end(), [&p](const auto& q) { return q->PropertyEqual(*p); });
    if (same != all.end()) {
      kept.push_back(*same);
    } else {
      fresh.push_back(p);
    }
  }
  Merge m;
  // If two old pieces share a rectangle, only the first found is kept and the other is listed
  // here. Nothing is released; that is left to the caller.
  for (const auto& p : all)
    if (std::find(kept.begin(), kept.end(), p) == kept.end()) m.mergeFrom.push_back(p);
  oldPinatas = fresh;
  oldPinatas.insert(oldPinatas.end(), kept.begin(), kept.end());
  tempPinatas.clear();
  m.fresh = std::move(fresh);
  return m;
}

// Works in one direction: true when p2 has a rectangle that p1 lacks. Pieces found only in p1 do
// not count, so an empty p2 gives false.
bool PinataBoard::CheckDiff(const PinataList& p1, const PinataList& p2) {
  std::set<int32_t> keys;
  for (const auto& p : p1)
    keys.insert(p->DecimalKey());
  for (const auto& p : p2)
    if (!keys.count(p->DecimalKey())) return true;
  return false;
}
