/*
 * Turns the JSON text of a UI package into item definitions, and turns one item definition into a
 * tree of live objects. Parse runs a Reader that logs bad input and carries on, so the caller gets
 * a package even when the text is not JSON. FinishItems then gives sound items a clip and skeleton
 * items their animation data. Build runs a Builder on one item: it makes the object, applies the
 * node's fields, adds controllers, children and transitions, and follows `use` links to other
 * items through the registry.
 */
#include "platform/ui/PackageFormat.h"

// Index of this file
// [SECTION] Reading: JSON values, nodes, controllers, transitions, items
// [SECTION] Building: objects from nodes, `use`, gears, lists, buttons

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>

#include "platform/anim/SkeletonData.h"
#include "platform/audio/Clip.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Image.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Root.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/Stage.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"

namespace ui {

using nlohmann::json;

const char* ItemKindName(ItemKind kind) {
  switch (kind) {
    case ItemKind::Component:
      return "component";
    case ItemKind::Sound:
      return "sound";
    case ItemKind::Skeleton:
      return "skeleton";
    case ItemKind::Image:
      return "image";
    case ItemKind::MovieClip:
      return "movieclip";
  }
  // Reached only for a value outside the enum; the result can be printed without a null check.
  return "?";
}

// Null when the package has no such item. The result shares ownership, so an item can outlive the
// package that listed it.
std::shared_ptr<const PackageItem> Package::Item(std::string_view itemName) const {
  auto it = items.find(itemName);
  return it == items.end() ? nullptr : it->second;
}

bool PackageFormat::SplitUrl(std::string_view url, std::string_view& pkg, std::string_view& item) {
  constexpr std::string_view kScheme = "ui://";
  if (url.substr(0, kScheme.size()) != kScheme) return false;
  url.remove_prefix(kScheme.size());
  size_t slash = url.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 >= url.size()) return false;
  pkg = url.substr(0, slash);
  item = url.substr(slash + 1);
  return true;
}

// [SECTION] Reading ----------------------------------------------------------

namespace {

// Reads the JSON of one package into definitions. The `where` argument grows on the way down, to
// "items/Main/children/2(Title)" for instance, so that a log line points at the faulty spot. The
// path is held by reference, so the string must outlive the reader.
struct Reader {
  const std::string& path;

  void Warn(const std::string& where, const std::string& what) const {
    core::Log::Warningf("ui: {}: {}: {}", path, where, what);
  }
  void Error(const std::string& where, const std::string& what) const {
    core::Log::Errorf("ui: {}: {}: {}", path, where, what);
  }

  // Needs an object: the key of an iterator over any other JSON value throws. Unknown keys are
  // only logged, and reading goes on.
  void CheckKeys(const json& j, const std::string& where,
                 std::initializer_list<std::string_view> known) const {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (std::find(known.begin(), known.end(), it.key()) == known.end())
        Warn(where, fmt::format("unknown key \"{}\"", it.key()));
    }
  }

