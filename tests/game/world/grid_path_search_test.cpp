// The grid path search against an independent shortest-path search (Dijkstra over cell and
// last direction with the same step rule), and against a literal recursive form of the
// search that reads every route back each time.

#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <random>
#include <tuple>

#include "game/world/grid_path_search.h"
#include "tests/game/world/world_fixture.h"

namespace {

constexpr int kStepX[4] = {1, 0, -1, 0};
constexpr int kStepZ[4] = {0, -1, 0, 1};
constexpr int32_t kStep = GridPathSearch::kLatticeStep;

// A map in lattice cells: '#' or outside is a wall, a digit the ground height in half
// tiles; a step may rise or fall by less than limit.
struct LatticeMap {
    int width = 0, height = 0;
    std::vector<std::string> rows;
    int limit = 4;
    int sx = 0, sz = 0, gx = 0, gz = 0;  // start and goal cells

    bool Open(int i, int j) const { return i >= 0 && j >= 0 && i < width && j < height && rows[j][i] != '#'; }
    int Height(int i, int j) const { return rows[j][i] >= '0' && rows[j][i] <= '9' ? rows[j][i] - '0' : 0; }
    // Lattice z grows toward -j: cell (i, j) is the point (i, -j).
    bool CanStep(int i, int j, int digit) const {
        const int ni = i + kStepX[digit], nj = j - kStepZ[digit];
        if (!Open(i, j) || !Open(ni, nj)) return false;
        const int diff = Height(ni, nj) - Height(i, j);
        return -limit < diff && diff < limit;
    }
};

LatticeMap ParseMap(const std::vector<std::string>& rows) {
    LatticeMap map;
    map.rows = rows;
    map.height = static_cast<int>(rows.size());
    bool goal = false;
    for (int j = 0; j < map.height; ++j) {
        map.width = std::max(map.width, static_cast<int>(rows[j].size()));
        for (int i = 0; i < static_cast<int>(rows[j].size()); ++i) {
            if (rows[j][i] == 'S') map.sx = i, map.sz = j, map.rows[j][i] = '0';
            if (rows[j][i] == 'G') map.gx = i, map.gz = j, map.rows[j][i] = '0', goal = true;
        }
    }
    if (!goal) map.gx = map.sx, map.gz = map.sz;
    for (std::string& row : map.rows) row.resize(map.width, '#');
    return map;
}

class MapWalker final : public LatticeWalker {
public:
    explicit MapWalker(const LatticeMap& map) : map_(map) {}
    bool CanStep(int64_t fromX, int64_t fromZ, int64_t toX, int64_t toZ) override {
        const int i = static_cast<int>(fromX / kStep), j = static_cast<int>(-fromZ / kStep);
        for (int d = 0; d < 4; ++d) {
            if (toX == fromX + kStepX[d] * kStep && toZ == fromZ + kStepZ[d] * kStep) return map_.CanStep(i, j, d);
        }
        ADD_FAILURE() << "not a lattice step";
        return false;
    }

private:
    const LatticeMap& map_;
};

// The cheapest walk from the start to the goal: -1 when there is none.
int Optimum(const LatticeMap& map) {
    using State = std::tuple<int, int, int, int>;  // cost, i, j, last digit (4 = none)
    std::map<std::tuple<int, int, int>, int> best;
    std::priority_queue<State, std::vector<State>, std::greater<State>> queue;
    queue.push({0, map.sx, map.sz, 4});
    while (!queue.empty()) {
        const auto [cost, i, j, last] = queue.top();
        queue.pop();
        if (i == map.gx && j == map.gz) return cost;
        const auto key = std::make_tuple(i, j, last);
        if (best.count(key) && best[key] < cost) continue;
        for (int d = 0; d < 4; ++d) {
            if (last != 4 && ((last - d) & 3) == 2) continue;
            if (!map.CanStep(i, j, d)) continue;
            const int next = cost + 1 + (last != 4 && d != last ? 1 : 0);
            const auto to = std::make_tuple(i + kStepX[d], j - kStepZ[d], d);
            if (best.count(to) && best[to] <= next) continue;
            best[to] = next;
            queue.push({next, i + kStepX[d], j - kStepZ[d], d});
        }
    }
    return -1;
}

// The cost of a route when it is a walk from the start to the goal; -1 when it is not.
int WalkCost(const LatticeMap& map, const std::string& path) {
    int i = map.sx, j = map.sz, cost = 0, last = -1;
    for (char c : path) {
        const int d = c - '0';
        if (d < 0 || d > 3 || !map.CanStep(i, j, d) || (last >= 0 && ((last - d) & 3) == 2)) return -1;
        cost += 1 + (last >= 0 && d != last ? 1 : 0);
        i += kStepX[d];
        j -= kStepZ[d];
        last = d;
    }
    return i == map.gx && j == map.gz ? cost : -1;
}

// The search as its rules read, recursively: each node carries its whole route, and every
// re-cost reads the route back from the cells.
class LiteralSearch {
public:
    bool Find(LatticeWalker& walker, int32_t startX, int32_t startZ, int32_t destX, int32_t destZ, int32_t& budget,
              std::string& path) {
        path.clear();
        budget = std::clamp(budget, 0, GridPathSearch::kMaxBudget);
        const auto snap = [](int32_t v) { return static_cast<int64_t>(v / kStep) * kStep; };
        ox_ = snap(startX);
        oz_ = snap(startZ);
        dx_ = (snap(destX) - ox_) / kStep;
        dz_ = (snap(destZ) - oz_) / kStep;
        if (dx_ < -256 || dx_ > 255 || dz_ < -256 || dz_ > 255) return true;
        estimate_ = static_cast<int32_t>(std::abs(dx_) + std::abs(dz_) + (dx_ != 0 && dz_ != 0 ? 1 : 0));
        cells_.assign(512 * 512, Cell{});
        onBranch_.assign(64 * 64, 0);
        onBranch_[32 * 64 + 32] = 1;
        best_ = -1;
        budget_ = budget;
        walker_ = &walker;
        Node root{0, 0, "", 0};
        Visit(root);
        budget = budget_;
        return Reconstruct(Index(static_cast<int>(dx_), static_cast<int>(dz_)), path) >= 0;
    }

private:
    struct Cell {
        int8_t step[4] = {-1, -1, -1, -1};
        int32_t cost = -1;
        int32_t from = -1;
    };
    struct Node {
        int cx, cz;
        std::string path;
        int32_t cost;
    };
    static int Index(int cx, int cz) { return (cz + 256) * 512 + cx + 256; }

