#pragma once
// The scene manager: scenes by name, each with create, show, hide and destroy
// phases ("will" and "did"), and one current scene.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Display.h"

namespace platform {

class Scene {
public:
    virtual ~Scene() = default;
    virtual void create(Group& /*view*/) {}
    virtual void show(const std::string& /*phase*/) {}
    virtual void hide(const std::string& /*phase*/) {}
    virtual void destroy() {}
    std::shared_ptr<Group> view;
};

class Composer {
public:
    static Composer& instance();

    void registerScene(const std::string& name, std::function<std::unique_ptr<Scene>()> factory);
    // Hides the current scene and shows the named one, creating it first when needed.
    bool gotoScene(const std::string& name);
    void removeScene(const std::string& name);
    const std::string& currentSceneName() const { return current_; }
    Scene* scene(const std::string& name);
    Group& stage();
    void reset();

private:
    std::map<std::string, std::function<std::unique_ptr<Scene>()>> factories_;
    std::map<std::string, std::unique_ptr<Scene>> scenes_;
    std::string current_;
    std::shared_ptr<Group> stage_ = std::make_shared<Group>();
};

inline Composer& composer() { return Composer::instance(); }

} // namespace platform
