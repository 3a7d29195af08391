#include "Script/PlatformSpecific/IAPPManager.h"

#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/Scene.h"
#include "Text/NewGameState.h"
#include "platform/JsonReader.h"

#include <algorithm>
#include <cmath>

namespace Script::PlatformSpecific {

void IAPPManager::init() {
    IndependentSave::get()->own("IAPPManager", weak_from_this());
    ruby = std::clamp(Text::NewGameState::number("ruby", 0), 0.0, static_cast<double>(MAX_RUBY));
    premiumGiveAway = Text::NewGameState::flag("isPaidVersion");
    rubyIDs = nlohmann::ordered_json::object();
}

void IAPPManager::checkActualRuby() {
    if (scene.usedRuby == 0) return;
    ruby += scene.usedRuby;
    if (ruby < 0) ruby = 0;
    scene.usedRuby = 0;
    if (scene.IndependentSave) scene.IndependentSave->save();
}

void IAPPManager::saveIndependent(nlohmann::ordered_json& record) const {
    record["IAPPRubyDrop"] = {{"rubyIDs", rubyIDs}};
    // A whole balance is written as a whole number, as saves always held it.
    const nlohmann::ordered_json balance = ruby == std::floor(ruby) ? nlohmann::ordered_json(static_cast<long long>(ruby)) : nlohmann::ordered_json(ruby);
    record["IAPPManager"] = {{"ruby", balance}, {"premiumGiveAway", premiumGiveAway}};
}

void IAPPManager::loadIndependent(const nlohmann::ordered_json& record) {
    auto drop = record.find("IAPPRubyDrop");
    if (drop != record.end() && drop->is_object() && drop->contains("rubyIDs") && (*drop)["rubyIDs"].is_object())
        rubyIDs = (*drop)["rubyIDs"];
    platform::JsonReader own = platform::JsonReader(record, "appSave")["IAPPManager"];
    if (!own["ruby"].isNumber()) {
        if (own["ruby"].exists()) scene.log("appSave: IAPPManager ruby is not a number; the wallet starts at 0");
        else scene.log(std::string("appSave: IAPPManager ") + (own.exists() ? "has no ruby" : "is missing") +
                       "; the wallet starts at 0");
        ruby = 0;
        return;
    }
    // The wallet moves by halves at most (an ally's revive): anything finer is cut to a half.
    ruby = std::floor(own["ruby"].number(0, 0, static_cast<double>(MAX_RUBY)) * 2) / 2;
    premiumGiveAway = own["premiumGiveAway"].flag(premiumGiveAway);
}

} // namespace Script::PlatformSpecific
