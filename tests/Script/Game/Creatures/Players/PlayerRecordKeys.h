#pragma once
// The keys of the hero's save record, in the order they are written.
#include <string>
#include <vector>

namespace playertest {

inline const std::vector<std::string>& playerRecordKeys() {
    static const std::vector<std::string> keys = {
        "soul",         "statPoint",  "abilityPoint", "wantedPoint", "arenaState", "equipments",   "quicks",
        "level",        "exp",        "str",          "dex",         "int",        "vit",          "stolenDjinns",
        "activeDjinns", "djinns",     "djinnStats",   "skills",      "lastPosition", "displayName", "camelName"};
    return keys;
}

} // namespace playertest
