#pragma once
// Makes every service singleton of the engine at once (not the composer,
// which holds game scenes). Whoever holds engine objects
// in a static (the game's root scene) calls this first, so the singletons
// outlive it: statics are destroyed in the reverse order of their making.
namespace platform {

void makeEngine();

} // namespace platform
