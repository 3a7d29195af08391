#pragma once
// The depth sorter: lower on the screen is drawn in front. It keeps the
// field's `sorted` layer in order while a map runs and orders the other
// layers once when the field is filled.
//
// A child takes part when it carries a display type and is not marked for
// removal: the field's own pictures (FieldTraits) and any class that
// registered a depth reader.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Display.h"

namespace Script::Game::Fields {

// What the field's own display objects carry for the layers and the sorter.
struct FieldTraits {
    virtual ~FieldTraits() = default;
    std::string type; // display type: "building", "random-object", "action-indicator" ...
    std::optional<double> relativeY;
    bool willRemoved = false;
    std::string section;
};

// A display object of class Base with the field's traits.
template <class Base>
class FieldDisplay : public Base, public FieldTraits {};

struct DepthInfo {
    bool takesPart = false;
    double relativeY = 0;
    bool hasRelativeY = false;
};
// Reads the traits of any display object the field holds.
DepthInfo depthInfo(const platform::DisplayObject& obj);
void setRelativeY(platform::DisplayObject& obj, double value);
// Display classes of other modules (creature groups, pooled effects) tell the
// sorter about themselves: a reader answers for the objects it knows.
struct DepthReader {
    std::function<std::optional<DepthInfo>(const platform::DisplayObject&)> read;
    std::function<bool(platform::DisplayObject&, double)> setRelativeY;
};
void addDepthReader(DepthReader reader);

class Sorter {
public:
    static constexpr const char* kName = "Sorter";

    double sortValue(const platform::DisplayObject& obj) const;
    // The sort value lives in the sort list; this refreshes it for one object.
    void calculateSortValue(platform::DisplayObject& obj);
    void prepareRelativeY(platform::Group* layer = nullptr);
    void removeUnused();
    void sort();
    void firstTimeSorting(platform::Group* layer = nullptr);
    void enterFrame() { sort(); }
    void removeAll() { list_.clear(); }

    // The `sorted` layer of the field.
    void setSortedLayer(platform::Group* layer) { sortedLayer_ = layer; }
    void append(platform::DisplayObject& obj);
    size_t size() const { return list_.size(); }
    bool contains(const platform::DisplayObject* obj) const;

private:
    struct Entry {
        std::weak_ptr<platform::DisplayObject> obj;
        double value = 0;
        size_t rank = 0; // place before the sort: equal values keep their order
    };
    void order(platform::Group& layer, std::vector<Entry>& entries);
    std::vector<Entry> list_;
    platform::Group* sortedLayer_ = nullptr;
    // Kept between sorts, so a steady frame's sort takes nothing from the heap.
    struct Listed {
        const platform::DisplayObject* obj = nullptr;
        size_t child = 0; // its place among the layer's children
        bool placed = false;
    };
    std::vector<Listed> listed_;                  // the layer's listed children, open addressing by address
    std::vector<const platform::DisplayObject*> live_; // beside the entries: each one's child, or null
    std::vector<platform::DisplayPtr> wanted_;    // the layer's new order
    Listed* listed(const platform::DisplayObject* obj, bool add);
};

} // namespace Script::Game::Fields
