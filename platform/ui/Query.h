#pragma once
// Query: finds objects by the paths tests and the harness use, and dumps the
// visible tree as text.
//   "root/mainui/TopBar/coin"     child names from the root
//   "window:Popup_Tip/bt_close"   a showing window, then child names in its content
//   "list:Theme_List#3/1"         a list anywhere on stage, its item 3, then child 1
// A segment is a child name, else a child index; "name#k" takes item k of a list.

#include <string>
#include <string_view>

#include "platform/ui/Object.h"

namespace ui {

class Root;

class Query {
 public:
  // Null, with the miss recorded in Diagnostics, when the path leads nowhere.
  static Ptr<Object> Find(std::string_view path);
  static Ptr<Object> Find(Root& root, std::string_view path);
  // The same for callers that test existence: nothing is recorded.
  static Ptr<Object> TryFind(std::string_view path);
  // A path from the root that Find resolves back to `obj`: list items as
  // "list#k", children of a window's content under the window, a child by its
  // index when its name is empty or not the first of that name.
  static std::string PathOf(const Object& obj);
  // One line per shown object: indent, name, kind and what it shows. With
  // `hidden`, hidden objects get a line too (marked, without their children).
  static std::string DumpUi();
  static std::string Dump(const Object& top, bool hidden = false);

 private:
  static Ptr<Object> Resolve(Root& root, std::string_view path, bool record);
};

}  // namespace ui
