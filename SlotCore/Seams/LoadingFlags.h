#pragma once
// Stand-in for the loading controller's flag `isPopupMain`: set when a lobby
// load has sent one start-up popup through the lobby's events page, so that
// no other does. The loading controller replaces it and clears it each time
// the lobby is loaded.

namespace seam {

// Per thread, fresh after core::ResetAllSingletons.
struct LoadingFlags {
  static LoadingFlags& Inst();

  bool isPopupMain = false;
};

}  // namespace seam
