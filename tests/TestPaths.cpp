// Built with the folders as definitions (CMakeLists.txt); see TestPaths.h.
namespace mirage_test_paths {
const char* sourceDir() { return TEST_SOURCE_DIR; }
const char* dataDir() { return TEST_DATA_DIR; }
const char* assetsDir() { return TEST_ASSETS_DIR; }
const char* binary() { return TEST_BINARY; }
const char* artgenBinary() { return TEST_ARTGEN_BINARY; }
} // namespace mirage_test_paths
