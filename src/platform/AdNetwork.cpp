#include "platform/AdNetwork.h"

#include <fcntl.h>
#include <cerrno>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>


namespace platform {

namespace {

class DesktopAdNetwork : public AdNetwork {
public:
    explicit DesktopAdNetwork(std::string name) : name_(std::move(name)) {}
    void start(const std::string&, bool, Listener listener) override { listener_ = std::move(listener); }
    void load(const std::string& type, const std::string&) override {
        // The listener runs inside this call, so its owner must be ready for the answer before
        // load returns. Before start() there is no listener and nothing is reported.
        if (listener_) listener_(AdReport{type, true, name_, "failed", "no advert network on this platform"});
    }
    bool isLoaded(const std::string&) const override { return false; }
    void show(const std::string&, double) override {}
    void hide(const std::string&) override {}

private:
    std::string name_;
    Listener listener_;
};

} // namespace

std::unique_ptr<AdNetwork> makeDesktopAdNetwork(const std::string& name) {
    return std::make_unique<DesktopAdNetwork>(name);
}

bool canConnect(const std::string& host, int port, int timeoutMs) {
    if (host.empty() || port <= 0 || port > 65535) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return false;
    bool ok = false;
    // A host can resolve to several addresses; they are tried in turn until one connects.
    for (addrinfo* a = found; a && !ok; a = a->ai_next) {
        // The socket does not block, so connect() returns at once with EINPROGRESS and poll() can
        // limit the wait.
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            ok = true;
        } else if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int err = 0;
            socklen_t len = sizeof err;
            // A refused connection also makes the socket writable, so poll() alone proves nothing;
            // SO_ERROR must be 0 as well.
            ok = ::poll(&p, 1, timeoutMs) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        }
        ::close(fd);
    }
    freeaddrinfo(found);
    return ok;
}

} // namespace platform
