// MOCORO: moves, copies, rotates and scales one selection in any order about one base point, which
// a temporary POINT marks in the drawing. Each action is the host's own command after a drag; the
// command's undo groups nest, one per action, so "B" takes back the last action and one U the run.
#include "drag_contract.h"
#include "draw_strings.h"
#include "draw_support.h"

#include <toolbelt/command_guard.h>
#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>

#include <resource.h>

#include <cmath>
#include <cstring>

namespace {

// The base point and the last rubber-band line of the current drag; the host calls the callbacks
// with nothing of the caller's.
RubberBand g_mocoroDrag;

// The turn is the direction from the base point to the cursor, in radians, so a cursor straight
// above the base previews a quarter turn. DegreesOf takes the same angle for the command itself.
void FillRotation(TransformMatrix matrix, const Point3 base, const Point3 target) {
    SetRotationMatrix(matrix, base, sds_angle(base, target));
}

// The distance to the cursor is the factor itself: a cursor 2.5 units from the base previews the
// selection at 2.5 times its size. DistanceOf hands the command the same measure.
void FillScale(TransformMatrix matrix, const Point3 base, const Point3 target) {
    SetScaleMatrix(matrix, base, sds_distance(base, target));
}

int MoveDragCallback(Point3 cursor, TransformMatrix matrix) {
    return FollowDrag(g_mocoroDrag, cursor, matrix, FillDisplacement);
}

int RotateDragCallback(Point3 cursor, TransformMatrix matrix) {
    return FollowDrag(g_mocoroDrag, cursor, matrix, FillRotation);
}

int ScaleDragCallback(Point3 cursor, TransformMatrix matrix) {
    return FollowDrag(g_mocoroDrag, cursor, matrix, FillScale);
}

// The undo groups the command opened, all closed before it returns.
class UndoGroups {
public:
    void Open(const char* option) {
        SendUndo("Undo", option);
        ++open_;
    }
    // Sends one End for each Open. A run with two actions has opened four groups (one in c_mocoro,
    // one in the loop, one per action) and needs four Ends. The counter ends at zero, so a second
    // call would send nothing.
    void CloseAll() {
        for (; open_ > 0; --open_)
            SendUndo("Undo", "E");
    }

private:
    int open_ = 0;
};

void SetShortVariable(const char* name, short value) {
    ResultBuffer* list = sds_buildlist(TYPE_SHORT, value, 0);
    sds_setvar(name, list);
    sds_relrb(list);
}

// The POINT that marks the base point; its group 10 holds the point in world coordinates.
class BaseMarker {
public:
    explicit BaseMarker(const Point3 base) {
        Point3 world;
        UcsToWcs(base, world);
        list_ = sds_buildlist(TYPE_GROUP0, "POINT", 10, world, 0);
        // True only when the list was built and the host accepted it, so the destructor does not
        // erase by a name that was never filled.
        made_ = list_ && sds_entmakex(list_, &name_) == STATUS_OK;
    }
    ~BaseMarker() {
        if (made_)
            sds_entdel(&name_);
        sds_relrb(list_);
    }
    // A copy would release the same list twice and call sds_entdel twice on one point; on an
    // erased entity that call restores it.
    BaseMarker(const BaseMarker&) = delete;
    BaseMarker& operator=(const BaseMarker&) = delete;