  // True only when the key is there and holds a string. An absent key is silent and a wrong type
  // is logged; in both cases `out` keeps its value, so a caller can put a default in it first.
  bool String(const json& j, const char* key, const std::string& where, std::string& out) const {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_string()) {
      Error(where, std::string("\"") + key + "\" must be a string");
      return false;
    }
    out = it->get<std::string>();
    return true;
  }
  // Leaves `out` unset unless a string was read, which lets the Builder tell "not given" from an
  // empty text.
  void String(const json& j, const char* key, const std::string& where,
              std::optional<std::string>& out) const {
    std::string s;
    if (String(j, key, where, s)) out = std::move(s);
  }
  // The value is converted to T, so a fraction read into an int field loses its decimals: 2.7
  // becomes 2.
  template <class T>
  void Number(const json& j, const char* key, const std::string& where, std::optional<T>& out) const {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_number()) {
      Error(where, std::string("\"") + key + "\" must be a number");
      return;
    }
    out = it->get<T>();
  }
  void Bool(const json& j, const char* key, const std::string& where, std::optional<bool>& out) const {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_boolean()) {
      Error(where, std::string("\"") + key + "\" must be true or false");
      return;
    }
    out = it->get<bool>();
  }
  // A lone number is taken for any field read through here, not just scale: a size of 20 becomes
  // (20, 20). On failure `out` is untouched.
  bool ReadVec(const json& v, const std::string& where, const char* key, Vec2& out) const {
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
      out = {v[0].get<float>(), v[1].get<float>()};
      return true;
    }
    if (v.is_number()) {  // one number for both axes (scale)
      out = {v.get<float>(), v.get<float>()};
      return true;
    }
    Error(where, std::string("\"") + key + "\" must be [x, y]");
    return false;
  }
  void Vec(const json& j, const char* key, const std::string& where, std::optional<Vec2>& out) const {
    auto it = j.find(key);
    if (it == j.end()) return;
    Vec2 v;
    if (ReadVec(*it, where, key, v)) out = v;
  }
  // The result is 0 or more, which the clamp of event times in Animations relies on.
  double Duration(const json& v, const std::string& where) const {
    if (!v.is_number()) {
      Error(where, "duration must be a number");
      return 0;
    }
    double d = v.get<double>();
    if (d < 0) {
      Error(where, fmt::format("negative duration {} taken as 0", d));
      return 0;
    }
    return d;
  }

  // Matches the exact spelling, case included. Without a match `out` keeps the ease it had.
  static bool EaseFromName(std::string_view s, tween::Ease& out) {
    using tween::Ease;
    static const std::pair<std::string_view, Ease> kEases[] = {
        {"Linear", Ease::Linear},       {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad}, {"InOutCirc", Ease::InOutCirc},   {"OutBack", Ease::OutBack},
        {"InBack", Ease::InBack},       {"OutElastic", Ease::OutElastic}, {"InSine", Ease::InSine},
        {"OutSine", Ease::OutSine},     {"OutExpo", Ease::OutExpo},       {"OutQuart", Ease::OutQuart},
        {"OutQuint", Ease::OutQuint},   {"OutCubic", Ease::OutCubic}};
    for (auto& [name, e] : kEases) {
      if (name == s) {
        out = e;
        return true;
      }
    }
    return false;
  }

  // "#RRGGBB" or "#RRGGBBAA".
  static bool ParseColor(std::string_view s, Color& out) {
    // The length decides whether alpha is read; with 7 characters it stays 1. "#FF8000" gives 1,
    // 128/255 (about 0.502) and 0. `out` is written only after every digit has passed.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      int v = 0;
      for (size_t j = i; j < i + 2; ++j) {
        char c = s[j];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return false;
        v = v * 16 + d;
      }
      parts[k] = static_cast<float>(v) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
  }
  void ColorField(const json& j, const char* key, const std::string& where, std::optional<Color>& out) const {
    std::string text;
    if (!String(j, key, where, text)) return;
    Color c;
    if (ParseColor(text, c))
      out = c;
    else
      Error(where, std::string("\"") + key + "\" must be \"#RRGGBB\" or \"#RRGGBBAA\"");
  }

  // An unknown word returns false and leaves `out` alone, so the node keeps its default type.
  static bool TypeFromName(std::string_view s, NodeType& out) {
    static const std::pair<std::string_view, NodeType> kTypes[] = {
        {"component", NodeType::Component}, {"button", NodeType::Button},
        {"text", NodeType::Text},           {"input", NodeType::Input},
        {"image", NodeType::Image},         {"loader", NodeType::Loader},
        {"skeleton", NodeType::Skeleton},   {"movieclip", NodeType::MovieClip},
        {"progress", NodeType::Progress},   {"list", NodeType::List},
        {"graph", NodeType::Graph}};
    for (auto& [name, t] : kTypes) {
      if (name == s) {
        out = t;
        return true;
      }
    }
    return false;
  }

  // Fills the node's gear only when a controller is named; any earlier return leaves it unset and
  // the object ungated. Names are not checked here, because the parent's controllers are known
  // only when the Builder runs.
  void Gear(const json& j, const std::string& where, NodeDef& n) const {
    if (!j.is_object()) {
      Error(where, "\"gear\" must be an object");
      return;
    }
    CheckKeys(j, where + "/gear", {"display"});
    auto d = j.find("display");
    if (d == j.end()) return;
    const std::string w = where + "/gear/display";
    if (!d->is_object()) {
      Error(w, "must be an object");
      return;
    }
    CheckKeys(*d, w, {"controller", "pages"});
    GearDef g;
    if (!String(*d, "controller", w, g.controller)) {
      Error(w, "no \"controller\"");
      return;
    }
    auto pages = d->find("pages");
    if (pages != d->end() && pages->is_array()) {
      for (const auto& p : *pages) {
        if (p.is_string())
          g.pages.push_back(p.get<std::string>());
        else if (p.is_number_integer())
          g.pages.push_back(fmt::format("#{}", p.get<int>()));
        else
          Error(w, "a page must be a name or an index");
      }
    } else if (pages != d->end()) {
      Error(w, "\"pages\" must be a list");
    }
    n.gear = std::move(g);
  }

  // Collects the options in a local ListDef and stores it at the end, so even an empty \"list\"
  // object sets the node's list, with defaults. Builder::ApplyFields depends on that to configure
  // the object.
  void ListOptions(const json& j, const std::string& where, NodeDef& n) const {
    const std::string w = where + "/list";
    if (!j.is_object()) {
      Error(w, "must be an object");
      return;
    }
    CheckKeys(j, w, {"item", "layout", "columns", "gap", "virtual", "view"});
    ListDef l;
    String(j, "item", w, l.item);
    std::string layout;
    if (String(j, "layout", w, layout)) {
      if (layout == "column" || layout == "row" || layout == "grid")
        l.layout = layout;
      else
        Error(w, "layout \"" + layout + "\" is not column, row or grid");
    }
    std::optional<int> columns;
    Number(j, "columns", w, columns);
    // Keeps the count at 1 or more: 0 and -3 both become 1.
    if (columns) l.columns = std::max(1, *columns);
    std::optional<float> gap;
    Number(j, "gap", w, gap);
    if (gap) l.gap = *gap;
    std::optional<bool> isVirtual;
    Bool(j, "virtual", w, isVirtual);
    // An absent or wrongly typed flag means not virtual.
    l.isVirtual = isVirtual.value_or(false);
    Vec(j, "view", w, l.view);
    n.list = std::move(l);
  }

  // Title and sound stay unset when absent, so a `use` node with a button block can change one of
  // them and keep the other from the item.
  void ButtonOptions(const json& j, const std::string& where, NodeDef& n) const {
    const std::string w = where + "/button";
    if (!j.is_object()) {
      Error(w, "must be an object");
      return;
    }
    CheckKeys(j, w, {"title", "sound"});
    ButtonDef b;
    String(j, "title", w, b.title);
    String(j, "sound", w, b.sound);
    n.button = std::move(b);
  }

  // Controllers are kept in file order. A faulty entry is skipped, and its number still appears in
  // the paths of the entries after it.
  void Controllers(const json& j, const std::string& where, NodeDef& n) const {
    if (!j.is_array()) {
      Error(where, "\"controllers\" must be a list");
      return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
      const json& c = j[i];
      const std::string w = where + "/controllers/" + std::to_string(i);
      if (!c.is_object()) {
        Error(w, "must be an object");
        continue;
      }
      CheckKeys(c, w, {"name", "pages", "selected"});
      ControllerDef def;
      String(c, "name", w, def.name);
      auto pages = c.find("pages");
      if (pages != c.end() && pages->is_array()) {
        // A refused name leaves no gap, so the pages after it move down one index.
        for (const auto& p : *pages) {
          if (p.is_string())
            def.pages.push_back(p.get<std::string>());
          else
            Error(w, "a page name must be a string");
        }
      }
      std::optional<int> sel;
      Number(c, "selected", w, sel);
      if (sel) {
        // Pages are read first because the range depends on them: with three kept pages 0 to 2
        // pass, and with none every value is refused. A refused value leaves the default
        // selection.
        if (*sel >= 0 && *sel < static_cast<int>(def.pages.size()))
          def.selected = *sel;
        else
          Error(w, fmt::format("selected page {} out of range", *sel));
      }
      n.controllers.push_back(std::move(def));
    }
  }

  // A track without a known property, a key list or, for a page track, a controller is dropped
  // whole. A bad key drops only itself, so a track may end up with no keys at all.
  void Tracks(const json& j, const std::string& w, TransitionDef& def) const {
    if (!j.is_array()) {
      Error(w, "\"tracks\" must be a list");
      return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
      const json& t = j[i];
      const std::string tw = w + "/tracks/" + std::to_string(i);
      if (!t.is_object()) {
        Error(tw, "must be an object");
        continue;
      }
      CheckKeys(t, tw, {"target", "prop", "keys", "controller"});
      Transition::Track track;
      String(t, "target", tw, track.target);
      std::string prop;
      String(t, "prop", tw, prop);
      static const std::pair<std::string_view, Transition::Prop> kProps[] = {
          {"visible", Transition::Prop::Visible},   {"pos", Transition::Prop::Position},
          {"position", Transition::Prop::Position}, {"alpha", Transition::Prop::Alpha},
          {"scale", Transition::Prop::Scale},       {"rotation", Transition::Prop::Rotation},
          {"page", Transition::Prop::Page}};
      bool known = false;
      for (const auto& [word, p] : kProps) {
        if (word == prop) {
          track.prop = p;
          known = true;
        }
      }
      if (!known) {
        Error(tw, "prop \"" + prop + "\" is not visible, pos, alpha, scale, rotation or page");
        continue;
      }
      // The order of the test matters: the controller is looked up only for a page track, so other
      // tracks neither need one nor log its absence.
      if (track.prop == Transition::Prop::Page && !String(t, "controller", tw, track.controller)) {
        Error(tw, "a page track needs a \"controller\"");
        continue;
      }
      auto keys = t.find("keys");
      if (keys == t.end() || !keys->is_array()) {
        Error(tw, "\"keys\" must be a list of [time, value]");
        continue;
      }
      for (const auto& k : *keys) {
        // The time's type is tested here because get would throw on another type, and nothing in
        // the reader catches that.
        if (!k.is_array() || k.size() < 2 || k.size() > 3 || !k[0].is_number()) {
          Error(tw, "a key must be [time, value] or [time, value, ease]");
          continue;
        }
        Transition::Key key;
        key.time = k[0].get<double>();
        if (key.time < 0) {
          Error(tw, "negative key time taken as 0");
          key.time = 0;
        }
        if (k.size() == 3) {
          // The string test has to come before get for the same reason. On an unknown name the key
          // keeps its default ease.
          if (!k[2].is_string() || !EaseFromName(k[2].get<std::string>(), key.ease))
            Error(tw, "ease " + k[2].dump() + " is unknown; linear used");
        }
        const json& v = k[1];
        bool ok = false;
        // Both elements must be numbers; the size test comes first so that the indexing stays in
        // range.
        auto isPair = [](const json& x) {
          return x.is_array() && x.size() == 2 && x[0].is_number() && x[1].is_number();
        };
        switch (track.prop) {
          case Transition::Prop::Visible:
            ok = v.is_boolean();
            if (ok) key.on = v.get<bool>();
            break;
          case Transition::Prop::Position:
            // Only a pair is accepted: unlike a node's \"pos\", a lone number is refused here.
            ok = isPair(v);
            if (ok) key.pos = {v[0].get<float>(), v[1].get<float>()};
            break;
          case Transition::Prop::Alpha:
            ok = v.is_number();
            if (ok) key.alpha = v.get<float>();
            break;
          case Transition::Prop::Scale:
            // A lone number scales both axes, so 1.5 is stored as (1.5, 1.5).
            ok = isPair(v) || v.is_number();
            if (isPair(v)) key.scale = {v[0].get<float>(), v[1].get<float>()};
            if (v.is_number()) key.scale = {v.get<float>(), v.get<float>()};
            break;
          case Transition::Prop::Rotation:
            ok = v.is_number();
            if (ok) key.rotation = v.get<float>();
            break;
          case Transition::Prop::Page:
            // A page is given by name or by an index of 0 or more. A negative index is still
            // copied into the key below, but `ok` is false and the key is not kept.
            ok = v.is_string() || (v.is_number_integer() && v.get<int>() >= 0);
            if (v.is_string()) key.pageName = v.get<std::string>();
            if (v.is_number_integer()) key.page = v.get<int>();
            break;
        }
        if (ok)
          track.keys.push_back(key);
        else
          Error(tw, "a key value of the wrong kind for \"" + prop + "\"");
      }
      def.tracks.push_back(std::move(track));
    }
  }

  // Each object in the list yields one transition, even when its tracks, labels or sounds are
  // partly refused.
  void Transitions(const json& j, const std::string& where, NodeDef& n) const {
    if (!j.is_array()) {
      Error(where, "\"transitions\" must be a list");
      return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
      const json& t = j[i];
      const std::string w = where + "/transitions/" + std::to_string(i);
      if (!t.is_object()) {
        Error(w, "must be an object");
        continue;
      }
      CheckKeys(t, w, {"name", "duration", "labels", "sounds", "tracks"});
      TransitionDef def;
      String(t, "name", w, def.name);
      if (auto d = t.find("duration"); d != t.end()) def.duration = Duration(*d, w);
      if (auto l = t.find("labels"); l != t.end()) {
        if (l->is_object()) {
          // nlohmann::json iterates object keys in sorted order, so labels arrive by name and not
          // by time or by their place in the file.
          for (auto it = l->begin(); it != l->end(); ++it) {
            if (it->is_number() && it->get<double>() >= 0)
              def.labels.emplace_back(it.key(), it->get<double>());
            else
              Error(w, fmt::format("label \"{}\" needs a time of 0 or more", it.key()));
          }
        } else {
          Error(w, "\"labels\" must be an object");
        }
      }
      if (auto s = t.find("sounds"); s != t.end()) {
        if (s->is_array()) {
          for (const auto& snd : *s) {
            if (!snd.is_object()) {
              Error(w, "a sound must be {\"at\", \"url\"}");
              continue;
            }
            CheckKeys(snd, w + "/sounds", {"at", "url"});
            Transition::SoundKey key;
            std::optional<double> at;
            Number(snd, "at", w, at);
            // A missing or negative time plays the sound at 0.
            key.at = std::max(0.0, at.value_or(0));
            // The key is moved into the list only after its URL was read, so a sound without one
            // leaves no entry.
            if (String(snd, "url", w, key.url))
              def.sounds.push_back(std::move(key));
            else
              Error(w, "a sound needs a \"url\"");
          }
        } else {
          Error(w, "\"sounds\" must be a list");
        }
      }
      if (auto tr = t.find("tracks"); tr != t.end()) Tracks(*tr, w, def);
      n.transitions.push_back(std::move(def));
    }
  }

  // Fields shared by items and the objects inside them.
  void NodeFields(const json& j, const std::string& where, NodeDef& n) const {
    // Works on a node whose type already has a default, so a missing or unknown type leaves that
    // default. Most fields stay unset when absent; the Builder then skips them, and a `use` node
    // changes only what it names.
    std::string type;
    if (String(j, "type", where, type) && !TypeFromName(type, n.type))
      Error(where, "type \"" + type + "\" is unknown; built as a component");
    String(j, "name", where, n.name);
    String(j, "use", where, n.use);
    Vec(j, "pos", where, n.pos);
    Vec(j, "size", where, n.size);
    Vec(j, "pivot", where, n.pivot);
    Vec(j, "scale", where, n.scale);
    std::optional<bool> anchor;
    Bool(j, "anchor", where, anchor);
    n.anchor = anchor.value_or(false);
    Number(j, "rotation", where, n.rotation);
    Number(j, "alpha", where, n.alpha);
    Bool(j, "visible", where, n.visible);
    Bool(j, "touchable", where, n.touchable);
    Bool(j, "grayed", where, n.grayed);
    Number(j, "sortingOrder", where, n.sortingOrder);
    String(j, "text", where, n.text);
    String(j, "url", where, n.url);
    String(j, "animation", where, n.animation);
    Bool(j, "loop", where, n.loop);
    Number(j, "frames", where, n.frames);
    Number(j, "fps", where, n.fps);
    // A refused speed is reset to unset, so the clip keeps the speed of its item or its own
    // default.
    if (n.fps && *n.fps <= 0) {
      Error(where, "fps must be above 0 (\"playing\": false stops a clip)");
      n.fps.reset();
    }
    Number(j, "frame", where, n.frame);
    Bool(j, "playing", where, n.playing);
    Bool(j, "opaque", where, n.opaque);
    Bool(j, "clip", where, n.clip);
    String(j, "string", where, n.stringKey);
    Number(j, "fontSize", where, n.fontSize);
    // Dropped like a bad fps, so the size from a used item or the field's own style remains.
    if (n.fontSize && *n.fontSize <= 0) {
      Error(where, "fontSize must be above 0");
      n.fontSize.reset();
    }
    ColorField(j, "color", where, n.color);
    ColorField(j, "fill", where, n.fill);
    std::string align;
    if (String(j, "align", where, align)) {
      if (align == "left")
        n.align = TextAlign::Left;
      else if (align == "center")
        n.align = TextAlign::Center;
      else if (align == "right")
        n.align = TextAlign::Right;
      else
        Error(where, "align \"" + align + "\" is not left, center or right");
    }
    Number(j, "value", where, n.value);
    Number(j, "min", where, n.min);
    Number(j, "max", where, n.max);
    Bool(j, "reverse", where, n.reverse);
    if (auto g = j.find("gear"); g != j.end()) Gear(*g, where, n);
    if (auto l = j.find("list"); l != j.end()) ListOptions(*l, where, n);
    if (auto b = j.find("button"); b != j.end()) ButtonOptions(*b, where, n);
    if (auto c = j.find("controllers"); c != j.end()) Controllers(*c, where, n);
    if (auto c = j.find("children"); c != j.end()) {
      if (!c->is_array()) {
        Error(where, "\"children\" must be a list");
      } else {
        for (size_t i = 0; i < c->size(); ++i) {
          const json& cj = (*c)[i];
          std::string w = where + "/children/" + std::to_string(i);
          if (!cj.is_object()) {
            Error(w, "must be an object");
            continue;
          }
          // The name only makes the log path readable; the number before it tells apart siblings
          // that share a name.
          if (auto nm = cj.find("name"); nm != cj.end() && nm->is_string()) {
            w += '(';
            w += nm->get_ref<const std::string&>();
            w += ')';
          }
          // A hostile file could nest children until the reader runs out of stack.
          if (depth_ >= kMaxChildDepth) {
            Error(w, "children nested deeper than " + std::to_string(kMaxChildDepth) + " levels are skipped");
            // Leaves the loop rather than skipping one child, because the remaining siblings sit
            // at the same depth. One message covers them all.
            break;
          }
          // Raised only around the recursive call, so siblings start at the same level. An item's
          // direct children are tested at 0, which allows 128 levels below the item.
          ++depth_;
          n.children.push_back(Node(cj, w));
          --depth_;
        }
      }
    }
    if (auto t = j.find("transitions"); t != j.end()) Transitions(*t, where, n);
  }

  static constexpr int kMaxChildDepth = 128;
  // Shared by the whole recursion and back at 0 after each item. It is mutable because the reading
  // methods are const.
  mutable int depth_ = 0;

  // `j` must be an object; Item and the children loop test that before calling. A field newly read
  // in NodeFields must be listed here too, or files using it log an unknown key.
  NodeDef Node(const json& j, const std::string& where) const {
    CheckKeys(j, where,
              {"name",    "type",     "use",         "pos",         "size",      "pivot",  "anchor",
               "scale",   "rotation", "alpha",       "visible",     "touchable", "grayed", "sortingOrder",
               "text",    "url",      "animation",   "loop",        "frames",    "fps",    "frame",
               "playing", "value",    "min",         "max",         "reverse",   "gear",   "list",
               "button",  "children", "controllers", "transitions", "opaque",    "string", "fontSize",
               "color",   "align",    "fill",        "clip"});
    NodeDef n;
    NodeFields(j, where, n);
    return n;
  }

  // An animation is either a bare duration or an object with a duration and events; an entry of
  // another kind is skipped. Since json sorts object keys, the list comes out in name order.
  void Animations(const json& j, const std::string& w, PackageItem& item) const {
    if (!j.is_object()) {
      Error(w, "\"animations\" must be an object");
      return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      SkeletonAnimationDef a;
      a.name = it.key();
      // The animation's name goes into the path, since the entries have no index.
      const std::string aw = w + "/animations/" + a.name;
      if (it->is_number()) {
        a.duration = Duration(*it, aw);
      } else if (it->is_object()) {
        CheckKeys(*it, aw, {"duration", "events"});
        auto d = it->find("duration");
        if (d == it->end())
          Error(aw, "no duration; taken as 0");
        else
          a.duration = Duration(*d, aw);
        if (auto ev = it->find("events"); ev != it->end()) {
          if (!ev->is_array()) {
            Error(aw, "\"events\" must be a list");
          } else {
            for (const auto& e : *ev) {
              if (!e.is_object()) {
                Error(aw, "an event must be {\"name\", \"time\"}");
                continue;
              }
              CheckKeys(e, aw + "/events", {"name", "time"});
              SkeletonEventDef ed;
              String(e, "name", aw, ed.name);
              std::optional<double> t;
              Number(e, "time", aw, t);
              // The duration has to be read before this. With a duration of 1.0 an event at 1.5 is
              // kept at 1.0 and logged, and an event without a time goes to 0 with no message.
              ed.time = std::clamp(t.value_or(0), 0.0, a.duration);
              if (t && (*t < 0 || *t > a.duration))
                Error(aw, "event \"" + ed.name + "\" time outside the animation");
              a.events.push_back(std::move(ed));
            }
          }
        }
      } else {
        Error(aw, "must be a duration or {\"duration\", \"events\"}");
        continue;
      }
      item.animations.push_back(std::move(a));
    }
  }

  // Never returns null: a value that is not an object still yields an item, which builds as an
  // empty component, so links to that name keep resolving.
  std::shared_ptr<PackageItem> Item(const std::string& pkg, const std::string& name, const json& j) const {
    auto item = std::make_shared<PackageItem>();
    item->package = pkg;
    item->name = name;
    const std::string w = "items/" + name;
    if (!j.is_object()) {
      Error(w, "must be an object; built as an empty component");
      return item;
    }
    // Without a type the item is a component. Only the four asset words below get their own kind;
    // others, such as "button" or "list", reach the last branch, where Node reads the word again
    // as the type of the top object.
    std::string type = "component";
    String(j, "type", w, type);
    if (type == "sound") {
      item->kind = ItemKind::Sound;
      CheckKeys(j, w, {"type", "duration", "file"});
      auto d = j.find("duration");
      if (d == j.end())
        Error(w, "a sound needs a duration; taken as 0");
      else
        item->duration = Duration(*d, w);
    } else if (type == "skeleton") {
      item->kind = ItemKind::Skeleton;
      CheckKeys(j, w, {"type", "size", "animations", "file"});
      Vec(j, "size", w, item->node.size);
      if (auto a = j.find("animations"); a != j.end()) Animations(*a, w, *item);
    } else if (type == "image") {
      item->kind = ItemKind::Image;
      CheckKeys(j, w, {"type", "size", "file"});
      Vec(j, "size", w, item->node.size);
    } else if (type == "movieclip") {
      item->kind = ItemKind::MovieClip;
      CheckKeys(j, w, {"type", "size", "frames", "fps", "file"});
      Vec(j, "size", w, item->node.size);
      std::optional<int> frames, fps;
      Number(j, "frames", w, frames);
      Number(j, "fps", w, fps);
      if (frames && *frames < 1) Error(w, "frames must be 1 or more");
      // Keeps at least one frame: an absent count and a refused 0 both give 1.
      item->frames = std::max(1, frames.value_or(1));
      // Without a speed above 0 the item keeps its default one.
      if (fps && *fps > 0) item->fps = *fps;
    } else {
      item->kind = ItemKind::Component;
      item->node = Node(j, w);
      // The top object is named after the item unless it names itself. A `use` node with a name
      // replaces this later in ApplyFields.
      if (item->node.name.empty()) item->node.name = name;
      // Returns early because a component takes no \"file\" key; Node has already checked its
      // keys.
      return item;
    }
    String(j, "file", w, item->file);
    return item;
  }
};

}  // namespace

