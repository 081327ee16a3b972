// Walking in a room: floor cells, wall probes, ray casts, path finding,
// occupancy, door entry lines and loading a level's rooms.
#include "world/PathGrid.h"
#include "world/RoomPathing.h"
#include "world/RoomTree.h"

#include "core/AABB.h"
#include "core/Circle2D.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace LevelMap;

namespace {
// A room drawn as text: '.' floor, '#' wall, 48-unit cells.
void Build(RoomPathing& room, const std::vector<std::string>& rows) {
    // Cells are 48 units square, so column c spans x 48c to 48c + 48 and row r spans y -48r down
    // to -48r - 48.
    room.map.tileWidth = room.map.tileHeight = 48;
    // '.' is written below as tile 1 and '#' as tile 2; this walkable list goes with those two
    // tiles, and the tests treat only '.' cells as floor.
    room.map.walkable = {1, 0};
    room.map.height = static_cast<int32_t>(rows.size());
    // Every row must be as long as the first, since the width is taken from it and tiles are
    // pushed row by row.
    room.map.width = static_cast<int32_t>(rows[0].size());
    room.map.tiles.clear();
    for (const std::string& row : rows) {
        for (char cell : row)
            room.map.tiles.push_back(cell == '.' ? 1u : 2u);
    }
    // Init runs only after the tiles are in place, because the tests query the room straight after
    // Build.
    room.Init();
}

// A circle of the given radius placed at the centre, with no rotation and unit scale.
Circle2D Body(Vec2 centre, float radius) {
    Circle2D circle(radius);
    circle.UpdateTransform(centre, 0.0f, {1, 1});
    return circle;
}

// Turns waypoints into (column, row) pairs so that paths can be compared cell by cell.
std::vector<std::pair<int32_t, int32_t>> Cells(const RoomPathing& room,
                                               const std::deque<Vec2>& path) {
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (const Vec2& p : path)
        cells.emplace_back(room.ColumnOf(p.x), room.RowOf(p.y));
    return cells;
}
} // namespace

// ColumnOf(47.9) is 0 and ColumnOf(48) is 1, so a column owns its left border. RowOf(-48) is still
// 0, RowOf(-48.1) is 1 and RowOf(0) is -1, so a row owns its lower border.
TEST(RoomPathing, CellsAndCentres) {
    RoomData map;
    RoomPathing room(map);
    Build(room, {"###", "#.#", "###"});
    EXPECT_EQ(room.ColumnOf(47.9f), 0);
    EXPECT_EQ(room.ColumnOf(48.0f), 1);
    EXPECT_EQ(room.ColumnOf(-0.1f), -1);
    EXPECT_EQ(room.RowOf(-0.1f), 0);
    EXPECT_EQ(room.RowOf(-48.0f), 0);
    EXPECT_EQ(room.RowOf(-48.1f), 1);
    EXPECT_EQ(room.RowOf(0.0f), -1);
    // The centre of column 1, row 1 is at 48 + 24 = 72 and -(48 + 24) = -72.
    const Vec2 centre = room.CellCentre(1, 1);
    EXPECT_FLOAT_EQ(centre.x, 72.0f);
    EXPECT_FLOAT_EQ(centre.y, -72.0f);
    EXPECT_TRUE(room.IsWalkable({72, -72}));
    EXPECT_FALSE(room.IsWalkable({20, -72}));
    EXPECT_FALSE(room.IsWalkable({72, 10})) << "outside the map is wall";
    // NaN and huge x values count as wall, just like points outside the grid.
    EXPECT_FALSE(room.IsWalkable({NAN, -72}));
    EXPECT_FALSE(room.IsWalkable({1e30f, -72}));
    // 3 columns by 3 rows.
    EXPECT_EQ(room.CellCount(), 9u);
    // NodeAt takes the column first, then the row.
    EXPECT_EQ(room.NodeAt(2, 1).column, 2);
    EXPECT_EQ(room.NodeAt(2, 1).row, 1);
}

// The returned point is the offset to add to the centre. With radius 15, a centre at y -58 reaches
// -43, 5 above the floor's top at -48, so the correction is -5. A centre at y -180 reaches -195, 3
// below -192, so the correction is +3. The corner case corrects both axes.
TEST(RoomPathing, WallProbesPushCirclesBackOntoTheFloor) {
    RoomData map;
    RoomPathing room(map);
    Build(room, {"#####", "#...#", "#...#", "#...#", "#####"});
    // Floor spans x 48..192 and y -48..-192.
    const struct {
        const char* what;
        Vec2 centre;
        bool hit;
        Vec2 correction;
    } cases[] = {
        {"middle of the floor", {120, -120}, false, {0, 0}},
        {"into the top wall", {120, -58}, true, {0, -5}},
        {"into the bottom wall", {120, -180}, true, {0, 3}},
        {"into the left wall", {58, -120}, true, {5, 0}},
        {"into the right wall", {180, -120}, true, {-3, 0}},
        {"into a corner", {58, -58}, true, {5, -5}},
    };
    for (const auto& c : cases) {
        const WallHit r = room.ResolveWalls(Body(c.centre, 15.0f));
        EXPECT_EQ(r.hit, c.hit) << c.what;
        EXPECT_FLOAT_EQ(r.point.x, c.correction.x) << c.what;
        EXPECT_FLOAT_EQ(r.point.y, c.correction.y) << c.what;
    }
}

