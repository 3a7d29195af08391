#pragma once
// Dunia's talk with the hero the night after the sandman: heard in the rebels'
// back room, and again as a talk wherever the hero asks for it. Both read the
// same lines in the same order; the faces differ.
#include <array>

namespace Script::Game::Events {

struct DuniaTalkLine {
    const char* key;
    const char* who; // "dunia", "hero" or "ziv"
    const char* inRoom; // the face in the back room
    const char* asked;  // the face in the talk asked for later
};

inline constexpr std::array<DuniaTalkLine, 32> kDuniaTalk{{
    {"dunia1", "dunia", "worried", "default"},   {"dunia2", "dunia", "worried", "default"},
    {"zared1", "hero", "troubled", "confuse"},   {"zared2", "hero", "troubled", "confuse"},
    {"dunia3", "dunia", "default", "troubled"},  {"dunia4", "dunia", "default", "happy"},
    {"zared3", "hero", "shock", "shock"},        {"dunia5", "dunia", "happy", "happy"},
    {"dunia6", "dunia", "happy", "happy"},       {"dunia7", "dunia", "shy", "shy"},
    {"zared4", "hero", "confuse", "shock"},      {"dunia8", "dunia", "shy", "shy"},
    {"dunia9", "dunia", "shy", "shy"},           {"dunia10", "dunia", "shy", "shy"},
    {"zared5", "hero", "default", "default"},    {"zared6", "hero", "default", "default"},
    {"zared7", "hero", "light", "light"},        {"dunia11", "dunia", "serious", "mad"},
    {"zared8", "hero", "shock", "shock"},        {"dunia12", "dunia", "serious", "shy"},
    {"zared9", "hero", "serious", "confuse"},    {"dunia13", "dunia", "shy", "troubled"},
    {"dunia14", "dunia", "shy", "mad"},          {"zared10", "hero", "confuse", "confuse"},
    {"dunia15", "dunia", "serious", "mad"},      {"zared11", "hero", "confuse", "troubled"},
    {"dunia16", "dunia", "serious", "shy"},      {"zared12", "hero", "confuse", "confuse"},
    {"ziv1", "ziv", "lila", "cocky"},            {"zared13", "hero", "annoyed", "troubled"},
    {"ziv2", "ziv", "tease", "happy"},           {"zared14", "hero", "annoyed", "troubled"},
}};

} // namespace Script::Game::Events
