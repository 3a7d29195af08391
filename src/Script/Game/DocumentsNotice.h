#pragma once
// Says at the start, in the player's language, that nothing will be saved
// when the documents folder cannot be written; the band stays over every
// scene for a while, then fades.
namespace Script::Game {

void showDocumentsNotice();

} // namespace Script::Game
