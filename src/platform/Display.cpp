/*
 * Keeps a tree of drawable objects in which a group owns its children through shared pointers and
 * each child points back with a plain parent pointer. Inserting and removing keep both sides in
 * step and carry the count of listening objects up through the ancestors. Matrices and bounds are
 * worked out on demand from the parent chain and the children, so nothing has to be refreshed
 * after a move. The factories fill in an object and insert it when a parent is given; image sizes
 * are read from disk and remembered by path.
 */
#include "platform/Display.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>

#include <SDL_image.h>

#include "platform/DisplayProperty.h"
#include "platform/Files.h"
#include "platform/Fonts.h"

namespace platform {

const char* blendModeName(BlendMode m) {
    switch (m) {
    case BlendMode::Normal: return "normal";
    case BlendMode::Add: return "add";
    case BlendMode::Multiply: return "multiply";
    case BlendMode::Screen: return "screen";
    }
    return "normal";
}

// An unknown name falls back to Normal rather than failing.
BlendMode blendModeByName(const std::string& name) {
    if (name == "add") return BlendMode::Add;
    if (name == "multiply") return BlendMode::Multiply;
    if (name == "screen") return BlendMode::Screen;
    return BlendMode::Normal;
}

DisplayObject::~DisplayObject() = default;

// Only a change between listening and not listening is counted. Setting onTap on an object that
// already has onTouch changes nothing, and clearing one of the two keeps the object counted until
// the other goes as well.
void listenerChanged(DisplayObject& o) {
    const bool listens = o.onTouch || o.onTap;
    if (listens == o.listens_) return;
    o.listens_ = listens;
    if (listens) ++o.listening_;
    else --o.listening_;
    if (o.parent_) o.parent_->countListening(listens ? 1 : -1);
}

void DisplayObject::removeSelf() {
    // The mark is set even without a parent, and inserting the object again clears it.
    // Group::remove called directly leaves it as it was.
    removed_ = true;
    if (parent_) parent_->remove(this);
}

void DisplayObject::toFront() {
    if (!parent_) return;
    auto& v = parent_->children_;
    auto it = std::find_if(v.begin(), v.end(), [this](auto& c) { return c.get() == this; });
    if (it == v.end()) return;
    // The copy keeps the object alive while its slot is erased, since the group may hold the only
    // other reference.
    auto keep = *it;
    v.erase(it);
    v.push_back(keep);
}

void DisplayObject::toBack() {
    if (!parent_) return;
    auto& v = parent_->children_;
    auto it = std::find_if(v.begin(), v.end(), [this](auto& c) { return c.get() == this; });
    if (it == v.end()) return;
    auto keep = *it;
    v.erase(it);
    v.insert(v.begin(), keep);
}

bool DisplayObject::getProperty(const std::string& key, double& out) const {
    auto p = displayPropertyNamed(key);
    if (!p) return false;
    out = readProperty(*this, *p);
    return true;
}

bool DisplayObject::setProperty(const std::string& key, double v) {
    auto p = displayPropertyNamed(key);
    if (!p) return false;
    writeProperty(*this, *p, v);
    return true;
}

Affine DisplayObject::localMatrix() const {
    // Most objects stand unturned: the same matrix without a sine and a cosine.
    if (rotation == 0) return {xScale, 0, 0, yScale, x, y};
    // The rightmost factor acts first: scale, then turn, then move. In another order the offset
    // itself would be turned or scaled.
    return Affine::translate(x, y) * Affine::rotateDegrees(rotation) * Affine::scale(xScale, yScale);
}

Affine DisplayObject::contentMatrix() const {
    Affine m = localMatrix();
    // Each ancestor goes on the left, so a local point passes through the object's own matrix
    // first and the root's last.
    for (const Group* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Bounds DisplayObject::localRect() const {
    Bounds b;
    double w = width(), h = height();
    // The anchor is the share of the size lying before the origin: a width of 100 with anchorX 0.5
    // spans -50 to 50, with anchorX 0 it spans 0 to 100.
    b.add(Point{-anchorX * w, -anchorY * h});
    b.add(Point{(1 - anchorX) * w, (1 - anchorY) * h});
    return b;
}

Bounds DisplayObject::contentBounds() const {
    Bounds out;
    out.addTransformed(contentMatrix(), localRect());
    return out;
}

bool DisplayObject::visibleInTree() const {
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (!o->isVisible || o->alpha <= 0) return false;
    return true;
}

// --- Group ---------------------------------------------------------------

void Group::insert(const DisplayPtr& child) { insert(children_.size(), child); }

// The child leaves its old parent before the position is applied, so within one group the index
// counts the list without it. Inserting A at 2 in A, B, C first leaves B, C and then gives B, C,
// A. An index past the end is cut to the end, which the form without an index relies on when it
// moves a child of the same group.
void Group::insert(size_t index, const DisplayPtr& child) {
    if (!child || child.get() == this) return;
    auto keep = child; // the old parent may hold the only reference
    if (keep->parent_) {
        auto& sib = keep->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), keep), sib.end());
        // The old ancestors lose the child's whole subtree count here, while parent_ still leads
        // to them; the new ones gain it below.
        keep->parent_->countListening(-static_cast<long>(keep->listening_));
    }
    keep->parent_ = this;
    keep->removed_ = false;
    children_.insert(children_.begin() + std::min(index, children_.size()), keep);
    countListening(keep->listening_);
}