std::shared_ptr<Package> PackageFormat::Parse(std::string_view text, const std::string& name,
                                              const std::string& path) {
  // Name and path are set before any parsing, so the empty package returned for unreadable text
  // still knows who it is. The result is never null.
  auto pkg = std::make_shared<Package>();
  pkg->name = name;
  pkg->path = path;
  Reader r{path};
  json root;
  try {
    // Only the parse itself is guarded. The reading below has to test each type before it converts
    // a value, as a conversion that throws would leave Parse.
    root = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    core::Log::Errorf("ui: {}: not a package file ({}); registered empty", path, e.what());
    return pkg;
  }
  if (!root.is_object()) {
    core::Log::Errorf("ui: {}: not a package file (no object at the top); registered empty", path);
    return pkg;
  }
  r.CheckKeys(root, "package", {"format", "name", "design", "items"});
  if (auto f = root.find("format"); f != root.end() && !(f->is_number_integer() && f->get<int>() == 1))
    r.Warn("package", "format is not 1; read as format 1");
  std::string fileName;
  // The name passed in wins over the one in the file, and items are given the former. A file that
  // does not name itself causes no message.
  if (r.String(root, "name", "package", fileName) && fileName != name)
    r.Warn("package", "names itself \"" + fileName + "\"; registered as \"" + name + "\"");
  std::optional<Vec2> design;
  r.Vec(root, "design", "package", design);
  // Without a readable value the package keeps its default design size.
  if (design) pkg->design = *design;
  auto items = root.find("items");
  // The package's name and design size survive this return; only its items are missing.
  if (items == root.end() || !items->is_object()) {
    r.Error("package", "no \"items\" object");
    return pkg;
  }
  for (auto it = items->begin(); it != items->end(); ++it)
    pkg->items[it.key()] = r.Item(name, it.key(), *it);
  return pkg;
}

