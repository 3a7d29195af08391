/*
 * Runs an auction as a chain of dialogs, each closing callback starting the next step. The
 * pre-game dialog draws the item, startAuction prepares the bidders, and startTask builds the hall
 * and opens the talk. Then auctionLoop asks the player, bidderTurn asks the others and nextStep
 * counts down or starts another round, until exitAuction hands over to endTask for payment and the
 * way back. The standing price lives in the item's own record, where the player's answer arrives
 * through the scene events "bid" and "fold", not through the dialog's callback.
 */
#include "Script/Game/HUD/MiniGames/Auction.h"

#include <cmath>

#include "Script/Game/Creature.h"
#include "Script/Game/Event.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Dialog.h"
#include "Script/Game/HUD/MiniGame.h"
#include "Text/MiniGameList.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/ItemList.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace Script::Game::HUDParts::MiniGames {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

// One row per eye image, in the order of EYE_SPOTS and EYE_FRAMES. The times alternate between
// hidden and shown, starting hidden: the third row hides its eyes for 167, shows them for 100,
// hides them for 400, shows them for 100, hides them for 533 and starts over.
const std::array<std::vector<double>, 10> Auction::BLINK_DURATIONS{{
    {333, 67, 100, 67, 433, 67, 100, 67, 67},
    {300, 133, 600, 167, 100},
    {167, 100, 400, 100, 533},
    {967, 67, 267},
    {1200, 67, 33},
    {400, 267, 633},
    {100, 67, 67, 67, 433, 67, 67, 67, 367},
    {567, 133, 600},
    {933, 233, 133},
    {67, 567, 300, 367},
}};

namespace {

// The top left corner of an image in the hall, since buildScene anchors what it places there.
struct EyeSpot {
    double x, y;
};
constexpr EyeSpot EYE_SPOTS[10] = {{154, 214}, {46, 111}, {68, 7}, {143, 9}, {174, 86},
                                   {205, 65}, {239, 63}, {276, 83}, {309, 59}, {337, 89}};

// The decor sheet's frames 2 to 11, one per spot above.
const char* const EYE_FRAMES[10] = {"kedip-bocah",   "kedip-orang-1", "kedip-orang-2-vudizezi", "kedip-orang-3", "kedip-orang-4",
                                    "kedip-orang-5", "kedip-orang-6", "kedip-orang-7",          "kedip-orang-8", "kedip-orang-9"};

const Text::ItemRow* itemRow(const std::string& name) { return Text::ItemList::instance().row(name); }

// Falls back to the internal name when the item has no row or its row has an empty display name.
std::string displayName(const json* item) {
    if (!item) return "";
    const std::string name = item->value("name", std::string());
    const auto* row = itemRow(name);
    return row && !row->displayName.empty() ? row->displayName : name;
}

// The accessory has to be listed for the larger dagger to appear: Dialog::displayImg swaps the
// first entry for "dagger-besar", and an empty list would give the small one.
json playerPortrait() { return {{"body", "zared"}, {"expression", "troubled"}, {"accessories", {"dagger"}}}; }

double playerGold() { return scene.Field && scene.Field->ItemManager ? static_cast<double>(scene.Field->ItemManager->getGold()) : 0; }

// True when either cover is fully opaque. startTask then leaves out its own fades, as the change
// of scene cannot be seen anyway.
bool isCovered() {
    return (scene.backScene && scene.backScene->alpha >= 1) || (scene.frontScene && scene.frontScene->alpha >= 1);
}

std::string plain(double v) { return Text::shortestNumber(v); }

} // namespace

// The listeners capture this and must not outlive it.
Auction::~Auction() { listenToBids(false); }

// Participants are made in the order of list->npc, and bidderTurn relies on both sharing one
// index. The item is cleared because it belongs to the list just replaced.
void Auction::initialize(MiniGame& miniGame) {
    host = &miniGame;
    name = "Auction";
    list = std::make_unique<Text::AuctionList>();
    participants.clear();
    for (auto& row : list->npc) participants.emplace_back(row);
    item = nullptr;
}

// ---- the save record

void Auction::save(ojson& savedHUD) const {
    // Only the item list is kept, not a running auction. The text round trip converts between the
    // plain and the ordered JSON type.
    savedHUD["Auction"] = ojson{{"item", list ? ojson::parse(list->item.dump()) : ojson::array()}};
}

