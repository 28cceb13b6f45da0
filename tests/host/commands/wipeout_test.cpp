// WIPEOUT: the boundary an independent reader gives back from the saved file, the file passing its
// auditor, the frames setting in the drawing's wipeout variables, and the refusal in release 12.
#include "../host_test_support.h"
#include "command_test_support.h"

#include "host/dxf.h"
#include "host/session.h"
#include "standin/testfiles.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>

namespace host::testing {
namespace {

using ::testing::HasSubstr;

// Drives the WIPEOUT command through the fixture's Run and Words and checks what it leaves in the
// live database, in a saved DXF file and in the transcript. In the boundary test, Saved writes the
// current drawing to a temporary file, and that one path goes to BoundariesRead, where ezdxf reads
// it back, and to the auditor. The file must therefore be removed only after both have run. The
// other tests stay within the process: they look at the stored frames setting, at the last entity,
// or at the drawing's image before and after a refused command.
class WipeoutTest : public CommandTest {
protected:
    std::string Saved() {
        // The process id keeps test processes running side by side apart; two calls within one
        // process get the same path.
        std::string path =
            (std::filesystem::temp_directory_path() / ("wipeout-" + std::to_string(::getpid()) + ".dxf"))
                .string();
        std::string error;
        EXPECT_TRUE(WriteDxfFile(drawing(), path, &error)) << error;
        return path;
    }
};

// What the reader gives for the wipeouts of a file: each one's boundary as "x,y" points.
std::string BoundariesRead(const std::string& path) {
    // %g prints whole coordinates without a decimal part, so a corner at (1.0, 1.0) reads "1,1".
    // Each wipeout gives one line.
    std::string command = "/usr/bin/python3 -c \"import ezdxf,sys\n"
                          "doc = ezdxf.readfile(sys.argv[1])\n"
                          "for w in doc.modelspace().query('WIPEOUT'):\n"
                          "    print(' '.join('%g,%g' % (p.x, p.y) for p in w.boundary_path_wcs()))\" " +
                          path;
    return standin::RunCommand(command).output;
}

TEST_F(WipeoutTest, TheBoundaryComesBackFromTheSavedFileWhichPassesTheAuditor) {
    if (!HaveAuditor())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    ASSERT_EQ(Run({{TYPE_STRING, "WIPEOUT"},
                   PointItem(TYPE_POINT, 1, 1),
                   PointItem(TYPE_POINT, 5, 1),
                   PointItem(TYPE_POINT, 5, 3),
                   PointItem(TYPE_POINT, 2, 4),
                   {TYPE_STRING, ""}}),
              STATUS_OK);
    EntityName last = {};
    ASSERT_EQ(sds_entlast(&last), STATUS_OK);
    // The first word of an entity name carries the slot, so the cast leads straight to the
    // database object.
    EXPECT_EQ(Object(static_cast<Slot>(last.word[0])).type(), "WIPEOUT");
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
    std::string path = Saved();
    // Four corners went in, but five points come back: the reader closes the boundary by repeating
    // the first.
    EXPECT_EQ(BoundariesRead(path), "1,1 5,1 5,3 2,4 1,1\n");
    std::optional<Audit> audit = AuditDxf(path);
    ASSERT_TRUE(audit);
    EXPECT_EQ(audit->errors, 0) << audit->messages;
    std::filesystem::remove(path);
    ASSERT_EQ(Words({"U"}), STATUS_OK);
    // The type is looked up only when sds_entlast succeeds, because the undo may leave no last
    // entity to name.
    EXPECT_NE(sds_entlast(&last) == STATUS_OK ? Object(static_cast<Slot>(last.word[0])).type() : "",
              "WIPEOUT");
}

TEST_F(WipeoutTest, FramesAreKeptInTheWipeoutVariablesAndTwoPointsMakeNothing) {
    ASSERT_EQ(Words({"wipeout", "F", "OFF"}), STATUS_OK);
    Slot variables = drawing().DictionaryEntry(drawing().NamedObjectDictionary(), "ACAD_WIPEOUT_VARS");
    ASSERT_NE(variables, 0u);
    EXPECT_EQ(Object(variables).type(), "WIPEOUTVARIABLES");
    EXPECT_EQ(Object(variables).Find(70)->integer(), 0);
    ASSERT_EQ(Words({"wipeout", "F", "ON"}), STATUS_OK);
    // The slot found after OFF is used again here, so ON has to change the same object rather than
    // make a second one.
    EXPECT_EQ(Object(variables).Find(70)->integer(), 1);
    EXPECT_THAT(WriteDxf(drawing()), HasSubstr("WIPEOUTVARIABLES"));
    // Zeroed names keep the comparison below defined even if sds_entlast finds no entity to store.
    EntityName before = {};
    sds_entlast(&before);
    EXPECT_EQ(Run({{TYPE_STRING, "WIPEOUT"},
                   PointItem(TYPE_POINT, 1, 1),
                   PointItem(TYPE_POINT, 5, 1),
                   {TYPE_STRING, ""}}),
              STATUS_ERROR);
    EntityName after = {};
    sds_entlast(&after);
    EXPECT_EQ(after.word[0], before.word[0]) << "no new entity";
}

TEST_F(WipeoutTest, ReleaseTwelveDrawingGetsAMessageAndNoChange) {
    drawing().SetRelease(Release::R12);
    // The image is taken after the release is set, so that change does not count as a difference
    // made by the command.
    std::string before = DrawingImage(drawing());
    EXPECT_EQ(Words({"WIPEOUT", "F", "OFF"}), STATUS_ERROR);
    EXPECT_THAT(Transcript(), HasSubstr("A release 12 drawing keeps no wipeouts."));
    EXPECT_TRUE(SameImage(DrawingImage(drawing()), before));
}

} // namespace
} // namespace host::testing
