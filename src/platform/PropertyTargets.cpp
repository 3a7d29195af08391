#include "platform/PropertyTargets.h"

namespace platform {

PropertyValue* PropertyTargets::find(DisplayProperty p) {
    for (auto& item : *this)
        if (item.property == p) return &item;
    return nullptr;
}

bool PropertyTargets::add(std::string_view name, double value) {
    const auto p = displayPropertyNamed(name);
    return p && add(*p, value);
}

bool PropertyTargets::add(DisplayProperty p, double value) {
    if (find(p)) return false;
    // Kept in name order: properties such as width and xScale touch one another, so
    // their writes keep the order they always had.
    const int rank = displayPropertyRank(p);
    size_t at = count_;
    while (at > 0 && displayPropertyRank(items_[at - 1].property) > rank) {
        items_[at] = items_[at - 1];
        --at;
    }
    items_[at] = {p, value};
    ++count_;
    return true;
}

void PropertyTargets::set(std::string_view name, double value) {
    const auto p = displayPropertyNamed(name);
    if (!p) return;
    if (auto* item = find(*p)) item->value = value;
    else add(name, value);
}

} // namespace platform