// Walks a circle `steps` times by `step`, letting the room push it out of
// the walls after each step as it does Blade's body; the end centre.
Vec2 WalkSliding(const RoomPathing& room, Vec2 from, Vec2 step, int steps, float radius) {
    Vec2 at = from;
    for (int i = 0; i < steps; ++i) {
        at += step;
        const WallHit out = room.SlideOutOfWalls(Body(at, radius));
        // Only a hit carries a correction to add.
        if (out.hit)
            at += out.point;
    }
    return at;
}

TEST(RoomPathing, BodiesSlideAlongWallsInsteadOfStopping) {
    RoomData map;
    RoomPathing room(map);
    Build(room, {"#######", "#.....#", "#.....#", "#.....#", "#######"});
    // Floor spans x 48..288 and y -48..-192.
    const float r = 17.0f;
    const WallHit still = room.SlideOutOfWalls(Body({120, -120}, r));
    EXPECT_FALSE(still.hit) << "a body on open floor is left alone";
    // A centre at y -60 reaches -43, 5 into the wall, so the push is 5 straight down with no
    // sideways part.
    const WallHit top = room.SlideOutOfWalls(Body({120, -60}, r));
    EXPECT_TRUE(top.hit);
    EXPECT_FLOAT_EQ(top.point.x, 0.0f) << "a flat wall pushes straight back";
    EXPECT_FLOAT_EQ(top.point.y, -5.0f);

    // Up and to the right into the top wall: once against it, the body
    // keeps its whole step along it until the corner stops it.
    const Vec2 end = WalkSliding(room, {80, -150}, {2, 2}, 100, r);
    EXPECT_NEAR(end.y, -48.0f - r, 0.01f) << "held against the top wall";
    EXPECT_NEAR(end.x, 288.0f - r, 0.01f) << "slid along it into the corner";
    // Straight up against the wall there is nothing to slide along.
    const Vec2 up = WalkSliding(room, {120, -150}, {0, 2}, 60, r);
    EXPECT_NEAR(up.x, 120.0f, 0.01f);
    EXPECT_NEAR(up.y, -48.0f - r, 0.01f);
}

// Each case walks a body of radius 17 that starts off-centre, so it catches a wall corner. It must
// come out past the doorway or round the bend and still stand on floor.
TEST(RoomPathing, BodiesRoundTheCornersOfDoorwaysAndCorridors) {
    RoomData map;
    RoomPathing room(map);
    // Two rooms joined by a one-cell doorway in column 4 (x 192..240, y
    // -96..-144), and a corridor that turns down at column 8 (x 384..432).
    Build(room,
          {"##########", "#...#....#", "#........#", "#...#..#.#", "#...#..#.#", "##########"});
    const float r = 17.0f;
    const struct {
        const char* what;
        Vec2 from;
        Vec2 step;
        int steps;
        // A check on the end centre, so each case states only which side it must reach.
        bool (*through)(Vec2 end);
    } cases[] = {
        {"east, catching the doorway's upper corner",
         {120, -106},
         {2, 0},
         80,
         [](Vec2 e) { return e.x > 260.0f; }},
        {"east, catching its lower corner",
         {120, -134},
         {2, 0},
         80,
         [](Vec2 e) { return e.x > 260.0f; }},
        {"west, catching its upper corner",
         {300, -104},
         {-2, 0},
         80,
         [](Vec2 e) { return e.x < 170.0f; }},
        {"diagonally into the doorway from below its lower corner",
         {140, -170},
         {2, 1},
         120,
         [](Vec2 e) { return e.x > 260.0f; }},
        {"south round the corridor's corner",
         {398, -70},
         {0, -2},
         80,
         [](Vec2 e) { return e.y < -190.0f; }},
    };
    for (const auto& c : cases) {
        const Vec2 end = WalkSliding(room, c.from, c.step, c.steps, r);
        EXPECT_TRUE(c.through(end)) << c.what << ": stopped at " << end.x << ", " << end.y;
        EXPECT_TRUE(room.IsWalkable(end)) << c.what;
    }
}

// Each ray from a to b reports the first point on a wall cell's border, and a clear ray reports b.
// The pillar is column 3, row 2, spanning x 144..192 and y -96..-144.
TEST(RoomPathing, RaysStopOnTheWallCellBorder) {
    RoomData map;
    RoomPathing room(map);
    Build(room, {"#######", "#.....#", "#..#..#", "#.....#", "#######"});
    // In the slanted case, the ray from (72, -72) toward (-24, -24) moves -96 in x and +48 in y.
    // It meets the border at x 48 after a quarter of its length, at y -72 + 12 = -60.
    const struct {
        const char* what;
        Vec2 a, b;
        bool hit;
        Vec2 point;
    } cases[] = {
        {"clear", {60, -72}, {280, -72}, false, {280, -72}},
        {"into the pillar from the left", {60, -120}, {300, -120}, true, {144, -120}},
        {"into the pillar from the right", {270, -120}, {60, -120}, true, {192, -120}},
        {"into the outer wall, slanted", {72, -72}, {-24, -24}, true, {48, -60}},
        {"upwards into the pillar", {168, -180}, {168, -60}, true, {168, -144}},
    };
    for (const auto& c : cases) {
        const WallHit r = room.Raycast(c.a, c.b);
        EXPECT_EQ(r.hit, c.hit) << c.what;
        EXPECT_NEAR(r.point.x, c.point.x, 1e-3f) << c.what;
        EXPECT_NEAR(r.point.y, c.point.y, 1e-3f) << c.what;
    }
    // A ray that starts inside a wall hits at its own start.
    const WallHit inside = room.Raycast({10, -10}, {100, -100});
    EXPECT_TRUE(inside.hit) << "a start inside a wall hits at once";
    EXPECT_FLOAT_EQ(inside.point.x, 10.0f);
}

