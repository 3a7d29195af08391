/*
 * Unpacks a zip archive in bounded steps through three working phases: open, check and write. The
 * check walks all entries, then the write starts again at the first with the same cursor. Each
 * file is written under a temporary name and renamed once whole; one file may span several steps,
 * so its handles and counts live in the shared state. Failures in any phase go through one method
 * that releases what is open and ends the extraction.
 */
#include "platform/Zip.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include <unistd.h>
#include <zip.h>

#include "platform/Files.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

struct ZipCloser {
    // Discarding frees the handle without writing anything back, which suits an archive that is
    // only read.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

bool isLink(zip_t* z, zip_uint64_t i) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, i, 0, &opsys, &attributes) != 0) return false;
    if (opsys != ZIP_OPSYS_UNIX) return false;
    // For entries made on Unix the upper 16 bits hold the file mode: 0xA1FF0000 gives 0xA1FF,
    // octal 120777, a link.
    mode_t mode = static_cast<mode_t>(attributes >> 16);
    return S_ISLNK(mode);
}

// True when `path` (made inside `root`) still resolves inside it: a folder of
// the target that is a link elsewhere cannot carry a write out.
bool staysInside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    // The weak form resolves links in the part of the path that exists and keeps the rest, so
    // `path` need not exist yet.
    fs::path realRoot = fs::weakly_canonical(root, ec);
    if (ec) return false;
    fs::path real = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto r = realRoot.begin();
    // Compared part by part, not as text: /data/pack2 begins with the letters of /data/pack but is
    // not inside it.
    for (auto p = real.begin(); r != realRoot.end(); ++r, ++p)
        if (p == real.end() || *p != *r) return false;
    return true;
}

} // namespace

bool isSafeEntryName(const std::string& name) {
    if (name.empty() || name.size() > 1024) return false;
    // A POSIX path takes a backslash or colon as an ordinary character, so the path tests below
    // would let both through.
    if (name.front() == '/' || name.find('\\') != std::string::npos || name.find(':') != std::string::npos)
        return false;
    if (name.find('\0') != std::string::npos) return false;
    fs::path p(name);
    if (p.is_absolute() || p.has_root_name()) return false;
    // Whole parts are compared, so "a..b" passes and "a/../b" does not. The empty last part of a
    // folder name such as "a/b/" passes too.
    for (const auto& part : p)
        if (part == ".." || part == ".") return false;
    return true;
}

namespace {

// The number of entries the archive's end record gives, read without opening
// it: an archive with far too many is refused before libzip reads them all.
std::optional<std::uint64_t> countInEndRecord(const fs::path& zipPath) {
    std::FILE* f = std::fopen(zipPath.c_str(), "rb");
    if (!f) return std::nullopt;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(f, std::fclose);
    if (std::fseek(f, 0, SEEK_END) != 0) return std::nullopt;
    const long size = std::ftell(f);
    // The end record is 22 bytes plus a comment of up to 65535, and the zip64 locator before it
    // takes 20. A failed ftell gives -1, which the next test catches.
    const long tail = std::min<long>(size, 22 + 65535 + 20);
    if (tail < 22 || std::fseek(f, size - tail, SEEK_SET) != 0) return std::nullopt;
    std::vector<unsigned char> b(static_cast<size_t>(tail));
    if (std::fread(b.data(), 1, b.size(), f) != b.size()) return std::nullopt;
    // Reads n bytes, lowest first: 50 4B 05 06 gives 0x06054b50.
    auto le = [&](size_t at, int n) {
        std::uint64_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<size_t>(i)];
        return v;
    };
    // Searched from the end backwards; with no archive comment the first try finds the record.
    // Starting 22 bytes short of the end keeps the reads of a record inside the buffer.
    for (long at = tail - 22; at >= 0; --at) {
        const auto i = static_cast<size_t>(at);
        if (le(i, 4) != 0x06054b50) continue;
        const std::uint64_t count = le(i + 10, 2);
        if (count != 0xFFFF) return count;
        // A zip64 archive: the count is in its own end record, found through the locator before this one.
        if (i < 20 || le(i - 20, 4) != 0x07064b50) return std::nullopt;
        // The locator holds the zip64 record's file offset at byte 8. It is held against the file
        // size before the cast to long.
        const std::uint64_t record = le(i - 20 + 8, 8);
        unsigned char r[40];
        if (record > static_cast<std::uint64_t>(size) || std::fseek(f, static_cast<long>(record), SEEK_SET) != 0 ||
            std::fread(r, 1, sizeof r, f) != sizeof r)
            return std::nullopt;
        // The total entry count is bytes 32 to 39 of that record, hence the 40 bytes read.
        std::uint64_t v = 0;
        for (int k = 7; k >= 0; --k) v = v << 8 | r[32 + k];
        return v;
    }
    return std::nullopt;
}

} // namespace

