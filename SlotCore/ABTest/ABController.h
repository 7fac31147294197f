#pragma once
// ABController: the remote switch that sends activity start popups through
// the lobby's events view instead of windows of their own.

#include "utility/Singleton.h"

// The main-popup switch (Instance).
class ABController : public Brantel::Singleton<ABController> {
 public:
  // Reads "new_popup" of the remote sub-object "event_popup" (default 0).
  void InitAbTest();

  // 1: activity start popups open inside the lobby's events view. 1 from
  // creation until login sets the remote value.
  int PopupMain = 1;
};