void Auction::load(const ojson& loadedHUD) {
    if (!list) return;
    // The old rows go away here, so the item pointer is dropped with them.
    list->item = Text::AuctionList().item; // a slot without a sound list starts fresh
    item = nullptr;
    if (!loadedHUD.contains("Auction")) return;
    const auto& r = loadedHUD["Auction"];
    if (!r.is_object() || !r.contains("item") || r["item"].is_null()) {
        // An explicit null is accepted without a warning, as is a record with no "Auction" key at
        // all. Another malformed shape is logged.
        if (!(r.is_object() && r.contains("item") && r["item"].is_null()))
            platform::log().warning("HUD record: \"Auction\" holds no auction item list; the auction starts fresh");
        return;
    }
    std::string problem;
    // A problem can be reported on success too: then the list is used and the text is just logged.
    if (!list->replaceWith(json::parse(r["item"].dump()), problem))
        platform::log().warning("HUD record: \"Auction\": " + problem + "; the auction starts fresh");
    else if (!problem.empty())
        platform::log().warning("HUD record: \"Auction\": " + problem);
}

// ---- the pre-game dialog

json Auction::hostLine(const std::string& text) const { return {{"name", Text::D().name("qabul")}, {"isFemale", false}, {"text", text}}; }

json Auction::auctioneerLine(const std::string& text) const {
    return {{"name", Text::D().name("auctioneer")}, {"isFemale", true}, {"text", text}};
}

// Draws an item for the hero's level, or for level 1 without a hero, and makes it the current one.
// Its price is set back to the starting price, since an earlier run may have left a higher bid or
// the -1 of a fold there. Null when nothing can be drawn, and the current item then stays as it
// was.
json* Auction::getAuctionItem() {
    double level = 1;
    if (scene.Field && scene.Field->Player && scene.Field->Player->playerStats) level = scene.Field->Player->playerStats->get("level");
    json* drawn = list ? list->getAuctionItem(level, [](int m, int n) { return static_cast<int>(platform::rng().random(m, n)); }) : nullptr;
    if (!drawn) return nullptr;
    (*drawn)["price"] = drawn->value("startingPrice", 0.0);
    item = drawn;
    return item;
}

// The item is drawn here, before the player agrees to anything, and startAuction takes the same
// one, so what the host describes is what gets sold.
json Auction::getBeforeMiniGameDialog(const json& record) {
    const auto& d = Text::D();
    json* it = getAuctionItem();
    if (!it) return json::array({hostLine(d.longOf("Auction12"))});
    json lines = json::array();
    for (auto& l : record.value("beforeMiniGame", json::array())) lines.push_back(l);
    const double start = it->value("startingPrice", 0.0);
    lines.push_back(hostLine(d.longOf("Auction1", displayName(it))));
    lines.push_back(hostLine(d.longOf("Auction8", d.words(it->value("popularity", std::string("low"))))));
    lines.push_back(hostLine(d.longOf("Auction2", plain(start))));
    const bool full = scene.Field && scene.Field->ItemManager && scene.Field->ItemManager->isFull();
    // The question whether to join is asked only if neither obstacle applies. Too little gold is
    // reported before a full bag: with a starting price of 500, a hero holding 499 hears only
    // about the gold.
    if (playerGold() < start)
        lines.push_back({{"name", "/p"}, {"img", playerPortrait()}, {"text", d.longOf("Auction10")}});
    else if (full) lines.push_back(hostLine(d.longOf("Auction11")));
    else
        for (auto& l : record.value("askPlayer1", json::array())) lines.push_back(l);
    return lines;
}

// ---- the run

void Auction::listenToBids(bool on) {
    // Old listeners are removed even when turning on, so a second start cannot register a bid
    // twice. An id of 0 means none.
    if (bidListener_) scene.removeEventListener("bid", bidListener_);
    if (foldListener_) scene.removeEventListener("fold", foldListener_);
    bidListener_ = foldListener_ = 0;
    if (!on) return;
    bidListener_ = scene.addEventListener("bid", [this](json& e) { bid(e); });
    foldListener_ = scene.addEventListener("fold", [this](json&) { fold(); });
}

