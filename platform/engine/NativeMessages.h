#pragma once
// Messages from the native side (the publisher SDK) to named scene objects,
// delivered between frames, one at a time, in the order they were posted.

#include <cstddef>
#include <deque>
#include <string>

namespace engine {

class World;

// The World's queue of native messages; the Deliver phase empties it.
class NativeMessages {
 public:
  explicit NativeMessages(World& world) : world_(world) {}

  // Queues `text` for the handler `method` of the scene object named `object`.
  void Post(std::string object, std::string method, std::string text);
  size_t pending() const { return queue_.size(); }

  // Delivers the messages queued before this call; messages posted by a
  // handler wait for the next frame. Called by the World in the Deliver phase.
  void Deliver();

 private:
  struct Message {
    std::string object;
    std::string method;
    std::string text;
  };
  World& world_;
  std::deque<Message> queue_;
};

}  // namespace engine
