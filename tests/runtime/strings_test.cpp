// The library's resources and where it reads them from: the string-table texts as code page 936
// bytes, the yes/no dialog's template and the icon, the resource module found beside the host's
// program, and the library's own table when that module is missing.
#include "runtime_test_support.h"

#include <toolbelt/module_handle.h>

#include <resource.h>

#include "standin/modules.h"
#include "standin/resources.h"
#include "standin/user_boxes.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace runtime_testing;

struct Text {
    unsigned id;
    const char* text;
};

// Every text of the runtime, as the string table must hold it.
const Text kTexts[] = {
    {2021, "\n函数被取消!"},
    {2022, "操作被忽略!"},
    {2027, "\n终点:"},
    {2040, "找到 "},
    {2041, " 个.\n"},
    {2050, "没有选择。\n"},
    {2051, "\n另一角点:"},
    {2052, "个在锁定图层上。\n"},
    {2053, "实体位于一个锁定图层上。\n"},
    {2072, "选择对象:"},
    {2073, "指定对角点:"},
    {2075, " 个对象在锁定的图层上."},
    {2115, "\n指定基点:"},
    {2204, "\n位移点："},
    {2325, "\n图层%s 被锁定不能被删除."},
    {2326, "\n图层%s 被锁定不能被合并."},
    {2327, "\n图层 %s 由外部定义不能被删除."},
    {2328, "\n图层 %s 由外部定义不能被合并."},
    {2329, "\n无法删除定义点层."},
    {2330, "\n无法合并定义点层."},
    {2331, "\n无法删除图层 0."},
    {2332, "\n无法合并图层 0."},
    {2333, "\n无效层名！"},
    {2334, "\n当前层不能被删除."},
    {2617, "\n没有选择文件。"},
};

// Loads the resource module anew for each test and looks texts up through a CModuleHandle set to
// it, without a host session or the library's loader.
class ResourceModule : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryA(WindowsPath(ResourceModulePath()).c_str());
        ASSERT_NE(module_, nullptr);
        handle_.Set(module_);
    }
    void TearDown() override {
        // TearDown also runs after the assertion in SetUp has failed, and then there is no module
        // to free.
        if (module_)
            FreeLibrary(module_);
    }

    HMODULE module_ = nullptr;
    CModuleHandle handle_;
};

TEST_F(ResourceModule, HoldsEveryTextOfTheRuntime) {
    for (const Text& text : kTexts)
        EXPECT_EQ(std::string(handle_.LoadResString(text.id)), text.text) << text.id;
}

TEST_F(ResourceModule, TextsAreCodePage936Bytes) {
    // The bytes are spelled out because the other tests compare literals with literals, which
    // would still agree if both were compiled in another character set. The text is a line feed,
    // five two-byte characters and "!", 12 bytes in all.
    EXPECT_EQ(std::string(handle_.LoadResString(IDS_FUNCTION_CANCELLED)),
              "\x0a\xba\xaf\xca\xfd\xb1\xbb\xc8\xa1\xcf\xfb\x21");
}

TEST_F(ResourceModule, LooksUpTheLowSixteenBitsAndGivesNothingForAMissingId) {
    // 65536 + 2021 is 67557, whose low sixteen bits are 2021 again, so the same text is found. An
    // id without a text gives an empty string and no error.
    EXPECT_EQ(std::string(handle_.LoadResString(65536 + 2021)), "\n函数被取消!");
    EXPECT_EQ(std::string(handle_.LoadResString(2000)), "");
    EXPECT_EQ(std::string(handle_.LoadResString(65535)), "");
}

