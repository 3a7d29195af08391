#pragma once
// The checkout's and the build's folders, for the tests. Their values are
// compiled into one file only (TestPaths.cpp), so every other test compiles the
// same in any clone and a fresh clone reuses what the compiler cache holds.
// Included into every test source by the build.
namespace mirage_test_paths {
const char* sourceDir();
const char* dataDir();
const char* assetsDir();
const char* binary();
const char* artgenBinary();
} // namespace mirage_test_paths

#define MIRAGE_SOURCE_DIR (::mirage_test_paths::sourceDir())
#define MIRAGE_DATA_DIR (::mirage_test_paths::dataDir())
#define MIRAGE_ASSETS_DIR (::mirage_test_paths::assetsDir())
#define MIRAGE_BINARY (::mirage_test_paths::binary())
#define MIRAGE_ARTGEN_BINARY (::mirage_test_paths::artgenBinary())