struct ZipExtraction::State {
    // Declared before `in`, so it is destroyed after it: the entry closes before its archive, as
    // in `fail`.
    std::unique_ptr<zip_t, ZipCloser> z;
    zip_int64_t count = 0;
    zip_int64_t next = 0;      // the entry checked or written next
    std::uint64_t total = 0;   // unpacked bytes of all entries
    std::uint64_t written = 0; // unpacked bytes written so far
    // The entry being written, when a step ended inside it.
    std::unique_ptr<zip_file_t, EntryCloser> in;
    // Set only while an entry is part-written; the write step, `fail` and the destructor all go by
    // it.
    std::FILE* out = nullptr;
    std::string name;
    fs::path file, part;
    std::uint64_t entrySize = 0, entryWritten = 0;
    std::vector<char> buffer = std::vector<char>(64 * 1024);
};

ZipExtraction::ZipExtraction(fs::path zip, fs::path target, ZipLimits limits,
                             std::function<bool(const std::string&)> allowName)
    : zip_(std::move(zip)), target_(std::move(target)), limits_(limits), allowName_(std::move(allowName)),
      s_(std::make_unique<State>()) {}

ZipExtraction::~ZipExtraction() {
    // Stopped part-way: the half-written entry is not left behind.
    if (s_ && s_->out) {
        std::fclose(s_->out);
        std::error_code ec;
        fs::remove(s_->part, ec);
    }
}

// Returns false so that a phase can end with `return fail(...)`. Only the part file goes: entries
// already renamed stay on disk and in the result's list. Clearing `out` keeps the destructor from
// closing it again.
bool ZipExtraction::fail(std::string why) {
    result_.error = std::move(why);
    result_.ok = false;
    if (s_->out) {
        std::fclose(s_->out);
        s_->out = nullptr;
        std::error_code ec;
        fs::remove(s_->part, ec);
    }
    s_->in.reset();
    s_->z.reset();
    phase_ = Phase::Done;
    return false;
}

// With 25 of 100 names checked this is 0.025, and with half the bytes written 0.55. When all
// entries are empty the total is 0, so entries are counted instead of dividing by it. A failed
// extraction also gives 1.
double ZipExtraction::progress() const {
    if (phase_ == Phase::Done) return 1;
    if (phase_ == Phase::Open || s_->count == 0) return 0;
    // The names are a tenth of the way, the bytes the rest.
    if (phase_ == Phase::Check) return 0.1 * static_cast<double>(s_->next) / static_cast<double>(s_->count);
    const double bytes = s_->total ? static_cast<double>(s_->written) / static_cast<double>(s_->total)
                                   : static_cast<double>(s_->next) / static_cast<double>(s_->count);
    return 0.1 + 0.9 * bytes;
}

// One call works in one phase only, so an archive that opens with no entries still takes three
// calls. Each budget field must be at least 1, or a phase with entries left returns true without
// moving.
bool ZipExtraction::step(const Step& budget) {
    switch (phase_) {
    case Phase::Open: return open();
    case Phase::Check: return check(budget);
    case Phase::Write: return write(budget);
    case Phase::Done: return false;
    }
    return false;
}

