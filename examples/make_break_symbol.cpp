// Makes the default break symbol drawing "BRKLINE.DWG" of BREAKLINE through the host's own
// interface: a zigzag polyline on layer 0 running from (0,0) to (1,0), and the two POINT markers on
// "DEFPOINTS" at its ends that say where the symbol meets the break line. Drawings are DXF text
// whatever their extension, since the host reads no DWG.
//
//   make_break_symbol OUT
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
        std::fprintf(stderr, "make_break_symbol: %s refused\n", what);
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_break_symbol OUT\n");
        return 2;
    }
    host::Session& session = host::Session::Get();
    session.NewDrawing();
    Make(sds_buildlist(TYPE_GROUP0, "LAYER", 2, "DEFPOINTS", 70, 0, 62, 7, 6, "CONTINUOUS", 0), "layer");
    Point3 zigzag[] = {{0, 0, 0}, {0.3, 0, 0}, {0.4, 0.5, 0}, {0.6, -0.5, 0}, {0.7, 0, 0}, {1, 0, 0}};
    Make(sds_buildlist(TYPE_GROUP0, "LWPOLYLINE", 8, "0", 90, static_cast<int32_t>(6), 70, 0, 10, zigzag[0],
                       10, zigzag[1], 10, zigzag[2], 10, zigzag[3], 10, zigzag[4], 10, zigzag[5], 0),
         "zigzag");
    for (const double* marker : {zigzag[0], zigzag[5]})
        Make(sds_buildlist(TYPE_GROUP0, "POINT", 8, "DEFPOINTS", 10, marker, 0), "marker");
    std::string error;
    if (!host::WriteDxfFile(*session.active(), argv[1], &error)) {
        std::fprintf(stderr, "make_break_symbol: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
