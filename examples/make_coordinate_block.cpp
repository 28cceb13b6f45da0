// Makes the coordinate annotation's block drawing "dedodeDoz/_dimzb1.dwg" through the host's own
// interface: base point (0,0), where the leader ends; a line from (0,0) to (24,0); the attribute
// definition "UPPER" bottom-left aligned on the line, then "LOWER" top-left aligned under it, both
// of height 3 and placed by their alignment point (group 11). Drawings are DXF text whatever their
// extension, since the host reads no DWG.
//
//   make_coordinate_block OUT
#include "host/dxf.h"
#include "host/session.h"

#include <sds.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Make(ResultBuffer* list, const char* what) {
    int status = sds_entmake(list);
    sds_relrb(list);
    if (status != STATUS_OK) {
        std::fprintf(stderr, "make_coordinate_block: %s refused\n", what);
        std::exit(1);
    }
}

// An attribute definition of height 3, left aligned at `at` with the vertical justification.
void AttributeDefinition(const char* tag, const char* prompt, const Point3 at, int vertical) {
    Make(sds_buildlist(TYPE_GROUP0, "ATTDEF", 8, "0", 10, at, 40, 3.0, 1, "", 3, prompt, 2, tag, 70, 0, 72, 0,
                       11, at, 74, vertical, 0),
         tag);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_coordinate_block OUT\n");
        return 2;
    }
    host::Session& session = host::Session::Get();
    session.NewDrawing();
    Point3 start = {0, 0, 0}, end = {24, 0, 0}, upper = {1, 1, 0}, lower = {1, -1, 0};
    Make(sds_buildlist(TYPE_GROUP0, "LINE", 8, "0", 10, start, 11, end, 0), "line");
    AttributeDefinition("UPPER", "UPPER", upper, 1);
    AttributeDefinition("LOWER", "LOWER", lower, 3);
    std::string error;
    if (!host::WriteDxfFile(*session.active(), argv[1], &error)) {
        std::fprintf(stderr, "make_coordinate_block: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
