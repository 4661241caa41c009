/*
 * Gives each test a fresh temporary folder, created in SetUp and deleted with all its contents in
 * TearDown, with helpers to build paths inside it and read a file back whole.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace nelvo::generator {

// A test fixture with a fresh folder of its own, removed after the test.
class TemporaryFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel test processes and different tests from
    // sharing a folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("nelvo-generator-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  static std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path folder_;
};

}  // namespace nelvo::generator