bool ZipExtraction::open() {
    // A count that could not be found is no refusal here: libzip judges the file, and its own
    // count is tested below.
    if (auto n = countInEndRecord(zip_); n && *n > limits_.maxEntries) return fail("too many entries: " + std::to_string(*n));
    int code = 0;
    s_->z.reset(zip_open(zip_.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!s_->z) {
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        // The text belongs to `err`, so it is copied before `err` is released.
        std::string why = std::string("not a readable zip: ") + zip_error_strerror(&err);
        zip_error_fini(&err);
        return fail(why);
    }
    s_->count = zip_get_num_entries(s_->z.get(), 0);
    if (s_->count < 0 || static_cast<std::uint64_t>(s_->count) > limits_.maxEntries)
        return fail("too many entries: " + std::to_string(s_->count));
    phase_ = Phase::Check;
    return true;
}

// Every name and the whole size first, so a refused archive writes nothing.
bool ZipExtraction::check(const Step& budget) {
    zip_t* z = s_->z.get();
    for (std::size_t n = 0; n < budget.names && s_->next < s_->count; ++n, ++s_->next) {
        const auto i = static_cast<zip_uint64_t>(s_->next);
        zip_stat_t st;
        // The `valid` bits tell which fields were filled in; without a size the total below would
        // mean nothing.
        if (zip_stat_index(z, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            return fail("entry " + std::to_string(i) + " cannot be read");
        std::string name = st.name;
        if (!isSafeEntryName(name)) return fail("entry name leaves the folder: " + name);
        if (isLink(z, i)) return fail("entry is a link: " + name);
        if (allowName_ && !allowName_(name)) return fail("entry is not an asset: " + name);
        s_->total += st.size;
        if (s_->total > limits_.maxTotalBytes)
            return fail("unpacks to more than " + std::to_string(limits_.maxTotalBytes) + " bytes");
    }
    if (s_->next == s_->count) {
        // The cursor goes back to the first entry for the write phase, which begins with the next
        // step.
        s_->next = 0;
        phase_ = Phase::Write;
    }
    return true;
}

bool ZipExtraction::write(const Step& budget) {
    zip_t* z = s_->z.get();
    std::uint64_t bytes = 0;
    std::size_t files = 0;
    while (s_->next < s_->count) {
        if (!s_->out) {
            // Tested only between entries; one already open goes on below until the bytes run out.
            if (files >= budget.files || bytes >= budget.bytes) return true;
            const auto i = static_cast<zip_uint64_t>(s_->next);
            zip_stat_t st;
            zip_stat_index(z, i, 0, &st);
            std::string name = st.name;
            fs::path out = target_ / name;
            std::error_code ec;
            ++files;
            // A trailing slash marks a folder. `back` needs a name that is not empty, which the
            // check phase has made sure of.
            if (name.back() == '/') {
                fs::create_directories(out, ec);
                if (ec || !staysInside(target_, out)) return fail("cannot make folder " + name);
                ++s_->next;
                continue;
            }
            fs::create_directories(out.parent_path(), ec);
            if (ec || !staysInside(target_, out.parent_path()) || fs::is_symlink(out, ec)) return fail("cannot write " + name);
            s_->in.reset(zip_fopen_index(z, i, 0));
            if (!s_->in) return fail("cannot open entry " + name + ": " + zip_strerror(z));
            s_->part = out;
            // += adds to the file name itself, where /= would add a path part: "a/b.png" becomes
            // "a/b.png.part".
            s_->part += ".part";
            const int fd = createNewFile(s_->part);
            s_->out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
            if (!s_->out) {
                // fdopen owns the descriptor only when it succeeds, so after a failure it is
                // closed by hand.
                if (fd >= 0) ::close(fd);
                return fail("cannot write " + name);
            }
            // Kept in the state because a later step that resumes this entry skips this whole
            // block.
            s_->name = name;
            s_->file = out;
            s_->entrySize = st.size;
            s_->entryWritten = 0;
        }
        bool ok = true, ended = false;
        // Tested before each read, so a step can overrun by less than one buffer: with a budget of
        // 100000, two full reads of 65536 write 131072. Bytes that run out exactly at the entry's
        // end leave `ended` false, and the next step reads the 0 that closes it.
        while (bytes < budget.bytes) {
            zip_int64_t n = zip_fread(s_->in.get(), s_->buffer.data(), s_->buffer.size());
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0) {
                ended = true;
                break;
            }
            s_->entryWritten += static_cast<std::uint64_t>(n);
            s_->written += static_cast<std::uint64_t>(n);
            bytes += static_cast<std::uint64_t>(n);
            // The header's size is what was checked; a body longer than it is refused.
            if (s_->entryWritten > s_->entrySize ||
                std::fwrite(s_->buffer.data(), 1, static_cast<size_t>(n), s_->out) != static_cast<size_t>(n)) {
                ok = false;
                break;
            }
        }
        if (ok && !ended) return true; // the step's bytes are spent inside this entry
        std::FILE* f = s_->out;
        // Cleared before closing, so that `fail` below does not close the file a second time.
        s_->out = nullptr;
        // fclose stands first so that it runs even after an error; its own failure counts, as
        // buffered bytes may only reach the disk here.
        ok = std::fclose(f) == 0 && ok;
        s_->in.reset();
        std::error_code ec;
        // Both names are in one folder, so the finished file takes its place in one move,
        // replacing a file already there.
        if (ok) fs::rename(s_->part, s_->file, ec);
        if (!ok || ec) {
            fs::remove(s_->part, ec);
            return fail("entry " + s_->name + " is damaged or cannot be written");
        }
        result_.files.push_back(s_->name);
        ++s_->next;
    }
    // Reached only when each entry is done. The false returned here means finished, as it does
    // after a failure; `ok` tells the two apart.
    s_->z.reset();
    result_.ok = true;
    phase_ = Phase::Done;
    return false;
}

ZipResult extractZip(const fs::path& zipPath, const fs::path& target, const ZipLimits& limits,
                     const std::function<bool(const std::string&)>& allowName) {
    ZipExtraction x(zipPath, target, limits, allowName);
    // With the budgets at their largest each phase ends in one call, so the loop makes at most
    // three.
    while (x.step(ZipExtraction::whole())) {
    }
    return x.result();
}

} // namespace platform
