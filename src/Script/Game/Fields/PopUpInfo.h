#pragma once
// Pop-up numbers and words over the battle: the damage a creature takes,
// popping out of its body and falling away behind it, and "miss" over an
// attacker whose blow was evaded. Pooled per kind, in the "infos" layer.
#include <array>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"
#include "Script/Game/Fields/FieldManager.h"
#include "Script/Game/Fields/PopUpRecord.h"

namespace Script::Game::Fields {

class World;
}
namespace Script::Game::HUDParts {
class UIAtlas;
}
namespace Script::Game::Fields {

// Where a request's pop-up shows, read when it was asked: one shown a frame later pops
// where its creature was hit, whether it has moved on or gone since.
struct PopUpPlace {
    double x = 0, y = 0;
    double heading = 1; // -1: the number drifts to the right, the back of a creature facing left
    double point = 0;
};

namespace PopUpInfos {

class DefaultInfo {
public:
    explicit DefaultInfo(std::string kind) : type(std::move(kind)) {}
    virtual ~DefaultInfo() = default;
    std::string type;
    size_t pool = 0; // its kind's place in the pop-up's table of kinds
    std::shared_ptr<platform::Group> info;
    std::vector<platform::TransitionHandle> transitions;
    virtual void show(const PopUpPlace& at) = 0;
    // Asks for the memory a show writes, ahead of it (a pooled pop-up has gone cold).
    virtual void prefetch() const {}
    virtual void dispose();
    virtual void remove();
    void pause();
    void resume();
    // Asked by the pop-up itself when its animation ends.
    std::function<void(DefaultInfo&)> onDispose;

protected:
    void cancelAll();
};

class HitInfo : public DefaultInfo {
public:
    static constexpr int MAX_DIGIT = 8;
    static constexpr double GRID = 50, TIME_A = 400, TIME_B = 650;
    // The digits of its kind's sheet, read once for every pop-up of the kind.
    HitInfo(const std::string& kind, const HUDParts::UIAtlas& sheet, double digitWidth);
    static std::shared_ptr<const HUDParts::UIAtlas> sheetOf(const std::string& kind);
    void show(const PopUpPlace& at) override;
    void prefetch() const override;
    void dispose() override;
    // The digits shown, without the hidden leading zeros (tests and the probe).
    std::string shownDigits() const;
    double endScale() const;
    std::vector<std::shared_ptr<platform::Sprite>> digits;
    double digitWidth;
    std::optional<double> startX, startY;

private:
    // Only a critical hit on the hero draws its digits through the contrast filter.
    bool filtersDigits() const { return type == "critical-hitted"; }
    double heading_ = 1; // 1 to the right, -1 to the left
    std::array<const platform::Sprite*, MAX_DIGIT> digitAt_{}; // the digits, read from this pop-up's own lines
    std::array<char, MAX_DIGIT> sequenceShown_{}; // each digit's sequence as last set, '\0' where unknown
};

class StatusInfo : public DefaultInfo {
public:
    explicit StatusInfo(const std::string& kind);
    void show(const PopUpPlace& at) override;
    void dispose() override;
};

} // namespace PopUpInfos

class PopUpInfo : public FieldManager {
public:
    static constexpr const char* kName = "PopUpInfo";
    explicit PopUpInfo(World& world);
    ~PopUpInfo() override;

    void displayPopUpInfo(const nlohmann::json& event);
    void displayPopUpInfo(const PopUpRecord& asked);
    void removeAll() override;
    void pause() override;
    void resume() override;

    // Live pop-ups in the order they were shown. A deque: the one that ends is
    // most often the oldest, and leaves without moving the thousands behind it.
    std::deque<PopUpInfos::DefaultInfo*> infos;
    size_t idleCount(const std::string& kind) const;
    // Reads the digits of every number kind now, so the first hit of a fight reads no table.
    void readSheets();
    bool sheetRead(const std::string& kind) const;
    nlohmann::json probe() const;
    // At most this many pop-ups start in a frame, and of them at most kMadeAFrame new ones
    // (a pool's first crowd: a new number is eight sprites); those asked beyond wait, in the
    // order asked, for the next frames: a crowd's status ticks land on one frame, their
    // numbers over a few.
    static constexpr size_t kShownAFrame = 200, kMadeAFrame = 32;
    size_t waitingCount() const { return waiting_.size(); }

private:
    // The kinds shown; a pop-up's pool is its kind's place here.
    static constexpr std::string_view kKinds[] = {"damage", "critical-damage", "hitted", "critical-hitted", "miss"};
    static constexpr size_t kKindCount = std::size(kKinds);
    static std::optional<size_t> kindAt(std::string_view kind);
    PopUpInfos::DefaultInfo* get(size_t kind);
    void readSheet(size_t kind);
    void listen();
    void unlisten();
    static PopUpPlace placeOf(const PopUpRecord& asked);
    void showNow(size_t kind, const PopUpPlace& at);
    bool roomThisFrame(size_t kind);
    void showWaiting();
    World& world_;
    std::vector<std::unique_ptr<PopUpInfos::DefaultInfo>> made_;
    std::array<std::shared_ptr<const HUDParts::UIAtlas>, kKindCount> sheets_; // each number kind's digits, read once
    struct Waiting {
        size_t kind;
        PopUpPlace at;
    };
    std::deque<Waiting> waiting_;
    platform::TimerHandle showsWaiting_; // each frame while some wait
    int64_t frame_ = -1;                 // the frame the shows are counted in
    size_t shownInFrame_ = 0, madeInFrame_ = 0;
    std::array<std::deque<PopUpInfos::DefaultInfo*>, kKindCount> idle_;
    int listener_ = 0;
};

} // namespace Script::Game::Fields
