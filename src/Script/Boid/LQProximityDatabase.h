#pragma once
// The proximity database: two grids of bins over the map, one for steering
// agents and one for steering obstacles. Queries look only at the bins that
// the query circle covers, so a frame of n agents costs about n queries of a
// few entries each, however many agents the map holds.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Script/Boid/SectionId.h"
#include "Script/Boid/Vector.h"

namespace Script::Boid {

class Boid;
class Obstacle;

// Anything the grids hold: it carries the map section it belongs to.
struct LQClient {
    virtual ~LQClient() = default;
    SectionId section;
};

struct LQBin;

struct LQClientProxy {
    LQBin* bin = nullptr;
    size_t slot = 0; // of its entry in the bin
    LQClient* object = nullptr;
    double x = 0, y = 0;
    // The object's section as of its last placement: queries read the entry only.
    SectionId section;
    // What `bin` covers when it is a cell of the grid ([x0, x1) by [y0, y1)): a
    // placement inside needs no cell reckoning. Never met (NaN) for the other bin.
    double cellX0 = 0, cellX1 = 0, cellY0 = 0, cellY1 = 0;
};

// An entry of a bin past the ones it holds in its own line.
struct LQEntry {
    double x = 0, y = 0;
    LQClient* object = nullptr;
    LQClientProxy* proxy = nullptr;
    SectionId section;
};

// A cell on one cache line, holding what a query reads of its first agents: a
// cell holds one or two at a crowd's density, so a query reads one line a cell
// and touches no agent that it does not return. Further agents spill to the
// heap. Whose entries these are (for a release) the grid keeps apart, as a
// query never reads it; how many it holds, the grid's `filled_` says too.
struct alignas(64) LQBin {
    static constexpr size_t kHeld = 2;
    double x[kHeld] = {}, y[kHeld] = {};
    LQClient* object[kHeld] = {}; // nullptr: the slot is free
    SectionId section[kHeld];
    // Entries from kHeld on. Taken when a third agent comes in, from the grid's
    // spares or made, and given back to them once emptied: agents crossing
    // crowded cells, or a crowd moving from cells to others, allocate nothing.
    std::unique_ptr<std::vector<LQEntry>> spill;
    size_t size() const;
};
static_assert(sizeof(LQBin) == 64, "a cell is one cache line");

class LQDatabase {
public:
    LQDatabase(double width, double height, int divx, int divy);

    double originx = 0, originy = 0;
    double sizex = 0, sizey = 0;
    int divx = 0, divy = 0;
    std::vector<LQBin> bins;
    LQBin other;
    // Entries in the grid's cells (not `other`): a query of an empty grid reads no cell.
    size_t gridEntries() const { return gridEntries_; }

    // The bin for a position: `other` for a position off the map (below 0,
    // at or beyond its size) and for every position of a grid without cells.
    // Queries never look into `other`: what lies there is never found.
    LQBin* binFor(double x, double y);
    void place(LQClientProxy& proxy, double x, double y);
    void release(LQClientProxy& proxy);
    void clear();

