#include "platform/StandIn.h"

namespace platform {

StandInStyle standInStyle(const std::string& kind) {
    // The alpha reaches the fill alone: an effect at 0.55 lets the scene through but keeps a fully
    // opaque edge at half the fill's brightness.
    auto solid = [](unsigned rgb, double a = 1.0) {
        Color f = Color::hex(rgb, a);
        Color o{f.r * 0.5, f.g * 0.5, f.b * 0.5, 1};
        return StandInStyle{f, o, false};
    };
    if (kind == "player") return solid(0x3070e0);
    if (kind == "ally") return solid(0x30b050);
    if (kind == "djinn") return solid(0x9050d0);
    if (kind == "enemy") return solid(0xd03030);
    if (kind == "boss") return solid(0x801818);
    if (kind == "npc") return solid(0xd2b48c);
    if (kind == "avatar") return solid(0x30d0d0);
    if (kind == "gate") return solid(0x8b5a2b);
    if (kind == "breakable") return solid(0xf08020);
    if (kind == "projectile") return solid(0xffffff);
    if (kind == "effect") return solid(0xffe070, 0.55);
    if (kind == "compositing") return solid(0xf4f4f4, 0.9);
    // Written out because solid would force an opaque outline; here the outline's alpha is 0,
    // leaving a soft patch without an edge.
    if (kind == "shadow") return StandInStyle{Color{0.3, 0.3, 0.3, 0.35}, Color{0.3, 0.3, 0.3, 0}, false};
    if (kind == "lamp") return solid(0xffc060, 0.45);
    if (kind == "portal") return StandInStyle{Color{0.2, 0.9, 0.3, 0}, Color{0.2, 0.9, 0.3, 1}, true};
    // A frame laid over other art (a dial's rim, a selection ring): its outline only, so what it frames shows.
    if (kind == "frame") return StandInStyle{Color{0.31, 0.38, 0.44, 0}, Color{0.85, 0.9, 0.95, 1}, true};
    if (kind == "background") return solid(0xc8b48a);
    if (kind == "building") return solid(0xa08060);
    if (kind == "hud") return solid(0x506070, 0.85);
    // Anything else (logos, icons): a neutral slate panel.
    return solid(0x8898b0);
}

std::string standInLabel(const Image& image) {
    if (!image.label.empty()) return image.label;
    std::string p = image.path;
    auto slash = p.find_last_of('/');
    if (slash != std::string::npos) p = p.substr(slash + 1);
    auto dot = p.find_last_of('.');
    // The folder is cut first, so a dot in a folder name does no harm: "v1.2/hero" gives "hero".
    // Only the last extension goes ("a/hero.idle.png" gives "hero.idle"), and a leading dot is
    // kept, so ".png" does not become an empty label.
    if (dot != std::string::npos && dot > 0) p = p.substr(0, dot);
    return p;
}

} // namespace platform
