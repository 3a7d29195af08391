// The revive offer after a death on a battle map: the field holds and
// darkens around the fallen hero, a pop-up offers to pay rubies and revive
// on the spot or to load a saved game; the tutorial sections revive for free.
#include "Script/Game/Fields/DungeonManager.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "Script/Game/Creatures/Ally.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/CollisionHandler.h"
#include "Script/Game/Field.h"
#include "Script/PlatformSpecific/GoogleAnalytic.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"

namespace Script::Game::Fields {

using Creatures::Component::StatId;

// Only the on case touches the frame switch; passing false would merely release the creatures from
// the event state, which is the part liftHold() does by itself before brightening the screen.
void DungeonManager::hold(bool on) {
    if (!field_) return;
    if (on) scene.dispatchEvent("switchEnterFrame", {{"mode", false}});
    if (field_->Player) field_->Player->setOnEvent(on);
    if (field_->AllyManager) field_->AllyManager->setOnEvent(on);
    if (field_->EnemyManager) field_->EnemyManager->setOnEvent(on);
}

// The path from the pause menu goes straight to the pop-up, since the field is already stopped
// there; a fresh death first plays the darkening. The offer's kind and price are fixed here and
// read later by showOffer() and answerOffer(). A clean-up left from an earlier trip to the load
// page is dropped first, so that a later load does not run it for this death.
void DungeonManager::reviveConfirmation(bool fromPause, bool ally) {
    cleanUpAfterLoad = nullptr;
    allyOffer = ally;
    offerCost = reviveCost(ally);
    if (fromPause) {
        showOffer();
        return;
    }
    deadSince = now();
    offerState = "darkening";
    if (field_ && field_->Player && field_->Player->CollisionHandler) field_->Player->CollisionHandler->reset(*field_->Player);
    if (field_ && field_->MediaManager) field_->MediaManager->fadeOutMusic(MediaManager::FADE_OUT_VOLUME, 1);
    // Balanced by resume() in returnToColour(). When the player loads a game instead, the clean-up
    // in answerOffer() clears isPaused and the parked data itself, and no resume() is called
    // there.
    pause();
    // The waits stand inside a coroutine so that the caller returns at once. They add up to 1000 +
    // 2000 = 3000, the value of REVIVE_OFFER_DELAY; the darkening itself takes 500 of the second
    // wait, and the pop-up follows once the rest has passed.
    Tools::Utils::runCoroutine([this] {
        Tools::Utils::wait(WAIT_BEFORE_FADE);
        hold(true);
        // The field darkens around the hero, who stays in colour above it.
        tmpGroup_ = std::make_shared<platform::Group>();
        tmpGroup_->name = "revive-layer";
        if (scene.backScene) {
            platform::TransitionParams dark;
            dark.to = {{"alpha", 1}};
            dark.time = 500;
            scene.backScene->fill = platform::Color{0, 0, 0, 1};
            platform::transitions().to(scene.backScene, dark);
        }
        Tools::Utils::wait(FADE_TIME);
        showOffer();
    });
}

// Also the way back after a refused ruby choice, so it sets the state and isRevive anew. Without a
// pop-up nobody could answer and the run would hang, hence the free revive. In a tutorial section
// the answer's text is ignored: closing the message revives at cost 0.
void DungeonManager::showOffer() {
    offerState = "offer";
    isRevive = true;
    auto* popUp = scene.HUD ? scene.HUD->PopUp.get() : nullptr;
    if (!popUp) {
        platform::log().warning("DungeonManager: no pop-up to offer the revive; the hero is revived for nothing");
        revive(0);
        return;
    }
    if (isOnTutorial()) {
        popUp->showInfo(Text::D().longText("DungeonManager1"), [this](const std::string&) {
            Tools::Utils::checkSignal(HUDParts::PopUp::INFO);
            revive(0);
        }, std::string("OK"));
        return;
    }
    const std::string text = Text::D().longText(allyOffer ? "DungeonManager5" : "DungeonManager4");
    popUp->showReviveConfirmation(text, [this](const std::string& id) {
        Tools::Utils::checkSignal(HUDParts::PopUp::REVIVE);
        answerOffer(id);
    }, 0, offerCost, false);
}

// isRevive drops as soon as an answer arrives; revive() and the refusal below raise it again, and
// only the way to the load page leaves it down.
void DungeonManager::answerOffer(const std::string& answer) {
    isRevive = false;
    if (answer == "ruby") {
        const double wallet = field_ && field_->ItemManager ? field_->ItemManager->getRuby() : 0;
        // The test uses the full REVIVE_COST, not offerCost. For an ally's offer of 3.5, a wallet
        // of 5 is refused, while a wallet of 7 passes and keeps 3.5.
        if (wallet >= REVIVE_COST) {
            if (!allyOffer)
                scene.dispatchEvent("trackDeathAction",
                                    {{"action", PlatformSpecific::GoogleAnalytic::LABEL_ONDEATH_REVIVE}});
            revive(offerCost);
            return;
        }
        // Nothing is spent; the offer comes back after saying why.
        isRevive = true;
        platform::log().info("DungeonManager: the ruby choice needs " + Text::shortestNumber(REVIVE_COST) +
                             " rubies, the wallet holds " + Text::shortestNumber(wallet));
        if (auto* popUp = scene.HUD ? scene.HUD->PopUp.get() : nullptr) {
            Tools::Utils::runCoroutine([this, popUp, wallet] {
                popUp->showInfo(Text::D().countedText("DungeonManager6", REVIVE_COST, {Text::SentenceArg(REVIVE_COST), Text::SentenceArg(wallet)}),
                                [this](const std::string&) {
                                    Tools::Utils::checkSignal(HUDParts::PopUp::INFO);
                                    showOffer();
                                });
            });
        }
        return;
    }
    // "load" (also the back key): the pause menu's load page; a confirmed load there runs the clean-up first.
    offerState = "menu";
    // Opening the load page decides nothing yet, so the death's traces are kept until a load is
    // confirmed. A new reviveConfirmation() discards this function, and it clears itself as its
    // last step, after which there is nothing more to run.
    cleanUpAfterLoad = [this] {
        scene.dispatchEvent("trackDeathAction", {{"action", PlatformSpecific::GoogleAnalytic::LABEL_ONDEATH_LOAD}});
        if (tmpGroup_) tmpGroup_->removeSelf();
        tmpGroup_.reset();
        if (field_ && field_->Player) {
            field_->Player->group->alpha = 1;
            if (field_->Player->shadow) field_->Player->shadow->alpha = 1;
        }
        liftHold();
        offerState.clear();
        // The loaded map starts a fresh run: nothing parked comes back onto it.
        isPaused = false;
        parked_.haveData = false;
        cleanUpAfterLoad = nullptr;
    };
    scene.dispatchEvent("pause", nlohmann::json::object());
    scene.dispatchEvent("displayPauseMenu", {{"tab", "System"}, {"page", "load"}});
    if (field_ && field_->MediaManager) field_->MediaManager->clearPausedSFX();
}

void DungeonManager::liftHold() {
    if (!field_) return;
    if (field_->Player) field_->Player->setOnEvent(false);
    if (field_->AllyManager) field_->AllyManager->setOnEvent(false);
    if (field_->EnemyManager) field_->EnemyManager->setOnEvent(false);
    if (scene.backScene) {
        platform::TransitionParams light;
        light.to = {{"alpha", 0}};
        light.time = 500;
        platform::transitions().to(scene.backScene, light);
    }
}

// A cost of 0, from the tutorial or a missing pop-up, leaves the wallet alone. The "reviving"
// state set here is what frame 13 of the effect checks before it closes the revive, so it must be
// in place before the coroutine starts.
void DungeonManager::revive(double cost) {
    offerState = "reviving";
    isRevive = true;
    if (cost > 0 && field_ && field_->ItemManager) field_->ItemManager->acquireRuby(-cost);
    // Loot not yet collected is lost.
    if (field_ && field_->DroppedItemManager) field_->DroppedItemManager->remove();
    if (field_ && field_->Player) field_->Player->takeItem.clear();
    scene.dispatchEvent("hideAlertMessage", {{"time", 0}});
    Tools::Utils::runCoroutine([this] { returnToColour(); });
}

// Waits 2000 + 1000 before the light returns, then hands over to the "revive" effect, whose frames
// drive onReviveFrame(). The hero is given back only there, not in this method.
void DungeonManager::returnToColour() {
    Tools::Utils::wait(FADE_TIME);
    Tools::Utils::wait(1000);
    if (scene.backScene) {
        platform::TransitionParams light;
        light.to = {{"alpha", 0}};
        light.time = 500;
        platform::transitions().to(scene.backScene, light);
    }
    if (tmpGroup_) tmpGroup_->removeSelf();
    tmpGroup_.reset();
    auto* hero = field_ ? field_->Player.get() : nullptr;
    if (hero) {
        Creatures::Component::EffectConfig e;
        e.sequence = "revive";
        e.y = hero->sprite ? hero->sprite->y : 0;
        // The effect belongs to the hero and may report after this manager is gone; the weak
        // pointer to alive_ then fails to lock and the event is dropped before `this` is used.
        e.listener = [this, life = std::weak_ptr<int>(alive_)](const platform::SpriteEvent& ev) {
            // The last frame may come only as the end of the pass.
            if (!life.lock() || ev.sequence != "revive") return;
            // An "ended" event counts only on frame 13. If that frame is reported twice, once in
            // passing and once as the end, the second does nothing, because the first has cleared
            // offerState.
            if (ev.phase != "ended" || ev.frame == 13) onReviveFrame(ev.frame);
        };
        hero->displayEffect("revive", e);
    }
    // The time spent dead is left out of the run.
    resume();
    // With no hero there is no effect to send frames, so the two steps that end the revive are
    // called by hand, in their order. Frame 4 only hides sprites and can be left out.
    if (!hero) onReviveFrame(10), onReviveFrame(13);
}

// Splits the revive over the effect's frames: 4 hides the fallen, 10 restores and frees the field,
// 13 closes the offer. Other frames change nothing. The list of fallen allies is built afresh on
// each call from those dead at that moment; mirages are left out.
void DungeonManager::onReviveFrame(int frame) {
    auto* hero = field_ ? field_->Player.get() : nullptr;
    std::vector<Creatures::Ally*> fallen;
    if (field_ && field_->AllyManager)
        for (auto& a : field_->AllyManager->allies)
            if (a->isDead() && !a->isMirage) fallen.push_back(a.get());
    if (frame == 4) {
        if (hero && hero->sprite) hero->sprite->isVisible = false;
        for (auto* a : fallen)
            if (a->sprite) a->sprite->isVisible = false;
    } else if (frame == 10) {
        if (hero) {
            hero->stats->gain(StatId::HP, {0, 1});
            hero->stats->gain(StatId::SP, {0, 1});
            hero->isDead(false);
            hero->updateHUD();
        }
        // Allies still standing receive the same gain as the fallen ones; only mirages go without.
        if (field_ && field_->AllyManager)
            for (auto& a : field_->AllyManager->allies)
                if (!a->isMirage) {
                    a->stats->gain(StatId::HP, {0, 1});
                    a->stats->gain(StatId::SP, {0, 1});
                    a->updateHUD();
                }
        liftHold();
        if (hero) {
            if (hero->status) hero->status->reset(true);
            hero->headingLeft();
            hero->setStatus("invulnerabled");
            if (hero->sprite) hero->sprite->isVisible = true;
            if (hero->shadow) hero->shadow->alpha = 1;
            hero->drawWeapon();
        }
        for (auto* a : fallen) {
            a->dead = false;
            a->headingLeft();
            a->setStatus("invulnerabled");
            if (a->sprite) a->sprite->isVisible = true;
            if (a->shadow) a->shadow->alpha = 1;
            a->drawWeapon();
        }
        // A requisite met while the hero lay dead clears the run now.
        scene.dispatchEvent("checkDungeonProgress", nlohmann::json::object());
        if (field_ && field_->MediaManager) field_->MediaManager->fadeInMusic(500);
    } else if (frame == 13 && offerState == "reviving") {
        for (auto* a : fallen) a->isDead(false);
        isRevive = false;
        offerState.clear();
    }
}

} // namespace Script::Game::Fields
