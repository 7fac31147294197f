/*
 * Turns a message number into its text through a table expanded from the enumeration's own list,
 * so both share one order.
 */
#include "SlotCore/SlotCore/SlotEvent/SlotUIMSG.h"

namespace {

constexpr std::string_view kNames[] = {
#define SLOT_UI_MSG_NAME(name) #name,
    SLOT_UI_MSG_LIST(SLOT_UI_MSG_NAME)
#undef SLOT_UI_MSG_NAME
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kSlotUIMSGCount);

}  // namespace

std::string_view SlotUIMSGName(SlotUIMSG msg) {
  int i = static_cast<int>(msg);
  return i >= 0 && i < kSlotUIMSGCount ? kNames[i] : std::string_view();
}
