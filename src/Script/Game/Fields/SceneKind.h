#pragma once
// The kind of the map being played. Inside the code it is this enum; the
// names ("Battle", "City", "Event", "Places") appear only where data files,
// saves, events and the probe spell them.
#include <string_view>

namespace Script::Game::Fields {

enum class SceneKind { None, Battle, City, Event, Places };

// An unknown or empty name is `None`.
constexpr SceneKind sceneKindFromName(std::string_view name) {
    if (name == "Battle") return SceneKind::Battle;
    if (name == "City") return SceneKind::City;
    if (name == "Event") return SceneKind::Event;
    if (name == "Places") return SceneKind::Places;
    return SceneKind::None;
}

// `None` is the empty name.
constexpr const char* sceneKindName(SceneKind kind) {
    switch (kind) {
    case SceneKind::Battle: return "Battle";
    case SceneKind::City: return "City";
    case SceneKind::Event: return "Event";
    case SceneKind::Places: return "Places";
    case SceneKind::None: break;
    }
    return "";
}

} // namespace Script::Game::Fields