void Auction::startAuction() {
    // Draws only if no item is waiting from the pre-game dialog.
    if (!item && !getAuctionItem()) {
        platform::log().warning("Auction: no auction item can be offered; the auction does not start");
        return;
    }
    isGetTheItem = false;
    bids = json::array();
    listenToBids(true);
    // The bonus depends on the item's popularity, and each participant is set up for this item
    // before the first getBid.
    const auto bonus = list->bonus(item->value("popularity", std::string("low")));
    for (auto& p : participants) p.setItem(*item, bonus);
    step = "starting";
    // A weak token of this object's lifetime. The delayed callbacks test it before they touch
    // this, because the HUD may be gone when they run.
    std::weak_ptr<int> alive = life();
    // The short delay lets the dispatch of the start event finish first, and the coroutine is
    // there because startTask waits between its steps.
    platform::timers().performWithDelay(1, [this, alive](const platform::TimerEvent&) {
        if (alive.lock()) Tools::Utils::runCoroutine([this, alive] {
            if (alive.lock()) startTask();
        });
    });
    // The hall exists already only after an earlier auction, whose win or fold pose is cleared
    // here. On the first run buildScene starts the idles.
    if (background) {
        startZaredIdle(false);
        startJameelIdle(false);
    }
}

void Auction::startTask() {
    scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
    const bool covered = isCovered();
    Fields::World* world = scene.Field ? &scene.Field->world() : nullptr;
    // The screen has to be dark before the hall is swapped in, or the change would be seen.
    if (!covered && world) {
        world->stage().fadeOutToBlack(1000, true);
        Tools::Utils::wait(100);
    }
    // Built once and then hidden and shown again; only the eyes are reset for each run.
    if (!background) buildScene();
    background->isVisible = true;
    resetEyes();
    if (world)
        if (Creature* hero = world->player()) {
            Event::setHeading(hero, "downleft");
            hero->setState("stand");
        }
    scene.dispatchEvent("displayActionIndicator", {{"mode", "hide"}});
    host->show();
    if (!covered && world) {
        world->stage().fadeInFromBlack(1000, true);
        Tools::Utils::wait(1000);
    }
    scene.dispatchEvent("displayActionIndicator", {{"mode", "hide"}});
    const json* record = Text::MiniGameList::instance().getMiniGameByName("auction");
    json opening = json::array();
    // The opening lines are chosen by popularity, with "low" standing in when the item names none.
    if (record && record->contains("start")) opening = (*record)["start"].value(item->value("popularity", std::string("low")), json::array());
    step = "opening";
    showDialog(opening, [this] { auctionLoop(); });
}

void Auction::showDialog(json content, std::function<void()> then) {
    if (!scene.HUD || !scene.HUD->Dialog) return;
    std::weak_ptr<int> alive = life();
    Dialog::Request r;
    r.npc = "auctioneer";
    r.content = std::move(content);
    // The chosen index is ignored, as the answer has already reached the price through the bid or
    // fold event. The callback holds the lifetime token, because the dialog can close after this
    // object is gone.
    r.sentinel = [alive, then = std::move(then)](std::optional<int>) {
        if (alive.lock() && then) then();
    };
    scene.HUD->Dialog->showDialog(std::move(r));
}

// The fold word comes first, then raises computed from the starting price. At a price of 120, a
// starting price of 100 and an increment of 0.5 the offer is 170. With 150 gold that is too much,
// so 150 itself is offered and the list ends. With 120 gold only the fold word is left, which
// auctionLoop takes as unable to bid.
std::vector<std::string> Auction::bidOptions(double price, double startingPrice, double gold, const std::string& foldWord) {
    std::vector<std::string> options{foldWord};
    std::optional<double> last;
    for (double f : PRICE_INCREMENT) {
        const double offer = price + std::round(f * startingPrice);
        if (offer <= gold) {
            options.push_back(plain(offer));
            last = offer;
            continue;
        }
        // All the gold is offered only if it beats the last offer listed, which avoids a duplicate
        // when that offer already equals it.
        if (gold > last.value_or(price)) options.push_back(plain(gold));
        break;
    }
    return options;
}

