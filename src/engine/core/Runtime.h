#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/Math.h"
#include "core/Scene.h"

namespace engine {

// An engine service stepped by the frame loop (input devices, physics, tweens, animation,
// drawing, audio). The frame loop calls each hook of every system in the order the systems
// were added; which hook runs when is fixed in one place, Application::Frame.
class System {
 public:
  virtual ~System() = default;
  virtual void BeginFrame() {}           // read devices or scripted input
  virtual void FixedStep(float) {}       // after FixedUpdate: physics step, then contacts
  virtual void UpdateUI() {}             // before Update: the UI event system's dispatch
  virtual void Animate(float) {}         // after routines and delayed calls: tweens, clips
  virtual void Render() {}               // cameras, then canvases
  virtual void Present() {}              // after OnGUI: the overlay, then the frame is shown
  virtual void EndFrame() {}             // after destroys, before a scene switch
  virtual void Suspended(float) {}       // instead of the game's phases while suspended
  virtual void SceneUnloading(Scene&) {}
  virtual void SceneLoaded(Scene&) {}
};

// Scene loading by name. LoadScene takes effect at the end of the frame.
class SceneManager {
 public:
  using Source = std::function<std::unique_ptr<Scene>(const std::string& name)>;

  static void LoadScene(const std::string& name);
  static Scene& activeScene();
  static bool HasActiveScene();
  static const std::string& activeSceneName();

  // Where scenes come from: the file loader, or a builder registered by a test.
  void SetSource(Source source) { source_ = std::move(source); }
  void RegisterBuilder(const std::string& name, std::function<void(Scene&)> build);
  // Loads now (outside a frame): used for the first scene. Throws LoadError when it fails.
  void LoadNow(const std::string& name);
  bool pending() const { return !pending_.empty(); }
  // The end-of-frame step: the old scene's objects are destroyed, the new scene's objects
  // get Awake and OnEnable now and Start before their first Update.
  void ApplyPendingLoad();
  // Replaces the loaded scene by one made by the caller (tests).
  Scene& Adopt(std::unique_ptr<Scene> scene);
  void UnloadActive();

 private:
  friend class Runtime;
  std::unique_ptr<Scene> Make(const std::string& name);
  std::unique_ptr<Scene> active_;
  std::string pending_;
  Source source_;
  std::vector<std::pair<std::string, std::function<void(Scene&)>>> builders_;
};

class Store;

// The running game's context: scenes, systems, the store, the screen. One exists at a time;
// the components' static facades (Time, SceneManager, Screen, Prefs) reach it through Current.
class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static bool HasCurrent();

  SceneManager& scenes() { return scenes_; }

  template <class T>
  T* Add(std::unique_ptr<T> system) {
    T* raw = system.get();
    systems_.push_back({std::type_index(typeid(T)), std::move(system)});
    return raw;
  }
  template <class T>
  T* Get() const {
    for (const auto& [type, s] : systems_)
      if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
    return nullptr;
  }
  template <class F>
  void ForEachSystem(F&& f) {
    for (auto& entry : systems_) f(*entry.second);
  }
  // Removes every system, newest first (before the scenes they serve go away).
  void ClearSystems();

  Store* store = nullptr;
  std::filesystem::path dataDir;
  bool headless = true;
  Vec2 screenSize{1280, 720};  // pixels of the window's drawable area
  float dpi = 96;
  bool quitRequested = false;
  bool focused = true;  // false while the window is in the background
  // While positive the game is held as if in the background (an ad covers it): no game
  // frames run, only input, drawing and systems' Suspended hook.
  int suspended = 0;
  // Comfort settings that the game applies from its own: canvas text is drawn textScale times
  // its size, and camera shakes and the rifle's kick move shakeScale times as far.
  float textScale = 1;
  float shakeScale = 1;
  // The share of the display's pixels the frame is drawn with (the rest is scaled up), where
  // the platform offers it (renderScaleApplies: the browser's canvas, at the device pixel ratio).
  float renderScale = 1;
  bool renderScaleApplies = false;

 private:
  static Runtime* current_;
  SceneManager scenes_;
  std::vector<std::pair<std::type_index, std::unique_ptr<System>>> systems_;
  Runtime* previous_ = nullptr;
};

// Screen size in pixels, origin bottom left.
class Screen {
 public:
  static int width() { return static_cast<int>(Runtime::Current().screenSize.x); }
  static int height() { return static_cast<int>(Runtime::Current().screenSize.y); }
  static float dpi() { return Runtime::Current().dpi; }
};

class Application;
// Asks the frame loop to end after this frame (an orderly quit: the store is saved).
void Quit();

// Shorthands for the loaded scene.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);

}  // namespace engine
