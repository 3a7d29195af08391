/*
 * Builds slot records and carries them to and from JSON. The two makers fill a fresh shared
 * record; fromJson reads one leniently, reporting trouble through its two strings, and toJson
 * writes a compact form that fromJson can read again.
 */
#include "Script/Game/Fields/SlotRecord.h"

#include <cmath>

namespace Script::Game::Fields {

SlotRef SlotRecord::empty(double time) {
    auto r = std::make_shared<SlotRecord>();
    r->deleted = true;
    r->time = time;
    return r;
}

SlotRef SlotRecord::item(const std::string& name, double num, double time) {
    auto r = std::make_shared<SlotRecord>();
    r->name = name;
    r->num = num;
    r->time = time;
    return r;
}

SlotRef SlotRecord::fromJson(const nlohmann::json& j, std::string& problem, std::string& repaired) {
    if (j.is_null()) return nullptr;
    if (!j.is_object()) {
        problem = "a slot entry that is not a record";
        return nullptr;
    }
    auto r = std::make_shared<SlotRecord>();
    if (j.contains("name")) {
        if (j["name"].is_string()) r->name = j["name"].get<std::string>();
        else problem = "a slot entry whose \"name\" is not a text";
    }
    // An absent, null or wrong-kind value leaves the field at its default. A wrong kind also
    // overwrites `problem`, so the last one met is reported, yet reading goes on.
    auto num = [&](const char* k, double& out) {
        if (!j.contains(k) || j[k].is_null()) return;
        if (j[k].is_number() && std::isfinite(j[k].get<double>())) out = j[k].get<double>();
        else problem = std::string("slot entry ") + r->name + ": \"" + k + "\" is not a number";
    };
    auto flag = [&](const char* k, bool& out) {
        if (!j.contains(k) || j[k].is_null()) return;
        if (j[k].is_boolean()) out = j[k].get<bool>();
        else problem = std::string("slot entry ") + r->name + ": \"" + k + "\" is not true or false";
    };
    num("num", r->num);
    num("time", r->time);
    if (r->time < 0 || r->time > MAX_TIME) {
        const double cut = r->time < 0 ? 0 : MAX_TIME;
        repaired = "slot entry " + r->name + ": \"time\" " + nlohmann::json(r->time).dump() + " is off the play clock; " +
                   nlohmann::json(cut).dump() + " used";
        r->time = cut;
    }
    flag("deleted", r->deleted);
    flag("isSkill", r->isSkill);
    flag("isNew", r->isNew);
    flag("equiped", r->equiped);
    double q = 0;
    num("quickSlot", q);
    // The range is tested on the double before the cast, so a huge number is never cast to int.
    // 3.7 gives slot 3; 0.5 and 8.5 give 0.
    r->quickSlot = q >= 1 && q <= 8 ? static_cast<int>(q) : 0;
    // A nameless record comes back as an empty slot, not as null, and an earlier, more exact
    // `problem` is kept.
    if (r->name.empty() && !r->deleted) {
        if (problem.empty()) problem = "a slot entry without a name";
        r->deleted = true;
    }
    return r;
}

nlohmann::ordered_json SlotRecord::toJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    if (!name.empty()) j["name"] = name;
    j["num"] = num;
    // A skill's time and deleted are left out, so reading it back gives 0 and false.
    if (isSkill) j["isSkill"] = true;
    else {
        j["time"] = time;
        j["deleted"] = deleted;
        if (isNew) j["isNew"] = true;
    }
    if (quickSlot) j["quickSlot"] = quickSlot;
    if (equiped) j["equiped"] = true;
    return j;
}

} // namespace Script::Game::Fields