void Auction::auctionLoop() {
    const auto& d = Text::D();
    const double p = item->value("price", 0.0), s = item->value("startingPrice", 0.0), g = playerGold();
    const bool tried = scene.Field && scene.Field->EventManager && scene.Field->EventManager->hasStarted("BM-Try");
    auto options = bidOptions(p, s, g, d.words("fold"));
    json* record = Text::MiniGameList::instance().getMiniGameByName("auction");
    const json opening = auctioneerLine(d.longOf("Auction3", displayName(item), plain(p)));
    if (options.size() > 1 && record && record->contains("askPlayer2") && !(*record)["askPlayer2"].empty()) {
        // A reference into the shared mini-game list, not a copy: bid() later looks the chosen
        // option up in this same record, so the options must be written here before the dialog
        // opens.
        json& ask = (*record)["askPlayer2"][0];
        ask["text"] = d.longOf("Auction9", Tools::Utils::comma(g));
        ask["options"] = options;
        ask["optionSide"] = "right";
        // The record lasts from round to round, so flags set earlier have to be erased. The first
        // flag belongs to the fold word and is set until "BM-Try" has started.
        if (tried) ask.erase("disabledOptions");
        else ask["disabledOptions"] = {true, false, false, false};
        startZaredIdle(true);
        startJameelIdle(true);
        step = "bidding";
        showDialog(json::array({opening, ask}), [this] { afterPlayerAnswer(); });
        return;
    }
    // Reached when folding is the only option, or when the question is missing from the record.
    // The auction ends without asking.
    figures("fold");
    json lines = json::array({opening});
    if (record)
        for (auto& l : record->value("insufficientMoney", json::array())) lines.push_back(l);
    step = "insufficientMoney";
    showDialog(lines, [this] { exitAuction(); });
}

// Ids count from one and 1 is the fold word, so bids start at 2. With the options fold, 110 and
// 120, id 3 reads the entry at index 2 and sets the price to 120.
void Auction::bid(const json& event) {
    if (!item) return;
    const int id = event.contains("id") && event["id"].is_number() ? event["id"].get<int>() : 0;
    const json* record = Text::MiniGameList::instance().getMiniGameByName("auction");
    if (!record || !record->contains("askPlayer2") || (*record)["askPlayer2"].empty()) return;
    const json& options = (*record)["askPlayer2"][0].value("options", json::array());
    if (id < 2 || static_cast<size_t>(id) > options.size() || !options[static_cast<size_t>(id - 1)].is_string()) return;
    // The amount is read back from the option's text, so bidOptions has to keep writing numbers in
    // a form that atof can read.
    const double amount = std::atof(options[static_cast<size_t>(id - 1)].get<std::string>().c_str());
    // The options were built from the gold held; a bid past it is never taken.
    if (amount > playerGold()) {
        platform::log().warning("Auction: a bid of " + plain(amount) + " is more than the gold held; refused");
        return;
    }
    (*item)["price"] = amount;
}

void Auction::fold() {
    // A negative price is the mark by which afterPlayerAnswer recognizes a fold.
    if (item) (*item)["price"] = -1;
}

void Auction::afterPlayerAnswer() {
    const auto& d = Text::D();
    // Each answer opens a new round: all participants are asked from the first, and the count
    // starts over.
    bidder_ = 1;
    count_ = 0;
    someoneBid_ = false;
    const double price = item->value("price", 0.0);
    if (price < 0) {
        figures("fold");
        step = "folded";
        showDialog(json::array({auctioneerLine(d.longOf("Auction6", "/p"))}), [this] { exitAuction(); });
        return;
    }
    startZaredIdle(false);
    startJameelIdle(false);
    bids.push_back({{"by", "/p"}, {"price", price}});
    step = "bidders";
    showDialog(json::array({auctioneerLine(d.longOf("Auction4", "/p", plain(price)))}), [this] { bidderTurn(); });
}

// Asks participants until one bids, announces that bid and returns; the closed dialog calls it
// again for those left. Those who pass are skipped without a line.
void Auction::bidderTurn() {
    const auto& d = Text::D();
    while (bidder_ <= static_cast<int>(participants.size())) {
        auto& who = participants[static_cast<size_t>(bidder_ - 1)];
        // Moved on before the dialog opens, so that the next call starts with the following
        // participant. That is why the key below is found at bidder_ - 2: for the first one
        // bidder_ is now 2 and the index 0.
        ++bidder_;
        auto [bidding, amount] = who.getBid(item->value("price", 0.0));
        if (!bidding) continue;
        (*item)["price"] = amount;
        bids.push_back({{"by", list->npc[static_cast<size_t>(bidder_ - 2)].key}, {"price", amount}});
        someoneBid_ = true;
        // A raise breaks off a count in progress.
        count_ = 0;
        showDialog(json::array({auctioneerLine(d.longOf("Auction4", who.displayName, plain(amount)))}), [this] { bidderTurn(); });
        return;
    }
    nextStep();
}