// In this room, cells (3, 3) and (3, 4) are floor but walled in, and (3, 2) is wall. The only way
// from (1, 4) to (5, 4) goes up column 1, along row 1 and down column 5.
TEST(RoomPathing, PathsGoAroundWallsWithoutCuttingCorners) {
    RoomData map;
    RoomPathing room(map);
    Build(room, {"#######", "#.....#", "#.###.#", "#.#.#.#", "#.#.#.#", "#######"});
    std::deque<Vec2> path;
    const Vec2 start = room.CellCentre(1, 4);
    const Vec2 goal = room.CellCentre(5, 4);
    room.FindPath(path, nullptr, start, goal);
    ASSERT_FALSE(path.empty());
    const auto cells = Cells(room, path);
    EXPECT_EQ(cells.back(), std::make_pair(5, 4));
    // Up the left corridor, along the top and down: each step to a
    // neighbour, every cell floor, no diagonal past a wall corner.
    std::pair<int32_t, int32_t> previous{1, 4};
    for (const auto& cell : cells) {
        EXPECT_TRUE(room.map.IsWalkableCell(cell.first, cell.second));
        const int32_t dc = cell.first - previous.first;
        const int32_t dr = cell.second - previous.second;
        EXPECT_LE(std::abs(dc), 1);
        EXPECT_LE(std::abs(dr), 1);
        // A diagonal step is allowed only when both cells beside it are floor.
        if (dc != 0 && dr != 0) {
            EXPECT_TRUE(room.map.IsWalkableCell(previous.first + dc, previous.second));
            EXPECT_TRUE(room.map.IsWalkableCell(previous.first, previous.second + dr));
        }
        previous = cell;
    }
    // The shortest chain after the start has ten cells: (1,3), (1,2), (1,1), then (2,1) to (5,1),
    // then (5,2) to (5,4). The diagonal from (1,2) to (2,1) is barred by the wall at (2,2).
    EXPECT_GE(cells.size(), 10u);

    // The path is cleared once before three failing searches, and each of them must leave it
    // empty.
    path.clear();
    room.FindPath(path, nullptr, start, room.CellCentre(3, 2));
    EXPECT_TRUE(path.empty()) << "a goal inside a wall";
    room.FindPath(path, nullptr, start, {-500, 500});
    EXPECT_TRUE(path.empty()) << "a goal outside the map";
    room.FindPath(path, nullptr, start, room.CellCentre(3, 4));
    EXPECT_TRUE(path.empty()) << "a walled-in goal";
}

// The two floor cells touch only at a corner, and both cells beside that diagonal are wall, so
// there is no path.
TEST(RoomPathing, DiagonalBetweenTouchingWallCornersIsNeverTaken) {
    RoomData map;
    RoomPathing room(map);
    Build(room, {"####", "#.##", "##.#", "####"});
    std::deque<Vec2> path;
    room.FindPath(path, nullptr, room.CellCentre(1, 1), room.CellCentre(2, 2));
    EXPECT_TRUE(path.empty());
}

TEST(RoomPathing, ShortPathsAndJitter) {
    RoomData map;
    RoomPathing room(map);
    Build(room, {"#####", "#...#", "#...#", "#####"});
    std::deque<Vec2> path;
    // (150, -110) lies in column 3, row 2, whose centre is (168, -120). From (1, 1), one diagonal
    // step reaches a neighbour; then come the goal cell's centre and the exact goal point, three
    // waypoints in all.
    const Vec2 goal{150, -110};
    room.FindPath(path, nullptr, room.CellCentre(1, 1), goal);
    ASSERT_EQ(path.size(), 3u) << "neighbour centre, goal cell centre, goal point";
    EXPECT_FLOAT_EQ(path.back().x, 150.0f);
    EXPECT_FLOAT_EQ(path.back().y, -110.0f);

    path.clear();
    // Start and goal in the same cell give just the goal point.
    room.FindPath(path, nullptr, {70, -70}, {74, -74});
    ASSERT_EQ(path.size(), 1u) << "goal in the start cell";
    EXPECT_FLOAT_EQ(path.front().x, 74.0f);

    // A body's waypoints wander within a quarter of the room it has.
    const Circle2D body = Body({72, -72}, 16.0f);
    for (int i = 0; i < 20; ++i) {
        path.clear();
        room.FindPath(path, &body, room.CellCentre(1, 1), room.CellCentre(3, 2));
        ASSERT_FALSE(path.empty());
        const Vec2 last = path.back();
        EXPECT_LE(std::fabs(last.x - 168.0f), 4.0f);
        EXPECT_LE(std::fabs(last.y + 120.0f), 4.0f);
        for (const Vec2& p : path)
            EXPECT_TRUE(room.IsWalkable(p));
    }
}