TEST_F(ResourceModule, TheTableIsSoundAndHoldsTheDialogAndTheIcon) {
    const rc::ResourceTable* table = standin::ResourceTableOf(module_);
    ASSERT_NE(table, nullptr);
    EXPECT_THAT(standin::CheckResourceTable(*table), ::testing::IsEmpty());

    const rc::DialogTemplate* dialog = standin::FindDialogTemplate(module_, MAKEINTRESOURCE(IDD_YES_NO));
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->caption, "VORL提示：");
    EXPECT_STREQ(dialog->fontName, "宋体");
    EXPECT_EQ(dialog->pointSize, 9);
    EXPECT_EQ(dialog->rect.cx, 196);
    EXPECT_EQ(dialog->rect.cy, 57);
    struct Control {
        int id;
        const char* text;
        short x, y, cx, cy;
    };
    // The controls are compared by position, so their order in the template counts too: Yes, No,
    // then the prompt.
    const Control expected[] = {{IDOK, "是(&Y)", 36, 36, 50, 14},
                                {IDCANCEL, "否(&N)", 109, 36, 50, 14},
                                {IDC_YES_NO_PROMPT, "说明", 7, 0, 182, 31}};
    // This has to stop the test on a mismatch, since the loop indexes the dialog's controls by the
    // expected count.
    ASSERT_EQ(dialog->controls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const rc::DialogControl& control = dialog->controls.begin()[i];
        EXPECT_EQ(control.id, expected[i].id);
        EXPECT_STREQ(control.text, expected[i].text);
        EXPECT_EQ(control.rect.x, expected[i].x);
        EXPECT_EQ(control.rect.y, expected[i].y);
        EXPECT_EQ(control.rect.cx, expected[i].cx);
        EXPECT_EQ(control.rect.cy, expected[i].cy);
    }
    EXPECT_TRUE(dialog->controls.begin()[0].style & BS_DEFPUSHBUTTON) << "Yes is the default button";

    const rc::ImageResource* icon = standin::FindIconResource(module_, MAKEINTRESOURCE(IDI_TOOLBELT));
    ASSERT_NE(icon, nullptr);
    const unsigned char* bytes = static_cast<const unsigned char*>(icon->data.data);
    // An icon file has a 6-byte header and 16 bytes for each image entry, so two images need at
    // least 38 bytes. The check comes first because the reads below go up to byte 22.
    ASSERT_GE(icon->data.size, 6u + 2 * 16u);
    // The length is given because the text contains zero bytes and would otherwise end at the
    // first. The four bytes are a reserved zero word and the type 1, low byte first.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 4), std::string("\0\0\1\0", 4));
    EXPECT_EQ(bytes[4], 2) << "a 16 and a 32 pixel image";
    EXPECT_EQ(bytes[6], 16);
    // The second entry starts at 6 + 16 = 22, and its first byte is the image's width.
    EXPECT_EQ(bytes[6 + 16], 32);
}

TEST(ExeDirPath, ReplacesTheProgramNameByTheFileName) {
    struct Case {
        const char* program;
        BOOL result;
        const char* path;
    };
    // Everything after the last backslash gives way to the file name. With no backslash, or only
    // one at the very start, the result is FALSE and path holds the program's path as it was.
    const Case cases[] = {
        {"Z:\\vorl\\vorl.exe", TRUE, "Z:\\vorl\\dedodeDoz\\Toolbelt.dll"},
        // 乗 ends with the byte of a backslash, which is not a separator there.
        {"Z:\\vorl\\乗.exe", TRUE, "Z:\\vorl\\dedodeDoz\\Toolbelt.dll"},
        {"vorl.exe", FALSE, "vorl.exe"},
        {"\\vorl.exe", FALSE, "\\vorl.exe"},
    };
    for (const Case& c : cases) {
        standin::SetExecutablePath(c.program);
        CString path;
        EXPECT_EQ(GetExeDirPath("dedodeDoz\\Toolbelt.dll", path), c.result) << c.program;
        EXPECT_EQ(std::string(path), c.path);
    }
    // The executable path is set for the whole process, so it is reset for the tests that follow.
    standin::SetExecutablePath("");
}

TEST(LibraryLoader, LoadsTheResourceModuleOfTheHostFolderAndFreesIt) {
    host::TestSession session(VORL_HOST_DIR);
    HMODULE loaded = NULL;
    {
        // The inner block ends the loader's life before the test does, so that the reference count
        // can be checked after its destructor has run. The handle is copied to loaded for that
        // purpose.
        CLibraryLoader loader;
        loaded = g_hResModule.Get();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(standin::ModuleReferenceCount(loaded), 1);
        EXPECT_EQ(std::string(g_hResModule.LoadResString(IDS_INVALID_LAYER_NAME)), "\n无效层名！");
        EXPECT_TRUE(standin::ShownMessageBoxes().empty());
    }
    EXPECT_EQ(standin::ModuleReferenceCount(loaded), 0) << "freed with the loader";
    // The global would otherwise keep the handle of the module just freed and pass it on to later
    // tests.
    g_hResModule.Set(NULL);
}

TEST(LibraryLoader, AMissingModuleIsReportedAndTheLibrarysOwnTableServes) {
    host::TestSession session(VORL_HOST_DIR);
    // The answer to the message box is queued before Load, which shows the box while it runs.
    session.Type({"::ok"});
    CLibraryLoader loader;
    // A separate handle receives the fallback, so the result can't be mistaken for what the
    // loader's constructor put into the global one.
    CModuleHandle target;
    HMODULE module = NULL;
    loader.Load("dedodeDoz\\Missing.dll", module, target);
    EXPECT_EQ(module, nullptr);
    ASSERT_EQ(standin::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(standin::ShownMessageBoxes()[0].text,
              "缺少文件: " + WindowsPath(VORL_HOST_DIR) + "\\dedodeDoz\\Missing.dll");
    // The code of this test program is the "library" here: it carries the same table.
    EXPECT_EQ(target.Get(), GetModuleHandleA(NULL));
    for (const Text& text : kTexts)
        EXPECT_EQ(std::string(target.LoadResString(text.id)), text.text) << text.id;
    g_hResModule.Set(NULL);
}

} // namespace
