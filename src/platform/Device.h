#pragma once
// Services that exist only on phones. The desktop provider logs what it
// would do, or does the nearest desktop thing.
#include <string>

namespace platform {

struct SystemInfo {
    std::string platform = "linux";      // "android", "ios", "linux"
    std::string platformVersion = "";
    std::string model = "desktop";
    std::string environment = "device";
    std::string targetAppStore = "none"; // "apple", "google", "amazon", "none"
};

class Device {
public:
    static Device& instance();

    SystemInfo info;

    void setStatusBar(bool visible);
    void setIdleTimer(bool enabled);
    // "immersiveSticky", "lowProfile", "default"
    void setAndroidSystemUiVisibility(const std::string& mode);
    void openURL(const std::string& url);
    // Hands a local file to the desktop's default viewer (windowed runs only;
    // headless runs log it and open nothing).
    void openFile(const std::string& path);
    bool opensExternally = false;
    void vibrate();

    std::string lastSystemUiMode;
    bool statusBarVisible = true;
    bool idleTimerEnabled = true;
};

inline Device& device() { return Device::instance(); }

// The running system's name and version ("Linux 6.1.0-18-amd64"), for the
// reports that ask for the phone's system version.
std::string hostSystemVersion();

} // namespace platform
