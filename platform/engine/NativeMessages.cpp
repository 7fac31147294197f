/*
 * Queues messages by object and method name and looks up the target only at delivery. A message
 * whose object or handler is absent by then is logged and dropped, not retried.
 */
#include "platform/engine/NativeMessages.h"

#include "platform/core/Log.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace engine {

void NativeMessages::Post(std::string object, std::string method, std::string text) {
  queue_.push_back(Message{std::move(object), std::move(method), std::move(text)});
}

void NativeMessages::Deliver() {
  // The count is taken once: with 2 queued and a handler posting a third, 1 stays pending. The
  // empty test covers a handler that calls Deliver itself.
  for (size_t n = queue_.size(); n > 0 && !queue_.empty(); --n) {
    Message m = std::move(queue_.front());
    queue_.pop_front();
    auto target = world_.scenes().FindByName(m.object);
    if (!target) {
      core::Log::Warningf("native message {} for missing object {} dropped", m.method, m.object);
      continue;
    }
    const SceneObject::MessageHandler* found = target->FindMessageHandler(m.method);
    if (!found) {
      core::Log::Warningf("native message {} has no handler on {}; dropped", m.method, m.object);
      continue;
    }
    // A copy: the handler may replace itself while it runs.
    SceneObject::MessageHandler fn = *found;
    CallGuarded("native message", m.object + "." + m.method, [&] { fn(m.text); });
  }
}

}  // namespace engine
