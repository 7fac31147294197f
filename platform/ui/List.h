#pragma once
// List: items laid out in a column, a row or a grid, scrolled by its
// ScrollPane. A virtual list renders only the rows that touch its view, plus
// one, reusing pooled objects per item URL.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Component.h"

namespace ui {

class ScrollPane;

class List : public Component {
 public:
  enum class Layout { Column, Row, Grid };

  List();
  ~List() override;
  const char* typeName() const override { return "list"; }

  Layout layout = Layout::Column;
  int columns = 1;  // grids
  float gap = 0;
  std::string defaultItem;  // item URL when there is no provider

  void SetVirtual();
  bool isVirtual() const { return virtual_; }
  void SetItemRenderer(std::function<void(int, Ptr<Object>)> fn) { renderer_ = std::move(fn); }
  void SetItemProvider(std::function<std::string(int)> fn) { provider_ = std::move(fn); }

  // Virtual lists render the visible rows; others hold exactly n children,
  // each rendered once.
  void SetNumItems(int n);
  int numItems() const { return virtual_ ? numItems_ : numChildren(); }

  // [pool] Every child goes back to the pool of its item URL.
  void RemoveChildrenToPool();
  // An object for `url` (the default item when empty), reused from the pool
  // when there is one, added as the last child.
  Ptr<Object> AddItemFromPool(const std::string& url = {});
  int pooledCount() const;

  // Renders every visible item again.
  void RefreshVisible();
  // The child showing item `index`, or null when it is not rendered.
  Ptr<Object> ItemObject(int index) const;
  // The item index a child shows, or -1.
  int ItemIndexOf(const Object& child) const;
  int renderCount() const { return renderCount_; }  // renderer calls so far

  ScrollPane& scroll() { return *scroll_; }
  const ScrollPane& scroll() const { return *scroll_; }

  // Content size from the layout (all items, rendered or not).
  Vec2 contentSize();

  // Its view takes touches (to scroll) and clips its items.
  bool hitsSelf() const override { return true; }

 protected:
  void OnDispose() override;
  // A list that is not virtual lays out whatever joins or leaves it, the
  // children its package gives included.
  void OnChildAdded(Object& child) override;
  void OnChildRemoved(Object& child) override;

 private:
  friend class ScrollPane;
  void SetChildOffset(Vec2 v) { childOffset_ = v; }
  std::string UrlFor(int index) const;
  Vec2 ItemSize(const std::string& url);
  void DoLayout();  // positions the items and, for virtual lists, binds the visible rows
  void LayoutVirtual();
  void LayoutChildren();
  void ComputeVirtualGeometry();
  Ptr<Object> TakeFromPool(const std::string& url);
  // By value: the caller's reference may be the child slot it removes.
  void ReturnToPool(Ptr<Object> obj);
  void Render(int index, const Ptr<Object>& obj);

  bool virtual_ = false;
  int numItems_ = 0;
  std::function<void(int, Ptr<Object>)> renderer_;
  std::function<std::string(int)> provider_;
  std::map<std::string, std::vector<Ptr<Object>>> pool_;
  std::map<std::string, Vec2> sizeCache_;
  std::map<int, Ptr<Object>> bound_;  // virtual: item index -> rendered child
  // Virtual geometry: the start of each line (row or column) along the
  // scroll axis, its extent, and each item's line.
  std::vector<float> lineStart_, lineExtent_;
  std::vector<float> itemCross_;  // offset across the scroll axis
  Vec2 content_{0, 0};
  bool geometryDirty_ = true;
  int renderCount_ = 0;
  std::unique_ptr<ScrollPane> scroll_;
};

}  // namespace ui
