/*
 * Looks for the scene's node in the slot first, then by object name, and creates an object only
 * when both come up empty.
 */
#include "utility/SceneSingletonNode.h"

#include "platform/engine/World.h"
#include "utility/InstanceSlot.h"

std::shared_ptr<engine::SceneObject> SceneSingletonNode::getNode() {
  auto node = utility_detail::Live<SceneSingletonNode>();
  if (!node) {
    auto& scenes = engine::World::Get().scenes();
    auto object = scenes.FindByName("SceneSingletonNode");
    if (!object) object = scenes.Create("SceneSingletonNode", false);
    // An object found by name may already carry the component, which is then reused rather than
    // doubled.
    node = object->GetOrAddComponent<SceneSingletonNode>();
    utility_detail::Slot<SceneSingletonNode>() = node;
  }
  return node->sceneObject()->shared_from_this();
}

void SceneSingletonNode::OnCreate() {
  utility_detail::Slot<SceneSingletonNode>() =
      std::static_pointer_cast<SceneSingletonNode>(shared_from_this());
}
