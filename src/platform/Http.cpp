#include "platform/Http.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <curl/curl.h>
#include <unistd.h>

#include "platform/Files.h"

namespace platform {

namespace {

struct ParsedUrl {
    std::string scheme; // lower case
    std::string host;   // lower case; an IPv6 address in brackets; numeric IPv4 forms normalised
    std::string url;    // the whole address as libcurl will read it
};

// libcurl's own parser, so what is checked is what libcurl connects to.
std::optional<ParsedUrl> parseUrl(const std::string& text) {
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    std::optional<ParsedUrl> out;
    if (curl_url_set(u, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
        char *scheme = nullptr, *host = nullptr, *url = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_URL, &url, 0) == CURLUE_OK) {
            out = ParsedUrl{scheme, host, url};
            for (std::string* s : {&out->scheme, &out->host})
                std::transform(s->begin(), s->end(), s->begin(), [](unsigned char c) { return std::tolower(c); });
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(url);
    }
    curl_url_cleanup(u);
    return out;
}

// 127.0.0.0/8, ::1 and the name libcurl itself resolves to them, "localhost".
bool isLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr v6{};
        return inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

// A plain HTTP transfer opens a socket to a loopback address only, whatever
// the name resolved to or a proxy said: what is connected is what is checked.
curl_socket_t openLoopbackOnly(void*, curlsocktype, curl_sockaddr* a) {
    bool loopback = false;
    if (a->family == AF_INET && a->addrlen >= sizeof(sockaddr_in))
        loopback = (ntohl(reinterpret_cast<const sockaddr_in*>(&a->addr)->sin_addr.s_addr) >> 24) == 127;
    else if (a->family == AF_INET6 && a->addrlen >= sizeof(sockaddr_in6))
        loopback = IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6*>(&a->addr)->sin6_addr);
    return loopback ? ::socket(a->family, a->socktype, a->protocol) : CURL_SOCKET_BAD;
}

// libcurl's own bound on one header line; we hold all of them to it too.
constexpr std::size_t kMaxHeaderBytes = 100 * 1024;

struct Transfer {
    CURL* easy = nullptr;
    Http::Callback onDone;
    std::string body;
    std::size_t maxBytes = 0;
    std::size_t headerBytes = 0;
    bool tooLarge = false;
    bool headersTooLarge = false;
    bool bodyStarted = false;
    bool writeFailed = false;
    bool background = false;
    bool keepErrorBody = false;
    bool finished = false;
    CURLcode result = CURLE_OK;
    std::size_t received = 0, reported = 0;
    std::function<void(std::size_t, std::size_t)> onProgress;
    std::filesystem::path saveTo, part;
    FILE* out = nullptr;
    curl_slist* headers = nullptr;
    std::string sent; // the request body, alive as long as libcurl reads it
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Closes the file; keeps it (renamed into place) only when asked.
    bool finishFile(bool keep) {
        if (!out) return !keep || saveTo.empty();
        bool ok = std::fclose(out) == 0;
        out = nullptr;
        std::error_code ec;
        if (keep && ok) {
            std::filesystem::rename(part, saveTo, ec);
            if (!ec) return true;
        }
        std::filesystem::remove(part, ec);
        return false;
    }
};

size_t countHeader(char*, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    t->headerBytes += n;
    if (t->headerBytes > kMaxHeaderBytes) {
        t->headersTooLarge = true;
        return 0;
    }
    return n;
}

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    t->bodyStarted = true;
    if (t->maxBytes && t->received + n > t->maxBytes) {
        t->tooLarge = true;
        return 0; // libcurl ends the transfer with a write error
    }
    t->received += n;
    if (t->out) {
        if (std::fwrite(data, 1, n, t->out) != n) {
            t->writeFailed = true;
            return 0;
        }
        return n;
    }
    t->body.append(data, n);
    return n;
}

} // namespace

