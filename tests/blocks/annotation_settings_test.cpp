// The coordinate annotation's options: the packed record and its ini key, read and written by the
// services directly inside a host session.
#include "annotation_settings.h"

#include "layer_test_support.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace layers_testing;

// Lets whole records be compared at once. The order here must match the rows of the table below,
// and a field left out would go unchecked.
auto Fields(const ZzbdSettings& s) {
    return std::make_tuple(s.precision, s.abLabels, s.xaBelow, s.ordinaryCoords, s.millimetres, s.userCoords,
                           s.mouseDirection, s.crossMark, s.stretchLeader, s.leftSide, s.aboveSide);
}

ZzbdSettings Unpacked(int32_t packed) {
    ZzbdSettings settings;
    UnpackZzbdSettings(packed, settings);
    return settings;
}

TEST(ZzbdSettings, ConstructedRecordPacksTo3825AndBack) {
    const ZzbdSettings defaults;
    // 3825 is 2048+1024+512+128+64+32+16+1: the low two bits hold precision 1, and bit 8 is clear.
    EXPECT_EQ(PackZzbdSettings(defaults), 3825);
    EXPECT_EQ(Fields(Unpacked(3825)), Fields(defaults));
}

TEST(ZzbdSettings, PackedValuesReadAsTheTableSays) {
    // Bits 4 to 8 work in reverse: a set bit gives 0 in its field, so 0 reads as five ones and
    // 16+32+64+128+256 as five zeros. Bits 10 and 11 read directly: 3635 has both, giving the ones
    // for crossMark and stretchLeader.
    struct Case {
        int32_t packed;
        std::tuple<int, int, int, int, int, int, int, int, int, int, int> fields;
    } cases[] = {
        {3635, {3, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0}},
        {0, {0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
        {3635 - 512, {3, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0}}, // bit 9 clear: still chosen with the mouse
        {4 + 8 + 2, {2, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1}},
        {16 + 32 + 64 + 128 + 256, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fields(Unpacked(c.packed)), c.fields) << c.packed;
    EXPECT_EQ(PackZzbdSettings(Unpacked(3635)), 3635);
}

TEST(ZzbdSettings, PrecisionAboveThreeIsStoredAsThreeLeavingTheSideBits) {
    ZzbdSettings settings;
    // 5 is 101 in binary: packed without the cap it would leave 1 in the precision bits and spill
    // into bit 2, which belongs to the sides.
    settings.precision = 5;
    const int32_t packed = PackZzbdSettings(settings);
    EXPECT_EQ(packed & 3, 3);
    EXPECT_EQ(packed & 12, 0);
    EXPECT_EQ(Unpacked(packed).precision, 3);
}

TEST(ZzbdSettings, IniKeyMissingGivesTheDefaultsAndAWrittenRecordReadsBack) {
    host::TestSession session(VORL_HOST_DIR);
    const std::string ini = UseOwnIniFile(session);
    ZzbdSettings read;
    ASSERT_EQ(ReadZzbdSettings(ini.c_str(), read), STATUS_OK);
    // A missing key reads as 3635, with precision 3, and not as the constructed record, which
    // packs to 3825 with precision 1.
    EXPECT_EQ(Fields(read), Fields(Unpacked(3635)));
    EXPECT_EQ(std::string(AnnotationIniPath()), ini);

    ZzbdSettings changed;
    changed.leftSide = 1;
    changed.precision = 2;
    WriteZzbdSettings(ini.c_str(), changed);
    EXPECT_EQ(IniValue(ini, "Dimcoor"), std::to_string(PackZzbdSettings(changed)));
    ZzbdSettings again;
    ReadZzbdSettings(ini.c_str(), again);
    EXPECT_EQ(Fields(again), Fields(changed));

    SetIniValue(ini, "Dimcoor", "not a number");
    ReadZzbdSettings(ini.c_str(), again);
    // Text that is no number reads as a packed 0, not as the 3635 of a missing key, and replaces
    // what the record held before.
    EXPECT_EQ(Fields(again), Fields(Unpacked(0)));
}

} // namespace