    // Changes the existing POINT in place, so name_ stays valid for Read and for the destructor. A
    // marker that cannot be read is left alone.
    void MoveTo(const Point3 base) {
        ResultBuffer* data = sds_entget(&name_);
        if (!data)
            return;
        if (ResultBuffer* point = FindGroup(data, 10)) {
            UcsToWcs(base, point->value.point);
            sds_entmod(data);
        }
        sds_relrb(data);
    }
    // The marker's point in the UCS; false when the marker cannot be read.
    bool Read(Point3 base) const {
        ResultBuffer* data = sds_entget(&name_);
        const ResultBuffer* point = FindGroup(data, 10);
        // Must come before the release below, because point aims into data. Without a group 10 the
        // caller's base keeps its value.
        if (point)
            WcsToUcs(point->value.point, base);
        sds_relrb(data);
        return point != nullptr;
    }

private:
    ResultBuffer* list_ = nullptr;
    EntityName name_ = {};
    bool made_ = false;
};

void SendTransfer(const char* command, const SelectionSetName& selection, const Point3 base,
                  const Point3 to) {
    // The empty string ends the command's object prompt; the two points then answer its prompts
    // for the base and second point.
    sds_command(TYPE_STRING, command, TYPE_SELSET, &selection, TYPE_STRING, "", TYPE_POINT, base, TYPE_POINT,
                to, 0);
}

void SendTurn(const char* command, const SelectionSetName& selection, const Point3 base, double value) {
    sds_command(TYPE_STRING, command, TYPE_SELSET, &selection, TYPE_STRING, "", TYPE_POINT, base, TYPE_REAL,
                value, 0);
}

void MoveAction(const SelectionSetName& selection, Point3 base, BaseMarker& marker) {
    Point3 point;
    sds_initget(1, nullptr);
    int status = DragSelection(g_mocoroDrag, selection, DrawText(IDS_MOCORO_MOVE_POINT), MoveDragCallback,
                               base, point);
    if (status == STATUS_OK) {
        ApplyOrthoMode(base, point, point);
        // Needs the old base, so base is overwritten last. With base (0, 0) and a picked point
        // (10, 5) the selection moves by (10, 5) and base becomes (10, 5). Point3 is an array, so
        // the loop's own base changes with it.
        SendTransfer("MOVE", selection, base, point);
        marker.MoveTo(point);
        CopyPoint(base, point);
    }
}

// Copies placed from the same base point until Enter, Escape or eXit; Undo takes back the last one.
// The base point and the marker then go to the last copy kept.
void CopyAction(const SelectionSetName& selection, Point3 base, BaseMarker& marker) {
    int count = 0;
    ResultBuffer* placed = nullptr;
    for (;;) {
        Point3 point;
        // 136 is 128 + 8: typed text is let through and points outside the drawing limits are
        // accepted. Bit 1 is absent, so Enter is allowed and ends the copying.
        sds_initget(136, "Undo eXit");
        int status = DragSelection(g_mocoroDrag, selection, DrawText(IDS_MOCORO_COPY_POINT), MoveDragCallback,
                                   base, point);
        if (status == STATUS_OK) {
            ApplyOrthoMode(base, point, point);
            ++count;
            // The mark goes in before the copy, so that the "b" below stops just short of the
            // latest COPY and leaves the earlier ones.
            SendUndo("Undo", "m");
            SendTransfer("COPY", selection, base, point);
            // The points form a stack, newest first. After copies at A, B and C, one Undo drops C,
            // and leaving then puts base and marker at B.
            ResultBuffer* node = sds_newrb(TYPE_POINT);
            CopyPoint(node->value.point, point);
            node->next = placed;
            placed = node;
            continue;
        }
        if (status == STATUS_CANCEL || status == STATUS_NONE)
            break;
        if (status != STATUS_KEYWORD)
            continue;
        char word[SDS_MAX_ANSWER] = {};
        sds_getinput(word);
        if (std::strcmp(word, "Undo") == 0) {
            if (count >= 1) {
                SendUndo("Undo", "b");
                --count;
                ResultBuffer* head = placed;
                placed = head->next;
                // sds_relrb frees a whole chain, so the node is cut loose first; otherwise the
                // older points would go with it.
                head->next = nullptr;
                sds_relrb(head);
            }
        } else if (std::strcmp(word, "eXit") == 0) {
            break;
        }
    }
    // base waits until here because each copy is measured from the same point. With no copy left,
    // base and marker stay where they were.
    if (placed) {
        CopyPoint(base, placed->value.point);
        marker.MoveTo(base);
        sds_relrb(placed);
    }
}

// A turn or a scaling: by a dragged point, or by the number typed at the drag (an angle in degrees,
// a factor). `valueOf` turns the base and the point into the number; `accept` says whether it will do.
void TurnAction(const SelectionSetName& selection, const Point3 base, unsigned promptId,
                DragCallback callback, const char* command, double (*valueOf)(const Point3, const Point3),
                bool (*accept)(double)) {
    Point3 point;
    sds_initget(136, nullptr);
    int status = DragSelection(g_mocoroDrag, selection, DrawText(promptId), callback, base, point);
    double value = 0.0;
    if (status == STATUS_OK) {
        ApplyOrthoMode(base, point, point);
        value = valueOf(base, point);
    } else if (status == TYPE_STRING) {
        char text[SDS_MAX_ANSWER] = {};
        sds_getinput(text);
        // Mode 2 reads decimal text. Text that is no number ends the action without sending a
        // command.
        if (sds_distof(text, 2, &value) != STATUS_OK)
            return;
    } else {
        return;
    }
    // A drag that ends on the base point gives distance 0, which PositiveFactor turns down, so
    // SCALE is not started with it.
    if (accept(value))
        SendTurn(command, selection, base, value);
}

double DegreesOf(const Point3 base, const Point3 point) {
    return sds_angle(base, point) * 180.0 / 3.141592653589793;
}
double DistanceOf(const Point3 base, const Point3 point) { return sds_distance(base, point); }
bool AnyAngle(double) { return true; }
bool PositiveFactor(double factor) { return factor > 0; }

void MoveCopyRotateScaleLoop(const SelectionSetName& selection, UndoGroups& groups) {
    Point3 base;
    int status = sds_getpoint(nullptr, DrawText(IDS_BASE_POINT), base);
    if (status != STATUS_OK) {
        if (status == STATUS_CANCEL)
            sds_printf("%s", (LPCTSTR)DrawText(IDS_FUNCTION_CANCELLED));
        return;
    }
    ResultBuffer savedPointMode = {};
    sds_getvar("PDMODE", &savedPointMode);
    // PDMODE governs how points are drawn, so it changes before the marker is made and goes back
    // after the action loop.
    SetShortVariable("PDMODE", 66);
    groups.Open("be");
    {
        // The marker lives for this block only. It is erased at the closing brace, before c_mocoro
        // calls CloseAll, while the undo groups are still open.
        BaseMarker marker(base);
        bool moved = false;
        for (bool running = true; running;) {
            sds_initget(0, "Move Copy Rotate Scale Base Undo eXit");
            char word[SDS_MAX_ANSWER] = {};
            status = sds_getkword(DrawText(IDS_MOCORO_ACTION), word);
            if (status == STATUS_CANCEL)
                sds_printf("%s", (LPCTSTR)DrawText(IDS_FUNCTION_CANCELLED));
            if (status == STATUS_CANCEL || status == STATUS_NONE || status == STATUS_ERROR)
                break;
            if (status != STATUS_OK)
                continue;
            // The first letter is enough, since the seven keywords start with different ones; eXit
            // arrives here as 'E'.
            char action = static_cast<char>(sds_toupper(static_cast<unsigned char>(word[0])));
            // strchr also finds the terminating null, so an empty word would pass as an action
            // without the second test.
            if (std::strchr("MCRSB", action) && action != '\0') {
                groups.Open("be");
                moved = true;
            }
            switch (action) {
            case 'M':
                MoveAction(selection, base, marker);
                break;
            case 'C':
                CopyAction(selection, base, marker);
                break;
            case 'R':
                TurnAction(selection, base, IDS_MOCORO_ROTATE_POINT, RotateDragCallback, "ROTATE", DegreesOf,
                           AnyAngle);
                break;
            case 'S':
                TurnAction(selection, base, IDS_MOCORO_SCALE_POINT, ScaleDragCallback, "SCALE", DistanceOf,
                           PositiveFactor);
                break;
            case 'B': {
                Point3 point;
                // Anything but a point here, Enter included, ends the whole command and not just
                // this choice.
                if (sds_getpoint(nullptr, DrawText(IDS_BASE_POINT), point) != STATUS_OK) {
                    running = false;
                    break;
                }
                CopyPoint(base, point);
                marker.MoveTo(base);
                break;
            }
            case 'U':
                // One Undo is let through after an action; a second in a row does nothing. The
                // base is then read from the marker, which lies in the drawing and so follows the
                // undo, while the variable does not.
                if (moved) {
                    SendUndo("Undo", "B");
                    marker.Read(base);
                }
                moved = false;
                break;
            case 'E':
                running = false;
                break;
            default:
                break;
            }
        }
        sds_setvar("PDMODE", &savedPointMode);
    }
}

// Takes back the highlight of every object of the set.
void ShowNormally(const SelectionSetName& selection) {
    EntityName entity;
    for (int32_t i = 0; sds_ssname(&selection, i, &entity) == STATUS_OK; ++i)
        sds_redraw(&entity, 4);
}

} // namespace

