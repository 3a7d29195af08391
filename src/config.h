#pragma once
// The build configuration, evaluated before any game code: the content area,
// the frame rate, the high-density image suffix and the audio rate.
#include <string>

namespace config {

struct ContentArea {
    int width = 480;  // the long (horizontal) side
    int height = 320; // the short side
};

// Screen pixel size in any orientation -> letter-boxed landscape content area.
ContentArea contentAreaFor(int pixelWidth, int pixelHeight);

// "@2x" when the screen's scale over the content area is 1.5 or more.
std::string imageSuffixFor(int pixelWidth, int pixelHeight, const ContentArea& content);

// The language code the build ends with: the saved one, except on Apple's store build.
std::string languageAfterSave(const std::string& buildDefault, const std::string& saved,
                              const std::string& targetAppStore);

struct BuildConfig {
    ContentArea content;
    int fps = 60;
    std::string imageSuffix;
    int audioRate = 22050;
    bool showRuntimeErrors = true;
};

// Reads the build settings (which set the language), then the saved frame
// rate and language, as the platform does before anything else.
BuildConfig evaluate(int pixelWidth, int pixelHeight, const std::string& targetAppStore);

} // namespace config
