// Test fixture: every test runs in an empty directory of its own, which is
// the current directory while it runs and is removed afterwards.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

class EnDirectorio : public testing::Test {
 protected:
  void SetUp() override {
    antes_ = std::filesystem::current_path();
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("talvero_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
            info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(antes_);
    std::filesystem::remove_all(dir_);
  }
  // Writes a file with exactly these bytes.
  static void Poner(const std::string& nombre, const std::string& bytes) {
    std::ofstream(nombre, std::ios::binary) << bytes;
  }
  // The bytes of a file ("" when it does not exist).
  static std::string Bytes(const std::string& nombre) {
    std::ifstream f(nombre, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  std::filesystem::path antes_, dir_;
};