TEST(RoomPathing, OccupiedCellsAreAvoidedAndKeepTheirFirstEnemy) {
    RoomData map;
    RoomPathing room(map);
    Build(room, {"#####", "#...#", "#...#", "#...#", "#####"});
    const Circle2D first = Body(room.CellCentre(2, 2), 10.0f);
    const Circle2D second = Body(room.CellCentre(2, 2), 10.0f);
    // Occupancy is cleared before marking, as it would be before each frame's marks.
    room.ClearOccupancy();
    room.MarkOccupied(first, true);
    // Marked with true, a later body does not take a cell that is already held, so the first body
    // stays the occupant.
    room.MarkOccupied(second, true);
    EXPECT_EQ(room.NodeAt(2, 2).occupant, &first);
    // An occupied cell carries occupiedCost, while its neighbour carries nothing.
    EXPECT_EQ(room.NodeAt(2, 2).occupancy, room.occupiedCost);
    EXPECT_EQ(room.NodeAt(1, 2).occupancy, 0u);
    const Circle2D player = Body(room.CellCentre(2, 2), 10.0f);
    // Marking with false takes the cell over even though it is already held.
    room.MarkOccupied(player, false);
    EXPECT_EQ(room.NodeAt(2, 2).occupant, &player) << "the player takes the cell";

    // A 100 x 10 box centred at (120, -168) spans x 70..170, reaching columns 1 to 3 of row 3.
    AABB wide({100, 10});
    wide.UpdateTransform(room.CellCentre(2, 3), 0.0f, {1, 1});
    room.MarkOccupied(wide, false);
    EXPECT_EQ(room.NodeAt(1, 3).occupant, &wide);
    EXPECT_EQ(room.NodeAt(3, 3).occupant, &wide);

    // A path across the middle row goes around the occupied cell.
    room.ClearOccupancy();
    room.MarkOccupied(first, true);
    std::deque<Vec2> path;
    room.FindPath(path, nullptr, room.CellCentre(1, 2), room.CellCentre(3, 2));
    for (const auto& cell : Cells(room, path))
        EXPECT_NE(cell, std::make_pair(2, 2));
    // Clearing removes the occupant as well as the cost.
    room.ClearOccupancy();
    EXPECT_EQ(room.NodeAt(2, 2).occupant, nullptr);
}

// PushOutOfPlayer returns the moved position when the body can stand there; otherwise it reports
// no hit, with the third argument as its point. Here player and body both have radius 10 and their
// centres are 13 apart, so the body is pushed to 72 + 20 = 92.
TEST(RoomPathing, BodiesArePushedOutOfThePlayerOntoFloorOnly) {
    RoomData map;
    RoomPathing room(map);
    Build(room, {"####", "#..#", "####"});
    const Circle2D player = Body({72, -72}, 10.0f);
    const Circle2D near = Body({85, -72}, 10.0f);
    const WallHit moved = room.PushOutOfPlayer(near, player, {85, -72});
    EXPECT_TRUE(moved.hit);
    EXPECT_FLOAT_EQ(moved.point.x, 92.0f);
    const Circle2D walled = Body({72, -60}, 10.0f);
    const WallHit stays = room.PushOutOfPlayer(walled, player, {72, -45});
    EXPECT_FALSE(stays.hit) << "the push would end in the wall";
    EXPECT_FLOAT_EQ(stays.point.y, -45.0f);
}

