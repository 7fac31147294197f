/*
 * Parses an XML string source into a map from key to text and answers lookups from it. Each load
 * starts from an empty map, so pointers given out by Find end with the next load.
 */
#include "platform/ui/StringTable.h"

#include <pugixml.hpp>

#include "platform/core/Log.h"

namespace ui {

bool StringTable::LoadXml(std::string_view xml, const std::string& path) {
  strings_.clear();
  pugi::xml_document doc;
  pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
  if (!r) {
    core::Log::Errorf("ui: {}: not a string source ({} at offset {})", path, r.description(), r.offset);
    return false;
  }
  pugi::xml_node top = doc.document_element();
  for (pugi::xml_node s = top.child("string"); s; s = s.next_sibling("string")) {
    // pugixml gives an empty string for a missing attribute, so a missing name and an empty one
    // are both skipped.
    const char* key = s.attribute("name").value();
    if (!*key) {
      core::Log::Warningf("ui: {}: a string without a name skipped", path);
      continue;
    }
    // emplace leaves an existing entry alone, which is what keeps the first text.
    if (!strings_.emplace(key, s.text().get()).second)
      core::Log::Warningf("ui: {}: string \"{}\" given twice; the first kept", path, key);
  }
  return true;
}

const std::string* StringTable::Find(std::string_view key) const {
  auto it = strings_.find(key);
  return it == strings_.end() ? nullptr : &it->second;
}

std::string StringTable::Get(std::string_view key, std::string_view fallback) const {
  const std::string* s = Find(key);
  return s ? *s : std::string(fallback);
}

}  // namespace ui
