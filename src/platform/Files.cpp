/*
 * Resolves names to paths in the app's folders, and reads and writes whole files so that a kill
 * leaves no half-written target. The writes build on one another: createNewFile makes a temporary,
 * writeFileAtomic fills, syncs and renames it, and replaceFileKeepingBackup uses that for the
 * fresh content before it swaps in backup and target. Reads go through readFile, which bounds the
 * size, and readJsonFile parses what it returns. step reports the points between disk changes to
 * an installed watch.
 */
#include "platform/Files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileWriteWatch.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace platform {

Files& Files::instance() {
    static Files f;
    return f;
}

// A name gets two tries: the first may find and remove a leftover, the second then creates the
// file. With a.tmp held by a folder, the inner loop breaks off and a.tmp.1 is next. An error other
// than a taken name, such as a missing folder, ends the search at once and leaves path as it was.
int createNewFile(fs::path& path) {
    const fs::path wanted = path;
    for (int n = 0; n <= 8; ++n) {
        fs::path at = wanted;
        if (n) at += "." + std::to_string(n);
        for (int tries = 0; tries < 2; ++tries) {
            const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd >= 0) {
                path = at;
                return fd;
            }
            if (errno != EEXIST) return -1;
            // A temporary a kill left behind is ours; a link, a pipe or a folder under the name is not.
            std::error_code ec;
            if (!fs::is_regular_file(fs::symlink_status(at, ec)) || !fs::remove(at, ec)) break;
        }
    }
    return -1;
}

namespace {
// Makes and removes one small file: the only sure test that saves will land.
std::string writeProblem(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return "it is not a folder that can be made";
    // createNewFile may change probe, so the removal below hits the file really made.
    fs::path probe = folder / ".mirage-write-check";
    const int fd = createNewFile(probe);
    if (fd < 0) return "a file cannot be written there";
    const bool written = ::write(fd, "x", 1) == 1;
    ::close(fd);
    fs::remove(probe, ec);
    return written ? "" : "a file cannot be written there";
}
} // namespace

void Files::setFolder(Folder which, const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    switch (which) {
    case Folder::Documents:
        documents_ = path;
        documentsProblem_ = writeProblem(path);
        break;
    case Folder::Resources: resources_ = path; break;
    case Folder::Temporary: temporary_ = path; break;
    }
}

const fs::path& Files::folder(Folder which) const {
    switch (which) {
    case Folder::Documents: return documents_;
    case Folder::Resources: return resources_;
    case Folder::Temporary: return temporary_;
    }
    return documents_;
}

