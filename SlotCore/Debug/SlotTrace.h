#pragma once
// SlotTrace: an opt-in timeline of what the buses and the popup kit did, at
// virtual (scaled engine) times, for scripts and testers: events by name, form
// and payload; UI messages with their payload and whether the continuation
// ran; popup windows shown and hidden; touch blocks; transitions; landings.
//
// Off by default: Note does nothing until Start. Per thread, reset with the
// other singletons.

#include <any>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Object;
}

class SlotTrace {
 public:
  struct Entry {
    double time = 0;
    std::string kind;     // "event", "ui", "window", "touch", "transition", "fly"
    std::string key;      // event or message name, "show", "block", "land", ...
    std::string subject;  // payload text, window name, touch target, ...
    std::string detail;   // the rest: form and type, continuation state, ...
  };

  SlotTrace() = delete;

  // Clears the timeline and starts recording (hooks into both buses).
  static void Start();
  static void Stop();
  static void Clear();
  static bool on();

  static void Note(std::string_view kind, std::string_view key, std::string subject = {},
                   std::string detail = {});
  // The root's or an object's touchable flag, set and noted.
  static void SetTouchable(ui::Object& obj, bool touchable);

  static const std::vector<Entry>& entries();
  // Entries whose key is `name`; "key:subject" also matches the subject.
  static int Count(std::string_view name);
  // Time of the first entry matching as in Count; negative when none.
  static double FirstTime(std::string_view name);
  // One line per entry: time, kind, key, subject, detail.
  static std::string Text();

  // A payload's text for the timeline ("-" for none).
  static std::string Describe(const std::any& value);
};