    int32_t Reconstruct(int cell, std::string& path) {
        path.clear();
        std::vector<int> chain;
        int at = cell;
        while (cells_[at].from >= 0) {
            if (chain.size() == cells_.size()) return -1;
            chain.push_back(at);
            const int from = cells_[at].from, column = at % 512;
            if ((from == 0 && column == 511) || (from == 2 && column == 0) || (from == 1 && at < 512) ||
                (from == 3 && at >= 511 * 512)) {
                return -1;
            }
            at += from == 0 ? 1 : from == 1 ? -512 : from == 2 ? -1 : 512;
        }
        int32_t cost = 0;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            cost += cells_[*it].step[cells_[*it].from];
            cells_[*it].cost = cost;
            path.push_back(static_cast<char>('0' + ((cells_[*it].from + 2) & 3)));
        }
        return cost;
    }

    // False when the cell keeps an arrival that is no dearer.
    bool Record(Node& node) {
        Cell& cell = cells_[Index(node.cx, node.cz)];
        const int side = (node.path.back() - '0' + 2) & 3;
        if (cell.from >= 0) {
            if (cell.cost >= 0 && cell.cost <= node.cost) return false;
            const int32_t refreshed = Reconstruct(Index(node.cx, node.cz), node.path);
            if (refreshed < 0) node.path.clear();
            if (refreshed >= 0 && refreshed <= node.cost) return false;
        }
        cell.cost = node.cost;
        cell.from = side;
        return true;
    }

