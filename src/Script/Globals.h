#pragma once
// The globals of the design: the language code, the immersive flag and the
// asset folder. `lang` is final before the game scene starts.
#include <string>

namespace Script {

inline std::string lang = "1";       // "0" Indonesian, "1" English, "2" Japanese
inline bool immersiveMode = false;   // Android immersive-sticky mode is on
inline std::string LOAD_FOLDER;      // the folder images, audio and video resolve against

} // namespace Script
