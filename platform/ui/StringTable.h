#pragma once
// StringTable: the UI's texts by key, read from an XML string source:
// <resources><string name="key">text</string>...</resources>.

#include <map>
#include <string>
#include <string_view>

namespace ui {

class StringTable {
 public:
  // Replaces the table. A file that does not parse leaves it empty, logged
  // with `path`; false then.
  bool LoadXml(std::string_view xml, const std::string& path);

  const std::string* Find(std::string_view key) const;
  std::string Get(std::string_view key, std::string_view fallback = {}) const;
  size_t size() const { return strings_.size(); }

 private:
  std::map<std::string, std::string, std::less<>> strings_;
};

}  // namespace ui
