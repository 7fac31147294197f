#pragma once
// Commits of SlotDB: what one frame (or one console line) changed reaches the
// disk together.
//
// Off (the default: tests, simulate), a save writes its file at once. On (the
// game), the saves of a frame, with every store changed in it and every record
// the saver writes, wait for the frame's end and go as one commit: the new
// files are first written whole into the journal "commit-journal" under the
// player's root (temp, fsync, rename), then each file is replaced the same
// way and the journal is removed. SlotDB::InitWithUUID finds a journal a kill
// left complete and finishes its commit, so a restart shows the state before
// a commit or after it, never a part of one. A save outside a frame commits
// at once the same way. A file whose content did not change is not written.

#include <functional>

namespace SlotCommit {

void SetFrameCommits(bool on);
bool FrameCommits();
// Run by every commit that has something to write, before the stores go:
// saves the records of every feature (what the pause saves), so what one
// change spans goes in together. Empty: none.
void SetSaver(std::function<void()> saver);
// True while the saver runs for a commit: a feature not made yet is left
// unmade there (making one may draw its day; the pause makes it).
bool SaverRunning();
// Saves made while one lives wait for the next commit (the pause's saves, say).
class Batch {
 public:
  Batch();
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
};
// A record's owner changed it (no store may show it): the next commit runs.
void Touch();
// Writes what changed since the last commit as one commit; true when all of
// it is on disk (a file that failed is written again at the next one). A
// frame's commit skips the fsyncs (a killed process leaves each file whole
// either way); a commit that a feature's own save joined, or a durable one
// (the pause's), syncs its files as every save did before.
bool Commit(bool durable = false);
// A frame's end: Commit, unless a change that takes several frames holds it.
void CommitFrame();

// A change that takes several frames (a spin from its bet to its win, a die
// from its spend to its landing's prize, a bingo mark to its reward): while
// one holds, frames end without a commit, so a kill loses the whole change or
// keeps it whole. A hold kept past kMaxHeldFrames lapses. No-ops while
// commits are off.
constexpr int kMaxHeldFrames = 1800;
void Hold(const void* owner);
void Release(const void* owner);
bool Held();

// The journal's bare file name under the root.
constexpr const char* kJournalFile = "commit-journal";

}  // namespace SlotCommit
