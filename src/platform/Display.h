#pragma once
// The display list: groups, images, shapes and text with transforms composed
// down the tree. Objects are shared: a parent holds its children, and timers
// and transitions hold weak references, so a removed object is never touched.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Affine.h"
#include "platform/NameId.h"

namespace platform {

struct Color {
    double r = 1, g = 1, b = 1, a = 1;
    static Color rgb(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
    static Color hex(unsigned rgb, double a = 1) {
        return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
    }
};

enum class BlendMode { Normal, Add, Multiply, Screen };
const char* blendModeName(BlendMode m);
BlendMode blendModeByName(const std::string& name);

struct TouchEvent {
    std::string phase; // "began", "moved", "ended", "cancelled"
    double x = 0, y = 0, xStart = 0, yStart = 0;
    int id = 0;
    double time = 0;
    class DisplayObject* target = nullptr;
};

struct TapEvent {
    double x = 0, y = 0;
    int numTaps = 1;
    class DisplayObject* target = nullptr;
};

class Group;
class DisplayObject;
void listenerChanged(DisplayObject& o);

// A touch or tap listener of a display object, set and called as a function.
// Setting or clearing one keeps its groups' count of listening objects, so a
// hit test passes by what cannot answer.
template <class Event>
class Listener {
public:
    using Fn = std::function<bool(Event&)>;
    explicit Listener(DisplayObject& owner) : owner_(owner) {}
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener& o) { return *this = o.fn_; }
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Listener>)
    Listener& operator=(F&& f) {
        fn_ = std::forward<F>(f);
        listenerChanged(owner_);
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    bool operator==(std::nullptr_t) const { return !fn_; }
    bool operator()(Event& e) const { return fn_(e); }
    const Fn& function() const { return fn_; }

private:
    DisplayObject& owner_;
    Fn fn_;
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
protected:
    // First, then the transform: a transition's or sprite's step checks the
    // object is still there and writes its place from one or two cache lines.
    friend class Group;
    friend void listenerChanged(DisplayObject& o);
    Group* parent_ = nullptr;
    bool removed_ = false;
    bool listens_ = false;   // onTouch or onTap is set

public:
    bool isVisible = true; // beside the transform: a step that places a picture shows it

protected:
    unsigned listening_ = 0; // objects that listen in this one's tree, itself included

public:
    virtual ~DisplayObject();
    virtual const char* kind() const = 0;
    // The group it is, if it is one: what a cast would tell, without the cast's walk of the bases.
    virtual const Group* asGroup() const { return nullptr; }

    double x = 0, y = 0;
    double xScale = 1, yScale = 1;
    double rotation = 0;
    double alpha = 1;
    std::string name;
    bool isHitTestable = false; // receive touches even when invisible
    double anchorX = 0.5, anchorY = 0.5;
    BlendMode blendMode = BlendMode::Normal;
    Color fill{1, 1, 1, 1};
    bool hasFill = true;
    Color stroke{0, 0, 0, 0};
    double strokeWidth = 0;
    // Filter the renderer applies to images: "", "grayscale", "brightness", "blur".
    std::string filter;
    double filterAmount = 0;
    // What the stand-in painter draws when art is missing ("player", "enemy", ...).
    std::string standInKind;

    Listener<TouchEvent> onTouch{*this};
    Listener<TapEvent> onTap{*this};
    // How many objects listen for touches or taps here and below: none, and
    // no touch can land in this tree.
    unsigned listenersInTree() const { return listening_; }

    Group* parent() const { return parent_; }
    bool isRemoved() const { return removed_; }
    void removeSelf();
    void toFront();
    void toBack();

    virtual double width() const { return width_; }
    virtual double height() const { return height_; }
    virtual void setWidth(double w) { width_ = w; }
    virtual void setHeight(double h) { height_ = h; }
    void setSize(double w, double h) { setWidth(w); setHeight(h); }
    void scale(double sx, double sy) { xScale *= sx; yScale *= sy; }
    void translate(double dx, double dy) { x += dx; y += dy; }

    // Numeric properties by name, for transitions and the probe.
    virtual bool getProperty(const std::string& key, double& out) const;
    virtual bool setProperty(const std::string& key, double v);

    Affine localMatrix() const;
    Affine contentMatrix() const;
    // Local geometry rectangle (before the local matrix); groups use children.
    virtual Bounds localRect() const;
    virtual Bounds contentBounds() const;
    Point localToContent(double lx, double ly) const { return contentMatrix().apply({lx, ly}); }
    Point contentToLocal(double cx, double cy) const { return contentMatrix().inverse().apply({cx, cy}); }
    bool visibleInTree() const;

protected:
    double width_ = 0, height_ = 0;
};

using DisplayPtr = std::shared_ptr<DisplayObject>;

class Group : public DisplayObject {
public:
    ~Group() override; // children that outlive it forget their parent
    const char* kind() const override { return "group"; }
    const Group* asGroup() const override { return this; }
    void insert(const DisplayPtr& child);
    void insert(size_t index, const DisplayPtr& child); // 0-based position
    void remove(DisplayObject* child);
    void removeAll();
    const std::vector<DisplayPtr>& children() const { return children_; }
    size_t numChildren() const { return children_.size(); }
    // Room for that many children in all, so inserting up to there takes nothing from the heap.
    void reserveChildren(size_t n) { children_.reserve(n); }
    int indexOf(const DisplayObject* child) const;
    // The same children in another order: `order` holds each child once, and gets the
    // old list back, so a caller that keeps it reorders without taking from the heap.
    void reorderChildren(std::vector<DisplayPtr>& order) { children_.swap(order); }
    // Final: the probe folds a group's measures from its children's as these do.
    double width() const final;
    double height() const final;
    void setWidth(double) override {}
    void setHeight(double) override {}
    Bounds localRect() const final;
    Bounds contentBounds() const final;
    // A clip rectangle in local units (containers and masks).
    bool clips = false;
    Bounds clipRect;

private:
    friend class DisplayObject;
    friend void listenerChanged(DisplayObject& o);
    // Adds to the listening count of this group and the groups above it.
    void countListening(long by);
    std::vector<DisplayPtr> children_;
};

class Rect : public DisplayObject {
public:
    const char* kind() const override { return "rect"; }
    double cornerRadius = 0;
};

class Circle : public DisplayObject {
public:
    const char* kind() const override { return "circle"; }
    double radius() const { return width_ / 2; }
    void setRadius(double r) { width_ = height_ = 2 * r; }
};

class Polygon : public DisplayObject {
public:
    const char* kind() const override { return "polygon"; }
    std::vector<Point> vertices; // around the centre of their bounds
    void setVertices(std::vector<Point> v);
};

class Line : public DisplayObject {
public:
    const char* kind() const override { return "line"; }
    std::vector<Point> points; // in local units
    void append(double px, double py) { points.push_back({px, py}); }
    Bounds localRect() const override;
};

// A rectangle of a texture: the whole image, or one frame of a sheet.
struct Frame {
    double x = 0, y = 0, width = 0, height = 0;
    // Trimmed frames: where the drawn rectangle sits inside its untrimmed cell.
    bool trimmed = false;
    double sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
};

class Image : public DisplayObject {
public:
    const char* kind() const override { return "image"; }
    std::string path;        // the asset path asked for, relative to the asset folder
    bool hasFrame = false;   // a frame of a sheet, not the whole file
    Frame frame;
    std::string label;       // what the stand-in shows when the art is missing
    bool hasCellSize() const { return hasFrame && frame.trimmed; }
};

struct SpriteSequence {
    std::string name;
    std::vector<int> frames; // indices into the sheet's frames
    double time = 1000;      // ms for the whole sequence
    int loopCount = 0;       // 0 = for ever
    std::string loopDirection = "forward"; // or "bounce"
    // The sheet image these frames come from when a sprite joins several
    // sheets; empty: the sprite's own image.
    std::string sheetPath;
};

struct SpriteEvent {
    std::string phase; // "began", "next", "loop", "bounce", "ended"
    int frame = 1;     // 1-based index within the sequence
    // The sheet's own name, not a copy (a crowd's frame reports hundreds):
    // valid while the sprite keeps that sheet; a listener that keeps it copies it.
    const std::string& sequence;
};

// The frames and sequences a sprite plays: immutable once made, and shared by
// every sprite drawn from one sheet, so a crowd of one kind reads one copy.
struct SpriteSheet {
    SpriteSheet() = default;
    SpriteSheet(std::vector<Frame> frames, std::vector<SpriteSequence> sequences);
    std::vector<Frame> frames;
    std::vector<SpriteSequence> sequences;
    // Each sequence's name as an id, named when the sheet is made: a sprite
    // turning to a sequence later names nothing new in a frame.
    std::vector<NameId> sequenceIds;
};
using SpriteSheetPtr = std::shared_ptr<const SpriteSheet>;

class Sprite : public Image {
    // What the sprite clock reads of each sprite every frame leads the sprite's
    // own fields: a crowd's frame reads these and the object's head, nothing else.
    SpriteSheetPtr sheet_;
    double lastMs_ = 0;
    double accum_ = 0;
    int seq_ = -1;
    bool playing_ = false;

public:
    double timeScale = 1;
    Sprite(); // with an empty sheet
    const char* kind() const override { return "sprite"; }
    std::function<void(const SpriteEvent&)> onSprite;

