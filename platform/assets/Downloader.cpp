/*
 * Fetches files into the package's cache with a limited number of requests at once. Begin
 * registers the downloader with its package, and each Update then takes in the responses that
 * arrived, starts requests while there is room, and settles the result once nothing is in flight.
 * Response callbacks only append to completions_, so counting, committing and retrying all happen
 * inside Update. Indices into items_ link the queue, the requests and the completions, so that
 * list must not be reordered after construction.
 */
#include "platform/assets/Downloader.h"

#include <algorithm>

#include "platform/assets/Package.h"
#include "platform/assets/PackageManager.h"
#include "platform/core/Log.h"

namespace assets {

Downloader::Downloader(std::weak_ptr<Package> package, std::vector<ManifestEntry> entries,
                       std::vector<std::string> rejected, int parallel, int retries, double timeout)
    : package_(std::move(package)),
      rejected_(std::move(rejected)),
      parallel_(std::max(1, parallel)),
      retries_(std::max(0, retries)),
      timeout_(timeout) {
  for (auto& e : entries) {
    // The size is read before the entry is moved away on the next line.
    totalBytes_ += e.size;
    items_.push_back({std::move(e)});
  }
  for (size_t i = 0; i < items_.size(); ++i)
    queue_.push_back(i);
}

void Downloader::Begin() {
  if (begun_) return;
  begun_ = true;
  auto pkg = package_.lock();
  if (!pkg) {
    if (onFinish) Guarded([&] { onFinish(false); });
    FailUntracked("the package is gone");
    return;
  }
  // When the package does not take the downloader, onFinish still reports the failure.
  if (!pkg->Track(shared_from_this()) && onFinish) Guarded([&] { onFinish(false); });
}

void Downloader::ReportProgress() {
  // Progress goes by bytes; when all sizes are zero it goes by file count, and an empty list
  // counts as complete.
  SetProgress(totalBytes_ > 0 ? static_cast<float>(static_cast<double>(doneBytes_) / totalBytes_)
                              : (items_.empty() ? 1.f : static_cast<float>(doneCount_) / items_.size()));
  if (onProgress) Guarded([&] { onProgress(totalCount(), doneCount_, totalBytes_, doneBytes_); });
}

void Downloader::Finished(size_t index) {
  Item& item = items_[index];
  item.done = true;
  doneCount_++;
  doneBytes_ += item.entry.size;
  ReportProgress();
}

void Downloader::Failed(size_t index, const std::string& why) {
  Item& item = items_[index];
  const int tries = retries_ + 1;
  core::Log::Warningf("assets: download of {} failed (try {} of {}): {}", item.entry.location, item.attempts,
                      tries, why);
  // Launch has already counted this attempt. With 2 retries there are 3 tries: the first two
  // failures put the file at the back of the queue, and the third sets failure_.
  if (item.attempts < tries) {
    queue_.push_back(index);
  } else if (failure_.empty()) {
    failure_ =
        "download of " + item.entry.location + " failed after " + std::to_string(tries) + " tries: " + why;
  }
}

void Downloader::Launch(size_t index) {
  auto pkg = package_.lock();
  Item& item = items_[index];
  // Tries alternate between the two addresses, starting with the main one: main, fallback, main.
  std::string url = item.attempts % 2 == 0 ? pkg->remote().MainUrl(item.entry.file)
                                           : pkg->remote().FallbackUrl(item.entry.file);
  item.attempts++;
  inFlight_++;
  // Held weakly, so a pending request does not keep the downloader alive; a response that comes
  // after it is gone is dropped.
  std::weak_ptr<Operation> self = weak_from_this();
  pkg->Send(url, timeout_, [self, index](net::HttpResponse r) {
    if (auto op = self.lock()) static_cast<Downloader&>(*op).completions_.push_back({index, std::move(r)});
  });
}

void Downloader::Update() {
  if (!begun_ || isDone()) return;
  auto pkg = package_.lock();
  if (!pkg) {
    Fail("the package is gone");
    if (onFinish) Guarded([&] { onFinish(false); });
    return;
  }

  // Works on a moved-out list, so a response arriving during this loop waits for the next Update
  // instead of disturbing the iteration.
  auto completions = std::move(completions_);
  completions_.clear();
  for (auto& c : completions) {
    inFlight_--;
    const ManifestEntry& entry = items_[c.item].entry;
    if (!c.response.ok()) {
      Failed(c.item, c.response.error.empty() ? "request failed" : c.response.error);
      continue;
    }
    std::string why;
    // A response that came through well but cannot be committed to the cache uses up a try like a
    // failed request.
    if (pkg->cache_.Commit(entry, c.response.body, &why)) {
      Finished(c.item);
    } else {
      Failed(c.item, why);
    }
  }

  // After a file has used up its tries nothing new starts; the ones in flight
  // still land so their work is kept.
  while (failure_.empty() && inFlight_ < parallel_ && !queue_.empty()) {
    size_t index = queue_.front();
    queue_.erase(queue_.begin());
    if (pkg->Present(items_[index].entry)) {
      Finished(index);  // another download or the built-in copy has it now
      continue;
    }
    Launch(index);
  }

  if (inFlight_ > 0 || (failure_.empty() && !queue_.empty())) return;
  // Rejected manifest entries fail the operation only here, after the valid files have been
  // fetched and cached.
  if (failure_.empty() && !rejected_.empty()) failure_ = "manifest entry rejected: " + rejected_.front();
  if (failure_.empty()) {
    Succeed();
  } else {
    Fail(failure_);
  }
  if (onFinish) Guarded([&] { onFinish(ok()); });
}

}  // namespace assets
