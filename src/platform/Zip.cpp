#include "platform/Zip.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include <zip.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

struct ZipCloser {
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
    mode_t mode = static_cast<mode_t>(attributes >> 16);
    return S_ISLNK(mode);
}

// True when `path` (made inside `root`) still resolves inside it: a folder of
// the target that is a link elsewhere cannot carry a write out.
bool staysInside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    fs::path realRoot = fs::weakly_canonical(root, ec);
    if (ec) return false;
    fs::path real = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto r = realRoot.begin();
    for (auto p = real.begin(); r != realRoot.end(); ++r, ++p)
        if (p == real.end() || *p != *r) return false;
    return true;
}

} // namespace

bool isSafeEntryName(const std::string& name) {
    if (name.empty() || name.size() > 1024) return false;
    if (name.front() == '/' || name.find('\\') != std::string::npos || name.find(':') != std::string::npos)
        return false;
    if (name.find('\0') != std::string::npos) return false;
    fs::path p(name);
    if (p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == ".." || part == ".") return false;
    return true;
}

ZipResult extractZip(const fs::path& zipPath, const fs::path& target, const ZipLimits& limits,
                     const std::function<bool(const std::string&)>& allowName) {
    ZipResult result;
    int code = 0;
    std::unique_ptr<zip_t, ZipCloser> z(zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!z) {
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        result.error = std::string("not a readable zip: ") + zip_error_strerror(&err);
        zip_error_fini(&err);
        return result;
    }
    zip_int64_t count = zip_get_num_entries(z.get(), 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries) {
        result.error = "too many entries: " + std::to_string(count);
        return result;
    }
    // Every name and the whole size first, so a refused archive writes nothing.
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE)) {
            result.error = "entry " + std::to_string(i) + " cannot be read";
            return result;
        }
        std::string name = st.name;
        if (!isSafeEntryName(name)) {
            result.error = "entry name leaves the folder: " + name;
            return result;
        }
        if (isLink(z.get(), static_cast<zip_uint64_t>(i))) {
            result.error = "entry is a link: " + name;
            return result;
        }
        if (allowName && !allowName(name)) {
            result.error = "entry is not an asset: " + name;
            return result;
        }
        total += st.size;
        if (total > limits.maxTotalBytes) {
            result.error = "unpacks to more than " + std::to_string(limits.maxTotalBytes) + " bytes";
            return result;
        }
    }
    std::vector<char> buffer(64 * 1024);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st);
        std::string name = st.name;
        fs::path out = target / name;
        std::error_code ec;
        if (name.back() == '/') {
            fs::create_directories(out, ec);
            if (ec || !staysInside(target, out)) {
                result.error = "cannot make folder " + name;
                return result;
            }
            continue;
        }
        fs::create_directories(out.parent_path(), ec);
        if (ec || !staysInside(target, out.parent_path()) || fs::is_symlink(out, ec)) {
            result.error = "cannot write " + name;
            return result;
        }
        std::unique_ptr<zip_file_t, EntryCloser> in(zip_fopen_index(z.get(), static_cast<zip_uint64_t>(i), 0));
        if (!in) {
            result.error = "cannot open entry " + name + ": " + zip_strerror(z.get());
            return result;
        }
        fs::path part = out;
        part += ".part";
        FILE* f = std::fopen(part.c_str(), "wb");
        if (!f) {
            result.error = "cannot write " + name;
            return result;
        }
        bool ok = true;
        std::uint64_t written = 0;
        for (;;) {
            zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0) break;
            written += static_cast<std::uint64_t>(n);
            // The header's size is what was checked; a body longer than it is refused.
            if (written > st.size || std::fwrite(buffer.data(), 1, static_cast<size_t>(n), f) != static_cast<size_t>(n)) {
                ok = false;
                break;
            }
        }
        ok = std::fclose(f) == 0 && ok;
        if (ok) fs::rename(part, out, ec);
        if (!ok || ec) {
            fs::remove(part, ec);
            result.error = "entry " + name + " is damaged or cannot be written";
            return result;
        }
        result.files.push_back(name);
    }
    result.ok = true;
    return result;
}

} // namespace platform