// [SECTION] Building ---------------------------------------------------------

namespace {

// `use` chains deeper than this are taken as a cycle.
constexpr int kMaxUseDepth = 32;

// Turns definitions into objects. Node and Item call each other: Node handles one definition and
// Item one package item, and each `use` passes from the first to the second. Apart from the
// registry it holds no state, so the depth travels as an argument.
struct Builder {
  const PackageRegistry& registry;

  static Ptr<Object> Make(NodeType t) {
    switch (t) {
      case NodeType::Component:
        return std::make_shared<Component>();
      case NodeType::Button:
        return std::make_shared<Button>();
      case NodeType::Text:
        return std::make_shared<TextField>();
      case NodeType::Input:
        return std::make_shared<TextInput>();
      case NodeType::Image:
        return std::make_shared<Image>();
      case NodeType::Loader:
        return std::make_shared<Loader>();
      case NodeType::Skeleton:
        return std::make_shared<SkeletonLoader>();
      case NodeType::MovieClip:
        return std::make_shared<MovieClip>();
      case NodeType::Progress:
        return std::make_shared<ProgressBar>();
      case NodeType::List:
        return std::make_shared<List>();
      case NodeType::Graph:
        return std::make_shared<Graph>();
    }
    // For a value outside the enum; Node applies fields to the result without a null test.
    return std::make_shared<Component>();
  }