void Group::countListening(long by) {
    if (by == 0) return;
    for (Group* g = this; g; g = g->parent_) g->listening_ = static_cast<unsigned>(g->listening_ + by);
}

Group::~Group() {
    // A child may be held elsewhere too, and its parent pointer would dangle once the group is
    // gone.
    for (auto& c : children_)
        if (c->parent_ == this) c->parent_ = nullptr;
}

void Group::remove(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // Moved out, not copied: no count of its owners goes up and down.
    DisplayPtr keep = std::move(*it);
    children_.erase(it);
    keep->parent_ = nullptr;
    countListening(-static_cast<long>(keep->listening_));
}

void Group::removeAll() {
    // The list is moved aside before the children are released, so code run by their destructors
    // finds an empty group, not one half torn down.
    auto old = std::move(children_);
    children_.clear();
    // Counts are summed so the ancestors are walked once, not once per child.
    long gone = 0;
    for (auto& c : old) {
        c->parent_ = nullptr;
        c->removed_ = true;
        gone += c->listening_;
    }
    countListening(-gone);
    // The children let go first (their destructors may insert here), then the room is taken
    // back: a skeleton's group is emptied and filled again whenever a slot changes its picture.
    old.clear();
    if (children_.empty()) children_.swap(old);
}

int Group::indexOf(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

Bounds Group::localRect() const {
    // The clip rectangle stands for the whole group, so children reaching past it do not widen its
    // bounds.
    if (clips) return clipRect;
    Bounds b;
    for (auto& c : children_) b.addTransformed(c->localMatrix(), c->localRect());
    return b;
}

Bounds Group::contentBounds() const {
    // The base version maps localRect, here the clip rectangle, to content units. Without a clip,
    // each child's own content bounds are joined instead.
    if (clips) return DisplayObject::contentBounds();
    Bounds b;
    for (auto& c : children_) b.add(c->contentBounds());
    return b;
}

double Group::width() const {
    Bounds b = localRect();
    return b.empty ? 0 : b.xMax - b.xMin;
}

double Group::height() const {
    Bounds b = localRect();
    return b.empty ? 0 : b.yMax - b.yMin;
}

// --- Shapes --------------------------------------------------------------

void Polygon::setVertices(std::vector<Point> v) {
    // Vertices are shifted so the middle of their bounds becomes the origin: x values 10 and 30
    // have centre 20, become -10 and 10, and give width 20. The object's x and y therefore place
    // that centre, not the first vertex.
    Bounds b;
    for (auto& p : v) b.add(p);
    double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    for (auto& p : v) { p.x -= cx; p.y -= cy; }
    vertices = std::move(v);
    width_ = b.empty ? 0 : b.xMax - b.xMin;
    height_ = b.empty ? 0 : b.yMax - b.yMin;
}

Bounds Line::localRect() const {
    Bounds b;
    for (auto& p : points) b.add(p);
    return b;
}

// --- Text ----------------------------------------------------------------

double Text::width() const {
    // A text box given a width is that wide, whatever its lines measure.
    if (wrapWidth > 0) return wrapWidth;
    return measureText(font, fontSize, text, wrapWidth).width;
}

double Text::height() const {
    return measureText(font, fontSize, text, wrapWidth).height;
}

// --- Factories -----------------------------------------------------------

namespace {
template <class T>
std::shared_ptr<T> place(Group* parent, std::shared_ptr<T> o) {
    if (parent) parent->insert(o);
    return o;
}
} // namespace

std::shared_ptr<Group> newGroup(Group* parent) { return place(parent, std::make_shared<Group>()); }

std::shared_ptr<Group> newContainer(Group* parent, double w, double h) {
    auto g = std::make_shared<Group>();
    g->clips = true;
    // The origin is the container's centre: a width of 200 clips from -100 to 100.
    g->clipRect.add(Point{-w / 2, -h / 2});
    g->clipRect.add(Point{w / 2, h / 2});
    return place(parent, g);
}

std::shared_ptr<Rect> newRect(Group* parent, double x, double y, double w, double h) {
    auto r = std::make_shared<Rect>();
    r->x = x; r->y = y;
    r->setSize(w, h);
    return place(parent, r);
}

std::shared_ptr<Rect> newRoundedRect(Group* parent, double x, double y, double w, double h, double radius) {
    auto r = newRect(parent, x, y, w, h);
    r->cornerRadius = radius;
    return r;
}

std::shared_ptr<Circle> newCircle(Group* parent, double x, double y, double radius) {
    auto c = std::make_shared<Circle>();
    c->x = x; c->y = y;
    c->setRadius(radius);
    return place(parent, c);
}

std::shared_ptr<Line> newLine(Group* parent, double x1, double y1, double x2, double y2) {
    auto l = std::make_shared<Line>();
    // x and y stay 0, so the end points are read directly in the parent's units.
    l->anchorX = l->anchorY = 0;
    l->points = {{x1, y1}, {x2, y2}};
    l->strokeWidth = 1;
    l->stroke = Color{1, 1, 1, 1};
    return place(parent, l);
}

std::shared_ptr<Polygon> newPolygon(Group* parent, double x, double y, std::vector<Point> vertices) {
    auto p = std::make_shared<Polygon>();
    p->x = x; p->y = y;
    p->setVertices(std::move(vertices));
    return place(parent, p);
}

std::shared_ptr<Image> newImage(Group* parent, const std::string& path, double w, double h) {
    auto i = std::make_shared<Image>();
    i->path = path;
    i->setSize(w, h);
    return place(parent, i);
}

std::shared_ptr<Image> newImageRect(Group* parent, const std::string& path, const Frame& frame) {
    auto i = std::make_shared<Image>();
    i->path = path;
    i->hasFrame = true;
    i->frame = frame;
    // A trimmed frame takes the size of its full cell, so a 40 x 30 cut from a 64 x 64 cell still
    // measures 64 x 64 and frames trimmed differently keep one size.
    if (frame.trimmed) i->setSize(frame.sourceWidth, frame.sourceHeight);
    else i->setSize(frame.width, frame.height);
    return place(parent, i);
}

std::shared_ptr<Text> newText(Group* parent, const std::string& text, double x, double y,
                              const std::string& font, double fontSize) {
    auto t = std::make_shared<Text>();
    t->text = text;
    t->x = x; t->y = y;
    t->font = font;
    t->fontSize = fontSize;
    t->fill = Color{1, 1, 1, 1};
    return place(parent, t);
}

namespace {
// A PNG's size from its header, without decoding its pixels: whole when it
// opens with the signature and its header chunk and closes with its end chunk.
// Nullopt for a file that is no PNG, so another reader may judge it.
struct PngSize {
    bool whole = false;
    int w = 0, h = 0;
};
// Three outcomes: nullopt when the first 24 bytes cannot be read or lack the signature, whole
// false for a PNG with a bad header or ending, and whole true with the size.
std::optional<PngSize> pngSize(const fs::path& file, std::uintmax_t bytes) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr unsigned char kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || !std::equal(kSignature, kSignature + 8, head))
        return std::nullopt;
    // PNG stores numbers with the high byte first: 0, 0, 1, 0 is 256.
    auto be32 = [](const unsigned char* p) {
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
    };
    PngSize r;
    // The 8 signature bytes are followed by the chunk's length and its type at 12, which puts the
    // width at 16 and the height at 20.
    const std::uint32_t w = be32(head + 16), h = be32(head + 20);
    unsigned char tail[12] = {};
    const bool ihdr = std::equal(head + 12, head + 16, reinterpret_cast<const unsigned char*>("IHDR"));
    // Sizes above 0x7fffffff would not fit the int results, and a file under 36 bytes cannot hold
    // both head and tail, so the seek below never goes before the start.
    if (!ihdr || w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff || bytes < sizeof head + sizeof tail) return r;
    in.seekg(static_cast<std::streamoff>(bytes - sizeof tail));
    if (!in.read(reinterpret_cast<char*>(tail), sizeof tail) || !std::equal(kEnd, kEnd + 12, tail)) return r;
    return PngSize{true, static_cast<int>(w), static_cast<int>(h)};
}
} // namespace