struct Http::Impl {
    CURLM* multi = nullptr;
    std::map<int, std::unique_ptr<Transfer>> transfers;
    // Requests refused before they started; answered at the next poll.
    std::vector<std::pair<int, std::pair<Callback, HttpResponse>>> refused;
    int next = 1;

    // libcurl (and the TLS library under it) starts at the first request: a session that
    // never downloads does not carry its start-up, a few MB of resident pages.
    bool start() {
        if (!multi && curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {
            multi = curl_multi_init();
            if (!multi) curl_global_cleanup();
        }
        return multi != nullptr;
    }
    ~Impl() {
        clear();
        if (!multi) return;
        curl_multi_cleanup(multi);
        curl_global_cleanup();
    }
    void drop(Transfer& t) {
        t.finishFile(false);
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        if (t.headers) curl_slist_free_all(t.headers);
        t.headers = nullptr;
    }
    void clear() {
        for (auto& [id, t] : transfers) drop(*t);
        transfers.clear();
        refused.clear();
    }
};

Http& Http::instance() {
    static Http h;
    return h;
}

Http::Http() : impl_(std::make_unique<Impl>()) {}
Http::~Http() = default;

int Http::refuse(const std::string& why, Callback onDone) {
    int id = impl_->next++;
    HttpResponse r;
    r.isError = true;
    r.error = why;
    impl_->refused.push_back({id, {std::move(onDone), std::move(r)}});
    return id;
}

int Http::request(const HttpRequest& req, Callback onDone) {
    auto refuse = [&](const std::string& why) { return this->refuse(why, std::move(onDone)); };
    auto parsed = parseUrl(req.url);
    if (!parsed || (parsed->scheme != "https" && parsed->scheme != "http")) return refuse("not an HTTP address: " + req.url);
    // Plain HTTP reaches this machine only, whatever a caller allows.
    if (parsed->scheme == "http" && !(req.allowPlainHttp && isLoopbackHost(parsed->host)))
        return refuse("plain HTTP is not allowed for " + req.url);

    if (!impl_->start()) return refuse("libcurl could not start");
    auto t = std::make_unique<Transfer>();
    t->easy = curl_easy_init();
    if (!t->easy) return refuse("libcurl could not make a request");
    if (!req.saveTo.empty()) {
        t->saveTo = req.saveTo;
        t->part = req.saveTo;
        t->part += ".part";
        const int fd = createNewFile(t->part);
        t->out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
        if (!t->out) {
            if (fd >= 0) ::close(fd);
            curl_easy_cleanup(t->easy);
            return refuse("cannot write " + t->part.string());
        }
    }
    t->onDone = std::move(onDone);
    t->maxBytes = req.maxBytes;
    t->onProgress = req.onProgress;
    t->background = req.background;
    t->keepErrorBody = req.keepErrorBody;
    CURL* e = t->easy;
    const char* protocols = req.allowPlainHttp ? "http,https" : "https";
    curl_easy_setopt(e, CURLOPT_URL, parsed->url.c_str());
    // A redirect is never followed: its target was not checked.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // This machine is reached directly: an http_proxy or ALL_PROXY of the environment would
    // take the request off it. Other hosts keep the user's proxy.
    if (isLoopbackHost(parsed->host)) curl_easy_setopt(e, CURLOPT_PROXY, "");
    if (parsed->scheme == "http") curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, openLoopbackOnly);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(req.timeoutSeconds * 1000));
    for (const auto& h : req.headers) t->headers = curl_slist_append(t->headers, h.c_str());
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    std::string method = req.method.empty() ? (req.body.empty() ? "GET" : "POST") : req.method;
    if (method != "GET") {
        t->sent = req.body;
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->sent.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->sent.size()));
        if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, countHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    int id = impl_->next++;
    curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<intptr_t>(id)));
    curl_multi_add_handle(impl_->multi, e);
    impl_->transfers[id] = std::move(t);
    return id;
}