  // A text from the root's string table, else `fallback` (logged).
  static std::string LocalText(const std::string& key, const std::string& fallback) {
    const StringTable* table = nullptr;
    // Without a current Stage, or with a root that has no string table, there is nothing to look
    // in and the fallback is used.
    if (Stage* s = Stage::Current()) table = s->root().strings();
    if (const std::string* text = table ? table->Find(key) : nullptr) return *text;
    core::Log::Warningf("ui: string \"{}\" is not in the string table; its text in the package is shown",
                        key);
    return fallback;
  }

  // The fields of `n` that a use node may override too.
  static void ApplyFields(Object& o, const NodeDef& n) {
    // Only given fields are written, so for a `use` node the rest keep what the used item set. The
    // gear is not handled here, since it needs the parent's controllers; Content sets it after
    // adding the child.
    if (!n.name.empty()) o.name = n.name;
    if (n.size) o.SetSize(n.size->x, n.size->y);
    if (n.pivot || n.anchor) {
      // With neither key the pivot stays as it was. An anchor alone keeps the pivot point and
      // turns anchoring on; a pivot alone moves the point and turns anchoring off.
      Vec2 p = n.pivot.value_or(o.pivot());
      o.SetPivot(p.x, p.y, n.anchor);
    }
    if (n.pos) o.SetPosition(*n.pos);
    if (n.scale) o.SetScale(n.scale->x, n.scale->y);
    if (n.rotation) o.SetRotation(*n.rotation);
    if (n.alpha) o.SetAlpha(*n.alpha);
    if (n.visible) o.SetVisible(*n.visible);
    if (n.touchable) o.SetTouchable(*n.touchable);
    if (n.grayed) o.SetGrayed(*n.grayed);
    if (n.sortingOrder) o.SetSortingOrder(*n.sortingOrder);
    // The first matching kind ends this chain, so a class derived from another one listed here has
    // to be tested before its base.
    if (auto* b = dynamic_cast<Button*>(&o)) {
      // The title in the button block wins over the node's plain text.
      if (n.button && n.button->title)
        b->SetTitle(*n.button->title);
      else if (n.text)
        b->SetTitle(*n.text);
      if (n.button && n.button->sound) b->sound = *n.button->sound;
    } else if (auto* t = dynamic_cast<TextField*>(&o)) {
      if (n.text) t->SetText(*n.text);
      // The table's text replaces the one just set. If the key is missing the node's text stays,
      // or, without one, the text the field already shows, which may come from a used item.
      if (n.stringKey) t->SetText(LocalText(*n.stringKey, n.text.value_or(t->text())));
      if (n.fontSize) t->style.fontSize = *n.fontSize;
      if (n.color) t->style.color = *n.color;
      if (n.align) t->style.align = *n.align;
    } else if (auto* img = dynamic_cast<Image*>(&o)) {
      if (n.url) img->SetUrl(*n.url);
    } else if (auto* ld = dynamic_cast<Loader*>(&o)) {
      if (n.url) ld->SetUrl(*n.url);
    } else if (auto* mc = dynamic_cast<MovieClip*>(&o)) {
      // The order matters here. The URL brings the item's count and speed, which the node's own
      // values then replace. The frame comes after the count because SetFrame clamps: frame 5 on a
      // clip still holding one frame would become 0.
      if (n.url) mc->SetUrl(*n.url);
      if (n.frames) mc->SetFrameCount(*n.frames);
      if (n.fps) mc->SetFps(static_cast<float>(*n.fps));
      if (n.frame) mc->SetFrame(*n.frame);
      if (n.playing) mc->SetPlaying(*n.playing);
    } else if (auto* sk = dynamic_cast<SkeletonLoader*>(&o)) {
      if (n.url) sk->SetUrl(*n.url);
      // An animation runs once unless the node asks for a loop.
      if (n.animation) sk->SetAnimation(*n.animation, n.loop.value_or(false));
    } else if (auto* pb = dynamic_cast<ProgressBar*>(&o)) {
      if (n.min) pb->SetMin(*n.min);
      if (n.max) pb->SetMax(*n.max);
      if (n.value) pb->SetValue(*n.value);
      if (n.reverse) pb->reverse = *n.reverse;
    }
    // Drawn with the object's current size, so this has to stay after SetSize above.
    if (auto* g = dynamic_cast<Graph*>(&o); g && n.fill) g->DrawRect(g->width(), g->height(), 0, {}, *n.fill);
    // Separate tests and not part of the chain, because one object can match several: a List is
    // also a Component and takes these settings and its own.
    if (auto* c = dynamic_cast<Component*>(&o); c && n.opaque) c->opaque = *n.opaque;
    if (auto* c = dynamic_cast<Component*>(&o); c && n.clip) c->clip = *n.clip;
    if (auto* l = dynamic_cast<List*>(&o); l && n.list) {
      // A list block replaces the settings as a whole: item, layout, columns and gap absent from
      // it go to the ListDef defaults, not to the values of a used item. Virtual is only ever
      // switched on here.
      const ListDef& d = *n.list;
      l->defaultItem = d.item;
      l->layout = d.layout == "row"    ? List::Layout::Row
                  : d.layout == "grid" ? List::Layout::Grid
                                       : List::Layout::Column;
      l->columns = d.columns;
      l->gap = d.gap;
      // The view replaces the size set from the node above, giving the list its visible area.
      if (d.view) l->SetSize(d.view->x, d.view->y);
      if (d.isVirtual) l->SetVirtual();
    }
  }

