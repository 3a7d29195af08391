#pragma once
// The properties a transition moves and the values asked, held in place so
// that making a transition takes nothing from the heap. One value per
// property (the first asked, as a map built from a list keeps), in the order
// of the properties' names; a name of no display property is dropped.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/DisplayProperty.h"

namespace platform {

struct PropertyValue {
    DisplayProperty property = DisplayProperty::X;
    double value = 0;
};

class PropertyTargets {
public:
    PropertyTargets() = default;
    PropertyTargets(std::initializer_list<std::pair<std::string_view, double>> values) {
        for (const auto& [name, value] : values) add(name, value);
    }
    // The same with the properties named in the code: nothing is looked up by name.
    PropertyTargets(std::initializer_list<PropertyValue> values) {
        for (const auto& v : values) add(v.property, v.value);
    }
    // False for a name of no property or a property held already (its value stays).
    bool add(std::string_view name, double value);
    bool add(DisplayProperty property, double value);
    // The property's value, added where it is not held yet.
    void set(std::string_view name, double value);

    const PropertyValue* begin() const { return items_.data(); }
    const PropertyValue* end() const { return items_.data() + count_; }
    PropertyValue* begin() { return items_.data(); }
    PropertyValue* end() { return items_.data() + count_; }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

private:
    PropertyValue* find(DisplayProperty p);
    std::array<PropertyValue, kDisplayPropertyCount> items_{};
    std::uint8_t count_ = 0;
};

} // namespace platform