// On false, w and h keep the caller's values.
bool imageFileSize(const std::string& path, int& w, int& h) {
    auto full = files().pathFor(path, Folder::Resources);
    if (!full) return false;
    std::error_code ec;
    if (!fs::exists(*full, ec)) return false;
    // Every creature made asks for its sheet and shadow: a sheet's size is
    // read once, not at each spawn, while its file stays as it was read; a
    // PNG's from its header, so no sheet is decoded only to be measured.
    struct Read {
        std::uintmax_t bytes = 0;
        fs::file_time_type stamp;
        bool ok = false;
        int w = 0, h = 0;
    };
    static std::map<std::string, Read> known;
    const auto bytes = fs::file_size(*full, ec);
    const auto stamp = fs::last_write_time(*full, ec);
    if (ec) return false;
    auto it = known.find(full->string());
    if (it == known.end() || it->second.bytes != bytes || it->second.stamp != stamp) {
        // ok starts false and is stored that way when reading fails, so a broken image is not
        // tried again until its size or time stamp changes.
        Read r{bytes, stamp};
        // A damaged PNG stops here with ok false; only a file without the PNG signature goes on to
        // IMG_Load.
        if (auto png = pngSize(*full, bytes)) {
            if (png->whole) r = {bytes, stamp, true, png->w, png->h};
        } else if (SDL_Surface* s = IMG_Load(full->c_str())) {
            r = {bytes, stamp, true, s->w, s->h};
            SDL_FreeSurface(s);
        }
        it = known.insert_or_assign(full->string(), r).first;
    }
    if (!it->second.ok) return false;
    w = it->second.w;
    h = it->second.h;
    return true;
}

} // namespace platform
