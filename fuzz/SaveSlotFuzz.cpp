// A save slot as the file the player has: the load never throws, and a slot
// that loads saves, loads again and saves the very same record.
#include <cstdint>

#include "FuzzSupport.h"
#include "Script/Game/Fields/SaveSlot.h"

using Script::Game::Fields::SaveSlot;

namespace {

SaveSlot freshSlot() {
    SaveSlot slot;
    // Any plain map name is known, so the fuzzer reaches past the position check.
    slot.hooks.isKnownMap = [](const std::string& map, const std::string&) { return SaveSlot::isPlainMapName(map); };
    return slot;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::emptyDocuments();
    fuzz::put("saveSlot1", std::string(reinterpret_cast<const char*>(data), size));
    SaveSlot first = freshSlot();
    if (first.load(1).ok) {
        if (!first.save(2).ok) fuzz::fail("a loaded slot could not be saved");
        std::string once = fuzz::read("saveSlot2");
        SaveSlot second = freshSlot();
        if (!second.load(2).ok) fuzz::fail("a saved slot does not load again", once);
        if (!second.save(3).ok) fuzz::fail("a reloaded slot could not be saved", once);
        std::string twice = fuzz::read("saveSlot3");
        if (once != twice) fuzz::fail("save, load, save is not stable", once, twice);
    }
    fuzz::quietLog();
    return 0;
}
