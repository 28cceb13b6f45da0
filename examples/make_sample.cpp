// Makes the sample drawing of the quick start through the host's own interface: a small floor
// plan with layers (one locked, one off, one frozen), texts in two scripts, a door block with
// attributes and its references, dimensions and a leader, light and heavy polylines, a spline and an
// ellipse, and extended data, so that every command family finds something to work on.
//
//   make_sample OUT.dxf
#include "host/dxf.h"
#include "host/session.h"

#include <sds.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Makes an entity or record from a list built with sds_buildlist; stops the program on a refusal,
// since the sample is the project's own and must be complete.
EntityName Make(ResultBuffer* list, const char* what) {
    EntityName name{{0, 0}};
    int status = sds_entmakex(list, &name);
    sds_relrb(list);
    if (status != STATUS_OK) {
        ResultBuffer errno_{};
        sds_getvar("ERRNO", &errno_);
        std::fprintf(stderr, "make_sample: %s refused (ERRNO %d)\n", what, errno_.value.integer);
        std::exit(1);
    }
    return name;
}

void Layer(const char* name, int colour, const char* linetype, int flags) {
    Make(sds_buildlist(TYPE_GROUP0, "LAYER", 2, name, 70, flags, 62, colour, 6, linetype, 0), name);
}

void Line(const char* layer, double x1, double y1, double x2, double y2) {
    Point3 from = {x1, y1, 0};
    Point3 to = {x2, y2, 0};
    Make(sds_buildlist(TYPE_GROUP0, "LINE", 8, layer, 10, from, 11, to, 0), "line");
}

void Text(const char* layer, const char* contents, double x, double y, double height, double rotation = 0) {
    Point3 at = {x, y, 0};
    Make(sds_buildlist(TYPE_GROUP0, "TEXT", 8, layer, 10, at, 40, height, 50, rotation, 1, contents, 0),
         contents);
}

// A linear dimension along x between two points, with its block of lines and the measurement.
void Dimension(const char* layer, double x1, double x2, double y, double lineY) {
    Point3 origin = {0, 0, 0};
    Make(sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "*D", 70, 1, 10, origin, 0), "dimension block");
    Line(layer, x1, y, x1, lineY);
    Line(layer, x2, y, x2, lineY);
    Line(layer, x1, lineY, x2, lineY);
    char measurement[32];
    std::snprintf(measurement, sizeof measurement, "%g", std::fabs(x2 - x1));
    Point3 middle = {(x1 + x2) / 2, lineY + 1, 0};
    Make(sds_buildlist(TYPE_GROUP0, "MTEXT", 8, layer, 10, middle, 40, 2.5, 71, 8, 1, measurement, 0),
         "measure");
    EntityName block = Make(sds_buildlist(TYPE_GROUP0, "ENDBLK", 0), "dimension block end");
    ResultBuffer* read = sds_entget(&block);
    std::string blockName;
    for (ResultBuffer* node = read; node; node = node->next)
        if (node->type == 2)
            blockName = node->value.string;
    sds_relrb(read);
    Point3 line = {x2, lineY, 0};
    Point3 text = {(x1 + x2) / 2, lineY + 1, 0};
    Point3 first = {x1, y, 0};
    Point3 second = {x2, y, 0};
    Make(sds_buildlist(TYPE_GROUP0, "DIMENSION", 8, layer, 2, blockName.c_str(), 3, "Standard", 10, line, 11,
                       text, 70, 32, 13, first, 14, second, 50, 0.0, 0),
         "dimension");
}