    // The sequence index is kept; a sequence past the new list shows nothing
    // until setSequence.
    void setSheet(SpriteSheetPtr sheet);
    void setSheet(std::vector<Frame> frames, std::vector<SpriteSequence> sequences);
    const SpriteSheetPtr& sheet() const { return sheet_; }
    const std::vector<Frame>& sheetFrames() const { return sheet_->frames; }
    const std::vector<SpriteSequence>& sequences() const { return sheet_->sequences; }

    bool setSequence(const std::string& name);
    void play();
    void pause();
    void setFrame(int frame); // 1-based
    // Advances to the given clock time, reporting every entry passed.
    void advance(double nowMs);
    const SpriteSequence* current() const;
    // The playing sequence's name, "" for none; valid while the sheet is.
    const std::string& sequence() const;
    // The same as an id, for the comparisons a frame makes.
    NameId sequenceId() const { return seqId_; }
    int frameIndex() const { return frame_; }
    bool isPlaying() const { return playing_; }

private:
    void applyFrame();
    // The clock's share of advance: false where no entry is passed (no frame
    // changes, nothing is reported); then passEntries does the rest.
    bool stepClock(double nowMs);
    void passEntries();
    NameId seqId_ = names::none; // of sequence(), kept with seq_ and the sheet
    int frame_ = 1;
    int direction_ = 1;
    int loops_ = 0;
    bool begun_ = false;   // "began" was reported for this pass
    bool inClock_ = false; // listed in the sprite clock
    friend void advanceSprites(double nowMs);
};

class Text : public DisplayObject {
public:
    const char* kind() const override { return "text"; }
    std::string text;
    std::string font;        // logical or family name; "" is the system font
    double fontSize = 14;
    double wrapWidth = 0;    // 0: one line
    std::string align = "left";
    double width() const override;
    double height() const override;
    void setWidth(double w) override { wrapWidth = w; }
    void setHeight(double) override {}
};

// Advances every playing sprite to the clock time (the sprite clock).
void advanceSprites(double nowMs);

// Factories that return the object already inserted into a parent (or not).
std::shared_ptr<Group> newGroup(Group* parent = nullptr);
std::shared_ptr<Group> newContainer(Group* parent, double w, double h);
std::shared_ptr<Rect> newRect(Group* parent, double x, double y, double w, double h);
std::shared_ptr<Rect> newRoundedRect(Group* parent, double x, double y, double w, double h, double radius);
std::shared_ptr<Circle> newCircle(Group* parent, double x, double y, double r);
std::shared_ptr<Line> newLine(Group* parent, double x1, double y1, double x2, double y2);
std::shared_ptr<Polygon> newPolygon(Group* parent, double x, double y, std::vector<Point> vertices);
// Width and height as drawn; the file may be missing (the painter stands in).
std::shared_ptr<Image> newImage(Group* parent, const std::string& path, double w, double h);
std::shared_ptr<Image> newImageRect(Group* parent, const std::string& path, const Frame& frame);
std::shared_ptr<Text> newText(Group* parent, const std::string& text, double x, double y,
                              const std::string& font, double fontSize);

// Reads the pixel size of an image in the asset folder; false when missing.
bool imageFileSize(const std::string& path, int& w, int& h);

} // namespace platform