    // Entries of `section` (any section when `anySection`) within radius of
    // center, appended in descending bin order.
    void query(const Vector& center, double radius, SectionId section, bool anySection,
               std::vector<LQClient*>& out) const;
    size_t size() const;

private:
    friend class LQToken;
    // The query's walk, handing each find to `sink` in the order `query` appends them.
    template <class Sink>
    void visit(const Vector& center, double radius, SectionId section, bool anySection, Sink&& sink) const;
    // What a query asks of each entry: within r2 of (cx, cy), in its section.
    struct Reach {
        double cx, cy, r2;
        SectionId section;
        bool anySection;
    };
    // The finds of one cell, and of every cell between the reach's bounds.
    template <class Sink> void walkCell(size_t at, const Reach& q, Sink& sink) const;
    template <class Sink> void walkHeldCell(size_t at, const Reach& q, Sink& sink) const;
    template <class Sink> void walkCells(const Reach& q, double x0, double x1, double y0, double y1, Sink& sink) const;
    // The cell of a coordinate, kept within the grid (a query's reach may pass its edges).
    int column(double x) const;
    int row(double y) const;
    // Where each column (row) begins: the least coordinate that column() (row())
    // puts in it or beyond. They only grow with the coordinate, so a coordinate
    // lies in cell c exactly when it is at least the start of c and under that of c + 1.
    std::vector<double> columnStart_, rowStart_;
    std::vector<double> startsOf(int div, int (LQDatabase::*cell)(double) const, double size) const;
    // Records in the proxy what its bin covers.
    void coverOf(LQClientProxy& proxy) const;
    void counted(const LQBin* bin, long change);
    // Entry `i` of a bin, wherever the bin keeps it, and storing one there.
    LQEntry entryAt(const LQBin& bin, size_t i) const;
    void put(LQBin& bin, size_t i, const LQEntry& e);
    void append(LQBin& bin, const LQEntry& e);
    // Whose the entries a bin holds itself are: `bins`' then `other`'s.
    std::vector<std::array<LQClientProxy*, LQBin::kHeld>> owners_;
    std::array<LQClientProxy*, LQBin::kHeld>& ownersOf(const LQBin& bin);
    const std::array<LQClientProxy*, LQBin::kHeld>& ownersOf(const LQBin& bin) const;
    // How many entries each cell holds, side by side: a query passes by the
    // empty cells without reading them.
    std::vector<std::uint32_t> filled_;
    // The cells that hold entries, ascending, each with the coordinates whose
    // column (row) is at least its own (x0, y0) and beyond it (x1, y1): a grid
    // of a few such cells (the obstacles') is asked whether a reach meets each
    // of them, in the order the walk over the cells would find them.
    struct Held {
        std::uint32_t at;
        double x0, x1, y0, y1;
    };
    static constexpr size_t kFewHeld = 8;
    std::vector<Held> held_;
    Held heldAt(std::uint32_t at) const;
    size_t gridEntries_ = 0;
    // Emptied spills, each keeping its block for the next cell that spills.
    std::vector<std::unique_ptr<std::vector<LQEntry>>> spares_;
};

class LQProximityDatabase;

// An agent's handle, kept inside the agent. Released on dispose or
// destruction, after which the agent is never handed out again.
class LQToken {
public:
    LQToken(std::weak_ptr<LQProximityDatabase> db, LQClient* object);
    ~LQToken();
    LQToken(const LQToken&) = delete;
    LQToken& operator=(const LQToken&) = delete;

    void updateForNewPosition(const Vector& position);
    std::vector<Boid*>& findNeighbors(const Vector& center, double radius, std::vector<Boid*>& list);
    std::vector<Boid*> findNeighbors(const Vector& center, double radius);
    std::vector<Obstacle*>& findObstacles(const Vector& center, double radius, std::vector<Obstacle*>& list);
    std::vector<Obstacle*> findObstacles(const Vector& center, double radius);
    void dispose();
    bool isActive() const { return proxy_.has_value(); }
    const LQClientProxy* proxy() const { return proxy_ ? &*proxy_ : nullptr; }

private:
    // The database while it lives: asked three times an agent a frame, so it is
    // checked without taking a count.
    LQProximityDatabase* live() const { return db_.expired() ? nullptr : raw_; }
    std::weak_ptr<LQProximityDatabase> db_;
    LQProximityDatabase* raw_ = nullptr;
    std::optional<LQClientProxy> proxy_; // in the handle: one allocation less to reach each frame
};

// An obstacle's handle; a temporary release keeps it usable.
class LQObstacle {
public:
    LQObstacle(std::weak_ptr<LQProximityDatabase> db, LQClient* object);
    ~LQObstacle();
    LQObstacle(const LQObstacle&) = delete;
    LQObstacle& operator=(const LQObstacle&) = delete;

    void updateForNewPosition(const Vector& position);
    void dispose(bool isTemporary = false);
    bool isActive() const { return proxy_.has_value(); }
    const LQClientProxy* proxy() const { return proxy_ ? &*proxy_ : nullptr; }

private:
    std::weak_ptr<LQProximityDatabase> db_;
    std::optional<LQClientProxy> proxy_; // in the handle: one allocation less to reach each frame
};

class LQProximityDatabase : public std::enable_shared_from_this<LQProximityDatabase> {
public:
    static std::shared_ptr<LQProximityDatabase> create(double width, double height, int divx, int divy);
    LQProximityDatabase(double width, double height, int divx, int divy);

    // Rebuilds both grids in place; live handles are emptied of their bins.
    void initialize(double width, double height, int divx, int divy);
    std::unique_ptr<LQObstacle> allocateObstacle(LQClient* obstacle);
    void dispose();
    void remove();

    // The current section: the one the field last entered (setSection), or
    // what `currentSection` answers when set. An empty one matches every section.
    std::function<SectionId()> currentSection;
    void setSection(SectionId section) { section_ = section; }
    SectionId sectionNow(bool& any) const;

    std::unique_ptr<LQDatabase> lq;  // agents
    std::unique_ptr<LQDatabase> lqo; // obstacles

private:
    friend class LQToken;
    SectionId section_;
};

} // namespace Script::Boid
