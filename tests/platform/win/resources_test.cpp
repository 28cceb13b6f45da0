// Resources: LoadString's buffer rules, FindResource and its companions, the dialog and menu
// templates, icon and bitmap handles, the program's own table and the checks of a table.
#include "module_test_support.h"

#include <windows.h>
#include <resource_table.h>
#include <standin/resources.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// The program's own resources, found through GetModuleHandle(NULL).
VORL_RESOURCE_TABLE = {
    .strings = {{7, "the program's own"}},
};

namespace {

using wintest::ModulePath;

// Loads the test module afresh for each test and frees it afterwards, unless the test has already
// done so through Unload.
class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryA(ModulePath("ResTest.dll").c_str());
        // A fatal failure here skips the test body, but TearDown still runs, which is why it
        // checks for null.
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override {
        if (module_ != nullptr)
            FreeLibrary(module_);
    }

    // Unloads the module (as its last FreeLibrary would); the handle stays for the checks.
    void Unload() {
        // If freeing fails, the assertion returns at once and module_ stays set, so TearDown tries
        // again. Otherwise module_ becomes null and the module is not freed twice.
        ASSERT_TRUE(FreeLibrary(module_));
        unloaded_ = module_;
        module_ = nullptr;
    }

    HMODULE module_ = nullptr;
    // The handle value after unloading. It is good only for passing to calls that must refuse it.
    HMODULE unloaded_ = nullptr;
};

TEST_F(ResourceTest, LoadStringBufferRules) {
    struct Case {
        UINT id;
        int size;
        // The bytes copied, without the terminating zero. A size of 5 leaves room for four
        // characters of "Hello", so the call returns 4 and the text is "Hell".
        int result;
        const char* text;
    };
    // The Chinese characters take two bytes each: a line feed, five characters and "!" make 1 + 10
    // + 1 = 12. With size 4 there is room for three bytes, the line feed and one whole character.
    // With size 3 there is room for two, and the second would be half a character, so only the
    // line feed is copied.
    const Case cases[] = {
        {2001, 64, 5, "Hello"},
        {2001, 6, 5, "Hello"},
        {2001, 5, 4, "Hell"},
        {2001, 1, 0, ""},
        {65536 + 2001, 64, 5, "Hello"}, // ids are 16 bits
        {0xFFFF, 64, 7, "last id"},
        {2002, 64, 12, "\n函数被取消!"},
        {2002, 4, 3, "\n函"},
        {2002, 3, 1, "\n"}, // a two-byte character is never cut in half
        {2003, 64, 0, ""},  // an empty text reads like a missing one
        {2999, 64, 0, ""},
        {3001, 64, 20, "from the second part"},
        {7, 64, 0, ""}, // the program's string, not the module's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " in " + std::to_string(c.size));
        char buffer[64];
        // The filler makes sure that an empty result was written by the call: a buffer left alone
        // would read as '#', not as "".
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(LoadStringA(module_, c.id, buffer, c.size), c.result);
        EXPECT_STREQ(buffer, c.text);
    }
    // A size of 0 leaves no room even for the terminator, so nothing may be written. A size of 1,
    // in the table above, does write the terminator.
    char untouched = '#';
    EXPECT_EQ(LoadStringA(module_, 2001, &untouched, 0), 0);
    EXPECT_EQ(untouched, '#');
    EXPECT_EQ(LoadStringA(module_, 2001, nullptr, 10), 0);
}