// Called when everyone has been asked. A raise sends the question back to the player. Otherwise
// the first quiet round brings the announcement and then "1...", "2..." and "3...", with all
// participants asked again after each number. Only when they also pass after "3..." is count_ 4
// and the player the winner.
void Auction::nextStep() {
    const auto& d = Text::D();
    if (someoneBid_) {
        auctionLoop();
        return;
    }
    if (count_ == 0) {
        bidder_ = 1;
        // Leaving 0 is what makes the next call go on to the counting instead of repeating the
        // announcement.
        count_ = 1;
        step = "counting";
        showDialog(json::array({auctioneerLine(d.longOf("Auction7"))}), [this] { nextStep(); });
        return;
    }
    if (count_ <= 3) {
        const std::string line = std::to_string(count_) + "...";
        step = "count" + std::to_string(count_);
        bidder_ = 1;
        ++count_;
        showDialog(json::array({auctioneerLine(line)}), [this] { bidderTurn(); });
        return;
    }
    isGetTheItem = true;
    figures("win");
    step = "won";
    showDialog(json::array({auctioneerLine(d.longOf("Auction5", "/p", displayName(item), plain(item->value("price", 0.0))))}),
               [this] { exitAuction(); });
}

// Every outcome ends here, as does the scene event. The listeners go first, so a late bid cannot
// change the price that endTask charges.
void Auction::exitAuction() {
    listenToBids(false);
    step = "ending";
    std::weak_ptr<int> alive = life();
    Tools::Utils::runCoroutine([this, alive] {
        if (alive.lock()) endTask();
    });
}

void Auction::endTask() {
    std::weak_ptr<int> alive = life();
    const auto& d = Text::D();
    scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
    Fields::World* world = scene.Field ? &scene.Field->world() : nullptr;
    if (world) {
        world->stage().fadeOutToBlack(1000, true);
        world->stage().cameraChase(nullptr);
    }
    // The fade and the waits give other code time to run, so the token is tested again after them.
    if (!alive.lock()) return;
    host->hide();
    Tools::Utils::wait(100);
    if (!alive.lock()) return;
    if (background) background->isVisible = false;
    // The name is copied first, because it is still needed after sellItem has worked on the list.
    // The item is marked as sold whether or not the player won it.
    const std::string name = item ? item->value("name", std::string()) : "";
    list->sellItem(name);
    if (isGetTheItem && item) {
        const double price = item->value("price", 0.0);
        scene.dispatchEvent("taskQuestTrigger", {{"category", "get"}, {"item", name}});
        scene.dispatchEvent("acquireItem", {{"item", name}, {"isNewItem", true}});
        scene.dispatchEvent("displayAlertMessage", {{"text", d.longOf("Auction13", displayName(item))},
                                                    {"mode", "notification"},
                                                    {"hideDelay", 3000},
                                                    {"subMode", "acquire"}});
        // Winning this item marks "BM-Try" as started, the same event that auctionLoop tests
        // before it disables folding.
        if (name == "scripture" && scene.Field && scene.Field->EventManager) {
            scene.Field->EventManager->startedEvent.insert("BM-Try");
            scene.Field->EventManager->recheckQuest();
        }
        // Payment is a negative gain and is made only on a win. The currency display is refreshed
        // after it, so it shows the new amount.
        if (scene.Field && scene.Field->ItemManager) scene.Field->ItemManager->acquireGold(-price);
        if (scene.HUD && scene.HUD->PauseMenu) scene.HUD->PauseMenu->updateCurrency();
        if (world) world->playSound("purchase-item");
        scene.dispatchEvent("achievementEvent", {{"params", {{"achievementName", "MNG_1_MINIGAME_AUCTION"}}}});
        scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
    }
    Tools::Utils::wait(100);
    if (!alive.lock()) return;
    step = "idle";
    Tools::Utils::runCoroutine([this, alive] {
        if (alive.lock()) playerReturns();
    });
}

