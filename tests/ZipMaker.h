#pragma once
// Zip archives the tests make with libzip: named entries with their bytes,
// and optionally an entry that is a symbolic link.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <zip.h>

namespace testsupport {

struct ZipEntry {
    std::string name;
    std::string bytes;
    bool link = false; // a symbolic link whose target is `bytes`
};

inline bool makeZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    std::vector<std::string> keep; // libzip reads the bytes at close
    keep.reserve(entries.size());
    for (const auto& e : entries) {
        keep.push_back(e.bytes);
        zip_source_t* src = zip_source_buffer(z, keep.back().data(), keep.back().size(), 0);
        zip_int64_t i = src ? zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (i < 0) {
            if (src) zip_source_free(src);
            zip_discard(z);
            return false;
        }
        if (e.link)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    return zip_close(z) == 0;
}

} // namespace testsupport
