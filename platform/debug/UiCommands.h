#pragma once
// The console commands and probes over the UI, the draw list and the audio
// log, so a script can drive and check screens by name as a tester would.

namespace engine {
class World;
}

namespace debug {

class Console;

// Commands:
//   ui dump [PATH]              the tree (names, kinds, visibility, texts, controller pages)
//   ui buttons                  the buttons a finger can reach now, by path
//   ui tap PATH                 a tap at the object's centre through the hit test; steps a frame
//   ui press PATH SECS          a held press; steps until it is released
//   ui click PATH               a click fired by code on a button (no hit test)
//   ui drag PATH DX DY          a drag from the object's centre by DX, DY (its own units)
//   ui create PKG ITEM [window] puts a package component on screen (in a modal window)
//   ui misses                   the lookups that missed
//   audio log [N]               the last N audio changes (default 20)
//   draw dump                   the draw list of the screen as text
// Probes: ui.text(PATH), ui.page(PATH,CONTROLLER), ui.visible(PATH),
//   ui.clicks(PATH), ui.blocker(PATH), window.top, draw.text.
// The World must outlive the console's use of them.
class UiCommands {
 public:
  static void Register(Console& console, engine::World& world);
};

}  // namespace debug
