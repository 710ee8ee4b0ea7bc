#pragma once
// A walking route over the half-tile lattice around a start point, as a string of the
// movement digits of an object's command string ("0" +x, "1" -z, "2" -x, "3" +z). A depth-
// first branch and bound within a budget of node visits; every step costs 1 and a turn 1
// more, a reversal is never taken, and each of the 512 x 512 cells around the start keeps
// its cheapest known arrival, from which the route is read back.
//
// The search runs on an explicit stack, so a large budget cannot exhaust the thread's
// stack, and reading a route back follows its links in a loop that a cycle cannot hold.
// A node carries its cost and last digit, not its route. The rules also re-cost a node
// from its cell's route after each neighbour; that never changes anything (a cell on the
// explored branch is never entered again at a lower cost, so its route is the branch with
// the costs it was entered with), and reading that route back each time would make the
// search quadratic in its depth, so it is left out.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The world's answer to one step of the walker.
class LatticeWalker {
public:
    virtual ~LatticeWalker() = default;
    // Whether the walker may step from one lattice point to the next (fixed point, 32400
    // per step).
    virtual bool CanStep(int64_t fromX, int64_t fromZ, int64_t toX, int64_t toZ) = 0;
};

class GridPathSearch {
public:
    static constexpr int kSide = 512;
    static constexpr int kCentre = 256;
    static constexpr int kCells = kSide * kSide;
    // Larger budgets act as this one: the explored branch is at most this deep.
    static constexpr int32_t kMaxBudget = 16384;
    static constexpr int32_t kLatticeStep = 32400;

    GridPathSearch();

    // The route from the start to the destination (their y is not used). budget (clamped
    // to 0..16384) becomes what is left of it, -1 when it ran out. A destination more than
    // 255 steps away on an axis cannot be reached: an empty route and -1, without a search.
    // False when the route read back has no cost (its links form a cycle).
    bool Find(LatticeWalker& walker, int32_t startX, int32_t startZ, int32_t destinationX, int32_t destinationZ,
              int32_t& budget, std::string& path);

private:
    struct Cell {
        std::array<int8_t, 4> step;  // cost of the last step in, by arrival side; -1 unset
        int32_t cost;                // cheapest known arrival; -1 none
        int32_t from;                // side of its predecessor 0..3; -1 none
    };
    struct Frame {
        int32_t cx, cz;  // offset from the start in steps
        int32_t cell;
        int32_t cost;
        int8_t last;  // the route's last digit; -1 for an empty route
        std::array<int8_t, 4> order;
        int8_t next;
        bool marked;    // marked in the on-branch map while it is explored
        bool ownsCell;  // set its cell's on-stack flag (a revisit does not)
    };
    enum class Entry { Explore, Done, Stop };

    void Reset();
    void Run(LatticeWalker& walker);
    // A node's visit up to its neighbours: the bound, the budget, the goal, its arrival.
    Entry Enter(Frame& frame);
    // Records a node's arrival in its cell; false when the cell keeps a cheaper one.
    bool RecordArrival(Frame& frame);
    void Push(int32_t cx, int32_t cz, int32_t cost, int8_t digit, bool marked);
    void Pop();
    // The cost of the route into a cell read back along its links, storing each cell's
    // cost on the way, and the route into path when given. -1 (nothing stored) when the
    // links form a cycle. Without a path the walk stops at the explored branch, whose
    // routes read back unchanged: the cost stored there is its route's.
    int32_t Reconstruct(int32_t cell, std::string* path, int8_t& last);

    std::vector<Cell> cells_;
    std::vector<Frame> frames_;
    std::vector<int32_t> chain_;
    std::vector<uint8_t> onStack_;  // cells of the explored branch
    std::array<std::array<uint8_t, 64>, 64> onBranch_{};
    int depth_ = -1;
    int64_t destinationX_ = 0, destinationZ_ = 0;  // offsets in steps
    int64_t originX_ = 0, originZ_ = 0;            // the snapped start
    int32_t estimate_ = 0;
    int32_t budget_ = 0;
    int32_t bestCost_ = -1;
};
