#pragma once
// BallBoard: the ball respin game of the twin themes as plain rules, apart
// from its cells on screen. A 5 x 5 board starts with six blue balls; each
// respin rolls every cell without a ball; a new ball gives the three respins
// back; a red ball collects every blue value into the total and then turns
// blue with its own value. The total is a number here: it is what is paid.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class BallBoard {
 public:
  static constexpr int kColumns = 5;
  static constexpr int kRows = 5;
  static constexpr int kCells = kColumns * kRows;
  static constexpr int kStartBalls = 6;
  static constexpr int kRespins = 3;
  // The frame a draw never keeps.
  static constexpr int kNeverFrame = 5;

  // (column, row).
  using Pair = std::pair<int, int>;

  // What differs between the twins.
  struct Rules {
    int blueFrame = 6;
    int redFrame = 7;
    // Frames of the cell's clip: a draw is uniform over them.
    int frames = 12;
    // The keep chance of a drawn ball follows the balls on the board (else fixed).
    bool bandedKeep = true;
    float fixedKeep = 0.4f;
    // A landing blue ball is worth half the bet (else a random coin); a red
    // ball the other one.
    bool blueIsHalfBet = true;
  };

  struct Cell {
    int frame = 0;
    uint64_t value = 0;
    bool held = false;
  };

  // What one game did, for the figures.
  struct Figures {
    int reds = 0;
    int respins = 0;
    // Balls drawn and balls kept by keep band (0-9, 10-12, 13-15, 16-18, 19+).
    std::array<uint64_t, 5> drawn{};
    std::array<uint64_t, 5> kept{};
  };

  BallBoard();
  explicit BallBoard(Rules rules);

  // A fresh board for a game at bet: no ball, empty total, 3 respins.
  void Reset(uint64_t bet);
  // The 25 cells column by column, shuffled on the engine's stream, the first six.
  static std::vector<Pair> GetRandomPairs();
  // Six blue balls with a random coin of the bet each, held.
  void PlaceStartBalls();

  // ---- one cell ----

  // The frame a rolling cell draws; while the start balls are shown no ball.
  int DrawFrame(bool showFirst);
  // The keep chance by balls on the board: 0-9 1.0, 10-12 0.7, 13-15 0.4, 16-18 0.2, 19+ 0.1.
  static float KeepRateFor(int balls);
  static int BandOf(int balls);
  float KeepRate() const;
  // Whether a drawn ball stays a ball (a draw in [0, 1) at most the keep chance).
  bool RedBallRate();
  int BallCount() const;
  uint64_t BlueValue() const;
  uint64_t RedValue() const;
  // Shows frame f on the cell with its value; a non-ball clears the hold.
  void SetDrawn(int index, int frame);

  // ---- the game's steps ----

  // Rolls every cell without the hold flag, in column order. With forceRed
  // the first rolling cell lands a red ball.
  void Roll(bool forceRed = false);
  // Blue balls not in BluePairs are taken in and held; true when any was.
  bool IsHaveExtraBlueBall();
  bool IsHaveRedBall() const;
  // The first red ball, columns 0..4 and rows 0..4 in each; (-1, -1) for none.
  Pair GetRedBallPos() const;
  // The first red ball collects every blue ball, then turns blue.
  void CollectRed();
  // One judge step: new blue balls are taken in (3 respins again); then a
  // red ball's turn (3 respins again), another respin, or the end.
  enum class Step { Red, Roll, Over };
  Step Judge();
  // The whole game at once (no screen): respins until none is left.
  void PlayAll(bool forceFirstRed = false);

  static int Index(int column, int row) { return column * kRows + row; }
  Cell& At(int column, int row) { return cells[static_cast<std::size_t>(Index(column, row))]; }
  const Cell& At(int column, int row) const { return cells[static_cast<std::size_t>(Index(column, row))]; }
  bool IsBall(int frame) const { return frame == rules.blueFrame || frame == rules.redFrame; }

  Rules rules;
  uint64_t bet = 0;
  std::array<Cell, kCells> cells{};
  // Insertion order kept; rebuilt by column ascending, row descending at each red ball.
  std::vector<Pair> BluePairs;
  Pair nowRedPairs{-1, -1};
  float showRedBallRate = 0.4f;
  int respinCount = kRespins;
  uint64_t total = 0;
  // Every value a red ball collected, in order (one entry per arrival).
  std::vector<uint64_t> arrivals;
  Figures figures;
};

// The whole-reel wilds of the twins' super free game, on the engine's
// row-major grid (row 0 the bottom row).
namespace wildreels {
// Per column with a wild: (column, h) of its highest-row wild, h = rows - 1 - row.
std::vector<std::pair<int, int>> GetWildPos(const std::vector<uint16_t>& grid, int rows, int columns,
                                            uint16_t wild);
// Every column showing a wild becomes wild.
void ExpandColumns(std::vector<uint16_t>& grid, int rows, int columns, uint16_t wild);
}  // namespace wildreels
