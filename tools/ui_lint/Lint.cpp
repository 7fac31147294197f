/*
 * Reports problems in UI package files as lines of text. LintPaths turns files and folders into
 * pairs of path and text, Lint parses them and collects what the parser logs, and Main prints the
 * lines and picks the exit code. Lint first gathers all packages and checks `use` references only
 * afterwards, so a package may refer to one that comes later in the list.
 */
#include "tools/ui_lint/Lint.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/ui/PackageFormat.h"

namespace fs = std::filesystem;

namespace assets::uilint {
namespace {

constexpr std::string_view kUiSuffix = ".ui.json";

// "dir/p.ui.json" gives "p". The name must be longer than the suffix, so a file called just
// ".ui.json" gives the empty string, which callers take as not being a package file.
std::string PackageOf(const std::string& path) {
  std::string name = fs::path(path).filename().string();
  if (name.size() > kUiSuffix.size() &&
      name.compare(name.size() - kUiSuffix.size(), kUiSuffix.size(), kUiSuffix) == 0)
    return name.substr(0, name.size() - kUiSuffix.size());
  return {};
}

using PackageSet = std::map<std::string, std::shared_ptr<ui::Package>, std::less<>>;

// Walks an item's objects and reports every `use` no package of the set defines.
void CheckUses(const ui::Package& pkg, const PackageSet& set, const ui::NodeDef& node,
               const std::string& where, std::vector<Problem>& out) {
  if (!node.use.empty()) {
    std::string_view pkgName = pkg.name, item = node.use;
    bool url = node.use.rfind("ui://", 0) == 0;
    if (url && !ui::PackageFormat::SplitUrl(node.use, pkgName, item)) {
      out.push_back(
          {pkg.path, pkg.path + ": " + where + ": use target " + node.use + " is not ui://pkg/item"});
    } else {
      auto target = set.find(pkgName);
      if (target == set.end()) {
        out.push_back({pkg.path, pkg.path + ": " + where + ": use target " + node.use + ": package \"" +
                                     std::string(pkgName) + "\" not found"});
      } else if (!target->second->Item(item)) {
        out.push_back({pkg.path, pkg.path + ": " + where + ": use target " + node.use + ": no item \"" +
                                     std::string(item) + "\" in package \"" + std::string(pkgName) + "\""});
      }
    }
  }
  for (size_t i = 0; i < node.children.size(); ++i) {
    const auto& child = node.children[i];
    // The first child of items/a, named b, becomes items/a/children/0(b). The index keeps a child
    // without a name findable.
    std::string w = where + "/children/" + std::to_string(i);
    if (!child.name.empty()) w += "(" + child.name + ")";
    CheckUses(pkg, set, child, w, out);
  }
}

}  // namespace

std::vector<Problem> Lint(const std::vector<SourceFile>& files) {
  std::vector<Problem> out;
  PackageSet set;
  std::vector<std::shared_ptr<ui::Package>> order;
  for (const auto& f : files) {
    std::string name = PackageOf(f.path);
    if (name.empty()) {
      out.push_back({f.path, f.path + ": file name does not end in .ui.json"});
      continue;
    }
    // The first file with a name wins; later ones are reported and not parsed.
    if (set.count(name)) {
      out.push_back({f.path, f.path + ": package \"" + name + "\" is defined twice"});
      continue;
    }
    // The reader logs each problem as "ui: <path>: <where>: <what>".
    core::LogCapture log;
    // log lives for one turn of the loop, so the lines read below belong to this file alone.
    auto pkg = ui::PackageFormat::Parse(f.text, name, f.path);
    for (const auto& line : log.lines()) {
      if (line.level == core::LogLevel::Info) continue;
      std::string text = line.text;
      // Drops the four characters "ui: " so that the line starts with the path, like the lines
      // built here.
      if (text.rfind("ui: ", 0) == 0) text.erase(0, 4);
      out.push_back({f.path, text});
    }
    // A package with problems still joins the set, so references to it are not reported as a
    // missing package on top.
    set.emplace(name, pkg);
    order.push_back(pkg);
  }
  for (const auto& pkg : order) {
    for (const auto& [name, item] : pkg->items) {
      if (item->kind == ui::ItemKind::Component) CheckUses(*pkg, set, item->node, "items/" + name, out);
    }
  }
  return out;
}

std::vector<Problem> LintPaths(const std::vector<std::string>& paths) {
  std::vector<Problem> out;
  std::vector<std::string> names;
  for (const auto& p : paths) {
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
      for (auto it = fs::recursive_directory_iterator(p, ec); !ec && it != fs::recursive_directory_iterator();
           it.increment(ec)) {
        // Other files in a folder are passed over silently. A path named directly skips this test,
        // and Lint reports it if its suffix is wrong.
        if (it->is_regular_file(ec) && !PackageOf(it->path().string()).empty())
          names.push_back(it->path().string());
      }
      if (ec) out.push_back({p, p + ": cannot list: " + ec.message()});
    } else {
      // A path that does not exist lands here too and is reported below when it cannot be opened.
      names.push_back(p);
    }
  }
  // Makes the output independent of the walk order, and settles which of two files with the same
  // package name counts as the first.
  std::sort(names.begin(), names.end());
  std::vector<SourceFile> files;
  for (const auto& n : names) {
    std::ifstream in(n, std::ios::binary);
    if (!in) {
      // One unreadable file does not stop the others from being linted.
      out.push_back({n, n + ": cannot read the file"});
      continue;
    }
    std::ostringstream text;
    text << in.rdbuf();
    files.push_back({n, text.str()});
  }
  auto more = Lint(files);
  out.insert(out.end(), more.begin(), more.end());
  return out;
}

int Main(int argc, char** argv) {
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-h" || a == "--help") {
      std::cout << "usage: ui_lint FILE_OR_FOLDER...\n";
      return 0;
    }
    paths.push_back(a);
  }
  if (paths.empty()) {
    std::cerr << "usage: ui_lint FILE_OR_FOLDER...\n";
    return 2;
  }
  auto problems = LintPaths(paths);
  for (const auto& p : problems)
    std::cout << p.line << "\n";
  return problems.empty() ? 0 : 1;
}

}  // namespace assets::uilint
