// The scene object's task host lives here, above the engine, which only
// forward-declares it.
#include "platform/engine/Scene.h"
#include "platform/task/TaskHost.h"

namespace engine {

task::TaskHost& SceneObject::host() {
  if (!host_) {
    host_ = std::make_shared<task::TaskHost>();
    // A destroyed object runs nothing: starts on it are dropped.
    if (destroyed()) host_->Close();
  }
  return *host_;
}

}  // namespace engine
