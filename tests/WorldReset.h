#pragma once
// One reset of the whole world: the clock, timers, transitions, physics, the
// random generator, the data modules and texts read from them, `scene`, the
// new-game state, the app-wide save's owners, the folders and the globals.
// Every unit test starts and ends on it (tests/unit/TestEnvironment.cpp), so
// no test sees what another left behind; a test that restarts the game part
// way through may call it too.
namespace testsupport {

// Remembers the folders, device and globals as the test program found them;
// resetWorld() puts them back. Called once before the first test.
void rememberStartOfWorld();
void resetWorld();
// Removes the folders a test that names none saves in. Called once after the last test.
void removeOwnFolder();

} // namespace testsupport
