#pragma once
// Where a package's remote files live: a main and a fallback root.

#include <string>

namespace assets {

struct RemoteService {
  std::string defaultHostServer;   // main remote root, e.g. "https://cdn.example/20291/49"
  std::string fallbackHostServer;  // used for retries; may equal the main root

  std::string MainUrl(const std::string& file) const { return Join(defaultHostServer, file); }
  std::string FallbackUrl(const std::string& file) const {
    return Join(fallbackHostServer.empty() ? defaultHostServer : fallbackHostServer, file);
  }

 private:
  static std::string Join(const std::string& root, const std::string& file) {
    if (!root.empty() && root.back() == '/') return root + file;
    return root + "/" + file;
  }
};

}  // namespace assets