    bool Visit(Node& node) {
        if (best_ >= 0 && node.cost > best_) return false;
        if (--budget_ < 0) return true;
        if (node.cx == dx_ && node.cz == dz_) {
            best_ = node.cost;
            if (!node.path.empty()) Record(node);
            return best_ <= estimate_;
        }
        if (!node.path.empty() && !Record(node)) return false;
        const int64_t dx = dx_ - node.cx, dz = dz_ - node.cz;
        const int xt = dx >= 0 ? 0 : 2, zt = dz >= 0 ? 3 : 1;
        const int order[4] = {std::abs(dx) > std::abs(dz) ? xt : zt, std::abs(dx) > std::abs(dz) ? zt : xt,
                              std::abs(dx) > std::abs(dz) ? zt ^ 2 : xt ^ 2,
                              std::abs(dx) > std::abs(dz) ? xt ^ 2 : zt ^ 2};
        for (int digit : order) {
            const int cx = node.cx + kStepX[digit], cz = node.cz + kStepZ[digit];
            if (cx < -256 || cx > 255 || cz < -256 || cz > 255) continue;
            const int64_t x = ox_ + int64_t{node.cx} * kStep, z = oz_ + int64_t{node.cz} * kStep;
            if (!walker_->CanStep(x, z, x + kStepX[digit] * kStep, z + kStepZ[digit] * kStep)) continue;
            int32_t cost = node.cost + 1;
            if (!node.path.empty()) {
                const int last = node.path.back() - '0';
                if (digit != last) {
                    if (((last - digit) & 3) == 2) continue;
                    ++cost;
                }
            }
            cells_[Index(cx, cz)].step[(digit + 2) & 3] = static_cast<int8_t>(cost - node.cost);
            Node child{cx, cz, node.path + static_cast<char>('0' + digit), cost};
            bool stop = false;
            if (cx >= -32 && cx < 32 && cz >= -32 && cz < 32) {
                uint8_t& mark = onBranch_[(cx + 32) * 64 + cz + 32];
                if (mark == 0) {
                    mark = 1;
                    stop = Visit(child);
                    --mark;
                }
            } else {
                stop = Visit(child);
            }
            if (stop) return true;
            std::string route;
            const int32_t found = Reconstruct(Index(node.cx, node.cz), route);
            if (found >= 0 && found < node.cost) {
                node.path = route;
                node.cost = found;
            }
        }
        return false;
    }

    std::vector<Cell> cells_;
    std::vector<uint8_t> onBranch_;
    LatticeWalker* walker_ = nullptr;
    int64_t ox_ = 0, oz_ = 0, dx_ = 0, dz_ = 0;
    int32_t estimate_ = 0, budget_ = 0, best_ = -1;
};

struct SearchResult {
    bool ok;
    std::string path;
    int32_t budget;
};

// From the map's start to its goal with either search.
template <typename Searcher>
SearchResult SearchWith(Searcher& search, const LatticeMap& map, int32_t budget) {
    MapWalker walker(map);
    SearchResult r;
    r.budget = budget;
    r.ok = search.Find(walker, map.sx * kStep, -map.sz * kStep, map.gx * kStep, -map.gz * kStep, r.budget, r.path);
    return r;
}

SearchResult Search(const LatticeMap& map, int32_t budget) {
    static GridPathSearch search;
    return SearchWith(search, map, budget);
}

SearchResult LiteralResult(const LatticeMap& map, int32_t budget) {
    static LiteralSearch search;
    return SearchWith(search, map, budget);
}

LatticeMap RandomMap(std::mt19937& random, int width, int height, int wallPercent) {
    std::vector<std::string> rows(height, std::string(width, '0'));
    for (std::string& row : rows) {
        for (char& c : row) {
            const int roll = static_cast<int>(random() % 100);
            c = roll < wallPercent ? '#' : static_cast<char>('0' + random() % 4);
        }
    }
    LatticeMap map = ParseMap(rows);
    map.sx = static_cast<int>(random() % width);
    map.sz = static_cast<int>(random() % height);
    map.gx = static_cast<int>(random() % width);
    map.gz = static_cast<int>(random() % height);
    map.rows[map.sz][map.sx] = '0';
    map.rows[map.gz][map.gx] = '0';
    return map;
}

}  // namespace

TEST(GridPathSearch, FoundRoutesAreWalksFromStartToGoalNoCheaperThanTheOptimum) {
    const std::vector<std::vector<std::string>> maps = {
        {"S.....", "......", "......", ".....G"},
        {"S##...", ".#..#.", ".#.##.", "...#G."},
        {"S0123#", "#####4", "G99875"},
        {"..........", ".########.", ".#......#.", ".#.####.#.", ".#.#G..#.#", ".#.####.#.", ".#......#.", ".######.#.",
         "S.........."},
        {"S3", "0G"},
        {"S#G"},
    };
    for (const auto& rows : maps) {
        const LatticeMap map = ParseMap(rows);
        const int optimum = Optimum(map);
        const SearchResult r = Search(map, 16384);
        EXPECT_TRUE(r.ok);
        if (optimum < 0) {
            EXPECT_EQ(r.path, "") << rows[0];
            continue;
        }
        const int cost = WalkCost(map, r.path);
        EXPECT_GE(cost, optimum) << rows[0] << ": " << r.path;
        EXPECT_NE(cost, -1) << rows[0] << ": " << r.path;
    }
}

