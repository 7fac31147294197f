#include "utility/PersistentNode.h"

#include "platform/engine/World.h"
#include "utility/InstanceSlot.h"

std::shared_ptr<engine::SceneObject> PersistentNode::getNode() {
  auto node = utility_detail::Live<PersistentNode>();
  if (!node) {
    auto object = engine::World::Get().scenes().Create("PersistentNode", true);
    node = object->AddComponent<PersistentNode>();
    // Only getNode sets the instance: a node added beside a singleton made
    // by a scene is not the shared one.
    utility_detail::Slot<PersistentNode>() = node;
  }
  return node->sceneObject()->shared_from_this();
}

void PersistentNode::OnCreate() {
  if (sceneObject()) sceneObject()->MarkPersistent();
}
