#include "Script/Downloader/EulaManager.h"

#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"
#include "platform/Composer.h"
#include "platform/Renderer.h"

namespace Script::Downloader {

EulaManager::~EulaManager() {
    if (page) page->removeSelf();
}

void EulaManager::init() {}

void EulaManager::downloadEula(const std::function<void()>& onFinish) {
    scene.log("EulaManager:downloadEula", "network error", "no EULA endpoint; the stored agreement decides");
    if (onFinish) onFinish();
}

void EulaManager::loadEula(std::function<void()> onAgree) {
    onAgree_ = std::move(onAgree);
    showEula();
}

void EulaManager::showEula() {
    using namespace platform;
    scene.subScene = "eula";
    if (page) {
        page->isVisible = true;
        return;
    }
    const double cw = renderer().contentWidth(), ch = renderer().contentHeight();
    // Above every layer of the game scene, like the title's pages.
    page = newGroup(&composer().stage());
    page->name = "EulaPage";
    auto back = newRect(page.get(), cw / 2, ch / 2, cw, ch);
    back->name = "EulaBackground";
    back->fill = Color::rgb(1, 1, 1, 1);
    auto title = newText(page.get(), Text::D().words("eula"), cw / 2, ch * 0.3, "", 20);
    title->fill = Color::rgb(0.1, 0.1, 0.1, 1);
    auto body = newText(page.get(), Text::D().longText("TitleScreenEula"), cw / 2, ch * 0.48, "", 12);
    body->wrapWidth = cw * 0.8;
    body->align = "center";
    body->fill = Color::rgb(0.2, 0.2, 0.2, 1);
    auto hint = newText(page.get(), Text::D().words("i-agree"), cw / 2, ch * 0.68, "", 14);
    hint->fill = Color::rgb(0.3, 0.3, 0.3, 1);
    back->onTap = [this](TapEvent&) {
        agree();
        return true;
    };
    back->onTouch = [](TouchEvent&) { return true; };
}

void EulaManager::hideEula() {
    if (page) page->isVisible = false;
    if (scene.subScene == "eula") scene.subScene.clear();
}

void EulaManager::agree() {
    if (Agree && !onAgree_) return;
    Agree = true;
    if (scene.IndependentSave) scene.IndependentSave->save();
    scene.log("EulaManager", "agreed");
    hideEula();
    if (page) {
        // Not from inside the page's own tap handler's object: drop it after the call.
        auto keep = page;
        page.reset();
        keep->removeSelf();
    }
    auto next = std::move(onAgree_);
    onAgree_ = nullptr;
    if (next) next();
}

void EulaManager::saveIndependent(nlohmann::ordered_json& record) const {
    record["EulaManager"] = {{"Agree", Agree}, {"finishedGame", finishedGame}};
}

void EulaManager::loadIndependent(const nlohmann::ordered_json& record) {
    auto it = record.find("EulaManager");
    if (it == record.end() || !it->is_object()) return;
    if (auto a = it->find("Agree"); a != it->end() && a->is_boolean()) Agree = a->get<bool>();
    if (auto f = it->find("finishedGame"); f != it->end() && f->is_boolean()) finishedGame = f->get<bool>();
}

} // namespace Script::Downloader
