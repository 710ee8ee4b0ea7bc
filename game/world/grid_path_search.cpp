/*
 * Finds the cheapest lattice route from the snapped start to the snapped destination by a bounded
 * depth-first search whose stack lives in frames_. Run tries each frame's digits in the order
 * Enter chose, prices each allowed step and pushes the neighbour. Enter prunes by best cost and
 * budget, and RecordArrival keeps each cell's cheapest arrival. Find reads the route back from the
 * destination's links with Reconstruct, which the search also uses to refresh stale arrival costs.
 */
#include "game/world/grid_path_search.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kWindow = 32;  // the on-branch map covers offsets -32..31
// Lattice steps of the digits 0..3.
constexpr int kStepX[4] = {1, 0, -1, 0};
constexpr int kStepZ[4] = {0, -1, 0, 1};

// The arrival side of a cell entered by a digit, and the digit that enters from a side.
int32_t SideOf(int32_t digit) { return (digit + 2) & 3; }
// Each undoes the other: digit 1 (-z) arrives on side 3, and Predecessor of side 3 is the cell one
// row toward +z, where that step began.
int8_t DigitOf(int32_t side) { return static_cast<int8_t>((side + 2) & 3); }

int32_t CellIndex(int32_t cx, int32_t cz) {
    return (cz + GridPathSearch::kCentre) * GridPathSearch::kSide + cx + GridPathSearch::kCentre;
}
bool InGrid(int64_t offset) { return offset >= -GridPathSearch::kCentre && offset < GridPathSearch::kCentre; }
bool InWindow(int32_t offset) { return offset >= -kWindow && offset < kWindow; }
int64_t Snap(int32_t v) {
    // Division truncates toward zero: -40000 snaps to -32400, 40000 to 32400, and anything from
    // -32399 to 32399 to 0.
    return static_cast<int64_t>(v / GridPathSearch::kLatticeStep) * GridPathSearch::kLatticeStep;
}

// The predecessor of a cell entered from a side; -1 outside the grid.
int32_t Predecessor(int32_t cell, int32_t side) {
    const int32_t column = cell % GridPathSearch::kSide;
    switch (side) {
    case 0: return column + 1 < GridPathSearch::kSide ? cell + 1 : -1;
    case 1: return cell >= GridPathSearch::kSide ? cell - GridPathSearch::kSide : -1;
    case 2: return column > 0 ? cell - 1 : -1;
    default: return cell + GridPathSearch::kSide < GridPathSearch::kCells ? cell + GridPathSearch::kSide : -1;
    }
}

}  // namespace

// Every frame that stays pushed has spent a unit of budget in Enter, so with the budget clamped at
// most kMaxBudget + 1 frames are live at once.
GridPathSearch::GridPathSearch() : cells_(kCells), frames_(kMaxBudget + 2), onStack_(kCells, 0) {
    chain_.reserve(kCells);
    Reset();
}

// Every field of a reset cell is -1: all its bytes are 0xFF.
void GridPathSearch::Reset() { std::memset(cells_.data(), 0xFF, cells_.size() * sizeof(Cell)); }

bool GridPathSearch::Find(LatticeWalker& walker, int32_t startX, int32_t startZ, int32_t destinationX,
                          int32_t destinationZ, int32_t& budget, std::string& path) {
    path.clear();
    budget = std::clamp(budget, 0, kMaxBudget);
    originX_ = Snap(startX);
    originZ_ = Snap(startZ);
    destinationX_ = (Snap(destinationX) - originX_) / kLatticeStep;
    destinationZ_ = (Snap(destinationZ) - originZ_) / kLatticeStep;
    // Beyond the grid nothing can be found: the answer of a search that ran out.
    if (!InGrid(destinationX_) || !InGrid(destinationZ_)) {
        budget = -1;
        return true;
    }
    // No route costs less: a step per offset plus one turn when both offsets are nonzero, so
    // offsets (3, -2) give 6; reaching this cost stops the search.
    estimate_ = static_cast<int32_t>(std::abs(destinationX_) + std::abs(destinationZ_)) +
                (destinationX_ != 0 && destinationZ_ != 0 ? 1 : 0);
    for (auto& row : onBranch_) row.fill(0);
    // The start is pushed unmarked, so this mark is never popped and no branch re-enters the
    // start.
    onBranch_[kWindow][kWindow] = 1;
    bestCost_ = -1;
    budget_ = budget;
    Reset();
    Run(walker);
    while (depth_ >= 0) Pop();
    budget = budget_;
    int8_t last = -1;
    const int32_t destination = CellIndex(static_cast<int32_t>(destinationX_), static_cast<int32_t>(destinationZ_));
    // An unreached destination has no link: the route is empty, its cost 0, and the result still
    // true.
    return Reconstruct(destination, &path, last) >= 0;
}