namespace {
using Cell = std::pair<int32_t, int32_t>; // column, row

// The search written the plain way, as a yardstick: every node reset, the
// open node with the smallest f (then the lowest cell index, row by row)
// found by a scan. The chain of cells from start to goal, the start left
// out; nothing when there is no way.
std::optional<std::vector<Cell>> ReferencePath(const RoomPathing& room, Cell start, Cell goal,
                                               const Collider2D* mover) {
    const int32_t w = room.map.width;
    const int32_t h = room.map.height;
    const auto inside = [&](Cell c) {
        return c.first >= 0 && c.second >= 0 && c.first < w && c.second < h;
    };
    // Only the goal must be floor; a start on a wall is still searched from.
    if (!inside(start) || !inside(goal) || !room.map.IsWalkableCell(goal.first, goal.second))
        return std::nullopt;
    struct Node {
        // f starts at the largest 32-bit value, so a node that was never opened cannot win the
        // scan. A parent of -1 marks the start and unreached nodes.
        uint32_t f = 0xFFFFFFFFu;
        uint32_t g = 0;
        int32_t parent = -1;
        bool open = false;
        bool closed = false;
    };
    std::vector<Node> nodes(static_cast<size_t>(w * h));
    const auto index = [w](Cell c) { return c.second * w + c.first; };
    int32_t current = index(start);
    // The first pass takes the start without a scan, and every later pass scans all nodes.
    for (bool first = true;; first = false) {
        if (!first) {
            current = -1;
            for (int32_t i = 0; i < w * h; ++i) {
                const Node& n = nodes[static_cast<size_t>(i)];
                // The strict < keeps the lowest index among equal f values, which is the tie rule
                // the real search must match.
                if (n.open && !n.closed &&
                    (current < 0 || n.f < nodes[static_cast<size_t>(current)].f))
                    current = i;
            }
            // No open node left means the goal cannot be reached.
            if (current < 0)
                return std::nullopt;
        }
        Node& here = nodes[static_cast<size_t>(current)];
        here.closed = true;
        // The goal ends the search when it is taken from the open set, not when it is first
        // opened, so a cheaper offer made in between can still change its parent.
        if (current == index(goal))
            break;
        const int32_t c = current % w;
        const int32_t r = current / w;
        for (int32_t dr = -1; dr <= 1; ++dr) {
            for (int32_t dc = -1; dc <= 1; ++dc) {
                const bool diagonal = dr != 0 && dc != 0;
                // Skips the cell itself, walls, and any diagonal whose two side cells are not both
                // floor.
                if ((dr == 0 && dc == 0) || !room.map.IsWalkableCell(c + dc, r + dr) ||
                    (diagonal &&
                     (!room.map.IsWalkableCell(c + dc, r) || !room.map.IsWalkableCell(c, r + dr))))
                    continue;
                Node& next = nodes[static_cast<size_t>(index({c + dc, r + dr}))];
                if (next.closed)
                    continue;
                const PathNode cell = room.NodeAt(c + dc, r + dr);
                // Straight steps cost 10 and diagonal steps 14. The cell's occupancy is added
                // unless the cell belongs to the mover and the step leaves the start, which is the
                // only node whose g is 0, since every other node gets at least 10.
                uint32_t step = diagonal ? 14u : 10u;
                if (!(cell.occupant == mover && here.g == 0))
                    step += cell.occupancy;
                const uint32_t dx = static_cast<uint32_t>(std::abs(c + dc - goal.first));
                const uint32_t dy = static_cast<uint32_t>(std::abs(r + dr - goal.second));
                // Octile estimate: for dx 3 and dy 1 it is (3 - 1) * 10 + 1 * 14 = 34.
                const uint32_t estimate =
                    (std::max(dx, dy) - std::min(dx, dy)) * 10u + std::min(dx, dy) * 14u;
                // A node is opened the first time it is seen, and is re-parented only when a
                // strictly smaller step is offered.
                if (!next.open || step < next.g) {
                    next.open = true;
                    next.parent = current;
                    next.g = step;
                    next.f = step + estimate;
                }
            }
        }
    }
    // Following parents back from the goal and inserting at the front gives the chain in order
    // without the start. When the start is the goal, the chain is empty but still returned as a
    // value.
    std::vector<Cell> chain;
    for (int32_t i = index(goal); nodes[static_cast<size_t>(i)].parent >= 0;
         i = nodes[static_cast<size_t>(i)].parent)
        chain.insert(chain.begin(), {i % w, i / w});
    return chain;
}

// FindPath's waypoints as the chain of cells after the start: repeats (the
// goal point in the goal cell) and a leading start centre dropped.
std::optional<std::vector<Cell>> SearchedPath(RoomPathing& room, Cell start, Cell goal,
                                              const Collider2D* mover) {
    std::deque<Vec2> path;
    room.FindPath(path, mover, room.CellCentre(start.first, start.second),
                  room.CellCentre(goal.first, goal.second));
    if (path.empty())
        return std::nullopt;
    std::vector<Cell> chain;
    for (const Cell& cell : Cells(room, path)) {
        // The first kept cell must differ from the start, and each later one from the last kept.
        // This drops the start centre and the goal point that lies in the goal cell.
        if (chain.empty() ? cell != start : cell != chain.back())
            chain.push_back(cell);
    }
    return chain;
}

// Each step goes to a floor neighbour without cutting a wall corner.
void ExpectWalkableSteps(const RoomPathing& room, Cell start, const std::vector<Cell>& chain,
                         const std::string& what) {
    Cell previous = start;
    for (const Cell& cell : chain) {
        const int32_t dc = cell.first - previous.first;
        const int32_t dr = cell.second - previous.second;
        EXPECT_TRUE(room.map.IsWalkableCell(cell.first, cell.second)) << what;
        // Each step moves to one of the eight neighbours and never stays in place.
        EXPECT_TRUE(std::abs(dc) <= 1 && std::abs(dr) <= 1 && (dc != 0 || dr != 0)) << what;
        if (dc != 0 && dr != 0) {
            EXPECT_TRUE(room.map.IsWalkableCell(previous.first + dc, previous.second)) << what;
            EXPECT_TRUE(room.map.IsWalkableCell(previous.first, previous.second + dr)) << what;
        }
        previous = cell;
    }
}

// Searches the room and holds the result against the reference.
void ExpectSameAsReference(RoomPathing& room, Cell start, Cell goal, const Collider2D* mover,
                           const std::string& what) {
    const auto expected = ReferencePath(room, start, goal, mover);
    const auto found = SearchedPath(room, start, goal, mover);
    // Both searches must agree on whether a path exists before their chains are compared.
    ASSERT_EQ(found.has_value(), expected.has_value()) << what;
    if (!found)
        return;
    EXPECT_EQ(*found, *expected) << what;
    ExpectWalkableSteps(room, start, *found, what);
}

// A body that covers exactly one cell and does not jitter paths.
AABB CellBody(const RoomPathing& room, Cell cell) {
    // A 20 x 20 box around a cell centre reaches 10 units each way, well inside the 48-unit cell,
    // so it marks only that cell.
    AABB box({20, 20});
    box.UpdateTransform(room.CellCentre(cell.first, cell.second), 0.0f, {1, 1});
    return box;
}
} // namespace

