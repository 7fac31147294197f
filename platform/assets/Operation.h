#pragma once
// Asynchronous asset operations: polled once a frame at Phase::DeliverAssets,
// finished with a result and an error text, watched by callbacks or awaited.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/task/Awaitables.h"

namespace assets {

class PackageManager;

// One running job of the package manager (initialisation, a version request,
// a manifest update, a download...). Completion callbacks always run from the
// frame's DeliverAssets poll, never from inside the call that started the job.
class Operation : public std::enable_shared_from_this<Operation> {
 public:
  enum class Status { Running, Succeeded, Failed };

  virtual ~Operation() = default;

  Status status() const { return status_; }
  bool isDone() const { return status_ != Status::Running; }
  bool ok() const { return status_ == Status::Succeeded; }
  const std::string& error() const { return error_; }
  // 0..1
  float progress() const { return progress_; }

  // Runs once, from the poll after the operation ends; at once when that poll
  // has already delivered the callbacks.
  void OnComplete(std::function<void(Operation&)> fn);

  // Awaited from a task: goes on once the operation has ended and its
  // callbacks have run (at once when that has happened). A Downloader must
  // have begun.
  auto Wait() {
    auto self = shared_from_this();
    return task::FromCallback(
        [self](std::function<void()> done) { self->OnComplete([done](Operation&) { done(); }); });
  }

 protected:
  friend class PackageManager;
  friend class Package;

  // Advances the job; called once a frame while it runs.
  virtual void Update() {}
  // Poll order among running operations: higher first, then start order.
  virtual int order() const { return 0; }

  void Succeed();
  void Fail(std::string error);
  // Ends an operation that no poll will see (its manager is gone).
  void FailUntracked(std::string error);
  void SetProgress(float p) { progress_ = p; }
  // Runs a user callback; an exception from it is logged, not let through the poll.
  static void Guarded(const std::function<void()>& fn);

 private:
  void DeliverCallbacks();

  Status status_ = Status::Running;
  std::string error_;
  float progress_ = 0;
  bool delivered_ = false;
  std::vector<std::function<void(Operation&)>> callbacks_;
};

using OperationPtr = std::shared_ptr<Operation>;

// The answer to a remote version request.
class VersionOperation : public Operation {
 public:
  const std::string& version() const { return version_; }

 private:
  friend class Package;
  std::string version_;
};

}  // namespace assets
