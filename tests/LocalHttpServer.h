#pragma once
// A tiny HTTP/1.0 server of the tests' own on 127.0.0.1: each path answers
// with a set body, after an optional delay, one connection at a time on a
// thread of its own. Enough for a client that sends one GET and reads to the
// end of the connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LocalHttpServer {
public:
    struct Route {
        std::string body;
        int status = 200;
        int delayMs = 0;
        // Content-Length announced when larger than the body: the connection
        // then closes short of it, as a server that stops mid-transfer.
        std::size_t announcedBytes = 0;
    };

    LocalHttpServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }

    int port() const { return port_; }
    void set(const std::string& path, Route r) {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = std::move(r);
    }
    // More header lines for a path's answer, each ending in CRLF.
    void setHeaders(const std::string& path, std::string lines) {
        std::lock_guard<std::mutex> lock(mutex_);
        headers_[path] = std::move(lines);
    }
    int hits(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return hits_[path];
    }
    // The bodies of the requests a path received (a collector's reports), in order.
    std::vector<std::string> bodies(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return bodies_[path];
    }

    // The request lines and headers a path received (target with its query), in order.
    std::vector<std::string> heads(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return heads_[path];
    }

    // Every connection accepted, whatever it asked for (a stand-in proxy's record).
    int connections() const { return connections_; }

    // A port on 127.0.0.1 where nothing listens: bound, then closed.
    static int refusingPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(fd);
        return ntohs(a.sin_port);
    }

private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++connections_;
            answer(c);
            ::close(c);
        }
    }
    void answer(int c) {
        std::string request;
        char buf[2048];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        // A body as long as Content-Length says (a POST), up to 1 MB.
        std::size_t headEnd = request.find("\r\n\r\n") + 4, length = 0;
        if (auto at = request.find("Content-Length: "); at != std::string::npos && at < headEnd)
            length = std::min<std::size_t>(std::strtoul(request.c_str() + at + 16, nullptr, 10), 1 << 20);
        while (request.size() < headEnd + length) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        auto sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
        std::string path = request.substr(sp1 + 1, sp2 - sp1 - 1);
        Route r{"not here", 404, 0};
        std::string more;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A route set without a query answers every query of its path.
            if (!routes_.count(path) && path.find('?') != std::string::npos) path = path.substr(0, path.find('?'));
            ++hits_[path];
            heads_[path].push_back(request.substr(0, headEnd));
            if (length) bodies_[path].push_back(request.substr(headEnd, length));
            if (auto it = routes_.find(path); it != routes_.end()) r = it->second;
            if (auto it = headers_.find(path); it != headers_.end()) more = it->second;
        }
        for (int waited = 0; waited < r.delayMs && !stop_; waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::string head = "HTTP/1.0 " + std::to_string(r.status) + " X\r\nContent-Type: text/html\r\nContent-Length: " +
                           std::to_string(std::max(r.body.size(), r.announcedBytes)) + "\r\nConnection: close\r\n" + more + "\r\n";
        sendAll(c, head + r.body);
    }
    static void sendAll(int c, const std::string& s) {
        size_t sent = 0;
        while (sent < s.size()) {
            ssize_t n = ::send(c, s.data() + sent, s.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
    std::map<std::string, std::vector<std::string>> bodies_;
    std::map<std::string, std::vector<std::string>> heads_;
    std::map<std::string, std::string> headers_;
};

} // namespace testsupport
