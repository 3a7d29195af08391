// A map module as a data file: parsing never throws, and every record the
// table kept can be looked up again by its own keys.
#include <cstdint>

#include "FuzzSupport.h"
#include "Script/Game/Fields/MapTable.h"
#include "platform/JsonReader.h"

using Script::Game::Fields::MapTable;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto module = platform::parseJson(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!module) return 0;
    for (const char* type : {"Battle", "City", "Places"}) {
        std::string why;
        std::vector<std::string> skipped;
        auto table = MapTable::parse(*module, "Fuzz", type, why, skipped);
        if (!table) {
            if (why.empty()) fuzz::fail("a refused map module gives no reason");
            continue;
        }
        for (auto& [id, section] : table->section)
            if (table->sectionRecord(id) != &section) fuzz::fail("a section cannot be found by its id: " + id);
    }
    fuzz::quietLog();
    return 0;
}