void GridPathSearch::Run(LatticeWalker& walker) {
    depth_ = -1;
    Push(0, 0, 0, -1, false);
    if (Enter(frames_[0]) != Entry::Explore) return;
    while (depth_ >= 0) {
        Frame& node = frames_[depth_];
        if (node.next == 4) {
            Pop();
            continue;
        }
        const int8_t digit = node.order[node.next++];
        const int32_t cx = node.cx + kStepX[digit], cz = node.cz + kStepZ[digit];
        if (!InGrid(cx) || !InGrid(cz)) continue;
        const int64_t x = originX_ + int64_t{node.cx} * kLatticeStep, z = originZ_ + int64_t{node.cz} * kLatticeStep;
        if (!walker.CanStep(x, z, x + kStepX[digit] * kLatticeStep, z + kStepZ[digit] * kLatticeStep)) continue;
        int32_t cost = node.cost + 1;
        if (node.last >= 0 && digit != node.last) {
            // After last 0 (+x), digit 2 gives (0 - 2) & 3 = 2, a reversal; digit 1 gives 3, a
            // turn costing 2.
            if (((node.last - digit) & 3) == 2) continue;
            ++cost;
        }
        cells_[CellIndex(cx, cz)].step[SideOf(digit)] = static_cast<int8_t>(cost - node.cost);
        const bool marked = InWindow(cx) && InWindow(cz);
        if (marked && onBranch_[cx + kWindow][cz + kWindow] != 0) continue;
        if (marked) onBranch_[cx + kWindow][cz + kWindow] = 1;
        Push(cx, cz, cost, digit, marked);
        const Entry entry = Enter(frames_[depth_]);
        if (entry == Entry::Stop) return;
        // Done drops only the new frame and its parent tries its next digit; Stop leaves the stack
        // for Find to pop.
        if (entry == Entry::Done) Pop();
    }
}

GridPathSearch::Entry GridPathSearch::Enter(Frame& node) {
    if (bestCost_ >= 0 && node.cost > bestCost_) return Entry::Done;
    if (--budget_ < 0) return Entry::Stop;
    if (node.cx == destinationX_ && node.cz == destinationZ_) {
        bestCost_ = node.cost;
        if (node.last >= 0) RecordArrival(node);
        return bestCost_ <= estimate_ ? Entry::Stop : Entry::Done;
    }
    if (node.last >= 0 && !RecordArrival(node)) return Entry::Done;
    const int64_t dx = destinationX_ - node.cx, dz = destinationZ_ - node.cz;
    // Toward digits come first, along the axis with more left to go, z on a tie: at (0, 0) with
    // the destination at (5, -2) the order is 0, 1, 3, 2.
    const int8_t xToward = dx >= 0 ? 0 : 2, zToward = dz >= 0 ? 3 : 1;
    const int8_t xAway = static_cast<int8_t>(xToward ^ 2), zAway = static_cast<int8_t>(zToward ^ 2);
    if (std::abs(dx) > std::abs(dz)) {
        node.order = {xToward, zToward, zAway, xAway};
    } else {
        node.order = {zToward, xToward, xAway, zAway};
    }
    node.next = 0;
    return Entry::Explore;
}

bool GridPathSearch::RecordArrival(Frame& node) {
    const int32_t side = SideOf(node.last);
    Cell& cell = cells_[node.cell];
    if (cell.from >= 0) {
        // A stored cost no higher rejects the node; a higher one may be stale, as costs upstream
        // can have dropped since it was stored.
        if (cell.cost >= 0 && cell.cost <= node.cost) return false;
        // The route of the dearer arrival is read back (refreshing its costs), and the
        // node goes on with that route's last digit.
        const int32_t refreshed = Reconstruct(node.cell, nullptr, node.last);
        if (refreshed >= 0 && refreshed <= node.cost) return false;
    }
    cell.cost = node.cost;
    cell.from = side;
    return true;
}

void GridPathSearch::Push(int32_t cx, int32_t cz, int32_t cost, int8_t digit, bool marked) {
    Frame& frame = frames_[++depth_];
    frame.cx = cx;
    frame.cz = cz;
    frame.cell = CellIndex(cx, cz);
    frame.cost = cost;
    frame.last = digit;
    frame.next = 4;
    frame.marked = marked;
    // Only the first frame on a cell owns its flag, so popping a later visit beyond the window
    // keeps the cell marked while the first is live.
    frame.ownsCell = onStack_[frame.cell] == 0;
    onStack_[frame.cell] = 1;
}

void GridPathSearch::Pop() {
    const Frame& frame = frames_[depth_--];
    if (frame.marked) --onBranch_[frame.cx + kWindow][frame.cz + kWindow];
    if (frame.ownsCell) onStack_[frame.cell] = 0;
}

int32_t GridPathSearch::Reconstruct(int32_t start, std::string* path, int8_t& last) {
    chain_.clear();
    last = -1;
    int32_t at = start;
    // Without a path the walk also stops at a cell of the explored branch other than start, taking
    // that cell's stored cost as the base.
    while (cells_[at].from >= 0 && (path || at == start || !onStack_[at])) {
        if (chain_.size() == static_cast<size_t>(kCells)) return -1;
        chain_.push_back(at);
        at = Predecessor(at, cells_[at].from);
        if (at < 0) return -1;
    }
    int32_t cost = cells_[at].from >= 0 ? cells_[at].cost : 0;
    for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
        Cell& cell = cells_[*it];
        // Costs build from the far end: base 0 and step costs 1, 2, 1 give the cells 1, 3 and 4,
        // and path gets the digits in walking order.
        cost += cell.step[cell.from];
        cell.cost = cost;
        if (path) path->push_back(static_cast<char>('0' + DigitOf(cell.from)));
    }
    if (!chain_.empty()) last = DigitOf(cells_[start].from);
    return cost;
}
