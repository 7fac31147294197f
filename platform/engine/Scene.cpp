/*
 * Runs the life of scene objects and their behaviours from attachment through start and update to
 * teardown. The manager keeps flat lists of behaviours for the frame walk beside each object's own
 * list. Destruction has two steps: the object and its components are marked destroyed at once, and
 * their hooks and release follow in Teardown, which waits for FlushPending while a frame is
 * stepped. Teardown flags the lists as dirty, and Compact removes the dead entries when no walk is
 * running.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/Guarded.h"
#include "platform/engine/World.h"

namespace engine {

// [SECTION] SceneObject

SceneObject::SceneObject(SceneManager& manager, std::string name, bool persistent)
    : manager_(&manager), name_(std::move(name)), persistent_(persistent) {}

SceneObject::~SceneObject() = default;

void SceneObject::Attach(std::shared_ptr<Behaviour> c) {
  if (destroyed() || !manager_) {
    // Too late to join: the component is born destroyed and gets no hooks.
    c->MarkDisposed();
    return;
  }
  c->owner_ = this;
  components_.push_back(c);
  manager_->behaviours_.push_back(c);
  if (c->updates_) manager_->updaters_.push_back(c.get());
  // Owner and lists are set first, so OnCreate can reach its object and sibling components. If it
  // throws, the component stays attached.
  CallGuarded("OnCreate of", name_, [&] { c->OnCreate(); });
}

void SceneObject::Destroy() {
  if (destroyed()) return;
  MarkDisposed();
  for (auto& c : components_)
    c->MarkDisposed();
  if (manager_ && manager_->deferDestroy()) {
    // The queued pointer keeps the object alive until its teardown, even if nobody else holds it.
    manager_->pendingDestroy_.push_back(shared_from_this());
    return;
  }
  Teardown();
}

void SceneObject::Teardown() {
  if (tornDown_) return;
  tornDown_ = true;
  MarkDisposed();
  // OnDestroy may touch this object's list (GetComponent, even AddComponent),
  // so walk a copy.
  auto comps = components_;
  // All are marked before the first OnDestroy runs, so GetComponent finds no sibling that is about
  // to go.
  for (auto& c : comps)
    c->MarkDisposed();
  for (auto& c : comps) {
    CallGuarded("OnDestroy of", name_, [&] { c->OnDestroy(); });
    // A null owner is what Compact looks for when it drops behaviours.
    c->owner_ = nullptr;
  }
  handlers_.clear();
  // Dropping the host destroys the suspended coroutines without resuming them.
  auto host = std::move(host_);
  host.reset();
  components_.clear();
  SceneManager* manager = manager_;
  manager_ = nullptr;
  if (manager) {
    manager->dirty_ = true;
    manager->Compact();
  }
}

void SceneObject::OnMessage(std::string method, MessageHandler fn) {
  if (destroyed()) return;
  handlers_[std::move(method)] = std::move(fn);
}

const SceneObject::MessageHandler* SceneObject::FindMessageHandler(const std::string& method) const {
  auto it = handlers_.find(method);
  // An empty function counts as no handler.
  return it == handlers_.end() || !it->second ? nullptr : &it->second;
}

// [SECTION] SceneManager

SceneManager::~SceneManager() {
  DestroyAll();
}

bool SceneManager::deferDestroy() const {
  return world_.stepping();
}

std::shared_ptr<SceneObject> SceneManager::Create(std::string name, bool persistent) {
  auto o = std::make_shared<SceneObject>(*this, std::move(name), persistent);
  if (closing_) {
    // The World is going away (an OnDestroy created this): born destroyed.
    o->manager_ = nullptr;
    o->tornDown_ = true;
    o->MarkDisposed();
    return o;
  }
  objects_.push_back(o);
  return o;
}

std::shared_ptr<SceneObject> SceneManager::FindByName(std::string_view name) const {
  for (auto& o : objects_) {
    if (!o->destroyed() && o->name() == name) return o;
  }
  return nullptr;
}

std::vector<std::shared_ptr<SceneObject>> SceneManager::Objects() const {
  std::vector<std::shared_ptr<SceneObject>> out;
  for (auto& o : objects_) {
    if (!o->destroyed()) out.push_back(o);
  }
  return out;
}

void SceneManager::Load(std::string sceneName) {
  if (loads_ == 0) {
    // The list is emptied before the hooks run, so a Load made by a hook does not run them again.
    auto hooks = std::move(beforeFirst_);
    beforeFirst_.clear();
    for (auto& h : hooks)
      CallGuarded("before-first-scene hook for", sceneName, h);
  }
  ++loads_;
  auto objs = objects_;
  for (auto& o : objs) {
    if (!o->persistent() && !o->destroyed()) o->Destroy();
  }
  // Set after the destroy loop: an OnDestroy run at once still reads the old scene name, a
  // deferred one the new.
  current_ = sceneName;
  auto callbacks = loaded_;
  for (auto& entry : callbacks) {
    auto& fn = entry.second;
    CallGuarded("scene-loaded callback for", current_, [&] { fn(sceneName); });
  }
}

int SceneManager::AddSceneLoadedCallback(SceneLoadedFn fn) {
  int token = nextToken_++;
  loaded_.emplace_back(token, std::move(fn));
  return token;
}

void SceneManager::RemoveSceneLoadedCallback(int token) {
  std::erase_if(loaded_, [token](auto& e) { return e.first == token; });
}

void SceneManager::AddBeforeFirstSceneHook(std::function<void()> fn) {
  beforeFirst_.push_back(std::move(fn));
}

void SceneManager::ForEachBehaviour(const std::function<void(Behaviour&)>& fn) {
  ++iterating_;
  // Indexes, not iterators: callbacks may add behaviours; those wait.
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i].get();
    if (!b->destroyed()) fn(*b);
  }
  --iterating_;
  Compact();
}

void SceneManager::RunBehaviours() {
  ++iterating_;
  // Behaviours added during this phase start next frame.
  const size_t n = behaviours_.size();
  const size_t u = updaters_.size();
  // With 5 behaviours started and 2 added since, the walk visits indexes 5 and 6 only.
  for (size_t i = startedUpTo_; i < n; ++i) {
    Behaviour* b = behaviours_[i].get();
    if (b->started_ || b->destroyed()) continue;
    // Set before the call, so an OnStart that throws is not retried and Update still follows.
    b->started_ = true;
    CallGuarded("OnStart of", b->owner_ ? b->owner_->name() : std::string_view(), [b] { b->OnStart(); });
  }
  startedUpTo_ = n;
  // Only classes with an Update are walked: the rest would do nothing.
  for (size_t i = 0; i < u; ++i) {
    Behaviour* b = updaters_[i];
    if (!b->started_ || b->destroyed()) continue;
    CallGuarded("Update of", b->owner_ ? b->owner_->name() : std::string_view(), [b] { b->Update(); });
  }
  --iterating_;
}

void SceneManager::FlushPending() {
  // An OnDestroy may queue further objects, so batches are taken until none is left.
  while (!pendingDestroy_.empty()) {
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& o : batch)
      o->Teardown();
  }
  Compact();
}

void SceneManager::Compact() {
  if (iterating_ > 0 || !dirty_) return;
  dirty_ = false;
  std::erase_if(objects_, [](auto& o) { return o->tornDown_; });
  // The raw pointers go first: the test reads each behaviour, and the next line may free it.
  std::erase_if(updaters_, [](Behaviour* b) { return b->owner_ == nullptr; });
  std::erase_if(behaviours_, [](auto& b) { return b->owner_ == nullptr; });
  // Erasing shifts the indexes, so the scan restarts at 0; started_ keeps OnStart from running
  // twice.
  startedUpTo_ = 0;
}

void SceneManager::DestroyAll() {
  closing_ = true;
  // Each Teardown can end in a Compact that erases from objects_, so the walk needs a list of its
  // own.
  auto objs = std::move(objects_);
  objects_.clear();
  for (auto& o : objs)
    o->Teardown();
  pendingDestroy_.clear();
  updaters_.clear();
  behaviours_.clear();
  startedUpTo_ = 0;
}

}  // namespace engine