// Sends the hero to a fixed spot in the black market. Only the period varies, taken from the stage
// as noon or night.
void Auction::playerReturns() {
    if (!scene.Field) return;
    auto& world = scene.Field->world();
    Event::SleepPlace place;
    place.target = "black-market";
    place.section = "1";
    place.portal = "tariq-market";
    place.portalID = "pintu1";
    place.type = "City";
    place.period = world.stage().noonOrNightPeriod();
    place.x = 346;
    place.y = 396;
    Event::auctionFinish(world, place);
}

// ---- the scene

void Auction::buildScene() {
    // Images are added from back to front, so the order of the calls below is the picture's depth:
    // two pairs of eyes go behind both figures, the others over them, and the last pair even over
    // the front layer.
    background = platform::newGroup(nullptr);
    background->name = "auctionScene";
    background->xScale = 1.01;
    // Beside the HUD root, under the dialog box: the HUD is hidden while it shows.
    insert(background);
    auto atlas = [](const std::string& n) { return UIAtlas::load("Image.MiniGame.Auction." + n, "Image/MiniGame/Auction/" + n + ".png"); };
    auto bg = atlas("background"), decor = atlas("decor"), light = atlas("light"), zs = atlas("zared"), js = atlas("jameel");
    // Scale 1 shows an image at half its pixel size, and 4 at double. The anchor is set to the top
    // left corner, so images hung from the bottom edge must change it afterwards.
    auto place = [](const std::shared_ptr<platform::Image>& img, double x, double y, double scale) {
        img->xScale = img->yScale = scale / 2;
        img->anchorX = img->anchorY = 0;
        img->x = x;
        img->y = y;
    };
    auto hall = bg->newImage(background.get(), "auction-BG");
    place(hall, 0, 0, 1);
    // Sized in advance, because eye() fills the slots out of order.
    eyes.assign(10, nullptr);
    auto eye = [&](int i) {
        eyes[static_cast<size_t>(i)] = decor->newImage(background.get(), EYE_FRAMES[i]);
        place(eyes[static_cast<size_t>(i)], EYE_SPOTS[i].x, EYE_SPOTS[i].y, 1);
    };
    eye(1);
    eye(4);
    jameel = js->newSprite(background.get(), "idle");
    place(jameel, 80, 31, 1);
    zared = zs->newSprite(background.get(), "idle");
    place(zared, 27, 19, 1);
    place(decor->newImage(background.get(), "zared-pedang"), 50, 180, 1);
    eye(2);
    eye(3);
    for (int i = 5; i < 10; ++i) eye(i);
    auto front = bg->newImage(background.get(), "auction-F");
    place(front, 0, 0, 1);
    // The front layer's height as shown, halved just as place() halves its scale.
    const double bottom = front->height() / 2;
    eye(0);
    for (const char* n : {"auction-Bloom1", "auction-Bloom2"}) {
        auto glow = light->newImage(background.get(), n);
        place(glow, 68, 0, 4);
        glow->anchorY = 1;
        glow->y = bottom;
        glow->blendMode = platform::BlendMode::Add;
    }
    for (const char* n : {"vollight-atas1", "vollight-atas2"}) {
        auto ray = light->newImage(background.get(), n);
        place(ray, 137, 0, 4);
        ray->blendMode = platform::BlendMode::Add;
    }
    auto board = bg->newImage(background.get(), "auction-overpaintBawah");
    place(board, 138, 0, 1);
    board->anchorY = 1;
    board->y = bottom;
    std::weak_ptr<int> alive = life();
    zared->onSprite = [this, alive](const platform::SpriteEvent& e) {
        if (!alive.lock()) return;
        // After a short gesture the figure goes back to idling with a new timer. While idling,
        // each loop has a one in ten chance of a blink. Other sequences, such as win and fold,
        // match neither case and are left alone.
        if (e.phase == "ended" && (e.sequence == "think" || e.sequence == "blink")) startZaredIdle(true);
        else if (e.phase == "loop" && e.sequence == "idle" && platform::rng().random(1, 10) == 1 && zared->setSequence("blink")) zared->play();
    };
    jameel->onSprite = [this, alive](const platform::SpriteEvent& e) {
        if (!alive.lock()) return;
        if (e.phase == "ended" && (e.sequence == "belt" || e.sequence == "blink")) startJameelIdle(true);
        else if (e.phase == "loop" && e.sequence == "idle" && platform::rng().random(1, 10) == 1 && jameel->setSequence("blink")) jameel->play();
    };
    startZaredIdle(false);
    startJameelIdle(false);
}