extern "C" int c_mocoro(ResultBuffer*) {
    CCommandGuard guard;
    SetShortVariable("CMDECHO", 0);
    UndoGroups groups;
    groups.Open("BE");
    SelectionSetName selection = {};
    bool made = false;
    sds_initget(136, "ALL");
    int status = sds_ssget(nullptr, nullptr, nullptr, nullptr, &selection);
    if (status == STATUS_OK) {
        made = true;
        MoveCopyRotateScaleLoop(selection, groups);
    } else if (status == STATUS_CANCEL) {
        sds_printf("%s", (LPCTSTR)DrawText(IDS_FUNCTION_CANCELLED));
    } else if (status == STATUS_KEYWORD) {
        char word[SDS_MAX_ANSWER] = {};
        sds_getinput(word);
        if (std::strcmp(word, "ALL") == 0) {
            made = sds_ssget("X", nullptr, nullptr, nullptr, &selection) == STATUS_OK;
            // Stays 0 when the search fails, so a failed search and an empty set both end in the
            // "0 found" message.
            int32_t length = 0;
            if (made)
                sds_sslength(&selection, &length);
            if (length == 0)
                sds_printf("%s%d%s", (LPCTSTR)DrawText(IDS_FOUND), 0, (LPCTSTR)DrawText(IDS_FOUND_COUNT));
            else
                MoveCopyRotateScaleLoop(selection, groups);
        }
    }
    // Comes after the loop on each path, cancelled or not, so that no undo group outlives the
    // command.
    groups.CloseAll();
    if (made) {
        ShowNormally(selection);
        sds_ssfree(&selection);
    }
    return STATUS_OK;
}
