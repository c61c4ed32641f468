// Helpers over the game's records, shared by the gameplay files.
//
//   float* cell = GridCell(grid, column, row);   // the cell's first float: 1 junk, 0 empty
//   if (CellHasJunk(grid, 12, 3)) ...            // false: only the 12 x 12 block is filled
//   int enemies = EnemyCount(difficulty, level); // 1..16
//   float x = jscrw * 0.5f + kArenaRadius * SinDeg(a);  // a point on the rim
#pragma once

// The played block of the grid is kGridCells x kGridCells.
inline constexpr int kGridCells = 12;

// What an object slot holds (its ObjectEl::kind element). Plain ints, not an
// enum: the records are floats, and a float compares with an int cleanly.
struct ObjectKind {
    static constexpr int none = 0, enemy = 1, bullet = 10;
};

// The arena: a circle of this radius around the centre of the virtual screen.
// Enemies ride its rim and the ring is drawn on it.
inline constexpr float kArenaRadius = 160;
// A ship that flew past the rim is put back this far inside it, so that it
// slides along the rim instead of sitting exactly on the test's edge.
inline constexpr float kRimInset = 0.1f;
inline constexpr float kShipRimRadius = kArenaRadius - kRimInset;
static_assert(kShipRimRadius == 159.9f, "the ship's rim radius must stay 159.9 in single precision");

// The first float of cell (column, row); both must lie within the stored block.
float* GridCell(float* grid, int column, int row);
// Whether cell (column, row) holds junk; any cell outside the stored block reads empty.
bool CellHasJunk(const float* grid, int column, int row);
// How many enemies a level brings at a difficulty (1 Easy, 2 Normal, 3 Hard;
// any other value counts as Easy).
int EnemyCount(int difficulty, int level);
