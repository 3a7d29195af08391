#pragma once
// A hero with a djinn roster on a small world: djinn are granted, souls set,
// and a summon is run frame by frame while the scene events it sends are
// recorded with the time they were sent.
#include "Script/Game/Creatures/Players/PlayerFixture.h"

#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/DefaultState.h"
#include "Script/Game/Creatures/Djinns/Stats.h"
#include "Script/Game/Creatures/Players/DjinnHandler.h"

namespace djinntest {

using Script::Game::Creatures::Djinn;
using Script::Game::Creatures::Players::DjinnHandler;

class DjinnFixture : public playertest::PlayerFixture {
protected:
    struct Sent {
        std::string name;
        nlohmann::json event;
        double at;
    };
    std::vector<Sent> log;
    std::vector<std::pair<std::string, int>> more;

    void SetUp() override {
        PlayerFixture::SetUp();
        for (const char* e : {"summonDjinn", "displayHUD", "resume", "switchAllyMode", "achievementEvent"})
            more.emplace_back(e, Script::scene.addEventListener(e, [this, name = std::string(e)](nlohmann::json& ev) {
                log.push_back({name, ev, platform::frameClock().nowMs()});
            }));
        world.hudSide.summoning = true;
    }
    void TearDown() override {
        for (auto& [n, id] : more) Script::scene.removeEventListener(n, id);
        PlayerFixture::TearDown();
    }
    DjinnHandler& roster() { return *player->DjinnHandler; }
    Djinn& own(const std::string& id) {
        Djinn* d = roster().setAvailable(id);
        EXPECT_NE(d, nullptr) << id;
        return *d;
    }
    // The first time an event was sent after `from` ms, or -1.
    double firstAt(const std::string& name, double from = 0, std::optional<bool> isStart = std::nullopt,
                   std::optional<std::string> mode = std::nullopt) const {
        for (auto& s : log) {
            if (s.name != name || s.at < from) continue;
            if (isStart && s.event.value("isStart", true) != *isStart) continue;
            if (mode && s.event.value("mode", "") != *mode) continue;
            return s.at;
        }
        return -1;
    }
    // Summons slot `slot` as the wheel does and runs until the djinn is free again.
    Djinn* summonAndRun(int slot, int limitFrames = 4000) {
        nlohmann::json e{{"target", slot}, {"isStart", true}};
        Script::scene.dispatchEvent("summonDjinn", e);
        Djinn* d = roster().summoned();
        if (!d) return nullptr;
        for (int i = 0; i < limitFrames && d->isOut(); ++i) frame();
        return d;
    }
    // The time the end effect began, as the probe saw it.
    double endStartedAt(Djinn& d, int limitFrames = 4000) {
        for (int i = 0; i < limitFrames && d.phase != "end"; ++i) frame();
        return platform::frameClock().nowMs();
    }
};

} // namespace djinntest
