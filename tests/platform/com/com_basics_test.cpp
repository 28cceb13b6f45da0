// GUID texts and BSTR strings.
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const GUID kSample = {0x0123ABCD, 0x4567, 0x89EF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};

// The braced form has 38 characters, so a buffer of 39 just fits it with its terminating zero, and
// the returned count includes that zero.
TEST(GuidText, StringFromGUID2WritesTheBracedUpperCaseForm) {
    WCHAR text[39];
    EXPECT_EQ(StringFromGUID2(kSample, text, 39), 39);
    EXPECT_EQ(std::u16string(text), u"{0123ABCD-4567-89EF-FEDC-BA9876543210}");
    WCHAR small[38];
    // The filler shows that a call refused for want of one character leaves the start of the
    // buffer as it was.
    std::fill(std::begin(small), std::end(small), u'#');
    EXPECT_EQ(StringFromGUID2(kSample, small, 38), 0) << "no room for the terminating zero";
    EXPECT_EQ(small[0], u'#');
}

TEST(GuidText, CLSIDFromStringReadsOnlyTheBracedForm) {
    struct Case {
        const char16_t* text;
        HRESULT expected;
    };
    const Case cases[] = {
        {u"{0123ABCD-4567-89EF-FEDC-BA9876543210}", NOERROR},
        {u"{0123abcd-4567-89ef-fedc-ba9876543210}", NOERROR},
        {u"0123ABCD-4567-89EF-FEDC-BA9876543210", CO_E_CLASSSTRING},
        {u"{0123ABCD-4567-89EF-FEDC-BA9876543210", CO_E_CLASSSTRING},
        {u"{0123ABCD-4567-89EF-FEDC-BA9876543210}x", CO_E_CLASSSTRING},
        {u"{0123ABCD-4567-89EF-FEDCBA-9876543210}", CO_E_CLASSSTRING},
        {u"{0123ABCG-4567-89EF-FEDC-BA9876543210}", CO_E_CLASSSTRING},
        {u"{0123ABCD-4567-89EF-FEDC-BA987654321\u0660}", CO_E_CLASSSTRING},
        {u"", CO_E_CLASSSTRING},
        {nullptr, CO_E_CLASSSTRING},
    };
    for (const Case& c : cases) {
        // A null text needs a label of its own, because length() would read through the pointer.
        SCOPED_TRACE(c.text ? std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text))
                            : "NULL");
        // Parsing starts from GUID_NULL in each round, so the sample found by an earlier case
        // cannot pass for this one's result. A refused text must also not leave the sample behind.
        CLSID parsed = GUID_NULL;
        EXPECT_EQ(CLSIDFromString(c.text, &parsed), c.expected);
        EXPECT_EQ(IsEqualGUID(parsed, kSample), c.expected == NOERROR);
    }
    IID iid;
    // The same kind of malformed text gives a different code here than from CLSIDFromString, which
    // answers CO_E_CLASSSTRING.
    EXPECT_EQ(IIDFromString(u"{nonsense}", &iid), E_INVALIDARG);
}

TEST(Bstr, KeepsItsLengthAndItsZeros) {
    BSTR text = SysAllocString(u"DwgPeek");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 7u);
    EXPECT_EQ(std::u16string(text), u"DwgPeek");
    SysFreeString(text);

    const char16_t withZero[] = {u'a', 0, u'b'};
    // The explicit length carries the zero in the middle; counting up to the first zero would give
    // 1 instead of 3.
    BSTR counted = SysAllocStringLen(withZero, 3);
    EXPECT_EQ(SysStringLen(counted), 3u);
    EXPECT_EQ(std::u16string(counted, 3), std::u16string(withZero, 3));
    EXPECT_EQ(counted[3], 0) << "terminated after its length";
    SysFreeString(counted);

    // Without a source text the call still allocates the four characters asked for, and the test
    // expects them to be zeros.
    BSTR blank = SysAllocStringLen(nullptr, 4);
    EXPECT_EQ(SysStringLen(blank), 4u);
    EXPECT_EQ(std::u16string(blank, 4), std::u16string(4, u'\0'));
    SysFreeString(blank);

    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
}

} // namespace