TEST(GridPathSearch, CorridorsGiveStraightRunsAndOneTurnCostsOneMore) {
    LatticeMap straight = ParseMap({"S.....G"});
    SearchResult r = Search(straight, 1000);
    EXPECT_EQ(r.path, "000000");
    EXPECT_EQ(WalkCost(straight, r.path), 6);
    EXPECT_EQ(r.budget, 1000 - 7);  // the goal is reached on the first branch, at the estimate

    const LatticeMap turn = ParseMap({"S...#", "###.#", "###G#"});
    r = Search(turn, 1000);
    EXPECT_EQ(r.path, "00011");
    EXPECT_EQ(WalkCost(turn, r.path), 6);
}

TEST(GridPathSearch, EqualDistancesTryTheZStepFirst) {
    const LatticeMap map = ParseMap({"G..", "...", "..S"});
    const SearchResult r = Search(map, 1000);
    // From (2, -2) to (0, 0): |dx| = |dz| = 2, so the first step is toward +z ("3").
    ASSERT_FALSE(r.path.empty());
    EXPECT_EQ(r.path[0], '3');
}

TEST(GridPathSearch, DestinationAtTheStartIsAnEmptyRoute) {
    const LatticeMap map = ParseMap({"...", ".S.", "..."});
    const SearchResult r = Search(map, 50);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.path, "");
    EXPECT_EQ(r.budget, 49);
}

TEST(GridPathSearch, WalledOffGoalGivesAnEmptyRouteAndAnExhaustedBudgetTells) {
    // Small enclosed area: the search ends with budget left.
    LatticeMap closed = ParseMap({"S..#...", "...#.G.", "...#..."});
    SearchResult r = Search(closed, 1000);
    EXPECT_EQ(r.path, "");
    EXPECT_GE(r.budget, 0);
    // A wide field cut off from the goal: the budget runs out.
    std::vector<std::string> rows(60, std::string(60, '.'));
    for (std::string& row : rows) row[50] = '#';
    rows[5][2] = 'S';
    rows[5][55] = 'G';
    r = Search(ParseMap(rows), 1000);
    EXPECT_EQ(r.path, "");
    EXPECT_EQ(r.budget, -1);
}

// Beyond the grid the answer is a search's that found nothing: an empty route and -1, not
// the whole budget left, which reads as having arrived.
TEST(GridPathSearch, DestinationsBeyondTheGridAreUnreachableWithoutASearch) {
    GridPathSearch search;
    LatticeMap open = ParseMap({"S"});
    MapWalker walker(open);
    std::string path = "stale";
    int32_t budget = 77;
    EXPECT_TRUE(search.Find(walker, 0, 0, 256 * kStep, 0, budget, path));
    EXPECT_EQ(path, "");
    EXPECT_EQ(budget, -1);
    budget = 77;
    EXPECT_TRUE(search.Find(walker, 0, 0, 0, -257 * kStep, budget, path));
    EXPECT_EQ(budget, -1);
}

TEST(GridPathSearch, LargeBudgetsActAsTheLargestWithoutExhaustingTheStack) {
    // An open 128 x 128 field whose goal is walled in: the branch grows thousands deep.
    std::vector<std::string> rows(128, std::string(128, '.'));
    rows[0][0] = 'S';
    rows[127][127] = 'G';
    rows[126][127] = rows[127][126] = '#';
    const LatticeMap map = ParseMap(rows);
    SearchResult r = Search(map, 2000000000);
    EXPECT_EQ(r.path, "");
    EXPECT_EQ(r.budget, -1);
    r = Search(map, -5);
    EXPECT_EQ(r.budget, -1);  // a budget below 0 acts as 0
}

TEST(GridPathSearch, MatchesTheLiteralSearchOnRandomMaps) {
    std::mt19937 random(20240611);
    int found = 0;
    for (int round = 0; round < 150; ++round) {
        // Some maps reach beyond the 64 x 64 on-branch window around the start.
        const int width = 4 + static_cast<int>(random() % (round < 100 ? 24 : 100));
        const int height = 4 + static_cast<int>(random() % (round < 100 ? 24 : 100));
        LatticeMap map = RandomMap(random, width, height, static_cast<int>(random() % 35));
        map.limit = 2 + static_cast<int>(random() % 3);
        const int32_t budget = static_cast<int32_t>(random() % 1500);
        const SearchResult fast = Search(map, budget);
        const SearchResult literal = LiteralResult(map, budget);
        ASSERT_EQ(fast.path, literal.path) << "round " << round;
        ASSERT_EQ(fast.budget, literal.budget) << "round " << round;
        ASSERT_EQ(fast.ok, literal.ok) << "round " << round;
        if (!fast.path.empty()) {
            ++found;
            EXPECT_GE(WalkCost(map, fast.path), Optimum(map)) << "round " << round;
        }
    }
    EXPECT_GT(found, 50);
}

