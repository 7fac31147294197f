#pragma once
// CollectionExtend: grid (list of rows) and list helpers of the activity
// library, and the text dumps its logs use.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace Lumo {

template <class T>
using Grid = std::vector<std::vector<T>>;

class CollectionExtend {
 public:
  CollectionExtend() = delete;

  // Appends yn rows of xn copies of d.
  template <class T>
  static void Create(Grid<T>& l, int xn, int yn, const T& d) {
    for (int y = 0; y < yn; ++y)
      l.emplace_back(static_cast<size_t>(xn < 0 ? 0 : xn), d);
  }

  template <class T>
  static void SetAll(Grid<T>& l, const T& d) {
    for (auto& row : l)
      for (auto& v : row)
        v = d;
  }

  // The row width comes from the source's first row: longer rows are cut; an
  // empty source or a shorter row copies what there is.
  template <class T>
  static void Copy(Grid<T>& l, const Grid<T>& source) {
    if (source.empty()) return;
    const size_t width = source.front().size();
    for (const auto& row : source) {
      const size_t n = row.size() < width ? row.size() : width;
      l.emplace_back(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(n));
    }
  }

  template <class T>
  static void AddDefaultValue(std::vector<T>& list, int n, const T& d) {
    if (n <= 0) return;
    list.reserve(list.size() + static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      list.push_back(d);
  }

  // Every element followed by ",", every row ended by "\n".
  template <class T>
  static std::string GoodString(const Grid<T>& l) {
    std::ostringstream out;
    for (const auto& row : l) {
      for (const auto& v : row)
        out << v << ',';
      out << '\n';
    }
    return out.str();
  }

  // The first count elements (all for count < 0), or with reverse the last
  // count from the end backwards, each followed by separator; then "\n".
  template <class T>
  static std::string GoodString(const std::vector<T>& list, std::string_view separator, bool reverse = false,
                                int count = -1) {
    std::ostringstream out;
    const int size = static_cast<int>(list.size());
    const int n = count < 0 || count > size ? size : count;
    for (int i = 0; i < n; ++i)
      out << list[static_cast<size_t>(reverse ? size - 1 - i : i)] << separator;
    out << '\n';
    return out.str();
  }
};

}  // namespace Lumo