void Door(double x, double y, double rotation, const char* number, const char* width) {
    Point3 at = {x, y, 0};
    Point3 numberAt = {x + 4, y + 2, 0};
    Point3 widthAt = {x + 4, y - 1, 0};
    Make(sds_buildlist(TYPE_GROUP0, "INSERT", 8, "DOORS", 2, "DOOR", 10, at, 50, rotation, 66, 1, 0), "door");
    Make(sds_buildlist(TYPE_GROUP0, "ATTRIB", 8, "DOORS", 10, numberAt, 40, 2.0, 1, number, 2, "NUMBER", 70,
                       0, 0),
         "door number");
    Make(sds_buildlist(TYPE_GROUP0, "ATTRIB", 8, "DOORS", 10, widthAt, 40, 2.0, 1, width, 2, "WIDTH", 70, 0,
                       0),
         "door width");
    Make(sds_buildlist(TYPE_GROUP0, "SEQEND", 0), "door end");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample OUT.dxf\n");
        return 2;
    }
    host::Session& session = host::Session::Get();
    session.NewDrawing();
    Point3 origin = {0, 0, 0};

    Make(sds_buildlist(TYPE_GROUP0, "LTYPE", 2, "DASHED", 3, "Dashed __ __ __", 72, 65, 73, 2, 40, 9.0, 49,
                       6.0, 74, 0, 49, -3.0, 74, 0, 0),
         "linetype");
    Layer("WALLS", 1, "Continuous", 0);
    Layer("DOORS", 3, "Continuous", 0);
    Layer("TEXT", 7, "Continuous", 0);
    Layer("DIMS", 4, "Continuous", 0);
    Layer("FURNITURE", 6, "DASHED", 0);
    Layer("GRID", 8, "Continuous", 4);    // locked
    Layer("墙体", 2, "Continuous", 0);    // a layer with a Chinese name
    Layer("HIDDEN", -5, "Continuous", 0); // off
    Layer("FROZEN", 5, "Continuous", 1);
    Make(sds_buildlist(TYPE_GROUP0, "STYLE", 2, "Notes", 3, "txt", 4, "gbcbig.shx", 40, 0.0, 41, 0.8, 0),
         "style");

    // The door: a leaf, its swing and two attributes.
    Make(sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "DOOR", 70, 2, 10, origin, 0), "door block");
    Line("0", 0, 0, 9, 0);
    Make(sds_buildlist(TYPE_GROUP0, "ARC", 8, "0", 10, origin, 40, 9.0, 50, 0.0, 51, M_PI / 2, 0), "swing");
    Point3 tagAt = {4, 2, 0};
    Point3 widthAt = {4, -1, 0};
    Make(sds_buildlist(TYPE_GROUP0, "ATTDEF", 8, "0", 10, tagAt, 40, 2.0, 1, "D?", 2, "NUMBER", 3,
                       "Door number", 70, 0, 0),
         "number attribute");
    Make(sds_buildlist(TYPE_GROUP0, "ATTDEF", 8, "0", 10, widthAt, 40, 2.0, 1, "900", 2, "WIDTH", 3,
                       "Door width", 70, 0, 0),
         "width attribute");
    Make(sds_buildlist(TYPE_GROUP0, "ENDBLK", 0), "door block end");

    // Walls: the outline as a closed light polyline, a partition as a heavy one, the grid lines.
    Point3 corners[] = {{0, 0, 0}, {120, 0, 0}, {120, 80, 0}, {0, 80, 0}};
    Make(sds_buildlist(TYPE_GROUP0, "LWPOLYLINE", 8, "WALLS", 70, 1, 43, 0.5, 10, corners[0], 10, corners[1],
                       10, corners[2], 10, corners[3], 0),
         "outline");
    Make(sds_buildlist(TYPE_GROUP0, "POLYLINE", 8, "墙体", 70, 0, 0), "partition");
    Point3 partition[] = {{60, 0, 0}, {60, 35, 0}, {75, 50, 0}, {75, 80, 0}};
    for (Point3& vertex : partition)
        Make(sds_buildlist(TYPE_GROUP0, "VERTEX", 8, "墙体", 10, vertex, 0), "partition vertex");
    Make(sds_buildlist(TYPE_GROUP0, "SEQEND", 8, "墙体", 0), "partition end");
    for (double x = 0; x <= 120; x += 40)
        Line("GRID", x, -10, x, 90);

    Door(20, 0, 0, "D1", "900");
    Door(60, 40, M_PI / 2, "D2", "800");
    Door(100, 80, M_PI, "D3", "900");

    // Rooms and notes.
    Text("TEXT", "LIVING ROOM", 20, 40, 3.5);
    Text("TEXT", "客厅", 20, 35, 3.5);
    Text("TEXT", "BEDROOM 1", 85, 60, 3.5);
    Text("TEXT", "卧室", 85, 55, 3.5);
    Text("TEXT", "N", 130, 70, 5, M_PI / 6);
    Point3 notesAt = {125, 30, 0};
    Make(sds_buildlist(TYPE_GROUP0, "MTEXT", 8, "TEXT", 7, "Notes", 10, notesAt, 40, 2.5, 41, 40.0, 71, 1, 1,
                       "NOTES:\\P1. All walls 240 thick.\\P2. 门高 2100.", 0),
         "notes");
    Text("HIDDEN", "hidden note", 5, 5, 2.5);
    Text("FROZEN", "frozen note", 5, 10, 2.5);

    // Furniture with extended data naming its supplier.
    sds_regapp("VORL_SAMPLE");
    Point3 table = {30, 55, 0};
    Make(sds_buildlist(TYPE_GROUP0, "CIRCLE", 8, "FURNITURE", 10, table, 40, 6.0, -3, 1001, "VORL_SAMPLE",
                       1000, "table", 1070, 4, 0),
         "table");
    Point3 bed[] = {{85, 20, 0}, {105, 20, 0}, {105, 40, 0}, {85, 40, 0}};
    Make(sds_buildlist(TYPE_GROUP0, "LWPOLYLINE", 8, "FURNITURE", 70, 1, 10, bed[0], 10, bed[1], 10, bed[2],
                       10, bed[3], 0),
         "bed");

    // A leader pointing at the table with its note, a spline and an ellipse for the curve tools.
    Point3 leaderPoints[] = {{36, 60, 0}, {45, 70, 0}, {55, 70, 0}};
    Make(sds_buildlist(TYPE_GROUP0, "LEADER", 8, "DIMS", 3, "Standard", 71, 1, 72, 0, 73, 3, 74, 1, 75, 0, 40,
                       0.0, 41, 0.0, 76, 3, 10, leaderPoints[0], 10, leaderPoints[1], 10, leaderPoints[2], 0),
         "leader");
    Point3 leaderNote = {56, 71, 0};
    Text("DIMS", "TABLE", leaderNote[0], leaderNote[1], 2.5);
    Point3 control[] = {{130, 0, 0}, {140, 10, 0}, {150, -5, 0}, {160, 5, 0}};
    Make(sds_buildlist(TYPE_GROUP0, "SPLINE", 8, "FURNITURE", 70, 8, 71, 3, 72, 8, 73, 4, 74, 0, 42, 1e-10,
                       43, 1e-10, 40, 0.0, 40, 0.0, 40, 0.0, 40, 0.0, 40, 1.0, 40, 1.0, 40, 1.0, 40, 1.0, 10,
                       control[0], 10, control[1], 10, control[2], 10, control[3], 0),
         "spline");
    Point3 centre = {30, 20, 0};
    Point3 major = {8, 0, 0};
    Make(sds_buildlist(TYPE_GROUP0, "ELLIPSE", 8, "FURNITURE", 10, centre, 11, major, 40, 0.5, 41, 0.0, 42,
                       2 * M_PI, 0),
         "rug");

    Dimension("DIMS", 0, 60, 0, -15);
    Dimension("DIMS", 60, 120, 0, -15);

    std::string error;
    if (!host::WriteDxfFile(*session.active(), argv[1], &error)) {
        std::fprintf(stderr, "make_sample: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
