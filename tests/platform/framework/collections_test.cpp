/*
 * Checks the MFC collection classes by editing small arrays and comparing what they hold with a
 * standard vector. The two Contents overloads copy an array out, so one comparison covers both
 * size and order. The editing table runs its cases on a fresh array of a, b and c, which keeps one
 * edit from affecting the next. The remaining tests cover copying by value, element types other
 * than strings, and the program ending on a bad index.
 */
#include <afxcoll.h>
#include <afxtempl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The elements become standard strings through their conversion to a C string, so an element would
// be cut at an embedded zero byte.
std::vector<std::string> Contents(const CStringArray& array) {
    std::vector<std::string> result;
    for (int i = 0; i < array.GetSize(); ++i)
        result.emplace_back(array[i]);
    return result;
}

// Copies the storage as one pointer range. An empty array has size 0, so the range is empty and
// its data pointer is not read.
std::vector<int> Contents(const CArray<int, int>& array) {
    return std::vector<int>(array.GetData(), array.GetData() + array.GetSize());
}

using Strings = std::vector<std::string>;

TEST(CStringArrayTest, AddAndAccess) {
    CStringArray names;
    EXPECT_TRUE(names.IsEmpty());
    EXPECT_EQ(names.GetUpperBound(), -1);
    EXPECT_EQ(names.Add("图层1"), 0);
    EXPECT_EQ(names.Add(CString("B")), 1);
    EXPECT_EQ(names.GetSize(), 2);
    EXPECT_EQ(names.GetCount(), 2);
    EXPECT_EQ(names.GetUpperBound(), 1);
    EXPECT_EQ(names.GetAt(0), "图层1");
    names.SetAt(1, "C");
    names[0] += "x";
    names.ElementAt(1) += "y";
    EXPECT_EQ(Contents(names), (Strings{"图层1x", "Cy"}));
}

TEST(CStringArrayTest, Editing) {
    struct Case {
        const char* what;
        void (*edit)(CStringArray&);
        // Where an argument refers into the array being edited, the old value must survive the
        // shift: inserting a[2] twice at 0 gives c, c, a, b, c. Inserting at 5 into three elements
        // first fills indexes 3 and 4 with empty strings.
        Strings expected;
    } cases[] = {
        {"insert at the start", [](CStringArray& a) { a.InsertAt(0, "z"); }, {"z", "a", "b", "c"}},
        {"insert several", [](CStringArray& a) { a.InsertAt(1, "z", 2); }, {"a", "z", "z", "b", "c"}},
        {"insert at the end", [](CStringArray& a) { a.InsertAt(3, "z"); }, {"a", "b", "c", "z"}},
        {"insert beyond the end grows",
         [](CStringArray& a) { a.InsertAt(5, "z"); },
         {"a", "b", "c", "", "", "z"}},
        {"remove one", [](CStringArray& a) { a.RemoveAt(1); }, {"a", "c"}},
        {"remove a range", [](CStringArray& a) { a.RemoveAt(0, 2); }, {"c"}},
        {"remove all", [](CStringArray& a) { a.RemoveAll(); }, {}},
        {"shrink", [](CStringArray& a) { a.SetSize(1); }, {"a"}},
        {"grow", [](CStringArray& a) { a.SetSize(4, 10); }, {"a", "b", "c", ""}},
        {"set and grow", [](CStringArray& a) { a.SetAtGrow(4, "e"); }, {"a", "b", "c", "", "e"}},
        {"set without growing", [](CStringArray& a) { a.SetAtGrow(0, "e"); }, {"e", "b", "c"}},
        {"add an own element", [](CStringArray& a) { a.Add(a[0]); }, {"a", "b", "c", "a"}},
        {"insert an own element", [](CStringArray& a) { a.InsertAt(0, a[2], 2); }, {"c", "c", "a", "b", "c"}},
        {"append itself", [](CStringArray& a) { EXPECT_EQ(a.Append(a), 3); }, {"a", "b", "c", "a", "b", "c"}},
        {"insert itself", [](CStringArray& a) { a.InsertAt(1, &a); }, {"a", "a", "b", "c", "b", "c"}},
        {"copy itself", [](CStringArray& a) { a.Copy(a); }, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        CStringArray array;
        for (const char* text : {"a", "b", "c"})
            array.Add(text);
        c.edit(array);
        EXPECT_EQ(Contents(array), c.expected) << c.what;
    }
}

TEST(CStringArrayTest, CopyAndAppendAreByValue) {
    CStringArray source;
    source.Add("one");
    source.Add("two");
    CStringArray target;
    target.Add("old");
    target.Copy(source);
    source[0] = "changed";
    EXPECT_EQ(Contents(target), (Strings{"one", "two"}));

    CStringArray more;
    more.Add("three");
    // Append returns the index of the first element added, which is the old size: 2 after "one"
    // and "two".
    EXPECT_EQ(target.Append(more), 2);
    more.RemoveAll();
    EXPECT_EQ(Contents(target), (Strings{"one", "two", "three"}));
}

TEST(CArrayTest, ValuesOfAnyType) {
    struct Point {
        double x, y;
    };
    CArray<Point> points;
    points.Add({1, 2});
    points.Add({3, 4});
    points.InsertAt(1, Point{9, 9});
    ASSERT_EQ(points.GetSize(), 3);
    EXPECT_EQ(points[1].x, 9);
    EXPECT_EQ(points[2].y, 4);
    points.ElementAt(0).x = 7;
    EXPECT_EQ(points.GetAt(0).x, 7);

    CArray<int, int> numbers;
    for (int i = 0; i < 5; ++i)
        numbers.Add(i * i);
    // The squares are 0, 1, 4, 9, 16; removing two from index 1 drops 1 and 4.
    numbers.RemoveAt(1, 2);
    CArray<int, int> copy;
    copy.Copy(numbers);
    EXPECT_EQ(Contents(copy), (std::vector<int>{0, 9, 16}));
    copy.FreeExtra();
    EXPECT_EQ(copy.GetCount(), 3);

    CUIntArray ids;
    ids.Add(7u);
    // Index 2 in an array of size 1 grows it to 3, and the skipped index 1 reads as zero.
    ids.SetAtGrow(2, 9u);
    EXPECT_EQ(ids.GetSize(), 3);
    EXPECT_EQ(ids[1], 0u);
    CPtrArray pointers;
    pointers.Add(&ids);
    EXPECT_EQ(pointers[0], &ids);
}

// A death test runs its statement in a child process, so the array here keeps its single element
// for the next check. Index 1 equals the size and is already out of range.
TEST(CArrayDeathTest, IndexesOutsideTheArrayEndTheProgram) {
    CArray<int> numbers;
    numbers.Add(1);
    EXPECT_DEATH(numbers.GetAt(1), "CArray::GetAt: index 1 out of range \\(size 1\\)");
    EXPECT_DEATH(numbers[-1], "out of range");
    EXPECT_DEATH(numbers.SetAt(2, 0), "CArray::SetAt");
    EXPECT_DEATH(numbers.RemoveAt(0, 2), "CArray::RemoveAt");
    EXPECT_DEATH(numbers.SetSize(-1), "CArray::SetSize");
}

} // namespace
