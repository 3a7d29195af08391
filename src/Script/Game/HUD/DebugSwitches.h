#pragma once
// The developers' debug switches: one table for the run, never saved.
namespace Script::Game::HUDParts {

struct DebugSwitches {
    bool enemyInvincible = false;
    bool playerInvincible = false;
    bool fullDropRate = false;
    bool allAreas = false; // every world-map place opened at the next read of the world map
    bool networkAAlive = true;
    bool networkBAdsAlive = true;
    bool interstitialAlive = true;
};

} // namespace Script::Game::HUDParts