  // Turns the controller and page names of a gear into a live controller and page indexes. It
  // looks only at the direct parent's controllers. If the name is not found the child gets no gear
  // and stays shown.
  void Gear(Component& parent, Object& child, const NodeDef& n, const Package& pkg) const {
    const GearDef& g = *n.gear;
    int ci = -1;
    for (int i = 0; i < parent.numControllers(); ++i)
      if (parent.ControllerAt(i)->name() == g.controller) ci = i;
    if (ci < 0) {
      core::Log::Errorf("ui: {}: {}: gear controller \"{}\" not found", pkg.path, child.Path(), g.controller);
      return;
    }
    const auto& c = parent.ControllerAt(ci);
    std::vector<int> pages;
    for (const auto& p : g.pages) {
      // "#2" is read as index 2 and other texts as page names; a lone "#" counts as a name. A
      // stored "#-1" gives -1 and fails the range check below.
      int idx = p.size() > 1 && p[0] == '#' ? std::atoi(p.c_str() + 1) : c->PageIndex(p);
      if (idx < 0 || idx >= c->pageCount())
        core::Log::Errorf("ui: {}: {}: gear page \"{}\" not in controller \"{}\"", pkg.path, child.Path(), p,
                          g.controller);
      else
        pages.push_back(idx);
    }
    // Set even when no page passed the checks; gearVisible then matches nothing and the child
    // stays hidden while the controller lives.
    child.SetDisplayGear(c, std::move(pages));
  }

