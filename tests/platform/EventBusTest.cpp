#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/EventBus.h"

using platform::EventBus;

namespace {

struct Blow {
    int target = 0;
    double point = 0;
    nlohmann::json toJson() const { return {{"target", target}, {"point", point}}; }
};

struct Other {
    nlohmann::json toJson() const { return {{"other", true}}; }
};

// A typed record reaches the listeners that take its type as it is, and every
// other listener, in the order they were added, as the JSON it makes, one
// record for them all, so what one writes the next reads.
TEST(EventBus, ATypedRecordReachesEachListenerInOrderTypedOrAsJson) {
    EventBus bus;
    std::vector<std::string> heard;
    bus.addEventListener("blow", [&](nlohmann::json& e) {
        heard.push_back("json " + e.dump());
        e["seen"] = true;
    });
    bus.addRecordListener<Blow>(
        "blow", [&](nlohmann::json&) { heard.push_back("typed one, as json"); },
        [&](const Blow& b) { heard.push_back("typed " + std::to_string(b.target)); });
    bus.addRecordListener<Other>(
        "blow", [&](nlohmann::json& e) { heard.push_back("other, as json seen=" + e.value("seen", nlohmann::json()).dump()); },
        [&](const Other&) { heard.push_back("other, typed"); });
    bus.dispatchRecord("blow", Blow{7, 12.5});
    EXPECT_EQ(heard, (std::vector<std::string>{R"(json {"name":"blow","point":12.5,"target":7})", "typed 7",
                                               "other, as json seen=true"}));
}

// A JSON record reaches a typed listener's JSON form; a removed listener hears nothing.
TEST(EventBus, AJsonRecordReachesTheJsonFormAndARemovedListenerNothing) {
    EventBus bus;
    int typed = 0, asJson = 0;
    const int id = bus.addRecordListener<Blow>(
        "blow", [&](nlohmann::json& e) { asJson += e.value("target", 0); }, [&](const Blow&) { ++typed; });
    bus.dispatchEvent("blow", {{"target", 3}});
    EXPECT_EQ(asJson, 3);
    EXPECT_EQ(typed, 0);
    bus.removeEventListener("blow", id);
    EXPECT_FALSE(bus.hasListener("blow"));
    bus.dispatchRecord("blow", Blow{});
    bus.dispatchEvent("blow");
    EXPECT_EQ(typed + asJson, 3);
}

// A name is taken as given, a part of a longer text too: it reaches that name's
// listeners and is the record's "name", whatever follows it.
TEST(EventBus, ANameIsItsTextAsGiven) {
    EventBus bus;
    const std::string text = "displayComboInfoAndMore";
    const std::string_view name = std::string_view(text).substr(0, 16); // "displayComboInfo"
    std::vector<std::string> heard;
    bus.addEventListener("displayComboInfo", [&](nlohmann::json& e) { heard.push_back(e.value("name", "")); });
    bus.addEventListener(text, [&](nlohmann::json&) { heard.push_back("the longer one"); });
    EXPECT_EQ(bus.dispatchEvent(name)["name"], "displayComboInfo");
    EXPECT_EQ(bus.dispatchEvent(std::string_view(text).substr(0, 7))["name"], "display"); // no listener
    EXPECT_EQ(heard, std::vector<std::string>{"displayComboInfo"});
}

// Listeners added or removed by a listener: those removed on the way are still
// called, those added wait for the next dispatch (many listeners too).
TEST(EventBus, ADispatchCallsTheListenersItStartedWith) {
    for (int others : {1, 6}) {
        SCOPED_TRACE(others);
        EventBus bus;
        int calls = 0, late = 0;
        std::vector<int> ids;
        ids.push_back(bus.addRecordListener<Blow>(
            "blow", [&](nlohmann::json&) {}, [&](const Blow&) {
                ++calls;
                for (size_t i = 1; i < ids.size(); ++i) bus.removeEventListener("blow", ids[i]);
                bus.addEventListener("blow", [&](nlohmann::json&) { ++late; });
            }));
        for (int i = 0; i < others; ++i) ids.push_back(bus.addEventListener("blow", [&](nlohmann::json&) { ++calls; }));
        bus.dispatchRecord("blow", Blow{});
        EXPECT_EQ(calls, 1 + others);
        EXPECT_EQ(late, 0);
        bus.dispatchRecord("blow", Blow{});
        EXPECT_EQ(late, 1);
    }
}

// The name dispatched last is found again without a search: once its listeners are all
// taken away and new ones come, or on a bus copied from this one, a dispatch reaches
// the listeners the bus holds now, and the names between reach their own.
TEST(EventBus, ANameDispatchedAgainReachesTheListenersHeldNow) {
    EventBus bus;
    std::vector<std::string> heard;
    bus.addEventListener("hit", [&](nlohmann::json&) { heard.push_back("first hit"); });
    bus.addEventListener("miss", [&](nlohmann::json&) { heard.push_back("miss"); });
    bus.dispatchEvent("hit");
    bus.dispatchEvent("miss");
    bus.dispatchEvent("hit");
    bus.removeEventListeners("hit");
    bus.dispatchEvent("hit");
    bus.addEventListener("hit", [&](nlohmann::json&) { heard.push_back("second hit"); });
    bus.dispatchEvent("hit");
    EventBus copy = bus;
    bus.removeEventListeners("hit");
    copy.dispatchEvent("hit");
    bus.dispatchEvent("hit");
    bus.clear();
    bus.dispatchEvent("miss");
    EXPECT_EQ(heard, (std::vector<std::string>{"first hit", "miss", "first hit", "second hit", "second hit"}));
}

} // namespace

