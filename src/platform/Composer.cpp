/*
 * Keeps one live scene per name, built by its registered factory on the first visit and reused
 * after that. Leaving a scene only hides its view, so its state lasts until removeScene or reset.
 * A name must be registered before gotoScene can reach it.
 */
#include "platform/Composer.h"

#include "platform/Log.h"

namespace platform {

Composer& Composer::instance() {
    static Composer c;
    return c;
}

void Composer::registerScene(const std::string& name, std::function<std::unique_ptr<Scene>()> factory) {
    factories_[name] = std::move(factory);
}

Scene* Composer::scene(const std::string& name) {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : it->second.get();
}

Group& Composer::stage() { return *stage_; }

bool Composer::gotoScene(const std::string& name) {
    auto f = factories_.find(name);
    if (f == factories_.end()) {
        log().error("Scene not found: " + name);
        return false;
    }
    if (name == current_) return true;
    Scene* old = scene(current_);
    if (old) old->hide("will");
    Scene* next = scene(name);
    if (!next) {
        auto made = f->second();
        next = made.get();
        next->view = newGroup(stage_.get());
        // The scene is stored and made current before create runs, so scene(name) and
        // currentSceneName already answer for it inside create.
        scenes_[name] = std::move(made);
        current_ = name;
        next->create(*next->view);
    } else {
        // Inserting a view already on the stage moves it to the end, in front of the other scenes'
        // views.
        stage_->insert(next->view);
        next->view->isVisible = true;
        current_ = name;
    }
    next->show("will");
    if (old) {
        old->hide("did");
        if (old->view) old->view->isVisible = false;
    }
    next->show("did");
    return true;
}

void Composer::removeScene(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return;
    it->second->destroy();
    if (it->second->view) it->second->view->removeSelf();
    scenes_.erase(it);
    if (current_ == name) current_.clear();
}

void Composer::reset() {
    for (auto& [n, s] : scenes_) s->destroy();
    scenes_.clear();
    current_.clear();
    stage_ = std::make_shared<Group>();
}

} // namespace platform