  // Adds a definition's controllers, children and transitions, in that order: gears look up the
  // controllers, and the check of track targets looks up the children. It may run twice on one
  // object, first for the used item and then for the `use` node.
  void Content(Component& c, const NodeDef& n, const Package& pkg, int depth) const {
    for (const auto& cd : n.controllers) {
      auto ctl = c.AddController(cd.name, cd.pages);
      if (cd.selected > 0) ctl->SetSelectedIndex(cd.selected);
    }
    for (const auto& cn : n.children) {
      // Children keep the same depth, since only `use` links are counted.
      Ptr<Object> child = Node(cn, pkg, depth);
      // The child joins the tree before its gear is set, so that a gear error can log its full
      // path.
      c.AddChild(child);
      if (cn.gear) Gear(c, *child, cn, pkg);
    }
    for (const auto& td : n.transitions) {
      auto t = c.AddTransition(td.name);
      t->SetDuration(td.duration);
      for (const auto& [label, time] : td.labels)
        t->SetLabel(label, time);
      for (const auto& s : td.sounds)
        t->AddSound(s.at, s.url);
      for (const auto& tr : td.tracks) {
        // This only reports. The track is added whether or not its target is found, and an empty
        // target skips the test because FindBelow returns null for it.
        if (!tr.target.empty() && !FindBelow(c, tr.target))
          core::Log::Errorf("ui: {}: {}: transition \"{}\" targets missing child \"{}\"", pkg.path, c.Path(),
                            td.name, tr.target);
        t->AddTrack(tr);
      }
    }
  }

