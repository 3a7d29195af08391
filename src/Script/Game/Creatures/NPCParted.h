#pragma once
// A townsperson assembled from still part frames of a shared part atlas: a
// front and a back body side, a side head and a face head, a slow bob of the
// moving parts, and head and body turned towards the talker.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/OwnedClock.h"
#include "Script/Game/Creatures/NPC.h"

namespace Script::Game::Creatures {

class NPCParted : public NPC {
public:
    static NPCAssets getData(const std::string& name);

    NPCParted(const std::string& name, Fields::World& world);
    ~NPCParted() override;

    void show(const nlohmann::json& config) override;
    // A state the parts cannot show (a swagger, a walk) is the kind's scene pose, drawn by the
    // creature sprite in place of the parts; any other state brings the parts back.
    bool setState(const std::string& stateName, const StateConfig& config = {}) override;
    void talk(const std::string& talkWith, double posX, double posY,
              std::optional<bool> canBeFlipped = std::nullopt) override;
    void afterTalk() override;
    // {parts: "front"|"back"|"default", heads: "side"|"face"|"default"}, either absent.
    void setHeads(const nlohmann::json& data);
    void setColorOverlay(double r, double g, double b, double a) override;
    void setColorModifierParts(const std::shared_ptr<Component::ColorModifier>& modifier);
    void pause() override;
    void resume() override;
    void remove() override;
    Fields::IndicatorPosition balloonPoint() const override;
    platform::Bounds headDrawnAt() const override;
    void drawStep() override;
    nlohmann::json probe() const;

    struct Part {
        std::shared_ptr<platform::DisplayObject> image;
        std::string frameName;
        bool moving = false;
        double restY = 0;
    };
    std::shared_ptr<platform::Group> parts, front, back;
    std::vector<Part> frontParts, backParts; // lowest-drawn first, as stacked
    std::shared_ptr<platform::Rect> driver;
    std::string headShown;

private:
    void loadParts();
    void loadSide(const nlohmann::json& names, std::shared_ptr<platform::Group>& side, std::vector<Part>& out);
    void showHeadParts(const std::string& head);
    void startBob();
    void showPose(const std::string& pose, const StateConfig& config);
    platform::OwnedClock clock_;
    platform::TransitionHandle bobTween_;
    bool bobUp_ = true; // the way the running leg goes
    std::vector<Part*> moving_;
    nlohmann::json atlas_;
    std::string type_;
    std::string pose_; // the scene pose shown, "" while the parts are
    std::shared_ptr<const CreatureDescriptor> poses_;
};

} // namespace Script::Game::Creatures
