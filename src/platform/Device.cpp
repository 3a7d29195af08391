#include "platform/Device.h"

#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Log.h"

namespace platform {

std::string hostSystemVersion() {
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return std::string(u.sysname) + " " + u.release;
}

Device& Device::instance() {
    static Device d;
    return d;
}

void Device::setStatusBar(bool visible) {
    statusBarVisible = visible;
    log().debug(std::string("Device: status bar ") + (visible ? "shown" : "hidden"));
}

void Device::setIdleTimer(bool enabled) {
    idleTimerEnabled = enabled;
    log().debug(std::string("Device: idle timer ") + (enabled ? "on" : "off"));
}

void Device::setAndroidSystemUiVisibility(const std::string& mode) {
    lastSystemUiMode = mode;
    log().debug("Device: Android system UI " + mode);
}

void Device::openURL(const std::string& url) {
    // Only web links are handed to the desktop; nothing is run through a shell.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        log().warning("Device: refused to open " + url);
        return;
    }
    log().info("Device: open " + url);
}

void Device::openFile(const std::string& path) {
    log().info("Device: open file " + path);
    if (!opensExternally) return;
    // No shell: the path is handed over as one argument.
    // Started from a child that exits at once, so no zombie is left behind.
    pid_t pid = fork();
    if (pid == 0) {
        if (fork() == 0) {
            setsid();
            execlp("xdg-open", "xdg-open", path.c_str(), static_cast<char*>(nullptr));
        }
        _exit(0);
    }
    if (pid < 0) log().warning("Device: cannot start the file viewer");
    else waitpid(pid, nullptr, 0);
}

void Device::vibrate() { log().debug("Device: vibrate"); }

} // namespace platform
