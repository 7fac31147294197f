#pragma once
// RaiseTaskEvent: a task event of the spin ("spin", "win", ...) in the object
// form of SlotEvent, each kind's boxed payload reused from raise to raise.

#include <cstdint>
#include <string>

// Raises `event` with the TaskEvent (event, type, theme, count). Handlers see
// the payload only while they run; one raised again from inside its own
// dispatch gets a box of its own. `event` and `type` are literals: a box is
// found again by their addresses first. Main thread of the game only.
void RaiseTaskEvent(const char* event, const char* type, const std::string& theme, uint64_t count);
