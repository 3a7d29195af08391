#include "Script/Game/SaveSlotCard.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Script/Game/Creatures/Players/PlayerName.h"
#include "Script/Game/Fields/SaveSlot.h"
#include "Script/Game/TitleSheet.h"
#include "Script/Globals.h"
#include "Script/Scene.h"
#include "Script/Tools/PressControl.h"
#include "Script/Tools/Utils.h"
#include "Setting/NetworkSetting.h"
#include "Text/Dictionary.h"
#include "Text/DjinnList.h"
#include "Text/Localized.h"
#include "Text/TownList.h"
#include "platform/JsonReader.h"

namespace Script::Game {

using namespace platform;
using json = nlohmann::ordered_json;

namespace {

constexpr size_t MAX_GOLD_SHOW = 8; // digits a card shows before "99999999+"
constexpr double CARD_GAP = 4;      // between two texts side by side on a card
constexpr double CARD_RIM = 3;      // the card's painted rim, inside its picture's edge
constexpr Color kLabelIdle{0.847, 0.784, 0.631, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kPressed{0.29, 0.235, 0.188, 1};

std::string font() { return Tools::Utils::getFontName("HermeneusOne-Regular"); }

std::shared_ptr<platform::Text> cardText(Group& g, const std::string& s, double x, double y, double size, bool left = true) {
    auto t = newText(&g, s, x, y, font(), size);
    if (left) t->anchorX = 0;
    t->fill = kWhite;
    return t;
}

} // namespace

std::string SaveSlotCard::playTimeText(double seconds) {
    long h = static_cast<long>(std::floor(seconds / 3600));
    long m = static_cast<long>(std::floor(seconds / 60));
    if (h >= 99) return "99+";
    if (h >= 1) return std::to_string(h) + ::Text::D().words("hour-symbol");
    return std::to_string(m) + ::Text::D().words("minute-symbol");
}

std::optional<SaveSlotSummary> SaveSlotCard::summaryOf(const json& record) {
    // Every value a card shows must be there and of its kind; what the card
    // does not show is not looked at. An incomplete record is one log line
    // (the caller's), not one per field, so only the quiet checks are used.
    platform::JsonReader in(record, "save slot");
    auto player = in["Player"], played = in["PlayTimer"]["totalElapsedTime"], stamp = in["PlayTimer"]["timeStamp"],
         gold = in["ItemManager"]["gold"], name = player["displayName"], map = player["lastPosition"]["map"],
         type = player["lastPosition"]["type"], level = player["level"], djinns = player["activeDjinns"];
    if (!played.isNumber() || !stamp.isText() || !gold.isNumber() || !name.isText() || !map.isText() ||
        !type.isText() || !level.isNumber() || !djinns.isArray())
        return std::nullopt;
    const ::Text::PlaceRow* row = ::Text::TownList::instance().row(map.json().get<std::string>());
    if (!row) return std::nullopt;
    auto number = [](const platform::JsonReader<json>& r, double hi) {
        return std::clamp(r.json().get<double>(), 0.0, hi);
    };
    SaveSlotSummary s;
    s.totalElapsedTime = number(played, 1e12);
    s.timeStamp = stamp.json().get<std::string>();
    s.gold = number(gold, 1e15);
    // The name a load would take: one the name field would not is shown as the default the load gives.
    s.displayName = name.json().get<std::string>();
    if (!Creatures::Players::acceptableName(s.displayName)) s.displayName = ::Text::D().name("default-player");
    s.place = ::Text::TownListLocalized::instance().placeText(row->name, "displayName").value_or(row->displayName);
    s.level = static_cast<long>(number(level, 9999));
    // The six slots at most, each a djinn of the table or empty: a hostile list draws no more icons.
    djinns.forEachItem([&](size_t i, const platform::JsonReader<json>& d) {
        if (i >= kDjinnSlots) return;
        const bool known = d.isText() && ::Text::DjinnList::instance().has(d.json().get<std::string>());
        s.activeDjinns.push_back(known ? d.json().get<std::string>() : "");
    });
    return s;
}

std::optional<SaveSlotSummary> SaveSlotCard::readSummary(int slot, bool* present) {
    // The save page, the load page and the title show the same slots: one whose
    // files did not change since it was read is not parsed again.
    struct Known {
        std::string stamp;
        bool missing = false, hasRecord = false;
        std::string from, why;
        std::optional<SaveSlotSummary> summary;
    };
    static std::map<int, Known> known;
    const std::string stamp = lang + "|" + Fields::SaveSlot::filesStamp(slot);
    auto it = known.find(slot);
    if (it == known.end() || it->second.stamp != stamp) {
        // What a load would take: after a kill mid-save that is the newest whole copy beside the slot.
        auto read = Fields::SaveSlot::read(slot);
        Known k{stamp, read.missing, read.record.has_value(), read.from, read.why, std::nullopt};
        if (read.record) k.summary = summaryOf(*read.record);
        // Told once a reading, not once a page that shows the card.
        if (!k.missing && k.hasRecord && k.from != Fields::SaveSlot::fileName(slot))
            scene.log("The save slot " + std::to_string(slot) + " is shown from " + k.from + ", its newest whole copy (" +
                      Fields::SaveSlot::fileName(slot) + ": " + k.why + ")");
        if (!k.missing && !k.summary) scene.log("The save slot " + std::to_string(slot) + " is not complete. Couldn't read it.");
        it = known.insert_or_assign(slot, std::move(k)).first;
    }
    const Known& k = it->second;
    if (present) *present = !k.missing;
    if (k.missing) return std::nullopt;
    return k.summary;
}

void SaveSlotCard::markDamaged() {
    if (!filled && emptyText) emptyText->text = ::Text::D().words("damaged");
}

void SaveSlotCard::setActive(bool isActive) {
    if (panel) panel->isVisible = !isActive;
    if (panelSelected) panelSelected->isVisible = isActive;
    for (auto* t : {&nameText, &levelText, &placeText, &goldText, &timeText, &stampText, &emptyText})
        if (*t) (*t)->fill = isActive ? kPressed : kWhite;
    if (label) label->fill = isActive ? kPressed : kLabelIdle;
}

double SaveSlotCard::halfWidth() const { return panel ? panel->width() * panel->xScale / 2 : 0; }

void SaveSlotCard::update(const SaveSlotSummary& r) {
    filled = true;
    emptyText->isVisible = false;
    for (auto* t : {&nameText, &levelText, &placeText, &goldText, &timeText, &stampText}) (*t)->isVisible = true;
    goldIcon->isVisible = timeIcon->isVisible = true;
    timeText->text = playTimeText(r.totalElapsedTime);
    goldText->text = ::Text::cappedNumber(r.gold, MAX_GOLD_SHOW);
    nameText->text = r.displayName;
    placeText->text = r.place;
    levelText->text = "Lv. " + std::to_string(r.level);
    stampText->text = r.timeStamp;
    // The gold and its icon move left as the amount grows.
    bool ja = lang == "2";
    double shift = 0;
    if (goldText->text.size() > 1) {
        double c = std::round(goldText->width() / goldText->text.size());
        shift = (goldText->text.size() - 1) * c;
    }
    goldIcon->x = 54 - shift - (ja ? 20 : 0);
    goldText->x = 60 - shift - (ja ? 20 : 0);
    if (ja) {
        timeText->x = 58;
        stampText->x = 48;
        timeIcon->x = 54;
    }
    // The time stamp keeps inside the card: a point smaller, then further left;
    // the place name ends short of it.
    const double edge = halfWidth() - CARD_GAP - CARD_RIM;
    stampText->fontSize = 8;
    if (stampText->x + stampText->width() > edge) stampText->fontSize = 7;
    stampText->x = std::min(stampText->x, edge - stampText->width());
    Tools::Utils::fitTextWidth(*placeText, stampText->x - CARD_GAP - placeText->x, 11, 8);
    const double limit = ja ? 63 : 81;
    while (nameText->width() < limit && nameText->fontSize < 14) nameText->fontSize += 1;
    while (nameText->width() > limit && nameText->fontSize > 8) nameText->fontSize -= 1;
    // Djinn icons: the last filled slot rightmost.
    djinnGroup->removeAll();
    int k = 0;
    for (auto it = r.activeDjinns.rbegin(); it != r.activeDjinns.rend(); ++it) {
        if (it->empty() || !hud || !djinns) continue;
        auto slotImg = hud->image(djinnGroup.get(), "quick-slot", 0.5, "hud");
        slotImg->x = -20.0 * k;
        auto ava = djinns->image(djinnGroup.get(), "ava-" + *it, 0.325, "djinn");
        ava->x = -20.0 * k;
        ++k;
    }
}

nlohmann::json SaveSlotCard::probe() const {
    auto b = panel ? panel->contentBounds() : platform::Bounds{};
    return {{"slot", slot},
            {"filled", filled},
            {"empty", emptyText && emptyText->isVisible ? emptyText->text : ""},
            {"name", nameText ? nameText->text : ""},
            {"level", levelText ? levelText->text : ""},
            {"place", placeText ? placeText->text : ""},
            {"gold", goldText ? goldText->text : ""},
            {"time", timeText ? timeText->text : ""},
            {"stamp", stampText ? stampText->text : ""},
            {"djinn", djinnGroup ? djinnGroup->numChildren() / 2 : 0},
            {"x", (b.xMin + b.xMax) / 2},
            {"y", (b.yMin + b.yMax) / 2}};
}

SaveSlotList::SaveSlotList(Group& parent, const std::string& id, double left, double top, double listWidth, double height,
                           const TitleSheet& hud, const TitleSheet& djinns) {
    const double p = hud.frame("panel-save").height * 0.5;
    const int last = Setting::NetworkSetting::maxSaveSlotNumber();
    auto middle = [p](int i) { return i == 0 ? 120 - 1.45 * (p + 5) : 120 + (i - 1.25) * (p + 5); };
    // No card cut at the view's bottom where it can be helped: the first card that would reach past it
    // is drawn a little smaller about its middle (a tap finds each card where it always was) when that
    // makes it whole; one whose middle lies below the view is left to the scroll, the view ending in the
    // gap above it. A card whose middle shows stays tappable where it is.
    double cardScale = 1.05, view = height;
    for (int i = 0; i <= last; ++i) {
        if (middle(i) + p * cardScale / 2 <= height - 1) continue;
        if (middle(i) + p * 0.8 / 2 <= height - 1) cardScale = 2 * (height - 1 - middle(i)) / p;
        else if (i > 0 && middle(i) >= height) view = std::min(height, middle(i - 1) + p * cardScale / 2 + 2);
        break;
    }
    scroll = newScrollView(&parent, left, top, listWidth, view);
    scroll->name = id;
    scroll->scrollHeight = std::max(400.0, 120 + (last - 1.25) * (p + 5) + p);
    for (int i = 0; i <= last; ++i) {
        SaveSlotCard c;
        c.slot = i;
        c.hud = &hud;
        c.djinns = &djinns;
        c.group = newGroup(scroll->content.get());
        c.group->name = "slot" + std::to_string(i);
        c.group->x = listWidth / 2;
        c.group->y = middle(i);
        c.group->xScale = c.group->yScale = cardScale;
        Group& g = *c.group;
        c.panel = hud.image(&g, "panel-save", 0.5, "hud");
        c.panelSelected = hud.image(&g, "panel-save-selected", 0.5, "hud");
        c.panelSelected->isVisible = false;
        c.label = cardText(g, i == 0 ? ::Text::D().words("auto") : ::Text::D().words("slot") + " " + std::to_string(i), -84, 0, 10, false);
        c.label->fill = kLabelIdle;
        // Centred in the room left of the name, in every language.
        Tools::Utils::fitTextWidth(*c.label, 2 * (c.halfWidth() - CARD_GAP - CARD_RIM + c.label->x), 10, 7);
        c.nameText = cardText(g, "-", -62.5, -14, 14); // its line's top clear of the rim
        c.levelText = cardText(g, "-", -62.5, -5, 9);
        c.placeText = cardText(g, "-", -62.5, 16, 11);
        c.goldIcon = hud.image(&g, "gold", 0.5, "hud");
        c.goldIcon->x = 54;
        c.goldIcon->y = -16;
        c.goldText = cardText(g, "", 60, -16, 10);
        c.timeIcon = hud.image(&g, "time", 0.5, "hud");
        c.timeIcon->x = 72;
        c.timeIcon->y = -16;
        c.timeText = cardText(g, "-", 76, -16, 10);
        c.stampText = cardText(g, "-", 58, 18, 8);
        c.djinnGroup = newGroup(&g);
        c.djinnGroup->x = 80;
        c.emptyText = cardText(g, ::Text::D().words("empty"), 10, 0, 18, false);
        if (i == 0) {
            auto sep = hud.image(&g, "title-separator", 0.5, "hud");
            sep->y = 0.625 * p;
        }
        for (auto* t : {&c.nameText, &c.levelText, &c.placeText, &c.goldText, &c.timeText, &c.stampText}) (*t)->isVisible = false;
        c.goldIcon->isVisible = c.timeIcon->isVisible = false;
        slots[i] = std::move(c);
    }
}

void SaveSlotList::listen(std::function<void(int)> onRelease, std::function<bool()> enabled) {
    std::weak_ptr<ScrollView> weakScroll = scroll;
    for (auto& [i, c] : slots) {
        auto* card = &c;
        const int slot = i;
        auto options = Tools::PressControl::Options()
                           .press([card] { card->setActive(true); })
                           .restore([card] { card->setActive(false); })
                           .release([onRelease, slot] { onRelease(slot); })
                           .scrollIn(weakScroll);
        if (enabled) options.enabledWhen(enabled);
        Tools::PressControl::attach(c.panel, options);
    }
}

void SaveSlotList::unlisten() {
    for (auto& [i, c] : slots) {
        Tools::PressControl::detach(*c.panel);
        c.setActive(false);
    }
}

void SaveSlotList::refresh() {
    for (auto& [i, card] : slots) {
        bool present = false;
        if (auto summary = SaveSlotCard::readSummary(i, &present)) card.update(*summary);
        else if (present) card.markDamaged();
    }
}

nlohmann::json SaveSlotList::probe() const {
    nlohmann::json cards = nlohmann::json::array();
    for (auto& [i, c] : slots) cards.push_back(c.probe());
    return cards;
}

} // namespace Script::Game
