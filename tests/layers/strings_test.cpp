// The layer tools' string-table texts, as code page 936 bytes in the resource module.
#include "layer_test_support.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// A string id and the exact text expected under it, line breaks, trailing spaces and format marks
// such as %s included.
struct Text {
    unsigned id;
    const char* text;
};

// Every text of the layer tools, as the string table must hold it.
const Text kTexts[] = {
    {2140, "\n请选择要关闭图层的对象<退出>:"},
    {2141, "\n请选择要隔离图层的对象<退出>:"},
    {2142, "\n请选择要冻结图层的对象<退出>:"},
    {2143, "\n请选择要锁定图层的对象<退出>:"},
    {2144, "\n请选择需要解锁对象的图层:"},
    {2145, "\n图层："},
    {2146, " 已经被解锁."},
    {2343, "没有要从 LAYISO 命令恢复的图层."},
    {2344, "已恢复由 LAYISO 命令隔离的图层."},
    {2355, "\n请选取需移动的图层 <回车结束>:"},
    {2356, "\n选中的图层为%s.实体在锁定的层上!"},
    {2357, "\n选中的图层为%s.请选取该图层需移动的部分:"},
    {2358, "\n请点取实体设置当前图层<回车结束>: "},
    {2359, "\n当前图层为%s:"},
    {2360, "\n选择需改变颜色的图层实体<回车结束>:"},
    {2361, "\n改变颜色 (图层→1, 选中的实体→0) <1>:"},
    {2470, "\n选择要改变图层的对象<退出>: "},
    {2471, "\n输入图层名(Type)/在目标图层上选择对象: "},
    {2472, "\n没有对象被选中.\n使用当前图层? <Y> "},
    {2473, "\n输入图层名: "},
    {2474, "\n图层不存在，要生成这个图层吗? <Y>: "},
    {2475, "\n无效的图层名."},
    {2476, "%ld  个对象被改变到图层:%s(当前层)."},
    {2477, "%ld  个对象被改变到图层:%s."},
    {2478, "\n选择要改变到当前层的对象: "},
    {2612, "已隔离图层 %s.\n"},
    {2613, "已隔离 %d 个图层.图层 %s 为当前图层.\n"},
    {2631, "\n请点取移动的基点 <回车结束>:"},
    {2632, "\n请点取移动终点:"},
    {2633, "\n选择要关闭的图层上的对象或 [设置(S)]:"},
    {2634, "\n输入块选择嵌套级别"},
    {2635, "块(B)"},
    {2636, "图元(E)"},
    {2637, "无(N)"},
    {2638, "\n未选择对象。"},
    {2639, "\n当前设置: 块嵌套级别 = "},
    {2641, "\n无法保存设置到 %s."},
    {2181, "当前图层状态: *未命名*"},
    {2182, "\n不能发现线型: "},
    {2183, " 使用linetype命令调用它。"},
    {2184, "\n*错误* 不能写文件\n"},
    {2185, "\n*错误* 不能读文件\n"},
    {2186, "重新定义: "},
    {2187, "生成状态名称: "},
    {2188, "当前图层状态: "},
    {2189, "输入文件名称"},
    {2190, "输入图层状态从: "},
    {2191, "输出图层状态到: "},
    {2192, "输出文件名称"},
    {2193, "被删除状态名: "},
    {2194, "已恢复: "},
    {2195, "请选择要恢复的图层状态."},
    {2196, " 已经存在.\n你确认覆盖它吗?"},
    {2197, "你确认删除 "},
    {2198, "保存当前图层状态:"},
    {2199, "保存修改后图层状态:"},
    {2200, "这个名字已经被使用."},
    {2336, "图层 名称不能以空格开始或结束"},
    {2337, "图层 名称包含非法字符\n下列字符图层 名称中无效的字符包括："},
    {2342, "图层状态名称"},
    {2592, "图层名太长!"},
};

TEST(LayerTexts, TheResourceModuleHoldsEachTextByteForByte) {
    HMODULE module =
        LoadLibraryA(runtime_testing::WindowsPath(runtime_testing::ResourceModulePath()).c_str());
    // The test stops here if the module does not load, as every lookup after it would fail for the
    // same reason.
    ASSERT_NE(module, nullptr);
    for (const Text& text : kTexts) {
        // LoadStringA cuts a text that does not fit and still reports success, so the buffer is
        // far larger than the longest entry in the table.
        char buffer[2048] = {};
        // The A form converts the stored text to the process's ANSI code page. The comparison
        // therefore holds when that page and the encoding of the literals above are both 936.
        int length = LoadStringA(module, text.id, buffer, sizeof buffer);
        // The length leaves out the closing null. An id that is not in the table gives 0 and so an
        // empty string, which differs from its expected text. The id is printed with a mismatch,
        // and the loop goes on to report the others.
        EXPECT_EQ(std::string(buffer, length > 0 ? length : 0), text.text) << text.id;
    }
    FreeLibrary(module);
}

} // namespace
