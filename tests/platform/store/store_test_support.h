#pragma once

// What the preference store's tests share: raw file bytes, a store that must
// open cleanly, and a fixture holding one in a scratch folder.

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "fixtures/scratch_dir.h"
#include "platform/core/log.h"
#include "platform/store/preference_store.h"

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Opens a store that must come up healthy and without complaint.
inline std::unique_ptr<Platform::PreferenceStore> OpenClean(const std::filesystem::path& file) {
    Platform::Log::Capture capture;
    auto store = Platform::PreferenceStore::Open(file);
    EXPECT_TRUE(store->IsPersistent()) << file;
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
    return store;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TestScratchDir();
        file_ = dir_ / "prefs.db";
        store_ = OpenClean(file_);
    }
    void Reopen() {
        store_.reset();
        store_ = OpenClean(file_);
    }

    std::filesystem::path dir_;
    std::filesystem::path file_;
    std::unique_ptr<Platform::PreferenceStore> store_;
};