TEST(RoomPathing, SearchFindsWhatAPlainSearchFinds) {
    const struct {
        const char* what;
        std::vector<std::string> rows;
        Cell start, goal;
        std::vector<Cell> bodies; // one-cell bodies marked before the search
        bool found;
    } cases[] = {
        {"open floor, diagonal",
         {"######", "#....#", "#....#", "#....#", "######"},
         {1, 1},
         {4, 3},
         {},
         true},
        {"around a wall",
         {"#######", "#.....#", "#.###.#", "#.#.#.#", "#.#.#.#", "#######"},
         {1, 4},
         {5, 4},
         {},
         true},
        {"a winding corridor",
         {"#########", "#.......#", "#######.#", "#.......#", "#.#######", "#.......#",
          "#########"},
         {1, 1},
         {7, 5},
         {},
         true},
        {"no way through", {"#######", "#..#..#", "#..#..#", "#######"}, {1, 1}, {5, 2}, {}, false},
        {"only a wall corner between", {"####", "#.##", "##.#", "####"}, {1, 1}, {2, 2}, {}, false},
        {"start is the goal", {"###", "#.#", "###"}, {1, 1}, {1, 1}, {}, true},
        {"goal on a wall", {"#####", "#...#", "#####"}, {1, 1}, {4, 1}, {}, false},
        {"start on a wall", {"#####", "#...#", "#...#", "#####"}, {0, 1}, {3, 2}, {}, true},
        {"start outside the map", {"#####", "#...#", "#####"}, {-1, 1}, {3, 1}, {}, false},
        {"a body in the way is walked around",
         {"#####", "#...#", "#...#", "#...#", "#####"},
         {1, 2},
         {3, 2},
         {{2, 2}},
         true},
        {"a body in the only corridor is passed",
         {"#######", "#.....#", "#######"},
         {1, 1},
         {5, 1},
         {{3, 1}},
         true},
    };
    for (const auto& c : cases) {
        RoomData map;
        RoomPathing room(map);
        Build(room, c.rows);
        std::vector<AABB> bodies;
        // The room holds the marked boxes' addresses as occupants, so the reserve keeps them from
        // moving as the vector grows.
        bodies.reserve(c.bodies.size());
        room.ClearOccupancy();
        for (const Cell& cell : c.bodies) {
            bodies.push_back(CellBody(room, cell));
            room.MarkOccupied(bodies.back(), true);
        }
        ExpectSameAsReference(room, c.start, c.goal, nullptr, c.what);
        EXPECT_EQ(SearchedPath(room, c.start, c.goal, nullptr).has_value(), c.found) << c.what;
    }
}

TEST(RoomPathing, AMoverDoesNotAvoidItsOwnCellOnTheFirstStep) {
    // The mover covers its start and the cell beside it; another body covers
    // the cell above. Leaving over its own cell costs nothing extra;
    // anybody else goes around.
    RoomData map;
    RoomPathing room(map);
    Build(room, {"######", "#....#", "#....#", "######"});
    // A 60 x 20 box centred 24 units right of cell (1, 2)'s centre sits at x 96 and spans 66..126,
    // covering columns 1 and 2 of row 2.
    AABB mover({60, 20});
    mover.UpdateTransform(room.CellCentre(1, 2) + Vec2{24, 0}, 0.0f, {1, 1});
    const AABB someoneElse = CellBody(room, {1, 1});
    room.ClearOccupancy();
    room.MarkOccupied(mover, true);
    room.MarkOccupied(someoneElse, true);
    ASSERT_EQ(room.NodeAt(2, 2).occupant, &mover);
    ExpectSameAsReference(room, {1, 2}, {4, 2}, &mover, "own body");
    const auto own = SearchedPath(room, {1, 2}, {4, 2}, &mover);
    ASSERT_TRUE(own.has_value());
    // With its own cell free to cross, the mover goes straight on to (2, 2).
    EXPECT_EQ(own->front(), Cell(2, 2)) << "straight on over its own cell";
    ExpectSameAsReference(room, {1, 2}, {4, 2}, nullptr, "someone else's body");
    const auto other = SearchedPath(room, {1, 2}, {4, 2}, nullptr);
    ASSERT_TRUE(other.has_value());
    // Without a mover, both (2, 2) and (1, 1) cost extra, so the path leaves diagonally to (2, 1).
    EXPECT_EQ(other->front(), Cell(2, 1)) << "around a body that is not the mover";
}

TEST(RoomPathing, RepeatedSearchesInOneRoomMatchThePlainSearch) {
    // The pillared room of the benchmark, smaller, with bodies moving
    // between searches as they do from frame to frame.
    std::vector<std::string> rows(16, std::string(16, '.'));
    for (int32_t r = 0; r < 16; ++r) {
        for (int32_t c = 0; c < 16; ++c) {
            // The border, the pillars where row and column both leave 2 after division by 4, and a
            // wall down column 8 from row 4 give a room with forks and dead ends.
            if (r == 0 || c == 0 || r == 15 || c == 15 || (r % 4 == 2 && c % 4 == 2) ||
                (c == 8 && r > 3))
                rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = '#';
        }
    }
    RoomData map;
    RoomPathing room(map);
    Build(room, rows);
    // Only the engine's raw output is used, because the standard fixes mt19937's sequence but not
    // what its distributions produce.
    std::mt19937 engine(7u); // raw draws only: the same cases on every run
    // Cells are drawn over the whole grid, so starts and goals can be walls; the reference decides
    // what is expected.
    const auto anyCell = [&engine]() {
        return Cell(static_cast<int32_t>(engine() % 16), static_cast<int32_t>(engine() % 16));
    };
    for (int i = 0; i < 300; ++i) {
        std::vector<AABB> bodies;
        bodies.reserve(4);
        room.ClearOccupancy();
        // Each search gets zero to three bodies, cleared and re-marked every time, as from frame
        // to frame.
        for (uint32_t b = engine() % 4; b > 0; --b) {
            bodies.push_back(CellBody(room, anyCell()));
            room.MarkOccupied(bodies.back(), true);
        }
        const Cell start = anyCell();
        const Cell goal = anyCell();
        // When there are bodies, about half of the searches use the first one as the mover.
        const AABB* mover = bodies.empty() || engine() % 2 ? nullptr : &bodies.front();
        ExpectSameAsReference(room, start, goal, mover, "search " + std::to_string(i));
    }
}