TEST_F(ResourceTest, StringsOfTheProgramAndOfModulesWithoutATable) {
    char buffer[64];
    // A null module and the program's own handle, used below, must both lead to the program's
    // table. The text has 17 characters.
    EXPECT_EQ(LoadStringA(nullptr, 7, buffer, sizeof buffer), 17);
    EXPECT_STREQ(buffer, "the program's own");
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 7, buffer, sizeof buffer), 17);

    HMODULE plain = LoadLibraryA(ModulePath("Plain.dll").c_str());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(standin::ResourceTableOf(plain), nullptr);
    // A marker, so that the empty string checked below must come from the call and not from what
    // the buffer held before.
    std::strcpy(buffer, "x");
    EXPECT_EQ(LoadStringA(plain, 7, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    FreeLibrary(plain);

    Unload();
    std::strcpy(buffer, "x");
    // A handle of an unloaded module is treated like a missing string: the result is 0 and the
    // buffer is emptied.
    EXPECT_EQ(LoadStringA(unloaded_, 2001, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(ResourceTest, FindResourceOfEachKind) {
    // A copy of the script the module holds, for comparison. Its size is used less one because the
    // resource does not count the literal's terminating zero.
    static const char kScript[] = "HKCR\n{\n\tNoRemove CLSID\n}\n";
    struct Case {
        LPCSTR name;
        LPCSTR type;
        // For dialogs and menus this is the size of the rc structure, since that object itself is
        // the resource. For the others it is the number of data bytes.
        DWORD size;
        const char* what;
    };
    // The bitmap file has 58 bytes, and without its 14-byte file header 44 are left. An icon gives
    // the same 70 bytes under both of its types. A name may be a number, the text "#138" or a word
    // in any case.
    const Case cases[] = {
        {MAKEINTRESOURCE(138), RT_DIALOG, sizeof(rc::DialogTemplate), "dialog by number"},
        {"#138", RT_DIALOG, sizeof(rc::DialogTemplate), "dialog by number in text"},
        {"nameddialog", RT_DIALOG, sizeof(rc::DialogTemplate), "dialog by name, any case"},
        {MAKEINTRESOURCE(131), RT_MENU, sizeof(rc::MenuTemplate), "menu"},
        {MAKEINTRESOURCE(218), RT_GROUP_ICON, 70, "icon as a group"},
        {MAKEINTRESOURCE(218), RT_ICON, 70, "icon"},
        {MAKEINTRESOURCE(137), RT_BITMAP, 44, "bitmap without its file header"},
        {MAKEINTRESOURCE(101), "REGISTRY", sizeof kScript - 1, "registry script"},
        {MAKEINTRESOURCE(101), "registry", sizeof kScript - 1, "type name in any case"},
        {MAKEINTRESOURCE(1), "TYPELIB", 8, "type library"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HRSRC found = FindResourceA(module_, c.name, c.type);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(SizeofResource(module_, found), c.size);
        HGLOBAL loaded = LoadResource(module_, found);
        ASSERT_NE(loaded, nullptr);
        // Locking hands back the address that loading gave; there is no second copy.
        EXPECT_EQ(LockResource(loaded), loaded);
    }
    // Chains the three calls without checks between them, so it is used only for resources that
    // the loop above has already found.
    auto lock = [&](LPCSTR name, LPCSTR type) {
        return LockResource(LoadResource(module_, FindResourceA(module_, name, type)));
    };
    EXPECT_STREQ(static_cast<const rc::DialogTemplate*>(lock(MAKEINTRESOURCE(138), RT_DIALOG))->caption,
                 "VORL提示：");
    // Compared by length, since the resource's size stops short of a terminator.
    EXPECT_EQ(std::memcmp(lock(MAKEINTRESOURCE(101), "REGISTRY"), kScript, sizeof kScript - 1), 0);
    const unsigned char* dib = static_cast<const unsigned char*>(lock(MAKEINTRESOURCE(137), RT_BITMAP));
    // 40 is the low byte of the information header's own size field. With the file header still in
    // front, the first byte would be 'B'.
    EXPECT_EQ(dib[0], 40) << "starts with the information header";

    struct Missing {
        LPCSTR name;
        LPCSTR type;
        DWORD error;
    };
    // The name error means the module has resources of that type but not this one; the type error
    // means it has none of the type to find. Block 126 is where Windows would keep string 2001
    // (2001 / 16 + 1), yet strings cannot be found this way.
    const Missing missing[] = {
        {MAKEINTRESOURCE(139), RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCE(218), RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCE(101), "TYPELIB", ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCE(126), RT_STRING, ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const Missing& m : missing) {
        // Clears the code of the previous row, which could otherwise pass for this one's.
        SetLastError(0);
        EXPECT_EQ(FindResourceA(module_, m.name, m.type), nullptr);
        EXPECT_EQ(GetLastError(), m.error);
    }

    // Found while the module is still loaded, so that the calls after Unload get a handle that was
    // once valid.
    HRSRC script = FindResourceA(module_, MAKEINTRESOURCE(101), "REGISTRY");
    Unload();
    EXPECT_EQ(LoadResource(unloaded_, script), nullptr) << "the module is gone";
    EXPECT_EQ(SizeofResource(unloaded_, script), 0u);
}

TEST_F(ResourceTest, DialogTemplateAsTheDialogLayerReadsIt) {
    const rc::DialogTemplate* dialog = standin::FindDialogTemplate(module_, MAKEINTRESOURCE(138));
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->caption, "VORL提示：");
    EXPECT_STREQ(dialog->fontName, "宋体");
    EXPECT_EQ(dialog->pointSize, 9);
    EXPECT_EQ(dialog->rect.cx, 196);
    EXPECT_EQ(dialog->rect.cy, 57);
    EXPECT_TRUE(dialog->style & DS_MODALFRAME);
    EXPECT_EQ(dialog->menu.number, 131);
    // Fatal on a mismatch, because the checks below index into the controls.
    ASSERT_EQ(dialog->controls.size(), 4u);
    const rc::DialogControl& label = dialog->controls.begin()[2];
    EXPECT_STREQ(label.className, "STATIC");
    EXPECT_EQ(label.id, 1027);
    EXPECT_STREQ(label.text, "说明");
    EXPECT_EQ(label.rect.x, 7);
    EXPECT_EQ(label.rect.cx, 182);
    const rc::DialogControl& combo = dialog->controls.begin()[3];
    // CBS_DROPDOWNLIST is 3, made of two bits that other combo styles use singly. A mere nonzero
    // test would accept CBS_DROPDOWN, which is 2.
    EXPECT_EQ(combo.style & CBS_DROPDOWNLIST, static_cast<DWORD>(CBS_DROPDOWNLIST));
    ASSERT_EQ(combo.initItems.size(), 3u);
    EXPECT_STREQ(combo.initItems.begin()[2], "0.00");
    EXPECT_TRUE(dialog->controls.begin()[0].style & BS_DEFPUSHBUTTON);

    EXPECT_NE(standin::FindDialogTemplate(module_, "NamedDialog"), nullptr);
    EXPECT_EQ(standin::FindDialogTemplate(module_, MAKEINTRESOURCE(140)), nullptr);
    // The module has a dialog 138, but a null module must not lead to it.
    EXPECT_EQ(standin::FindDialogTemplate(nullptr, MAKEINTRESOURCE(138)), nullptr) << "not the program's";
}

TEST_F(ResourceTest, MenuTemplateWithPopupsSeparatorsAndStates) {
    const rc::MenuTemplate* menu = standin::FindMenuTemplate(module_, MAKEINTRESOURCE(131));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items.size(), 1u);
    const rc::MenuItem& file = *menu->items.begin();
    EXPECT_STREQ(file.text, "文件");
    EXPECT_TRUE(file.IsPopup());
    // In order: a plain item, a separator, a grayed item, a popup and a last plain item. The
    // indexes below rely on this count.
    ASSERT_EQ(file.items.size(), 5u);
    const rc::MenuItem* items = file.items.begin();
    EXPECT_EQ(items[0].id, 57600u);
    EXPECT_FALSE(items[0].IsPopup());
    EXPECT_TRUE(items[1].IsSeparator());
    EXPECT_EQ(items[2].flags, static_cast<UINT>(MF_GRAYED));
    EXPECT_TRUE(items[3].IsPopup());
    // The flags of an item inside the nested popup, one level further down.
    EXPECT_EQ(items[3].items.begin()[0].flags, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(items[4].id, 1010u);
}

// LoadMenu makes a menu of the menu layer; each call a new one, destroyed by DestroyMenu.
TEST_F(ResourceTest, LoadMenuBuildsTheMenu) {
    HMENU bar = LoadMenuA(module_, MAKEINTRESOURCE(131));
    ASSERT_NE(bar, nullptr);
    HMENU other = LoadMenuA(module_, MAKEINTRESOURCE(131));
    EXPECT_NE(other, bar);
    // Destroying the second menu must not touch the first, which the rest of the test goes on
    // using.
    EXPECT_TRUE(DestroyMenu(other));

    EXPECT_EQ(GetMenuItemCount(bar), 1);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    char text[32];
    EXPECT_GT(GetMenuStringA(bar, 0, text, sizeof text, MF_BYPOSITION), 0);
    EXPECT_STREQ(text, "文件");
    ASSERT_EQ(GetMenuItemCount(file), 5);
    EXPECT_EQ(GetMenuItemID(file, 0), 57600u);
    // The separator is asked for by position, while the grayed item below is looked up by its id.
    EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_TRUE(GetMenuState(file, 57601, MF_BYCOMMAND) & MF_GRAYED);
    HMENU recent = GetSubMenu(file, 3);
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(GetMenuState(recent, 40001, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(bar, 40001, MF_BYCOMMAND) & MF_CHECKED) << "found through the submenus";
    EXPECT_GT(GetMenuStringA(file, 1010, text, sizeof text, MF_BYCOMMAND), 0);
    EXPECT_STREQ(text, "退出");

    EXPECT_TRUE(DestroyMenu(bar));
    // The handle is dead after the first call, so destroying it again must report failure.
    EXPECT_FALSE(DestroyMenu(bar));
    SetLastError(0);
    EXPECT_EQ(LoadMenuA(module_, MAKEINTRESOURCE(132)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(ResourceTest, IconsAreSharedAndLiveWithTheirModule) {
    HICON icon = LoadIconA(module_, MAKEINTRESOURCE(218));
    ASSERT_NE(icon, nullptr);
    // A second load gives the same handle, where LoadBitmap and LoadMenu make a new one each time.
    EXPECT_EQ(LoadIconA(module_, MAKEINTRESOURCE(218)), icon);
    const rc::ImageResource* image = standin::IconResource(icon);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->data.size, 70u);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_TRUE(standin::IsLiveIcon(icon)) << "a shared icon survives DestroyIcon";

    HICON application = LoadIconA(nullptr, IDI_APPLICATION);
    EXPECT_TRUE(standin::IsLiveIcon(application));
    // A system icon is live but has no image resource behind it.
    EXPECT_EQ(standin::IconResource(application), nullptr);
    EXPECT_NE(application, icon);

    struct Missing {
        HINSTANCE instance;
        LPCSTR name;
    };
    // The middle row asks for the module's icon with a null instance, which must not search the
    // module.
    const Missing missing[] = {
        {module_, MAKEINTRESOURCE(219)},
        {nullptr, MAKEINTRESOURCE(218)},
        {module_, MAKEINTRESOURCE(137)}, // a bitmap, not an icon
    };
    for (const Missing& m : missing) {
        SetLastError(0);
        EXPECT_EQ(LoadIconA(m.instance, m.name), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    }

    Unload();
    EXPECT_FALSE(standin::IsLiveIcon(icon));
    EXPECT_EQ(standin::IconResource(icon), nullptr);
    SetLastError(0);
    // The same call succeeded while the module was loaded; now the handle is no longer known and
    // the call fails.
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE));
}

TEST_F(ResourceTest, EachLoadBitmapIsAHandleOfItsOwn) {
    // Counts are compared with this starting value, so bitmaps that are already live do not
    // disturb the test.
    size_t before = standin::LiveResourceBitmapCount();
    HBITMAP first = LoadBitmapA(module_, MAKEINTRESOURCE(137));
    HBITMAP second = LoadBitmapA(module_, MAKEINTRESOURCE(137));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(standin::LiveResourceBitmapCount(), before + 2);
    const rc::ImageResource* image = standin::BitmapResource(first);
    ASSERT_NE(image, nullptr);
    // This is the whole file with its 14-byte header, while FindResource reports 44 for the same
    // bitmap.
    EXPECT_EQ(image->data.size, 58u);

    EXPECT_TRUE(standin::ReleaseResourceBitmap(first));
    EXPECT_FALSE(standin::ReleaseResourceBitmap(first)) << "a second release is refused";
    EXPECT_EQ(standin::BitmapResource(first), nullptr);
    EXPECT_EQ(standin::LiveResourceBitmapCount(), before + 1);
    EXPECT_TRUE(standin::ReleaseResourceBitmap(second));
    EXPECT_EQ(standin::LiveResourceBitmapCount(), before);

    // 218 exists, but as an icon, and a null instance must not find the module's bitmap.
    EXPECT_EQ(LoadBitmapA(module_, MAKEINTRESOURCE(218)), nullptr);
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCE(137)), nullptr);
}

TEST(ResourceTableCheck, TheTestModulesTableIsSound) {
    HMODULE module = LoadLibraryA(ModulePath("ResTest.dll").c_str());
    ASSERT_NE(module, nullptr);
    const rc::ResourceTable* table = standin::ResourceTableOf(module);
    ASSERT_NE(table, nullptr);
    std::vector<std::string> problems = standin::CheckResourceTable(*table);
    // The second part's 2001 repeats the first's on purpose, to show which one wins.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "string 2001 is defined twice");
    // Freed only after the last use of the table, which belongs to the module.
    FreeLibrary(module);
}

// Three bytes are too few for the header of either an icon or a bitmap file.
const unsigned char kNotAnImage[] = {1, 2, 3};
// Repeats the id 5 of the first row below, to show that the check follows includes and compares
// ids across parts.
const rc::ResourceTable kPart = {.strings = {{5, "again"}}};

TEST(ResourceTableCheck, ReportsWhatALookupWouldPassOver) {
    struct Case {
        rc::ResourceTable table;
        const char* problem;
    };
    // Each table has a single fault and must give exactly one message. The number 9 and the text
    // "#9" count as the same id, and so do "REGISTRY" and "registry", where the message spells the
    // type as the later entry does. The menu row hides its fault in a nested item, so the check
    // has to go down into popups.
    const Case cases[] = {
        {{.strings = {{5, "a"}}, .includes = {&kPart}}, "string 5 is defined twice"},
        {{.strings = {{6, nullptr}}}, "string 6 has no text"},
        {{.dialogs = {{.id = 9, .caption = "", .style = 0, .rect = {}, .controls = {}},
                      {.id = "#9", .caption = "", .style = 0, .rect = {}, .controls = {}}}},
         "dialog 9 is defined twice"},
        {{.dialogs = {{.id = 9, .caption = "", .style = 0, .rect = {}, .controls = {}, .menu = 4}}},
         "dialog 9 names the missing menu 4"},
        {{.dialogs =
              {{.id = 9, .caption = "", .style = 0, .rect = {}, .controls = {{nullptr, 1, "", {}, 0}}}}},
         "dialog 9 has a control without class"},
        {{.menus = {{"M", {{"a", 1, 0, {{nullptr, 2}}}}}}}, "menu \"M\" has an item without text"},
        {{.icons = {{3, kNotAnImage}}}, "icon 3 is not an icon file"},
        {{.bitmaps = {{3, kNotAnImage}}}, "bitmap 3 is not a bitmap file"},
        {{.custom = {{"REGISTRY", 1, "a"}, {"registry", 1, "b"}}},
         "\"registry\" resource 1 is defined twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        std::vector<std::string> problems = standin::CheckResourceTable(c.table);
        // Fatal on a mismatch, because the next line reads the first message.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0], c.problem);
    }
}

} // namespace