void Http::cancel(int id) {
    auto it = impl_->transfers.find(id);
    if (it != impl_->transfers.end()) {
        impl_->drop(*it->second);
        impl_->transfers.erase(it);
    }
    std::erase_if(impl_->refused, [id](auto& r) { return r.first == id; });
}

void Http::poll() {
    std::vector<std::pair<Callback, HttpResponse>> done;
    for (auto& r : impl_->refused) done.push_back(std::move(r.second));
    impl_->refused.clear();

    // Ends are noted as they come; a headless poll waits only for those that
    // are not background transfers.
    auto collect = [this] {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            void* priv = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
            auto it = impl_->transfers.find(static_cast<int>(reinterpret_cast<intptr_t>(priv)));
            if (it == impl_->transfers.end()) continue;
            it->second->finished = true;
            it->second->result = msg->data.result;
        }
    };
    auto waiting = [this] {
        for (auto& [id, t] : impl_->transfers)
            if (!t->finished && !t->background) return true;
        return false;
    };
    int running = 0;
    if (impl_->multi) {
        curl_multi_perform(impl_->multi, &running);
        collect();
    }
    while (waitForCompletion_ && running > 0 && waiting()) {
        curl_multi_poll(impl_->multi, nullptr, 0, 100, nullptr);
        curl_multi_perform(impl_->multi, &running);
        collect();
    }
    // Progress before completions, so a transfer's last report comes before its end.
    std::vector<std::pair<int, std::pair<std::size_t, std::size_t>>> moved;
    for (auto& [id, t] : impl_->transfers) {
        if (!t->onProgress || t->received == t->reported) continue;
        t->reported = t->received;
        curl_off_t length = -1;
        curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        moved.push_back({id, {t->received, length > 0 ? static_cast<std::size_t>(length) : 0}});
    }
    for (auto& [id, amounts] : moved) {
        auto it = impl_->transfers.find(id);
        if (it == impl_->transfers.end()) continue; // cancelled by an earlier report
        auto progress = it->second->onProgress;
        progress(amounts.first, amounts.second);
    }
    for (auto it = impl_->transfers.begin(); it != impl_->transfers.end();) {
        Transfer& t = *it->second;
        if (!t.finished) {
            ++it;
            continue;
        }
        HttpResponse r;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = static_cast<int>(status);
        CURLcode code = t.result;
        if (t.tooLarge) {
            r.isError = r.tooLarge = true;
            r.error = "the response is larger than " + std::to_string(t.maxBytes) + " bytes";
        } else if (t.headersTooLarge || (code == CURLE_OUT_OF_MEMORY && !t.bodyStarted)) {
            // libcurl refuses a header line past its bound as "Out of memory"; say what it was.
            r.isError = true;
            r.error = "the response's headers are refused: larger than " + std::to_string(kMaxHeaderBytes) + " bytes";
        } else if (t.writeFailed) {
            r.isError = true;
            r.error = "cannot write " + t.part.string();
        } else if (code != CURLE_OK) {
            r.isError = true;
            r.timedOut = code == CURLE_OPERATION_TIMEDOUT;
            r.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
        } else if (status < 200 || status >= 300) {
            r.isError = true;
            r.error = "HTTP status " + std::to_string(status);
            if (t.keepErrorBody) r.body = std::move(t.body);
        } else if (!t.finishFile(true)) {
            r.isError = true;
            r.error = "cannot keep " + t.saveTo.string();
        } else {
            r.body = std::move(t.body);
        }
        done.push_back({std::move(t.onDone), std::move(r)});
        impl_->drop(t);
        it = impl_->transfers.erase(it);
    }
    // Callbacks last: they may start new requests.
    for (auto& [cb, r] : done)
        if (cb) cb(r);
}

bool isLoopbackUrl(const std::string& url) {
    auto parsed = parseUrl(url);
    return parsed && parsed->scheme == "http" && isLoopbackHost(parsed->host);
}

std::size_t Http::pending() const { return impl_->transfers.size() + impl_->refused.size(); }

void Http::reset() { impl_->clear(); }

} // namespace platform