TEST(PathGrid, SearchesAcrossTheGenerationWrapForgetEarlierSearches) {
    // Three rooms in a row. An early search leaves its marks in the left
    // room, the middle one is never searched before the counter runs out,
    // searches near the end stay in the right room; then searches cross all
    // three. Each must find what a grid that never searched finds.
    const std::vector<std::string> rows = {"#############", "#...#...#...#", "#...........#",
                                           "#...#...#...#", "#############"};
    // The rows form three 3 x 3 rooms, joined through row 2 by gaps in the wall columns 4 and 8.
    const auto build = [&rows](PathGrid& grid) {
        grid.Reset(13, 5);
        for (int32_t r = 0; r < 5; ++r) {
            for (int32_t c = 0; c < 13; ++c)
                grid.SetFloor(c, r, rows[size_t(r)][size_t(c)] == '.');
        }
    };
    const auto chain = [](const PathGrid& grid) {
        std::vector<Cell> cells;
        grid.WalkBack([&cells](int32_t c, int32_t r, bool) { cells.emplace_back(c, r); });
        return cells;
    };
    // Straight 10 and diagonal 14, the same as in the reference search.
    const PathCosts costs{10, 14, 1000};
    const Cell rightRoom[][2] = {
        {{9, 1}, {11, 3}}, {{11, 1}, {9, 3}}, {{9, 3}, {11, 1}}, {{10, 1}, {10, 3}}};
    // Each of these trips starts and ends in different rooms.
    const Cell across[][2] = {{{11, 2}, {1, 1}}, {{1, 3}, {11, 1}}, {{6, 1}, {2, 3}}};
    bool wrapped = false;
    // However many searches come before the wrap, the first ones after it
    // cross the rooms.
    for (size_t before = 0; before <= 4; ++before) {
        PathGrid worn;
        build(worn);
        // This first search, made before the counter is moved, leaves its marks in the left room
        // only.
        ASSERT_TRUE(worn.Search(1, 1, 3, 3, nullptr, costs));
        // Puts the counter ten short of the largest 32-bit value, so the searches that follow
        // reach the wrap.
        worn.SetGeneration(0xFFFFFFFFu - 9u);
        std::vector<const Cell*> trips;
        for (size_t i = 0; i < before; ++i)
            trips.push_back(rightRoom[i % 4]);
        for (const auto& trip : across)
            trips.push_back(trip);
        for (const Cell* trip : trips) {
            // A fresh grid per trip serves as the yardstick: it has never searched, so nothing is
            // left over from earlier work.
            PathGrid fresh;
            build(fresh);
            const bool expected = fresh.Search(trip[0].first, trip[0].second, trip[1].first,
                                               trip[1].second, nullptr, costs);
            const uint32_t generation = worn.Generation();
            const bool found = worn.Search(trip[0].first, trip[0].second, trip[1].first,
                                           trip[1].second, nullptr, costs);
            // A drop in the counter across one search shows that the wrap happened there.
            wrapped = wrapped || worn.Generation() < generation;
            ASSERT_EQ(found, expected) << before << " searches before, at " << generation;
            EXPECT_EQ(chain(worn), chain(fresh)) << before << " searches before, at " << generation;
        }
    }
    // At least one run must cross the wrap, or the test shows nothing about it.
    EXPECT_TRUE(wrapped);
}

namespace {
// A level of rooms written as map files into a scratch folder.
struct LevelFolder {
    // Writes a room file in which each '#' becomes tile 1 and each '.' becomes tile 5 of the
    // fixture tileset. The tiles go in one CSV layer the size of the rows, and the given door
    // objects go in a Doors group.
    void Room(int32_t number, const std::vector<std::string>& rows, const std::string& doors) {
        std::string csv;
        for (const std::string& row : rows) {
            for (char cell : row)
                csv += std::string(csv.empty() ? "" : ",") + (cell == '.' ? "5" : "1");
        }
        std::ofstream(dir.Path() + "/" + std::to_string(number) + ".tmx")
            << "<map><tileset firstgid=\"1\" source=\"" << SourceDir()
            << "/tests/fixtures/rooms/fixture_terrain.tsx\"/><layer width=\"" << rows[0].size()
            << "\" height=\"" << rows.size() << "\"><data encoding=\"csv\">" << csv
            << "</data></layer><objectgroup name=\"Doors\">" << doors << "</objectgroup></map>";
    }
    // A door 4 units below the top wall of a 5 x 4 room, leading to `target`.
    static std::string TopDoor(int32_t target) {
        // The door spans x 96..144 at y 52. The top wall row ends at y 48, so the door sits 4
        // units below it; its name is the room it leads to.
        return "<object name=\"" + std::to_string(target) +
               "\" x=\"96\" y=\"52\"><polyline points=\"0,0 48,0\"/></object>";
    }
    // LoadRoomTree calls the lambda once for each room it reaches. The lambda loads the file, runs
    // Init, and records the order when asked.
    RoomTable<FloorPlan> Load(int32_t start, std::vector<int32_t>* order = nullptr) {
        RoomTable<FloorPlan> rooms;
        LoadRoomTree(rooms, start, [&](FloorPlan& room, int32_t n) {
            if (order)
                order->push_back(n);
            room.map.LoadFile(dir.Path() + "/" + std::to_string(n) + ".tmx", n);
            room.pathing.Init();
        });
        return rooms;
    }
    // Scratch folder holding one test's room files.
    ScratchGameDir dir;
    // 5 columns by 4 rows, with floor in columns 1..3 and rows 1..2.
    const std::vector<std::string> box = {"#####", "#...#", "#...#", "#####"};
};
} // namespace

