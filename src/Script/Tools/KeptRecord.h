#pragma once
// A record an event is sent in again and again from the same room, so a frequent
// event (a hit's, a kill's) takes no new block once its fields have room. The
// sender writes every field it sends each time; what a listener added to the last
// one is not kept, so each listener reads what a new record would hold.
#include <cstddef>
#include <initializer_list>

#include <nlohmann/json.hpp>

namespace Script::Tools {

// The room of a record of `fields` fields (and the event's name), emptied when a
// listener left more in it; `answers` are the listeners' known answers, taken out
// (their room goes, the rest stays).
inline nlohmann::json& keptRecord(nlohmann::json& room, std::size_t fields,
                                  std::initializer_list<const char*> answers = {}) {
    if (room.is_object())
        for (const char* a : answers)
            if (auto it = room.find(a); it != room.end()) room.erase(it);
    if (!room.is_object() || room.size() > fields + 1) room = nlohmann::json::object();
    return room;
}

// A member of a kept record that is itself a record of `fields` fields.
inline nlohmann::json& keptMember(nlohmann::json& record, const char* name, std::size_t fields) {
    auto& m = record[name];
    if (!m.is_object() || m.size() > fields) m = nlohmann::json::object();
    return m;
}

} // namespace Script::Tools
