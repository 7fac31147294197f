#pragma once
// Read-only JSON document access that never throws, with one conversion table.
//
// Conversions (the same for every reader, and for JSON_FIELDS):
// clang-format off
//   read as     number            numeric string     other string   bool     null, missing, object, array
//   AsInt*      truncated, clamp  parsed, truncated  default        1 / 0    default
//   AsFloat     value             parsed             default        1 / 0    default
//   AsDouble    value             parsed             default        1 / 0    default
//   AsBool      non-zero is true  "true"/"false" in any case, else default   value    default
//   AsString    its JSON text     the content        the content    "true"/"false"   default
// clang-format on
//
// A numeric string is optional ASCII whitespace, an optional sign, digits with
// an optional '.' and fraction, and an optional exponent, then optional
// whitespace: " 7" reads 7, "12.9" reads 12 as an integer, "-2.5e1" reads -25,
// "1,000", "0x10", "inf", "" and "1e999" (past double's range) are not
// numbers. Integers out of range clamp to the type's limits. A number's text is the one the writer would
// give: 3, 2.5, 1e+30; a float that is whole keeps its point (3.0).
//
// Text() is the compact dump with every '"' removed; a string gives its
// content as it is, a missing value "null".

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace json {

using Document = nlohmann::ordered_json;

// A view of one value in a shared, immutable document; missing when a lookup failed.
// Copies are cheap and keep the document alive on their own.
class Node {
 public:
  class Iterator;

  Node() = default;  // missing
  // Takes ownership of a whole document.
  explicit Node(Document doc);

  // Missing when this is not an object or has no such key.
  Node operator[](std::string_view key) const;
  // Missing when this is not an array or the index is out of range.
  template <std::integral T>
  Node operator[](T index) const {
    if constexpr (std::is_signed_v<T>) {
      if (index < 0) return Node();
    }
    return At(static_cast<std::size_t>(index));
  }

  bool exists() const { return at_ != nullptr; }
  bool Has(std::string_view key) const;
  // Members of an object, elements of an array, otherwise 0.
  std::size_t size() const;

  bool IsMissing() const { return at_ == nullptr; }
  bool IsNull() const { return at_ && at_->is_null(); }  // an explicit null only
  bool IsObject() const { return at_ && at_->is_object(); }
  bool IsArray() const { return at_ && at_->is_array(); }
  bool IsString() const { return at_ && at_->is_string(); }
  bool IsNumber() const { return at_ && at_->is_number(); }
  bool IsBool() const { return at_ && at_->is_boolean(); }

  int AsInt(int def = 0) const;
  std::int64_t AsInt64(std::int64_t def = 0) const;
  float AsFloat(float def = 0.0f) const;
  double AsDouble(double def = 0.0) const;
  bool AsBool(bool def = false) const;
  std::string AsString(std::string_view def = {}) const;
  // The integer or number the table gives, or nullopt where it gives the default.
  std::optional<std::int64_t> TryInt64() const;
  std::optional<double> TryDouble() const;
  std::string Text() const;

  // Object members in file order; empty for anything else.
  std::vector<std::pair<std::string, Node>> Members() const;

  // Iterates array elements; anything else is an empty range.
  Iterator begin() const;
  Iterator end() const;

  // The underlying value, or nullptr when missing.
  const Document* raw() const { return at_; }

 private:
  Node At(std::size_t index) const;
  Node(std::shared_ptr<const Document> root, const Document* at) : root_(std::move(root)), at_(at) {}

  std::shared_ptr<const Document> root_;
  const Document* at_ = nullptr;
};

class Node::Iterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = Node;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = Node;

  Iterator() = default;
  Node operator*() const { return Node(root_, &(*array_)[index_]); }
  Iterator& operator++() {
    ++index_;
    return *this;
  }
  Iterator operator++(int) {
    Iterator old = *this;
    ++index_;
    return old;
  }
  friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

 private:
  friend class Node;
  Iterator(std::shared_ptr<const Document> root, const Document* array, std::size_t index)
      : root_(std::move(root)), array_(array), index_(index) {}

  std::shared_ptr<const Document> root_;
  const Document* array_ = nullptr;
  std::size_t index_ = 0;
};

// "" or whitespace gives {}. Bad text gives a missing node, logs one error and
// stores the message in *err (cleared on success). Documents nested deeper
// than kMaxDepth are refused as bad text.
inline constexpr int kMaxDepth = 512;
Node Parse(std::string_view text, std::string* err = nullptr);
// Like Parse, parsed once a run when the thread has a core::RunCache: for the
// data files every game of a run reads alike, never for texts a game makes.
Node ParseShared(std::string_view text, std::string* err = nullptr);
// Like Parse on the file's bytes; an unreadable file is an error too.
Node ParseFile(const std::string& path, std::string* err = nullptr);

}  // namespace json