  // The object at "a/b/c" below `c`, or null.
  static Object* FindBelow(const Component& c, std::string_view path) {
    // Walks one name at a time. For "bar/icon" it finds "bar", then looks for "icon" inside it. If
    // "bar" is not a Component, `at` turns null and the next round returns null.
    const Component* at = &c;
    Object* found = nullptr;
    while (!path.empty()) {
      size_t slash = path.find('/');
      auto child = at ? at->FindChild(path.substr(0, slash)) : nullptr;
      if (!child) return nullptr;
      found = child.get();
      at = dynamic_cast<const Component*>(found);
      path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return found;
  }

  // Stands in for a `use` that cannot be built. It carries the node's name, position and size, so
  // lookups by name still find something, but it gets none of the node's children.
  Ptr<Object> Placeholder(const NodeDef& n) const {
    auto p = std::make_shared<Component>();
    ApplyFields(*p, n);
    return p;
  }

  // Never returns null: a `use` that fails gives a placeholder, so Content can add the result
  // without a test. `pkg` is the package that holds the definition, and bare names are looked up
  // in it.
  Ptr<Object> Node(const NodeDef& n, const Package& pkg, int depth) const {
    if (!n.use.empty()) {
      std::shared_ptr<const PackageItem> item;
      std::string_view up, ui;
      // A full URL goes to the registry; a bare name is looked up in the same package.
      item = PackageFormat::SplitUrl(n.use, up, ui) ? registry.GetItem(up, ui) : pkg.Item(n.use);
      if (!item) {
        core::Log::Errorf("ui: {}: {}: use target \"{}\" not found; built empty", pkg.path,
                          n.name.empty() ? std::string("?") : n.name, n.use);
        return Placeholder(n);
      }
      // Build starts at 0 and each `use` adds 1, so an item that uses itself is followed 32 times
      // and then ends in a placeholder instead of recursing without end.
      if (depth >= kMaxUseDepth) {
        core::Log::Errorf("ui: {}: use of \"{}\" nests deeper than {}; a cycle? built empty", pkg.path, n.use,
                          kMaxUseDepth);
        return Placeholder(n);
      }
      Ptr<Object> o = Item(item, depth + 1);
      // Null here means the target is a sound or its package is no longer registered; Item has
      // already logged which.
      if (!o) return Placeholder(n);
      // Runs after the item is fully built, so the node's fields win over the item's.
      ApplyFields(*o, n);
      // The use node's own controllers, children and transitions come on top of the item's.
      if (!n.children.empty() || !n.controllers.empty() || !n.transitions.empty()) {
        if (auto* c = dynamic_cast<Component*>(o.get()))
          Content(*c, n, pkg, depth);
        else
          core::Log::Errorf("ui: {}: {}: {} is not a component; the use node's children are skipped",
                            pkg.path, n.name, n.use);
      }
      return o;
    }
    Ptr<Object> o = Make(n.type);
    // Fields come before the content, so messages logged from Content already show the object's
    // name in its path.
    ApplyFields(*o, n);
    if (auto* c = dynamic_cast<Component*>(o.get())) Content(*c, n, pkg, depth);
    // The title was first set before Content added the button's children. Setting it again lets
    // SetTitle run with them in place.
    if (auto* b = dynamic_cast<Button*>(o.get()); b && !b->title().empty()) b->SetTitle(b->title());
    return o;
  }

  // Builds one package item. Null comes back only for a sound or for a component whose package is
  // gone. `depth` counts the `use` links followed so far.
  Ptr<Object> Item(const std::shared_ptr<const PackageItem>& item, int depth) const {
    Ptr<Object> o;
    switch (item->kind) {
      case ItemKind::Sound:
        core::Log::Errorf("ui: {} is a sound, not an object", item->url());
        return nullptr;
      case ItemKind::Component: {
        // Looked up by the item's own package name, so bare `use` names inside the item resolve
        // there and not in the package that used it. A shared item can outlast its registration,
        // so the lookup may fail.
        const Package* pkg = registry.Find(item->package);
        if (!pkg) {
          core::Log::Errorf("ui: {}: package no longer registered", item->url());
          return nullptr;
        }
        o = Node(item->node, *pkg, depth);
        break;
      }
      case ItemKind::Image: {
        auto img = std::make_shared<Image>();
        img->SetUrl(item->url());
        o = img;
        break;
      }
      case ItemKind::MovieClip: {
        auto mc = std::make_shared<MovieClip>();
        mc->SetUrl(item->url());
        o = mc;
        break;
      }
      case ItemKind::Skeleton: {
        auto sk = std::make_shared<SkeletonLoader>();
        sk->SetUrl(item->url());
        o = sk;
        break;
      }
    }
    if (item->kind != ItemKind::Component) {
      // Asset items have no node name to apply, so the object is named after the item. Components
      // got theirs through ApplyFields.
      o->name = item->name;
      // Applies the item's size only if the URL call left the width at 0, so a size already taken
      // from it stays.
      if (item->node.size && o->width() == 0) o->SetSize(item->node.size->x, item->node.size->y);
    }
    // When an item's top node is itself a `use`, the inner item was recorded first; this replaces
    // it, so the object refers to the item that was asked for.
    o->SetSourceItem(item);
    return o;
  }
};

}  // namespace

// Gives sounds and skeletons their runtime data and leaves the other kinds alone. Run it once the
// items' bytes are loaded: a sound without bytes gets a clip that has a name and a length but no
// file data.
void detail::FinishItems(Package& pkg) {
  for (auto& [name, item] : pkg.items) {
    if (item->kind == ItemKind::Sound) {
      item->clip = std::make_shared<audio::Clip>();
      item->clip->name = item->name;
      item->clip->length = item->duration;
      if (item->bytes && !item->bytes->empty())
        item->clip->file = std::make_shared<const std::string>(*item->bytes);
    } else if (item->kind == ItemKind::Skeleton) {
      auto data = std::make_shared<anim::SkeletonData>(item->name);
      // Animations and their events keep the order of the definition.
      for (const auto& a : item->animations) {
        anim::Animation an;
        an.name = a.name;
        an.duration = a.duration;
        for (const auto& e : a.events)
          an.events.push_back({e.name, e.time});
        data->AddAnimation(std::move(an));
      }
      item->skeleton = std::move(data);
    }
  }
}

Ptr<Object> PackageFormat::Build(const std::shared_ptr<const PackageItem>& item,
                                 const PackageRegistry& registry) {
  // Null comes back for a null item, a sound or a component of an unregistered package. A broken
  // `use` further down gives an empty component in its place and does not stop the build.
  if (!item) return nullptr;
  return Builder{registry}.Item(item, 0);
}

}  // namespace ui