void Auction::resetEyes() {
    for (size_t i = 0; i < eyes.size() && i < 10; ++i) {
        if (eyes[i]) eyes[i]->isVisible = false;
        // Indices count from one, so 1 stands for the first duration, the hidden phase.
        blinkIndices[i] = 1;
        blinkTimes[i] = BLINK_DURATIONS[i][0];
    }
}

// Eyes stand still while the hall is hidden. Each pair changes at most once per frame.
void Auction::enterFrame(const platform::FrameEvent& event) {
    if (!background || !background->isVisible || eyes.size() < 10) return;
    for (size_t i = 0; i < 10; ++i) {
        blinkTimes[i] -= event.deltaTime;
        if (blinkTimes[i] > 0) continue;
        eyes[i]->isVisible = !eyes[i]->isVisible;
        ++blinkIndices[i];
        // Past the end of a row the eyes are forced to hidden. A row of five ends hidden, so the
        // toggle above has just shown them, and without this the phases would be swapped on every
        // second pass.
        if (static_cast<size_t>(blinkIndices[i]) > BLINK_DURATIONS[i].size()) {
            blinkIndices[i] = 1;
            eyes[i]->isVisible = false;
        }
        // Adding rather than assigning carries the overshoot along: 5 left and a frame of 16 gives
        // -11, so a phase of 67 starts at 56.
        blinkTimes[i] += BLINK_DURATIONS[i][static_cast<size_t>(blinkIndices[i] - 1)];
    }
}

// With a timer he falls to thinking after 2500 to 4000 ms, for draws of 1 to 4. Without one he
// just idles, as while the others bid.
void Auction::startZaredIdle(bool withTimer) {
    if (!zared) return;
    if (zared->setSequence("idle")) zared->play();
    // Cancels the earlier timer even when no new one is wanted, so two gestures never wait at the
    // same time.
    platform::timers().cancel(zaredThinkTimer);
    if (!withTimer) return;
    const double k = static_cast<double>(platform::rng().random(1, 4));
    zaredThinkTimer = platform::timers().performWithDelay(2000 + 500 * k, [this](const platform::TimerEvent&) {
        if (zared->setSequence("think")) zared->play();
    }, 1, weak_from_this());
}

// Same scheme as for zared, but with 3100 to 4300 ms before the belt gesture, so the two figures
// keep different times.
void Auction::startJameelIdle(bool withTimer) {
    if (!jameel) return;
    platform::timers().cancel(jameelBeltTimer);
    if (jameel->setSequence("idle")) jameel->play();
    if (!withTimer) return;
    const double k = static_cast<double>(platform::rng().random(1, 4));
    jameelBeltTimer = platform::timers().performWithDelay(2700 + 400 * k, [this](const platform::TimerEvent&) {
        if (jameel->setSequence("belt")) jameel->play();
    }, 1, weak_from_this());
}

void Auction::figures(const std::string& sequence) {
    if (!zared || !jameel) return;
    // A gesture still waiting would otherwise replace the win or fold pose.
    platform::timers().cancel(zaredThinkTimer);
    platform::timers().cancel(jameelBeltTimer);
    if (zared->setSequence(sequence)) zared->play();
    if (jameel->setSequence(sequence)) jameel->play();
}

// Holds the two gesture timers only; the eyes depend on enterFrame.
void Auction::pause() {
    if (zaredThinkTimer) platform::timers().pause(zaredThinkTimer);
    if (jameelBeltTimer) platform::timers().pause(jameelBeltTimer);
}

void Auction::resume() {
    if (zaredThinkTimer) platform::timers().resume(zaredThinkTimer);
    if (jameelBeltTimer) platform::timers().resume(jameelBeltTimer);
}

json Auction::probe() const {
    json items = json::array();
    if (list)
        for (auto& r : list->item) items.push_back({{"name", r.value("name", "")}, {"status", r.value("status", "")}});
    json j{{"step", step}, {"isGetTheItem", isGetTheItem}, {"items", items}, {"bids", bids},
           {"sceneVisible", background && background->isVisible}};
    // The item is reported only when one is drawn. After a fold its price reads -1.
    if (item) j["item"] = {{"name", item->value("name", "")}, {"price", item->value("price", json())}};
    return j;
}

} // namespace Script::Game::HUDParts::MiniGames
