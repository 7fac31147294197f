/*
 * Lays out items in a column, row or grid and recycles their objects through a pool keyed by URL.
 * A plain list has one child per item and lays them all out again as children change. A virtual
 * list computes line positions from item sizes, then binds objects just for the lines near the
 * view, with bound_ mapping item index to object. Changing the count or refreshing returns the
 * bound objects to the pool and binds again. Geometry must be current before a virtual layout, so
 * LayoutVirtual computes it first.
 */
#include "platform/ui/List.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/Stage.h"

namespace ui {

List::List() : scroll_(std::make_unique<ScrollPane>(*this)) {
  clip = true;
}

List::~List() = default;

void List::SetVirtual() {
  if (virtual_) return;
  // Runs while the list is still plain, so the existing children become stock for the virtual
  // layout.
  RemoveChildrenToPool();
  virtual_ = true;
  geometryDirty_ = true;
}

std::string List::UrlFor(int index) const {
  return provider_ ? provider_(index) : defaultItem;
}

Vec2 List::ItemSize(const std::string& url) {
  auto it = sizeCache_.find(url);
  if (it != sizeCache_.end()) return it->second;
  Vec2 size{0, 0};
  if (Stage* s = Stage::Current())
    if (auto item = s->packages().ItemByUrl(url); item && item->node.size) size = *item->node.size;
  // A failed lookup is cached as 0 by 0 too, so it is not tried again for this URL.
  sizeCache_[url] = size;
  return size;
}

int List::pooledCount() const {
  int n = 0;
  for (const auto& [url, objs] : pool_)
    n += static_cast<int>(objs.size());
  return n;
}

Ptr<Object> List::TakeFromPool(const std::string& url) {
  auto& objs = pool_[url];
  if (!objs.empty()) {
    Ptr<Object> o = std::move(objs.back());
    objs.pop_back();
    return o;
  }
  Ptr<Object> o;
  if (Stage* s = Stage::Current(); s && !url.empty()) o = s->packages().CreateObjectFromUrl(url);
  if (!o) {
    if (url.empty()) core::Log::Errorf("ui: list {}: no item URL; an empty item is used", Path());
    o = std::make_shared<Component>();
    Vec2 size = ItemSize(url);
    o->SetSize(size.x, size.y);
  }
  return o;
}

void List::ReturnToPool(Ptr<Object> obj) {
  // The object is passed by value, which keeps it alive while the parent lets go of it.
  if (obj->parent() == this) RemoveChild(*obj);
  const auto& item = obj->sourceItem();
  // Filed under the URL of the item it was made from, or under an empty key when it has none.
  pool_[item ? item->url() : std::string()].push_back(obj);
}

void List::Render(int index, const Ptr<Object>& obj) {
  ++renderCount_;
  if (renderer_) renderer_(index, obj);
}

void List::RemoveChildrenToPool() {
  // A copy, because returning an object removes it from the children being walked.
  auto kids = children();
  for (auto& c : kids)
    ReturnToPool(c);
  bound_.clear();
}

void List::OnChildAdded(Object&) {
  // A virtual list sets positions itself in LayoutVirtual, where children come and go in the
  // middle of the pass.
  if (!virtual_) LayoutChildren();
}

void List::OnChildRemoved(Object&) {
  if (!virtual_) LayoutChildren();
}

Ptr<Object> List::AddItemFromPool(const std::string& url) {
  Ptr<Object> o = TakeFromPool(url.empty() ? defaultItem : url);
  AddChild(o);
  if (!virtual_) LayoutChildren();
  return o;
}

void List::SetNumItems(int n) {
  n = std::max(0, n);
  if (virtual_) {
    numItems_ = n;
    geometryDirty_ = true;
    // Every visible item renders again, as the count may have moved them.
    for (auto& [i, o] : bound_)
      ReturnToPool(o);
    bound_.clear();
    scroll_->Apply(scroll_->pos_);  // clamps to the new content and binds
    return;
  }
  while (numChildren() > n) {
    Ptr<Object> last = children().back();
    ReturnToPool(std::move(last));
  }
  while (numChildren() < n) {
    Ptr<Object> o = TakeFromPool(UrlFor(numChildren()));
    AddChild(o);
  }
  LayoutChildren();
  // A copy, so a renderer may add or remove children. Kept items are rendered again too, not just
  // new ones.
  auto kids = children();
  for (int i = 0; i < static_cast<int>(kids.size()); ++i)
    Render(i, kids[i]);
}

void List::RefreshVisible() {
  if (!virtual_) {
    auto kids = children();
    for (int i = 0; i < static_cast<int>(kids.size()); ++i)
      Render(i, kids[i]);
    return;
  }
  // Unbinding everything makes LayoutVirtual treat each visible item as fresh and render it again.
  for (auto& [i, o] : bound_)
    ReturnToPool(o);
  bound_.clear();
  LayoutVirtual();
}

Ptr<Object> List::ItemObject(int index) const {
  if (virtual_) {
    auto it = bound_.find(index);
    return it == bound_.end() ? nullptr : it->second;
  }
  return index >= 0 && index < numChildren() ? children()[index] : nullptr;
}

int List::ItemIndexOf(const Object& child) const {
  if (!virtual_) return GetChildIndex(child);
  // Child order says nothing of the item index here: the first child may show item 12.
  for (const auto& [i, o] : bound_)
    if (o.get() == &child) return i;
  return -1;
}

Vec2 List::contentSize() {
  if (virtual_) ComputeVirtualGeometry();
  return content_;
}

void List::LayoutChildren() {
  // Items sit at their content positions; the scroll offsets them all.
  float along = 0, cross = 0, lineExtent = 0, maxCross = 0;
  int col = 0;
  // For a grid of 2 columns, gap 10 and three items of 100 by 40, the positions are (0,0), (110,0)
  // and (0,50), and the content is 210 by 90.
  for (const auto& c : children()) {
    switch (layout) {
      case Layout::Column:
        c->SetPosition(0, along);
        along += c->height() + gap;
        maxCross = std::max(maxCross, c->width());
        break;
      case Layout::Row:
        c->SetPosition(along, 0);
        along += c->width() + gap;
        maxCross = std::max(maxCross, c->height());
        break;
      case Layout::Grid:
        c->SetPosition(cross, along);
        cross += c->width() + gap;
        lineExtent = std::max(lineExtent, c->height());
        maxCross = std::max(maxCross, cross - gap);
        if (++col >= columns) {
          col = 0;
          cross = 0;
          along += lineExtent + gap;
          lineExtent = 0;
        }
        break;
    }
  }
  // Adds a last line that is only partly filled, which the wrap above did not count.
  if (layout == Layout::Grid && col > 0) along += lineExtent + gap;
  // Takes off the gap added after the last line.
  float total = along > 0 ? along - gap : 0;
  content_ = layout == Layout::Row ? Vec2{total, maxCross} : Vec2{maxCross, total};
}

void List::ComputeVirtualGeometry() {
  if (!geometryDirty_) return;
  geometryDirty_ = false;
  lineStart_.clear();
  lineExtent_.clear();
  itemCross_.assign(static_cast<size_t>(numItems_), 0);
  // At least 1, or the loop below would never advance.
  const int perLine = layout == Layout::Grid ? std::max(1, columns) : 1;
  float along = 0, maxCross = 0;
  for (int first = 0; first < numItems_; first += perLine) {
    float extent = 0, cross = 0;
    for (int i = first; i < std::min(numItems_, first + perLine); ++i) {
      Vec2 s = ItemSize(UrlFor(i));
      // Offset of the item across its line, used by LayoutVirtual for columns and grids; a row
      // places its items at 0.
      itemCross_[i] = cross;
      if (layout == Layout::Row) {
        extent = std::max(extent, s.x);
        cross = std::max(cross, s.y);
      } else {
        extent = std::max(extent, s.y);
        cross += s.x + gap;
      }
    }
    lineStart_.push_back(along);
    lineExtent_.push_back(extent);
    along += extent + gap;
    maxCross = std::max(maxCross, layout == Layout::Row ? cross : cross - gap);
  }
  float total = along > 0 ? along - gap : 0;
  content_ = layout == Layout::Row ? Vec2{total, maxCross} : Vec2{maxCross, total};
}

void List::LayoutVirtual() {
  ComputeVirtualGeometry();
  const bool horizontal = layout == Layout::Row;
  const float pos = horizontal ? scroll_->posX() : scroll_->posY();
  const float view = horizontal ? width() : height();
  const int lines = static_cast<int>(lineStart_.size());
  // Lines that touch the view, plus one after them.
  int firstLine = 0;
  while (firstLine < lines && lineStart_[firstLine] + lineExtent_[firstLine] <= pos)
    ++firstLine;
  int lastLine = firstLine;
  while (lastLine + 1 < lines && lineStart_[lastLine + 1] < pos + view)
    ++lastLine;
  if (lastLine + 1 < lines) ++lastLine;
  const int perLine = layout == Layout::Grid ? std::max(1, columns) : 1;
  int firstItem = firstLine * perLine;
  // With no lines this is -1, so the binding loop does not run. Otherwise it stops at the last
  // item of a line that may be short.
  int lastItem = lines == 0 ? -1 : std::min(numItems_ - 1, (lastLine + 1) * perLine - 1);

  // Releasing comes first, so objects that scrolled out can be reused for the items that scroll
  // in.
  for (auto it = bound_.begin(); it != bound_.end();) {
    if (it->first < firstItem || it->first > lastItem) {
      ReturnToPool(it->second);
      it = bound_.erase(it);
    } else {
      ++it;
    }
  }
  for (int i = firstItem; i <= lastItem; ++i) {
    Ptr<Object> o;
    auto found = bound_.find(i);
    bool fresh = found == bound_.end();
    if (fresh) {
      o = TakeFromPool(UrlFor(i));
      int at = 0;
      // Counts the bound items with a lower index, which keeps children in item order: with 5 and
      // 6 bound, item 4 goes in at 0 and item 7 at 2.
      for (const auto& [j, obj] : bound_)
        if (j < i) ++at;
      AddChildAt(o, at);
      // Bound before Render, so the renderer can already find the item by index or by object.
      bound_[i] = o;
    } else {
      o = found->second;
    }
    int line = i / perLine;
    if (horizontal)
      o->SetPosition(lineStart_[line], 0);
    else
      o->SetPosition(itemCross_[i], lineStart_[line]);
    // Items that stay in view keep their content and are only moved, which keeps scrolling cheap.
    if (fresh) Render(i, o);
  }
}

void List::OnDispose() {
  Component::OnDispose();
  // Pooled objects are no longer children, so the list has to dispose them itself.
  for (auto& [url, objs] : pool_)
    for (auto& o : objs)
      o->Dispose();
  pool_.clear();
  bound_.clear();
  // Dropping the callbacks releases whatever they captured.
  renderer_ = nullptr;
  provider_ = nullptr;
  scroll_->onScrollEnd.Clear();
}

}  // namespace ui
