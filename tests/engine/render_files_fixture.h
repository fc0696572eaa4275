// A temporary resource root and writable directory, and a recording log, for one test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/ref.h"

// The base for tests that need real files on disk. Tests put input under dir_/resources with
// writeResource and read back what the engine logged through linesWith and lineCount.
class RenderFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name make the path differ between tests, and remove_all clears what an
        // aborted run left under the same name.
        dir_ = std::filesystem::temp_directory_path() /
               ("moonbloom_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "resources");
        engine::Files::instance().setResourceRoot((dir_ / "resources").string());
        engine::Files::instance().setWritablePath((dir_ / "writable").string());
        log_ = std::make_shared<engine::RecordingLogSink>();
        engine::LogSink::install(log_);
    }

    void TearDown() override {
        // The pool drains first, while the recording sink is still installed and the files still
        // exist, in case a destructor logs or touches them.
        engine::AutoreleasePool::instance().drain();
        engine::LogSink::install(nullptr);
        std::filesystem::remove_all(dir_);
    }

    void writeResource(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / "resources" / name, std::ios::binary) << bytes;
    }
    void writeResource(const std::string& name, const std::vector<uint8_t>& bytes) const {
        writeResource(name, std::string(bytes.begin(), bytes.end()));
    }

    // Lines logged so far that hold text.
    int linesWith(const std::string& text) const {
        // Adds 0 or 1 per line, so a line that holds the text twice still counts once.
        int n = 0;
        for (const engine::LogEntry& e : log_->entries())
            n += e.line.find(text) != std::string::npos;
        return n;
    }
    int lineCount() const { return int(log_->entries().size()); }

    std::filesystem::path dir_;
    std::shared_ptr<engine::RecordingLogSink> log_;
};
