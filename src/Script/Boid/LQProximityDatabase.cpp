#include "Script/Boid/LQProximityDatabase.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>

#include "Script/Boid/Boid.h"
#include "Script/Boid/Obstacle.h"

namespace Script::Boid {

LQDatabase::LQDatabase(double width, double height, int dx, int dy)
    : sizex(width), sizey(height), divx(std::max(0, dx)), divy(std::max(0, dy)) {
    bins.resize(static_cast<size_t>(divx) * static_cast<size_t>(divy));
    filled_.resize(bins.size());
    owners_.resize(bins.size() + 1);
    if (!bins.empty()) {
        columnStart_ = startsOf(divx, &LQDatabase::column, sizex);
        rowStart_ = startsOf(divy, &LQDatabase::row, sizey);
    }
}

std::vector<double> LQDatabase::startsOf(int div, int (LQDatabase::*cell)(double) const, double size) const {
    // A size that is not a positive number puts every coordinate in cell 0: no starts.
    if (!(size > 0) || !std::isfinite(size)) return {};
    // Non-negative doubles are ordered as their bits: search those of [0, size]
    // for the least that falls in c or beyond (size itself falls in the last cell).
    std::vector<double> starts(static_cast<size_t>(div), 0.0);
    const auto top = std::bit_cast<std::uint64_t>(size);
    for (int c = 1; c < div; ++c) {
        std::uint64_t below = 0, at = top; // cell(below) < c <= cell(at)
        while (at - below > 1) {
            const std::uint64_t mid = below + (at - below) / 2;
            if ((this->*cell)(std::bit_cast<double>(mid)) >= c) at = mid;
            else below = mid;
        }
        starts[static_cast<size_t>(c)] = std::bit_cast<double>(at);
    }
    return starts;
}

void LQDatabase::coverOf(LQClientProxy& proxy) const {
    constexpr double never = std::numeric_limits<double>::quiet_NaN();
    if (proxy.bin == &other || columnStart_.empty() || rowStart_.empty()) {
        proxy.cellX0 = proxy.cellX1 = proxy.cellY0 = proxy.cellY1 = never;
        return;
    }
    const auto at = static_cast<size_t>(proxy.bin - bins.data());
    const size_t ix = at / static_cast<size_t>(divy), iy = at % static_cast<size_t>(divy);
    // On the map only: [0, size), as binFor keeps it.
    proxy.cellX0 = columnStart_[ix];
    proxy.cellX1 = ix + 1 < columnStart_.size() ? columnStart_[ix + 1] : sizex;
    proxy.cellY0 = rowStart_[iy];
    proxy.cellY1 = iy + 1 < rowStart_.size() ? rowStart_[iy + 1] : sizey;
}

LQDatabase::Held LQDatabase::heldAt(std::uint32_t at) const {
    // A coordinate's cell is at least c exactly when it is at least the start of c
    // (c > 0; the first holds every coordinate below the second's start, NaN too),
    // and the last holds all beyond its start: NaN as its end, which no coordinate reaches.
    constexpr double below = -std::numeric_limits<double>::infinity(), beyond = std::numeric_limits<double>::quiet_NaN();
    auto bounds = [&](const std::vector<double>& starts, size_t c, double& lo, double& hi) {
        lo = c > 0 && c < starts.size() ? starts[c] : below;
        hi = c + 1 < starts.size() ? starts[c + 1] : beyond;
    };
    Held h{at, 0, 0, 0, 0};
    const auto rows = static_cast<size_t>(divy);
    bounds(columnStart_, at / rows, h.x0, h.x1);
    bounds(rowStart_, at % rows, h.y0, h.y1);
    return h;
}

void LQDatabase::counted(const LQBin* bin, long change) {
    if (bin == &other) return;
    const auto at = static_cast<std::uint32_t>(bin - bins.data());
    std::uint32_t& n = filled_[at];
    const bool wasEmpty = n == 0;
    n += static_cast<std::uint32_t>(change);
    gridEntries_ += static_cast<size_t>(change);
    if (wasEmpty == (n == 0)) return;
    auto it = std::lower_bound(held_.begin(), held_.end(), at, [](const Held& h, std::uint32_t a) { return h.at < a; });
    if (wasEmpty) {
        held_.insert(it, heldAt(at));
    } else {
        held_.erase(it);
    }
}

size_t LQBin::size() const {
    if (spill && !spill->empty()) return kHeld + spill->size(); // it spills only when its own slots are full
    return static_cast<size_t>(std::count_if(std::begin(object), std::end(object), [](auto* o) { return o; }));
}

std::array<LQClientProxy*, LQBin::kHeld>& LQDatabase::ownersOf(const LQBin& bin) {
    return owners_[&bin == &other ? bins.size() : static_cast<size_t>(&bin - bins.data())];
}

const std::array<LQClientProxy*, LQBin::kHeld>& LQDatabase::ownersOf(const LQBin& bin) const {
    return const_cast<LQDatabase*>(this)->ownersOf(bin);
}

LQEntry LQDatabase::entryAt(const LQBin& bin, size_t i) const {
    if (i >= LQBin::kHeld) return (*bin.spill)[i - LQBin::kHeld];
    return {bin.x[i], bin.y[i], bin.object[i], ownersOf(bin)[i], bin.section[i]};
}

void LQDatabase::put(LQBin& bin, size_t i, const LQEntry& e) {
    if (i >= LQBin::kHeld) {
        (*bin.spill)[i - LQBin::kHeld] = e;
        return;
    }
    bin.x[i] = e.x;
    bin.y[i] = e.y;
    bin.object[i] = e.object;
    bin.section[i] = e.section;
    ownersOf(bin)[i] = e.proxy;
}

void LQDatabase::append(LQBin& bin, const LQEntry& e) {
    const size_t n = bin.size();
    if (n < LQBin::kHeld) return put(bin, n, e);
    if (!bin.spill && !spares_.empty()) {
        bin.spill = std::move(spares_.back());
        spares_.pop_back();
    } else if (!bin.spill) {
        // Room at once for a crowded cell's few more: a crowd gathering grows no vector a frame.
        bin.spill = std::make_unique<std::vector<LQEntry>>();
        bin.spill->reserve(6);
    }
    bin.spill->push_back(e);
}

namespace {
// The cell of a coordinate along an axis of `cells` cells (the last one `last`)
// over `size`, kept within the grid.
inline int cellAlong(double v, double size, double cells, double last) {
    if (!(v > 0) || size <= 0) return 0; // NaN too
    // Rounding may carry a coordinate just under the size into a cell past the last.
    // Positive here, so truncation is the floor (and no libm call on the steering path).
    return static_cast<int>(std::min(v / size * cells, last));
}
} // namespace

int LQDatabase::column(double x) const { return cellAlong(x, sizex, divx, divx - 1); }

int LQDatabase::row(double y) const { return cellAlong(y, sizey, divy, divy - 1); }

LQBin* LQDatabase::binFor(double x, double y) {
    if (bins.empty()) return &other;
    if (!(x >= 0 && x < sizex && y >= 0 && y < sizey)) return &other;
    return &bins[static_cast<size_t>(column(x)) * divy + row(y)];
}

void LQDatabase::place(LQClientProxy& proxy, double x, double y) {
    struct Step {
        // Its entry takes the new place where it stands.
        static void stay(LQBin& bin, LQClientProxy& proxy, double x, double y) {
            const size_t i = proxy.slot;
            if (i >= LQBin::kHeld) {
                LQEntry& e = (*bin.spill)[i - LQBin::kHeld];
                e.x = x;
                e.y = y;
                e.section = proxy.section;
                return;
            }
            bin.x[i] = x;
            bin.y[i] = y;
            bin.section[i] = proxy.section;
        }
        // Out of line, so a step within its cell saves no registers and makes no call.
        [[gnu::noinline]] static void reckon(LQDatabase& db, LQClientProxy& proxy, double x, double y) {
            LQBin* bin = db.binFor(x, y);
            if (proxy.bin == bin) return stay(*bin, proxy, x, y);
            db.release(proxy);
            proxy.slot = bin->size();
            db.append(*bin, {x, y, proxy.object, &proxy, proxy.section});
            db.counted(bin, 1);
            proxy.bin = bin;
            db.coverOf(proxy);
        }
    };
    x = std::floor(x);
    y = std::floor(y);
    // Where it stood, in its section: its entry already says so.
    if (proxy.bin && x == proxy.x && y == proxy.y && proxy.section == proxy.object->section) return;
    // Within the cell its bin covers, it stays in that bin.
    const bool inCell = proxy.bin && x >= proxy.cellX0 && x < proxy.cellX1 && y >= proxy.cellY0 && y < proxy.cellY1;
    proxy.x = x;
    proxy.y = y;
    if (proxy.section != proxy.object->section) proxy.section = proxy.object->section;
    if (!inCell) return Step::reckon(*this, proxy, x, y);
    Step::stay(*proxy.bin, proxy, x, y);
}

void LQDatabase::release(LQClientProxy& proxy) {
    if (!proxy.bin) return;
    // In order: the entries keep the order they came in, as queries return them.
    LQBin& bin = *proxy.bin;
    const size_t n = bin.size();
    if (proxy.slot < n && entryAt(bin, proxy.slot).proxy == &proxy) {
        for (size_t i = proxy.slot + 1; i < n; ++i) {
            const LQEntry e = entryAt(bin, i);
            put(bin, i - 1, e);
            e.proxy->slot = i - 1;
        }
        if (n > LQBin::kHeld) {
            bin.spill->pop_back();
            if (bin.spill->empty()) spares_.push_back(std::move(bin.spill)); // the next cell to spill takes it
        } else {
            put(bin, n - 1, {});
        }
        counted(proxy.bin, -1);
    }
    proxy.bin = nullptr;
}

void LQDatabase::clear() {
    auto empty = [this](LQBin& b) {
        for (size_t i = 0, n = b.size(); i < n; ++i) entryAt(b, i).proxy->bin = nullptr;
        b = LQBin{};
    };
    for (auto& b : bins) empty(b);
    empty(other);
    std::fill(owners_.begin(), owners_.end(), std::array<LQClientProxy*, LQBin::kHeld>{});
    std::fill(filled_.begin(), filled_.end(), 0u);
    held_.clear();
    gridEntries_ = 0;
}

size_t LQDatabase::size() const {
    size_t n = other.size();
    for (auto& b : bins) n += b.size();
    return n;
}

template <class Sink>
[[gnu::always_inline]] inline void LQDatabase::walkCell(size_t at, const Reach& q, Sink& sink) const {
    // In locals: a find's store could otherwise be to the centre or to
    // the grid's own fields, which would be read again for every entry.
    const double cx = q.cx, cy = q.cy, r2 = q.r2;
    const SectionId section = q.section;
    const bool anySection = q.anySection;
    auto consider = [&](double x, double y, SectionId s, LQClient* object) __attribute__((always_inline)) {
        const double dx = x - cx, dy = y - cy;
        if (dx * dx + dy * dy > r2) return;
        // An entry whose owner set no section is found in every section.
        if (!anySection && !s.isAny() && s != section) return;
        sink(object);
    };
    // Callers walk the result from its end, that is in ascending bin order: the
    // entries are read from the last, so the list needs no turning.
    const size_t n = filled_[at];
    const LQBin& bin = bins[at];
    if (n > LQBin::kHeld) {
        const LQEntry* const begin = bin.spill->data();
        for (const LQEntry* e = begin + (n - LQBin::kHeld); e != begin;) {
            --e;
            consider(e->x, e->y, e->section, e->object);
        }
    }
    for (size_t i = std::min(n, LQBin::kHeld); i-- > 0;) consider(bin.x[i], bin.y[i], bin.section[i], bin.object[i]);
}

template <class Sink>
[[gnu::noinline]] void LQDatabase::walkHeldCell(size_t at, const Reach& q, Sink& sink) const {
    walkCell(at, q, sink);
}

template <class Sink>
[[gnu::noinline]] void LQDatabase::walkCells(const Reach& q, double x0, double x1, double y0, double y1, Sink& sink) const {
    // The grid's measures read once, for the four bounds (as column() and row()).
    const double sx = sizex, sy = sizey, nx = divx, ny = divy, lastX = divx - 1, lastY = divy - 1;
    const int c0 = cellAlong(x0, sx, nx, lastX), c1 = cellAlong(x1, sx, nx, lastX);
    const int r0 = cellAlong(y0, sy, ny, lastY), r1 = cellAlong(y1, sy, ny, lastY);
    const size_t rows = static_cast<size_t>(divy);
    const std::uint32_t* const filled = filled_.data();
    // Descending cells: the callers read them ascending.
    for (int ix = c1; ix >= c0; --ix) {
        const size_t first = static_cast<size_t>(ix) * rows;
        for (int iy = r1; iy >= r0; --iy) {
            const size_t at = first + static_cast<size_t>(iy);
            if (filled[at]) walkCell(at, q, sink);
        }
    }
}

template <class Sink>
void LQDatabase::visit(const Vector& center, double radius, SectionId section, bool anySection, Sink&& sink) const {
    if (gridEntries_ == 0) return;
    const Reach q{center.x, center.y, radius * radius, section, anySection};
    // Entries sit in the bin of their floored position, so widen by one unit.
    const double x0 = q.cx - radius - 1, x1 = q.cx + radius + 1, y0 = q.cy - radius - 1, y1 = q.cy + radius + 1;
    // A grid of few filled cells is asked for them from the last, the order of the
    // walk over the cells: a cell lies in the reach when the reach's far end is in it
    // or beyond and its near end in it or before (an unordered reach, NaN, walks the cells).
    if (held_.size() <= kFewHeld && x0 <= x1 && y0 <= y1) {
        for (auto h = held_.rbegin(); h != held_.rend(); ++h)
            if (x1 >= h->x0 && !(x0 >= h->x1) && y1 >= h->y0 && !(y0 >= h->y1)) walkHeldCell(h->at, q, sink);
        return;
    }
    walkCells(q, x0, x1, y0, y1, sink);
}

void LQDatabase::query(const Vector& center, double radius, SectionId section, bool anySection,
                       std::vector<LQClient*>& out) const {
    visit(center, radius, section, anySection, [&](LQClient* c) { out.push_back(c); });
}

// ---- handles ----------------------------------------------------------------

LQToken::LQToken(std::weak_ptr<LQProximityDatabase> db, LQClient* object)
    : db_(std::move(db)), raw_(db_.lock().get()), proxy_(std::in_place) {
    proxy_->object = object;
}

LQToken::~LQToken() { dispose(); }

void LQToken::updateForNewPosition(const Vector& position) {
    auto* db = live();
    if (!db || !proxy_ || !db->lq) return;
    db->lq->place(*proxy_, position.x, position.y);
}

std::vector<Boid*>& LQToken::findNeighbors(const Vector& center, double radius, std::vector<Boid*>& list) {
    auto* db = live();
    // An empty grid finds nothing, whatever the section.
    if (!db || !db->lq || db->lq->gridEntries() == 0) return list;
    bool any = false;
    SectionId section = db->sectionNow(any);
    db->lq->visit(center, radius, section, any, [&](LQClient* c) {
        auto* b = static_cast<Boid*>(c);
        // The caller reads each find's steering next.
        __builtin_prefetch(&b->position);
        list.push_back(b);
    });
    return list;
}

std::vector<Boid*> LQToken::findNeighbors(const Vector& center, double radius) {
    std::vector<Boid*> list;
    findNeighbors(center, radius, list);
    return list;
}

std::vector<Obstacle*>& LQToken::findObstacles(const Vector& center, double radius, std::vector<Obstacle*>& list) {
    auto* db = live();
    // An empty grid finds nothing, whatever the section.
    if (!db || !db->lqo || db->lqo->gridEntries() == 0) return list;
    bool any = false;
    SectionId section = db->sectionNow(any);
    db->lqo->visit(center, radius, section, any, [&](LQClient* c) { list.push_back(static_cast<Obstacle*>(c)); });
    return list;
}

std::vector<Obstacle*> LQToken::findObstacles(const Vector& center, double radius) {
    std::vector<Obstacle*> list;
    findObstacles(center, radius, list);
    return list;
}

void LQToken::dispose() {
    if (!proxy_) return;
    if (auto db = db_.lock(); db && db->lq) db->lq->release(*proxy_);
    proxy_.reset();
}

LQObstacle::LQObstacle(std::weak_ptr<LQProximityDatabase> db, LQClient* object)
    : db_(std::move(db)), proxy_(std::in_place) {
    proxy_->object = object;
}

LQObstacle::~LQObstacle() { dispose(false); }

void LQObstacle::updateForNewPosition(const Vector& position) {
    auto db = db_.lock();
    if (!db || !proxy_ || !db->lqo) return;
    db->lqo->place(*proxy_, position.x, position.y);
}

void LQObstacle::dispose(bool isTemporary) {
    if (!proxy_) return;
    if (auto db = db_.lock(); db && db->lqo) db->lqo->release(*proxy_);
    if (!isTemporary) proxy_.reset();
}

// ---- database -----------------------------------------------------------------

std::shared_ptr<LQProximityDatabase> LQProximityDatabase::create(double width, double height, int divx, int divy) {
    return std::make_shared<LQProximityDatabase>(width, height, divx, divy);
}

LQProximityDatabase::LQProximityDatabase(double width, double height, int divx, int divy) {
    initialize(width, height, divx, divy);
}

void LQProximityDatabase::initialize(double width, double height, int divx, int divy) {
    if (lq) lq->clear();
    if (lqo) lqo->clear();
    lq = std::make_unique<LQDatabase>(width, height, divx, divy);
    lqo = std::make_unique<LQDatabase>(width, height, divx, divy);
}

std::unique_ptr<LQObstacle> LQProximityDatabase::allocateObstacle(LQClient* obstacle) {
    return std::make_unique<LQObstacle>(weak_from_this(), obstacle);
}

void LQProximityDatabase::dispose() {
    if (lq) lq->clear();
    if (lqo) lqo->clear();
}

void LQProximityDatabase::remove() {
    dispose();
    lq.reset();
    lqo.reset();
}

SectionId LQProximityDatabase::sectionNow(bool& any) const {
    SectionId s = currentSection ? currentSection() : section_;
    any = s.isAny();
    return s;
}

} // namespace Script::Boid
