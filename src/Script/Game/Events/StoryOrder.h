#pragma once
// The story's own order: which story event a player must have seen before
// another can play. A slot whose record holds an event ahead of that order
// (edited, or from a later build) is told in one log line and kept as it is.
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Script::Game::Events {

// The event that comes right before `event` in the story; none for the first
// or an event outside the main line.
std::optional<std::string> storyPredecessor(const std::string& event);

// Started events whose predecessor has not started, in story order.
std::vector<std::string> aheadOfTheStory(const std::set<std::string>& started);

} // namespace Script::Game::Events
