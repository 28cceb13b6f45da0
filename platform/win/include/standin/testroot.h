// Test helper: each test gets its own stand-in root and working folder. Constructing a TestRoot
// makes a fresh folder under $TMPDIR (or /tmp) holding "root" and "work", points PLATFORM_ROOT at
// "root" and makes "work" the current directory. The destructor puts back the previous variable and
// current directory, drops the file-failure injections that have not fired, and removes the folder.
//
//   TEST(Registry, Saves) { standin::TestRoot sandbox; ... sandbox.WorkPath("vorl.ini") ... }
//
// For GoogleTest fixtures, standin/testfixture.h wraps it.
#pragma once

#include <string>
#include <string_view>

namespace standin {

class TestRoot {
public:
    TestRoot();
    ~TestRoot();
    TestRoot(const TestRoot&) = delete;
    TestRoot& operator=(const TestRoot&) = delete;

    // Linux paths (UTF-8) of the stand-in root and of the working folder.
    const std::string& Root() const { return root_; }
    const std::string& Work() const { return work_; }
    // A path inside the working folder: Linux form, and Windows form ("Z:\tmp\...\work\name").
    // name is UTF-8 for the first, code page 936 for the second; '/' or '\' may separate folders.
    std::string WorkPath(std::string_view name) const;
    std::string WindowsWorkPath(std::string_view name) const;

private:
    std::string base_;
    std::string root_;
    std::string work_;
    std::string windowsWork_;
    std::string previousDirectory_;
    std::string previousRoot_;
    bool hadPreviousRoot_ = false;
};

} // namespace standin
