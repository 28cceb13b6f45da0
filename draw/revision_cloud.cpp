// REVCLOUD: a revision cloud laid down by moving the cursor along its outline. The host's polyline
// command runs in arc mode and gets one arc end after another, each arc of 110 degrees, while the
// command reads the user's raw input events; the cloud closes itself when the cursor comes back near
// its start. The arc spacing is kept in the ini file.
#include "draw_strings.h"
#include "draw_support.h"

#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>

#include <cmath>

namespace {

constexpr double kIncludedAngle = 110.0;
constexpr const char* kSpacingKey = "Draw-arcDist";

// Input events of sds_grread.
enum { kEventKey = 2, kEventPick = 3, kEventCursor = 5, kEventAuxiliary = 11, kEventButton = 12 };

// "cmdecho" and "plinewid" cleared for the run and put back on every way out.
class CloudVariables {
public:
    CloudVariables() : echo_(GetSysVarInt("cmdecho")), width_(GetSysVarReal("plinewid")) {
        SetSysVarInt("cmdecho", 0);
        SetSysVarReal("plinewid", 0.0);
    }
    ~CloudVariables() {
        SetSysVarInt("cmdecho", static_cast<short>(echo_));
        SetSysVarReal("plinewid", width_);
    }
    CloudVariables(const CloudVariables&) = delete;
    CloudVariables& operator=(const CloudVariables&) = delete;

private:
    int echo_;
    double width_;
};

// The spacing from the ini file, or half the drawing scale when none is stored.
double CloudSpacing(const CString& iniPath) {
    double stored = ReadDrawDistance(iniPath, kSpacingKey, "0", 0.0);
    return stored > 0 ? stored : 0.5 * DrawingScale();
}

CString Formatted(unsigned id, double value) {
    CString text;
    text.Format(DrawText(id), value);
    return text;
}

// The start point, after the Arc option when the user takes it. STATUS_OK with the point, else the
// command's result.
int AskStart(const CString& iniPath, double& spacing, Point3 start) {
    sds_initget(0, "Arc");
    int status = sds_getpoint(nullptr, DrawText(IDS_REVCLOUD_START), start);
    if (status == STATUS_CANCEL)
        return STATUS_CANCEL;
    if (status == STATUS_KEYWORD) {
        char word[SDS_MAX_ANSWER] = {};
        sds_getinput(word);
        if (CString(word).CompareNoCase("Arc") != 0)
            return STATUS_ERROR;
        double value = 0.0;
        sds_initget(6, nullptr);
        status = sds_getreal(Formatted(IDS_REVCLOUD_ASK_ARC, spacing), &value);
        if (status == STATUS_CANCEL)
            return STATUS_ERROR;
        if (status == STATUS_OK) {
            spacing = value;
            WriteDrawDistance(iniPath, kSpacingKey, value);
        }
        status = sds_getpoint(nullptr, DrawText(IDS_REVCLOUD_START_2), start);
    }
    return status == STATUS_OK ? STATUS_OK : STATUS_ERROR;
}

// The host's polyline command in arc mode while the cloud is drawn. Each arc is its angle, then its
// end, so that between arcs the command waits at its arc prompt, where Enter ends it and "cl" closes.
class CloudPolyline {
public:
    explicit CloudPolyline(const Point3 start) {
        open_ = sds_command(TYPE_STRING, "_.pline", TYPE_POINT, start, TYPE_STRING, "a", 0) == STATUS_OK;
    }
    // Ends it where it stands when nothing else did.
    ~CloudPolyline() { End(); }
    CloudPolyline(const CloudPolyline&) = delete;
    CloudPolyline& operator=(const CloudPolyline&) = delete;

    bool open() const { return open_; }
    // An arc to the point; false (and ended) when the host refused it.
    bool ArcTo(const Point3 point) {
        if (open_ &&
            sds_command(TYPE_STRING, "a", TYPE_REAL, kIncludedAngle, TYPE_POINT, point, 0) != STATUS_OK)
            open_ = false;
        return open_;
    }
    // A last arc back to the start, which closes the polyline.
    void Close(const Point3 start) {
        if (ArcTo(start))
            sds_command(TYPE_STRING, "cl", 0);
        open_ = false;
    }
    // A last arc to the point, then Enter.
    void EndAt(const Point3 point) {
        if (ArcTo(point))
            End();
    }
    void End() {
        if (open_)
            sds_command(TYPE_STRING, "", 0);
        open_ = false;
    }

private:
    bool open_ = false;
};

// The cursor or a pick at `point`: an arc end when it lies a spacing or more from the last one
// (exactly one spacing away while it lies less than two away); the cloud closes when that end
// comes back near the start. A pick places an arc end at its point when the distance placed none.
// False when the cloud has ended.
bool FollowCursor(CloudPolyline& cloud, const Point3 start, Point3 last, double spacing, Point3 point,
                  bool pick) {
    double distance = sds_distance(last, point);
    if (distance >= spacing) {
        if (static_cast<int>(distance / spacing) == 1)
            sds_polar(last, sds_angle(last, point), spacing, point);
        if (!cloud.ArcTo(point))
            return false;
        CopyPoint(last, point);
        if (sds_distance(start, point) + spacing / 10 < spacing) {
            cloud.Close(start);
            sds_prompt(DrawText(IDS_REVCLOUD_DONE));
            return false;
        }
        return true;
    }
    if (pick) {
        if (!cloud.ArcTo(point))
            return false;
        CopyPoint(last, point);
    }
    return true;
}

void DrawCloud(const Point3 start, double spacing) {
    CloudPolyline cloud(start);
    Point3 last;
    CopyPoint(last, start);
    ResultBuffer value = {};
    int type = 0;
    while (cloud.open()) {
        if (sds_grread(1, &type, &value) == STATUS_CANCEL)
            break;
        if (type == kEventPick || type == kEventCursor) {
            if (!FollowCursor(cloud, start, last, spacing, value.value.point, type == kEventPick))
                break;
        } else if (type == kEventAuxiliary) {
            sds_grread(1, &type, &value);
            if (type == kEventButton)
                break;
        } else if (type == kEventKey) {
            if (value.value.integer != 13 && value.value.integer != 32)
                continue;
            // The cloud ends at the next event's point, or at the last arc end when it has none.
            if (sds_grread(1, &type, &value) == STATUS_OK && (type == kEventPick || type == kEventCursor))
                cloud.EndAt(value.value.point);
            break;
        } else {
            sds_prompt(DrawText(IDS_REVCLOUD_MOVE));
            if (type == kEventButton)
                break;
        }
    }
}

} // namespace

extern "C" int c_revcloud(ResultBuffer*) {
    CloudVariables variables;
    sds_prompt(DrawText(IDS_REVCLOUD_TITLE));
    CString iniPath = DrawIniPath();
    double spacing = CloudSpacing(iniPath);
    sds_prompt(Formatted(IDS_REVCLOUD_SPACING, spacing));
    Point3 start;
    int status = AskStart(iniPath, spacing, start);
    if (status != STATUS_OK)
        return status;
    sds_prompt(DrawText(IDS_REVCLOUD_GUIDE));
    DrawCloud(start, spacing);
    return STATUS_OK;
}
