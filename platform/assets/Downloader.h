#pragma once
// Downloads a list of asset files into the cache, a few at a time, retrying
// each failed file within a retry count.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Manifest.h"
#include "platform/assets/Operation.h"
#include "platform/net/Http.h"

namespace assets {

class Package;

// Made by Package::CreateDownloader / CreateTagDownloader or a pre-download;
// nothing happens until Begin. Succeeds when every file is in the cache; fails
// when one file fails on every try (the files already fetched stay cached).
class Downloader : public Operation {
 public:
  using ProgressFn =
      std::function<void(int totalCount, int doneCount, int64_t totalBytes, int64_t doneBytes)>;
  using FinishFn = std::function<void(bool ok)>;

  // onProgress runs after each file that lands; onFinish once, at the end.
  ProgressFn onProgress;
  FinishFn onFinish;

  void Begin();
  bool begun() const { return begun_; }
  // Among running downloaders, higher priorities send their requests first.
  void SetPriority(int priority) { priority_ = priority; }
  int priority() const { return priority_; }

  int totalCount() const { return static_cast<int>(items_.size()); }
  int doneCount() const { return doneCount_; }
  int64_t totalBytes() const { return totalBytes_; }
  int64_t doneBytes() const { return doneBytes_; }

 private:
  friend class Package;
  struct Item {
    ManifestEntry entry;
    int attempts = 0;
    bool done = false;
  };
  struct Completion {
    size_t item;
    net::HttpResponse response;
  };

  Downloader(std::weak_ptr<Package> package, std::vector<ManifestEntry> entries,
             std::vector<std::string> rejected, int parallel, int retries, double timeout);

  void Update() override;
  int order() const override { return priority_; }
  void Finished(size_t index);
  void Failed(size_t index, const std::string& why);
  void Launch(size_t index);
  void ReportProgress();

  std::weak_ptr<Package> package_;
  std::vector<Item> items_;
  std::vector<std::string> rejected_;  // locations whose manifest entry was invalid
  std::vector<size_t> queue_;          // items waiting for a request, front first
  std::vector<Completion> completions_;
  int parallel_;
  int retries_;
  double timeout_;
  int priority_ = 0;
  bool begun_ = false;
  int inFlight_ = 0;
  int doneCount_ = 0;
  int64_t totalBytes_ = 0;
  int64_t doneBytes_ = 0;
  std::string failure_;
};

}  // namespace assets
