// A fresh writable directory and a recording log for each test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "moonbloom-services-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so pattern has to be a writable buffer, and
        // dir_ can take its value only after the call has succeeded.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::Files::instance().setWritablePath(dir_);
        log_ = std::make_shared<engine::RecordingLogSink>();
        // The test keeps its own reference in log_, so it can read or clear the lines the engine
        // writes through the installed sink.
        engine::LogSink::install(log_);
    }

    void TearDown() override {
        engine::LogSink::install(nullptr);
        // The error_code overload reports a failed removal instead of throwing, so leftover files
        // cannot make a test fail here.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string pathOf(const std::string& name) const { return dir_ + "/" + name; }

    void writeText(const std::string& name, const std::string& text) const {
        std::ofstream(pathOf(name), std::ios::binary) << text;
    }

    std::string readText(const std::string& name) const {
        std::ifstream in(pathOf(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted to let tests compare
        // the whole list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir_;
    std::shared_ptr<engine::RecordingLogSink> log_;
};
