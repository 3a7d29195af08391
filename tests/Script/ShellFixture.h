/*
 * Gives each test its own documents folder under the system's temporary directory and resets the
 * shared world around it. The folder is attached after the reset, and a test that resets the world
 * midway attaches it again in the same way. Derived fixtures that override SetUp have to call this
 * one first, because the file helpers work inside the folder it creates.
 */
#pragma once
// A fresh documents folder and a fresh world for the shell's unit tests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Script/Scene.h"
#include "WorldReset.h"
#include "Text/NewGameState.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

namespace shelltest {

namespace fs = std::filesystem;

class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test programs running side by side out of each other's
        // files.
        root = fs::temp_directory_path() / ("mirage-shell-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        docs = root / "documents";
        fs::create_directories(docs);
        testsupport::resetWorld();
        platform::files().setFolder(platform::Folder::Documents, docs);
    }
    void TearDown() override {
        testsupport::resetWorld(); // nothing still open in the folder
        fs::remove_all(root);
    }

    void write(const std::string& name, const std::string& text) const {
        fs::create_directories((docs / name).parent_path());
        std::ofstream(docs / name, std::ios::binary) << text;
    }
    // A missing file reads as empty text.
    std::string read(const std::string& name) const {
        std::ifstream in(docs / name, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool exists(const std::string& name) const { return fs::exists(docs / name); }
    bool logged(const std::string& part) const {
        for (auto& l : platform::log().lines())
            if (l.message.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path root, docs;
};

} // namespace shelltest
