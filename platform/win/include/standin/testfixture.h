// A GoogleTest fixture giving every test its own stand-in root and working folder (testroot.h).
//
//   class IniTest : public standin::PlatformTest {};
//   TEST_F(IniTest, ...) { ... WorkPath("vorl.ini") ... }
#pragma once

#include "standin/testroot.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace standin {

class PlatformTest : public ::testing::Test {
protected:
    const TestRoot& Sandbox() const { return sandbox_; }
    std::string WorkPath(std::string_view name) const { return sandbox_.WorkPath(name); }
    std::string WindowsWorkPath(std::string_view name) const { return sandbox_.WindowsWorkPath(name); }

private:
    TestRoot sandbox_;
};

} // namespace standin
