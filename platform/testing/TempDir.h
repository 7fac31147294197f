#pragma once
// A fresh directory under $TMPDIR (or /tmp), removed with everything in it.

#include <string>

namespace testkit {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "slotgame-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string Sub(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

}  // namespace testkit
