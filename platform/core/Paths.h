#pragma once
// Where the game keeps its data, its streaming assets and its built-in resources.

#include <string>
#include <string_view>

namespace core {

// Per-thread directories (ResetAllSingletons returns them to the defaults).
//   data:      SetDataDir (the app's --data-dir), else $XDG_DATA_HOME/slotgame,
//              else ~/.local/share/slotgame.
//   assets:    SetAssetsRoot (the app's --assets), else ExecutableAssetsRoot(),
//              else the source tree's assets/ (for the test binaries);
//              streaming = <assets>/streaming, resources = <assets>/resources
//              unless set on their own; the packed built-in copy is
//              <assets>/builtin.
class Paths {
 public:
  static std::string DataDir();
  static std::string AssetsRoot();
  static std::string StreamingDir();
  static std::string ResourcesDir();

  static void SetDataDir(std::string dir);
  static void SetAssetsRoot(std::string dir);
  static void SetStreamingDir(std::string dir);
  static void SetResourcesDir(std::string dir);
  // Back to the defaults for this thread.
  static void Reset();

  // `relative` joined under the directory; an empty `relative` gives the directory.
  static std::string Data(std::string_view relative);
  static std::string Assets(std::string_view relative);
  static std::string Streaming(std::string_view relative);
  static std::string Resources(std::string_view relative);

  // "a" + "b" -> "a/b" with exactly one separator; either side may be empty.
  static std::string Join(std::string_view a, std::string_view b);

  // The data directory the environment asks for, ignoring SetDataDir.
  static std::string DefaultDataDir();

  // The assets that came with the running program: <exe dir>/../share/slotgame
  // once installed, <exe dir>/../assets in the build tree; the first that
  // holds streaming/ and builtin/. Empty when neither does.
  static const std::string& ExecutableAssetsRoot();
  // Whether `dir` looks like an assets root (streaming/ and resources/).
  static bool IsAssetsRoot(const std::string& dir);
};

}  // namespace core
