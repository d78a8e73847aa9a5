// The whole program run in-process (runGame) on the dummy video driver, in a scratch working
// directory with its own preferences directory, driven through the driver's hooks.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "driver.h"
#include "harness.h"

namespace tavrin_test {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetDriver();
        work_ = std::make_unique<TempDir>();
        dataHome_ = std::make_unique<TempDir>();
        setenv("XDG_DATA_HOME", dataHome_->path().c_str(), 1);
        previousDir_ = std::filesystem::current_path();
        std::filesystem::current_path(work_->path());
    }
    void TearDown() override {
        std::filesystem::current_path(previousDir_);
        resetDriver();
    }
    const std::string& workDir() const { return work_->path(); }
    std::string log() const {
        return readFile(dataHome_->path() + "/Brindlecot/Tavrin/gameLogs.txt");
    }

private:
    std::unique_ptr<TempDir> work_;
    std::unique_ptr<TempDir> dataHome_;
    std::filesystem::path previousDir_;
};

}  // namespace tavrin_test
