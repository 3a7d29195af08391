// arxa raises four chained shields that climb and bob with its sprite, then
// leaves the hero protected.
#include "platform/JsonReader.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Creatures/Djinns/SpecialStates.h"
#include "Script/Game/Creatures/SpriteDescriptor.h"

namespace Script::Game::Creatures::Djinns::arxa {

namespace {
constexpr const char* SHIELD_SOURCE = "Image.Djinn.arxa.properties";
constexpr const char* SHIELD_SPRITE = "Image/Djinn/arxa/properties.png";
constexpr const char* SIDES[4] = {"down", "left", "right", "up"};

struct Pose {
    double x = 0, y = 0, rotation = 0;
};

// Builds the four shields on the first reset and keeps them for later summons, which merely turn
// them visible again. Sprite events look up a pose per side in the attached sheet and move the
// shield groups, and the start of the attack loop schedules endingDjinn 1.5 seconds later. sheet_
// and sides_ live and die together, through clearAdditionalMemory.
class SpecialState final : public DefaultState {
public:
    using DefaultState::DefaultState;
    ~SpecialState() override { clearAdditionalMemory(); }

    void reset() override {
        if (sides_.empty()) {
            // The sheet must be loaded before initShield runs, because both sprite and pose read
            // it.
            sheet_ = SpriteDescriptor::load(SHIELD_SOURCE);
            for (const char* side : SIDES) sides_[side] = initShield(side);
            // The far shields stand behind the djinn, its shadow and the summon effects.
            for (const char* side : {"up", "left"}) djinn.animated->insert(0, sides_[side].group);
            for (const char* side : {"up", "left", "right", "down"})
                for (auto& chain : sides_[side].chains) chain->play();
        }
        // endingDjinn leaves the groups at alpha 0, so shields kept from an earlier summon have to
        // be shown again.
        for (auto& [side, s] : sides_) s.group->alpha = 1;
    }

    void spriteEvent(const platform::SpriteEvent& e) override {
        // The key joins sequence and side: frame 3 of "attack-loop" for the left shield reads
        // "shield-attack-loop-left", entry "3". A side without an entry for this frame keeps its
        // last pose. The chains are children of the group and move with it.
        for (auto& [side, s] : sides_)
            if (auto p = pose("shield-" + e.sequence + "-" + side, e.frame)) {
                s.group->x = p->x;
                s.group->y = p->y;
                s.group->rotation = p->rotation;
            }
        if (e.sequence == "attack-loop" && e.phase == "began") after(1500, [this] { endingDjinn(); });
    }

    // Emptying sides_ makes the next reset build everything anew, and makes a second call
    // harmless, such as the destructor's after an explicit one.
    void clearAdditionalMemory() override {
        for (auto& [side, s] : sides_) s.group->removeSelf();
        sides_.clear();
        sheet_.reset();
    }

    nlohmann::json probe() const override {
        auto j = DefaultState::probe();
        j["shields"] = sides_.size();
        return j;
    }

private:
    // The group carries one shield and its chains; the chains are also listed here so that reset
    // can start their animation after all four sides are built.
    struct Side {
        std::shared_ptr<platform::Group> group;
        std::vector<std::shared_ptr<platform::Sprite>> chains; // left, middle, right
    };

    // A position of the attached sheet, or none where the sheet gives none.
    std::optional<Pose> pose(const std::string& sequence, int frame) const {
        if (!sheet_ || !sheet_->source) return std::nullopt;
        platform::JsonReader in(*sheet_->source, SHIELD_SOURCE);
        auto p = in["position"][sequence][std::to_string(frame)];
        if (!p.exists()) return std::nullopt;
        // A field that is absent counts as 0, while the limits bound positions to 10000 and
        // rotations to 3600 either way.
        return Pose{p["x"].number(0, -1e4, 1e4), p["y"].number(0, -1e4, 1e4), p["rotation"].number(0, -3600, 3600)};
    }

    std::shared_ptr<platform::Sprite> sprite(const std::string& label) const {
        auto s = std::make_shared<platform::Sprite>();
        s->path = SHIELD_SPRITE;
        s->standInKind = "effect";
        s->label = label;
        s->setSheet(sheet_->platformSheet(60, 70));
        return s;
    }

    Side initShield(const std::string& side) {
        Side s;
        s.group = platform::newGroup(djinn.animated.get());
        s.group->name = "shield-" + side;
        s.group->xScale = s.group->yScale = 0.67;
        // The chain poses are numbered 1 to 3 for the down and up shields and 4 to 6 for left and
        // right, so the right chain (i = 2) of the left shield uses pose 6.
        const int base = side == "down" || side == "up" ? 1 : 4;
        for (int i = 0; i < 3; ++i) {
            auto chain = sprite("chain " + side);
            chain->setSequence("chain");
            // A chain without a pose in the sheet sits unrotated at the origin of its group.
            const Pose p = pose("chain", base + i).value_or(Pose{});
            chain->x = p.x;
            chain->y = p.y;
            chain->rotation = p.rotation;
            s.chains.push_back(chain);
        }
        // Bottom to top: the right, middle and left chains, then the shield.
        for (int i = 2; i >= 0; --i) s.group->insert(s.chains[static_cast<size_t>(i)]);
        auto shield = sprite("shield " + side);
        shield->setSequence("shield-attack-" + side);
        s.group->insert(shield);
        return s;
    }

    void endingDjinn() {
        end();
        for (auto& [side, s] : sides_) tween(s.group, to({{"alpha", 0}}, 1000));
        if (Creature* hero = player())
            hero->setStatus("protected",
                            {{"decreasePercentage", skillNumber(1, 0.5)}, {"duration", skillNumber(2, 8000)}});
    }

    std::shared_ptr<const SpriteDescriptor> sheet_;
    std::map<std::string, Side> sides_;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn) { return std::make_unique<SpecialState>(djinn); }

} // namespace Script::Game::Creatures::Djinns::arxa