TEST(RoomLevel, EntryLinesLeadOntoTheFloor) {
    LevelFolder level;
    level.Room(
        1, level.box,
        LevelFolder::TopDoor(2) +
            "<object name=\"3\" x=\"96\" y=\"140\"><polyline points=\"48,0 0,0\"/></object>");
    RoomData map;
    RoomPathing room(map);
    room.map.LoadFile(level.dir.Path() + "/1.tmx", 1);
    room.Init();
    ASSERT_EQ(room.map.doors.size(), 2u);
    // The top door's normal points up into the wall: the entry runs 45
    // units down from its centre.
    const Line2D& top = room.map.doors[0].entryLine;
    EXPECT_FLOAT_EQ(top.start.x, 120.0f);
    EXPECT_FLOAT_EQ(top.start.y, -52.0f);
    EXPECT_FLOAT_EQ(top.end.x, 120.0f);
    EXPECT_FLOAT_EQ(top.end.y, -97.0f);
    // The bottom door, drawn right to left, has its normal down into the wall.
    const Line2D& bottom = room.map.doors[1].entryLine;
    // The bottom door at y 140 sits 4 units above the bottom wall row, which starts at 144; its
    // entry runs 45 units up to -95.
    EXPECT_FLOAT_EQ(bottom.end.y, -140.0f + 45.0f);
}

TEST(RoomLevel, DoorWalledOnBothSidesIsInvalid) {
    LevelFolder level;
    // The door runs along x 0..30 at y 24, inside the wall cell (0, 0), and its centre (15, 24)
    // appears in the message.
    level.Room(4, level.box,
               "<object name=\"9\" x=\"0\" y=\"24\"><polyline points=\"0,0 30,0\"/></object>");
    RoomData map;
    RoomPathing room(map);
    room.map.LoadFile(level.dir.Path() + "/4.tmx", 4);
    // Doors are checked in Init, so the throw must come from there.
    try {
        room.Init();
        FAIL() << "a walled door was accepted";
    } catch (const std::runtime_error& e) {
        // The message names the door, the file and why.
        const std::string what = e.what();
        // rfind from position 0 checks that the message starts with the given text.
        EXPECT_EQ(what.rfind("Map 4's door to 9 is invalid: the door at (15, 24) in ", 0), 0u)
            << what;
        EXPECT_NE(what.find("/4.tmx has floor on neither side"), std::string::npos) << what;
    }
}

// Room 1 leads to rooms 2, 4 and 0. Going depth first, room 2 opens room 3 before the load returns
// to room 1's door to 4. The door to 0 loads nothing, and no door reaches room 5.
TEST(RoomLevel, LoadsEveryReachableRoomOnceDepthFirst) {
    LevelFolder level;
    level.Room(1, level.box,
               LevelFolder::TopDoor(2) + LevelFolder::TopDoor(4) + LevelFolder::TopDoor(0));
    level.Room(2, level.box, LevelFolder::TopDoor(1) + LevelFolder::TopDoor(3));
    level.Room(3, level.box, LevelFolder::TopDoor(2) + LevelFolder::TopDoor(1));
    level.Room(4, level.box, LevelFolder::TopDoor(1));
    level.Room(5, level.box, LevelFolder::TopDoor(1)); // not reachable
    std::vector<int32_t> order;
    RoomTable<FloorPlan> rooms = level.Load(1, &order);
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(rooms.size(), 4u);
    EXPECT_EQ(rooms.at(3)->map.id, 3);
    // 5 x 4 cells.
    EXPECT_EQ(rooms.at(3)->pathing.CellCount(), 20u);
    try {
        // Starting the tree again from a room already in the table throws instead of loading it
        // again.
        LoadRoomTree(rooms, 2, [](FloorPlan&, int32_t) {});
        FAIL() << "room 2 loaded twice";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Map2 has already been loaded");
    }
}

TEST(RoomLevel, ADoorToAMissingRoomFailsTheLevel) {
    LevelFolder level;
    level.Room(1, level.box, LevelFolder::TopDoor(2));
    try {
        // The missing room 2 is met while following room 1's door.
        level.Load(1);
        FAIL() << "a level with a missing room loaded";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind("Map 2 is invalid: ", 0), 0u) << what;
        EXPECT_NE(what.find("/2.tmx is missing"), std::string::npos) << what;
    }
}
