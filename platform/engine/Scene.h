#pragma once
// Scenes, scene objects and their behaviours: the lifecycle the game's
// singletons and runners stand on.
//
// Objects and components are shared pointers; a destroyed one stays valid
// memory but is no longer Alive(), so "absent or destroyed" is one test.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Disposable.h"

namespace task {
class TaskHost;
}

namespace engine {

class World;
class SceneObject;
class SceneManager;

// Base of every component: the engine calls these hooks, each guarded so an
// exception is logged and the frame goes on.
class Behaviour : public core::Disposable, public std::enable_shared_from_this<Behaviour> {
 public:
  virtual ~Behaviour() = default;

  // The owner; null once the owner is destroyed.
  SceneObject* sceneObject() const { return owner_; }
  bool destroyed() const { return disposed(); }
  bool started() const { return started_; }

  virtual void OnCreate() {}   // at AddComponent
  virtual void OnStart() {}    // before the first Update
  virtual void Update() {}     // once a frame, in creation order
  virtual void OnDestroy() {}  // when the owner is destroyed
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppQuit() {}

 private:
  friend class SceneObject;
  friend class SceneManager;
  SceneObject* owner_ = nullptr;
  bool started_ = false;
  bool updates_ = true;  // false when the class keeps the empty Update
};

// False only when T is known to keep Behaviour's empty Update: the frame then
// skips the call. Anything unclear (a private or overloaded Update) counts as
// an override.
template <class T>
constexpr bool OverridesUpdate() {
  if constexpr (requires { &T::Update; }) {
    return !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
  } else {
    return true;
  }
}

// A named object of a scene: owns its behaviours, native-message handlers and
// a task host. Non-persistent objects end with their scene.
class SceneObject : public core::Disposable, public std::enable_shared_from_this<SceneObject> {
 public:
  using MessageHandler = std::function<void(const std::string&)>;

  SceneObject(SceneManager& manager, std::string name, bool persistent);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  bool persistent() const { return persistent_; }
  // From now on the object survives scene loads.
  void MarkPersistent() { persistent_ = true; }
  bool destroyed() const { return disposed(); }

  // Creates the component, attaches it and runs its OnCreate.
  template <class T, class... Args>
  std::shared_ptr<T> AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>, "components derive from engine::Behaviour");
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    static_cast<Behaviour&>(*c).updates_ = OverridesUpdate<T>();
    Attach(c);
    return c;
  }
  // The newest live component of type T (or derived from it), or null.
  template <class T>
  std::shared_ptr<T> GetComponent() const {
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
      if ((*it)->destroyed()) continue;
      if (auto c = std::dynamic_pointer_cast<T>(*it)) return c;
    }
    return nullptr;
  }
  template <class T>
  std::shared_ptr<T> GetOrAddComponent() {
    if (auto c = GetComponent<T>()) return c;
    return AddComponent<T>();
  }
  const std::vector<std::shared_ptr<Behaviour>>& components() const { return components_; }

  // Destroys the object: at once between frames, at the end of the current
  // phase while a frame is stepped. It stops being Alive() at once.
  void Destroy();

  // Native-message handler for `method` (replaces an earlier one).
  void OnMessage(std::string method, MessageHandler fn);
  // The handler for `method`, or null.
  const MessageHandler* FindMessageHandler(const std::string& method) const;

  // Coroutines owned by this object; they end, unresumed, when it is
  // destroyed. Defined in platform_task: link it to use this.
  task::TaskHost& host();

 private:
  friend class SceneManager;
  void Attach(std::shared_ptr<Behaviour> c);
  void Teardown();

  SceneManager* manager_;  // null once torn down
  std::string name_;
  bool persistent_;
  bool tornDown_ = false;
  std::vector<std::shared_ptr<Behaviour>> components_;
  std::map<std::string, MessageHandler, std::less<>> handlers_;
  std::shared_ptr<task::TaskHost> host_;
};

// True when `p` is there and not destroyed.
template <class T>
bool Alive(const std::shared_ptr<T>& p) {
  return p && !p->destroyed();
}
template <class T>
bool Alive(const T* p) {
  return p && !p->destroyed();
}

// The World's scene objects and the current scene.
class SceneManager {
 public:
  explicit SceneManager(World& world) : world_(world) {}
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  std::shared_ptr<SceneObject> Create(std::string name, bool persistent = false);
  // The oldest live object with this name, or null.
  std::shared_ptr<SceneObject> FindByName(std::string_view name) const;
  // The first live component of type T, scanning objects oldest first (within
  // an object the newest component wins, as in GetComponent).
  template <class T>
  std::shared_ptr<T> FindFirst() const {
    for (auto& o : objects_) {
      if (o->destroyed()) continue;
      if (auto c = o->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  // Live objects in creation order.
  std::vector<std::shared_ptr<SceneObject>> Objects() const;

  // Runs the before-first-scene hooks on the first call, destroys every
  // non-persistent object, makes `sceneName` current and runs the
  // scene-loaded callbacks.
  void Load(std::string sceneName);
  const std::string& currentScene() const { return current_; }
  int loadCount() const { return loads_; }

  using SceneLoadedFn = std::function<void(const std::string& sceneName)>;
  // Returns a token for RemoveSceneLoadedCallback.
  int AddSceneLoadedCallback(SceneLoadedFn fn);
  void RemoveSceneLoadedCallback(int token);
  // Runs once, at the first Load, before anything of the scene. Hooks added
  // after the first Load never run.
  void AddBeforeFirstSceneHook(std::function<void()> fn);

  // Calls `fn` on each live behaviour in creation order (guarded by the caller).
  void ForEachBehaviour(const std::function<void(Behaviour&)>& fn);

  // Frame work, called by the World: start steps then Update (Behaviours
  // phase), and the teardown of objects destroyed during a phase.
  void RunBehaviours();
  void FlushDestroyed() {
    // Called after every phase; mostly there is nothing to do.
    if (!pendingDestroy_.empty() || dirty_) FlushPending();
  }
  // Destroys every object (World teardown).
  void DestroyAll();

 private:
  friend class SceneObject;
  bool deferDestroy() const;
  void Compact();
  void FlushPending();

  World& world_;
  std::vector<std::shared_ptr<SceneObject>> objects_;
  std::vector<std::shared_ptr<Behaviour>> behaviours_;  // creation order
  // The ones whose class has an Update, in creation order; held by behaviours_.
  std::vector<Behaviour*> updaters_;
  // Every behaviour below this index has started or is destroyed.
  size_t startedUpTo_ = 0;
  std::vector<std::shared_ptr<SceneObject>> pendingDestroy_;
  int iterating_ = 0;
  bool dirty_ = false;
  bool closing_ = false;
  std::string current_;
  int loads_ = 0;
  std::vector<std::pair<int, SceneLoadedFn>> loaded_;
  int nextToken_ = 1;
  std::vector<std::function<void()>> beforeFirst_;
};

}  // namespace engine