TEST(GridPathSearch, WorldCommandFindsARouteAroundARaisedWall) {
    WorldFixture f;
    // The walker stands in one half-tile cell; a wall two tiles high lies across +x.
    f.Run("<CBB 0 0 0 0 0.5 1 0.5><CAF 0 0 1 0><CBOB 0 0 0><IOBJ 0 0><ISTA 0 0><ISET 0 0 0 0 0>");
    for (int r = 120; r < 134; ++r) {
        if (r != 122) f.world.Heights().At(130, r).height = 129600;
    }
    f.Run("<IFP 0 5000 50 2 0 0>");
    const std::string path = f.Str("IPath");
    EXPECT_EQ(f.Str("IPFound"), "1");
    EXPECT_NE(path.find('1'), std::string::npos) << path;  // it goes round through row 122
    int x = 128, r = 128;
    for (char c : path) {
        x += kStepX[c - '0'];
        r += kStepZ[c - '0'];
        EXPECT_FALSE(x == 130 && r != 122) << path;
    }
    EXPECT_EQ(x, 132);
    EXPECT_EQ(r, 128);
    EXPECT_NE(f.Str("IPCount"), "-1");
    // The route, given to the object, walks it there.
    f.Run("<ISP 0 " + path + ">");
    f.Ticks(static_cast<int>(path.size()) * 4 + 2);
    EXPECT_EQ(f.Object(0).now.x, 2 * 64800);
    EXPECT_EQ(f.Object(0).now.z, 0);
}

TEST(GridPathSearch, WorldCommandForAnObjectOutsideTheTableSetsNothing) {
    WorldFixture f;
    f.Run("<SF IPath keep>");
    EXPECT_TRUE(f.Run("<IFP 300 1000 50 1 0 1>").empty());
    EXPECT_EQ(f.Str("IPath"), "keep");
    EXPECT_EQ(f.Str("IPCount"), "<missing>");
    // Without a destination the search goes to the object's own target.
    EXPECT_EQ(f.Answer("<ISET 4 1 0 1><IFP 4 10>"), "<SF IPFound 1><SF IPath ><SF IPCount 9>");
}

// 200 tiles away (400 half tiles, beyond the grid): the script is told nothing was found.
TEST(GridPathSearch, WorldCommandToADestinationBeyondTheGridFindsNothing) {
    WorldFixture f;
    EXPECT_EQ(f.Answer("<IFP 0 1000 50 200 0 0>"), "<SF IPFound 1><SF IPath ><SF IPCount -1>");
}

namespace {

// Every step is allowed except into one cell.
class OpenField final : public LatticeWalker {
public:
    OpenField(int64_t blockedX, int64_t blockedZ) : x_(blockedX), z_(blockedZ) {}
    bool CanStep(int64_t, int64_t, int64_t toX, int64_t toZ) override {
        EXPECT_LE(std::abs(toX), 255 * kStep + kStep);
        EXPECT_LE(std::abs(toZ), 255 * kStep + kStep);
        return toX != x_ || toZ != z_;
    }

private:
    int64_t x_, z_;
};

}  // namespace

TEST(GridPathSearch, BranchesNeverLeaveTheCellsAroundTheStart) {
    GridPathSearch search;
    std::string path;
    // The farthest destinations the grid holds, straight ahead.
    OpenField open(INT64_MAX, INT64_MAX);
    int32_t budget = 16384;
    EXPECT_TRUE(search.Find(open, 0, 0, 255 * kStep, 0, budget, path));
    EXPECT_EQ(path, std::string(255, '0'));
    budget = 16384;
    EXPECT_TRUE(search.Find(open, 0, 0, 0, -256 * kStep, budget, path));
    EXPECT_EQ(path, std::string(256, '1'));
    // An unreachable goal in an open field: the search wanders until its budget is spent.
    OpenField walledGoal(3 * kStep, 200 * kStep);
    budget = 16384;
    EXPECT_TRUE(search.Find(walledGoal, 0, 0, 3 * kStep, 200 * kStep, budget, path));
    EXPECT_EQ(budget, -1);
}