// A ".." part is refused even in a/../b, which would stay inside. Downloaded assets win over the
// resource folder, while the overlay only fills its gaps. When neither applies, the plain joined
// path comes back whether or not it exists.
std::optional<fs::path> Files::pathFor(const std::string& name, Folder which) const {
    fs::path rel(name);
    if (name.empty() || rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    fs::path primary = folder(which) / rel;
    if (which == Folder::Resources && !assets_.empty()) {
        const auto top = rel.begin()->string();
        std::error_code ec;
        if ((top == "Image" || top == "Audio" || top == "Video") && fs::exists(assets_ / rel, ec)) return assets_ / rel;
    }
    if (which == Folder::Resources && !overlay_.empty()) {
        std::error_code ec;
        if (!fs::exists(primary, ec) && fs::exists(overlay_ / rel, ec)) return overlay_ / rel;
    }
    return primary;
}

// A folder that cannot be opened gives an empty list. The names are sorted because a directory
// iterator has no specified order.
std::vector<std::string> Files::list(Folder which, const std::string& sub) const {
    std::vector<std::string> names;
    std::error_code ec;
    auto dir = sub.empty() ? folder(which) : folder(which) / sub;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> readFile(const fs::path& path, std::string* why, std::uintmax_t maxBytes) {
    auto refuse = [&](const std::string& reason) -> std::optional<std::string> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // Opened without blocking, so a pipe planted under the name never holds the game up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(std::string("cannot be opened: ") + std::strerror(errno));
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    // Asked of the open descriptor, not the name, so the checks and the read concern the same
    // file.
    struct stat st {};
    if (::fstat(fd, &st) != 0) return refuse(std::string("cannot be read: ") + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return refuse("is not a regular file");
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return refuse("is larger than " + std::to_string(maxBytes) + " bytes (" + std::to_string(st.st_size) + ")");
    std::string text;
    text.resize(static_cast<size_t>(st.st_size));
    size_t at = 0;
    // A file that grows while it is read is still taken only up to the bound.
    for (;;) {
        // The buffer may grow to one byte past the bound, enough to notice a file that is too
        // large. With maxBytes 100 and 100 bytes read it grows to 101: one more byte fills it and
        // the next round refuses, while an end of file leaves 100 bytes to keep.
        if (at == text.size()) {
            if (text.size() > maxBytes) return refuse("is larger than " + std::to_string(maxBytes) + " bytes");
            text.resize(std::min<std::uintmax_t>(maxBytes + 1, text.size() + 4096));
        }
        const ssize_t n = ::read(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(std::string("cannot be read: ") + std::strerror(errno));
        if (n == 0) break;
        at += static_cast<size_t>(n);
    }
    text.resize(at);
    return text;
}

namespace {
// Between two of these steps a write changes nothing on disk, so a kill trial that stops at each sees every state.
FileWriteWatch& writeWatch() {
    static FileWriteWatch w;
    return w;
}
void step(const fs::path& file, std::size_t bytes = 0) {
    if (writeWatch()) writeWatch()(file, bytes);
}
} // namespace

void setFileWriteWatch(FileWriteWatch watch) { writeWatch() = std::move(watch); }

bool writeFileAtomic(const fs::path& path, const std::string& content) {
    fs::path tmp = path;
    tmp += ".tmp";
    step(tmp, content.size());
    const int fd = createNewFile(tmp);
    if (fd < 0) {
        log().warning("Cannot write file " + path.string() + ": cannot make " + tmp.string());
        return false;
    }
    bool ok = true;
    // A write may take only part of the bytes, so at moves by what was taken and the rest follows.
    // Taking nothing counts as failure, or the loop might never end.
    for (size_t at = 0; ok && at < content.size();) {
        const ssize_t n = ::write(fd, content.data() + at, content.size() - at);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) at += static_cast<size_t>(n);
    }
    step(tmp);
    // The calls stand before "&& ok" so that sync and close happen after a failed write too. The
    // sync precedes the rename, or a power cut could leave the name on content that never reached
    // the disk.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        std::error_code ec;
        fs::remove(tmp, ec);
        log().warning("Cannot write file " + path.string() + ": write failed");
        return false;
    }
    step(tmp);
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        log().warning("Cannot write file " + path.string() + ": " + ec.message());
        return false;
    }
    return true;
}

namespace {
// Makes the renames in a folder last through a power cut, not only a kill.
void syncFolder(const fs::path& folder) {
    // A path without a folder part has an empty parent, which means the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

// A rename would replace an existing target, hence the search for a free number: with 1 and 2
// taken, the file ends in .unreadable-3. Past 999 it gives up and the file stays where it is.
std::string keepUnreadableAside(const fs::path& path) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = path;
        aside += ".unreadable-" + std::to_string(n);
        if (fs::exists(aside, ec)) continue;
        fs::rename(path, aside, ec);
        return ec ? "" : aside.filename().string();
    }
    return "";
}

// The order matters: the new content is complete as fresh before the old is touched, and the
// backup is dealt with before path changes. A failed backup is only logged, and the new content
// still goes in.
bool replaceFileKeepingBackup(const fs::path& path, const fs::path& fresh, const fs::path& backup,
                              const std::string& content, bool keepBackup, std::string& error) {
    if (!writeFileAtomic(fresh, content)) {
        error = "cannot write " + fresh.filename().string();
        return false;
    }
    std::error_code ec;
    if (keepBackup && fs::exists(path, ec)) {
        // The backup is swapped in by a rename too, so a kill never leaves half a one.
        fs::path link = backup;
        link += ".tmp";
        step(link);
        // Only a leftover of ours goes; anything else under the name makes the link fail and the copy serve.
        if (fs::is_regular_file(fs::symlink_status(link, ec))) fs::remove(link, ec);
        step(link);
        // Both names now refer to one file, so renaming fresh over path later replaces just that
        // name, and the old content lives on under backup.
        fs::create_hard_link(path, link, ec);
        const bool linked = !ec;
        step(link);
        if (linked) fs::rename(link, backup, ec);
        if (ec) {
            if (linked) fs::remove(link, ec);
            auto old = readFile(path);
            if (!old || !writeFileAtomic(backup, *old))
                log().warning("Cannot keep the previous " + path.filename().string() + " as " +
                              backup.filename().string());
        }
    }
    ec.clear();
    step(fresh);
    fs::rename(fresh, path, ec);
    if (ec) {
        error = "cannot put " + path.filename().string() + " in place: " + ec.message();
        std::error_code ignored;
        fs::remove(fresh, ignored);
        return false;
    }
    step(path);
    syncFolder(path.parent_path());
    return true;
}

// The failures can be told apart: a missing file sets missing and no error, an unreadable one sets
// refused and an error, and a failed parse sets an error with both flags false.
JsonReadResult readJsonFile(const fs::path& path, std::uintmax_t maxBytes) {
    JsonReadResult r;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        r.missing = true;
        return r;
    }
    std::string why;
    auto text = readFile(path, &why, maxBytes);
    if (!text) {
        r.error = "cannot read " + path.string() + ": " + why;
        r.refused = true;
        return r;
    }
    r.value = parseJson(*text, why, JSON_MAX_DEPTH, &r.repairs);
    if (!r.value) r.error = path.string() + ": " + why;
    return r;
}

// Invalid UTF-8 in a string is written as the replacement character, where the default handler of
// dump would throw.
bool writeJsonFile(const fs::path& path, const nlohmann::ordered_json& value, int indent) {
    return writeFileAtomic(path, value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace platform
