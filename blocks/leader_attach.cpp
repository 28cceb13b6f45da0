// QLATTACH, QLDETACHSET and QLATTACHSET: the association of leaders with their annotations (a
// multiline text, a tolerance or a block reference) as the drawing format records it: the leader's
// group 340 and 73 to 76, 40, 41, 211, 212, and the annotation's reactor naming the leader.
#include "dimension_lists.h"

#include <strings_dimensions.h>

#include <resource.h>

#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <cmath>
#include <cstring>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

// A list without a type string matches nothing.
bool TypeIs(const ResultBuffer* list, const char* type, bool ignoreCase) {
    const ResultBuffer* node = FindGroup(list, 0);
    if (!node || !node->value.string)
        return false;
    return ignoreCase ? CString(node->value.string).CompareNoCase(type) == 0
                      : std::strcmp(node->value.string, type) == 0;
}

enum class Pick { Chosen, Cancelled };

// Asks until an entity of one of the types is picked (case ignored); other types are reported.
Pick PickOfType(unsigned prompt, std::initializer_list<const char*> types, EntityName& entity) {
    // Escape is the one failure that ends the loop; a pick on empty space asks again.
    for (;;) {
        Point3 point = {};
        int status = sds_entsel(Text(prompt), &entity, point);
        if (status == STATUS_CANCEL)
            return Pick::Cancelled;
        if (status != STATUS_OK)
            continue;
        ResultBuffer* list = sds_entget(&entity);
        bool fits = false;
        for (const char* type : types)
            fits = fits || TypeIs(list, type, true);
        sds_relrb(list);
        if (fits)
            return Pick::Chosen;
        sds_printf("%s", (LPCTSTR)Text(IDS_LEADER_WRONG_TYPE));
    }
}

// Its result is what a cancelled command returns, so callers can return the call itself.
int Cancelled() {
    sds_printf("%s", (LPCTSTR)Text(IDS_FUNCTION_CANCELLED));
    sds_retvoid();
    return STATUS_ERROR;
}

// The node of the group in the list, made at the end when the list has none.
ResultBuffer* GroupOrNew(ResultBuffer*& list, int code) {
    if (ResultBuffer* node = FindGroup(list, code))
        return node;
    // The list comes by reference because appending to an empty one changes its head. The result
    // is null only when no node could be made, and the setters below then leave the list as it is.
    ResultBuffer* node = sds_newrb(code);
    if (node)
        AppendResultBuffer(&list, node);
    return node;
}

void SetShort(ResultBuffer*& list, int code, short value) {
    if (ResultBuffer* node = GroupOrNew(list, code))
        node->value.integer = value;
}

void SetReal(ResultBuffer*& list, int code, double value) {
    if (ResultBuffer* node = GroupOrNew(list, code))
        node->value.real = value;
}

// Writes x and y alone; a node that is already there keeps its z.
void SetPlanePoint(ResultBuffer*& list, int code, double x, double y) {
    if (ResultBuffer* node = GroupOrNew(list, code)) {
        node->value.point[0] = x;
        node->value.point[1] = y;
    }
}

// The leader's last vertex: the last group 10 of the first run of them.
ResultBuffer* LastVertex(ResultBuffer* list) {
    // The walk stops at the first node with another code, so for 10, 10, 10, 340 it returns the
    // third node. The result points into the list, so writing to it moves the leader's end; it is
    // null without a group 10.
    ResultBuffer* vertex = FindGroup(list, 10);
    while (vertex && vertex->next && vertex->next->type == 10)
        vertex = vertex->next;
    return vertex;
}

// Zero on failure, which makes Attach put the vertex level with the insertion point. The absolute
// value makes the order of the two corners irrelevant.
double TextBoxHeight(const ResultBuffer* annotation) {
    Point3 lower = {}, upper = {};
    if (sds_textbox(annotation, lower, upper) != STATUS_OK)
        return 0;
    return std::fabs(upper[1] - lower[1]);
}

// Names the leader in the annotation's reactors, once.
void AddReactor(ResultBuffer* annotation, const EntityName& leader) {
    ResultBuffer* opener = nullptr;
    // Other applications' 102 groups are passed over; the reactor list is recognised by its exact
    // opening string.
    for (ResultBuffer* node = annotation; node; node = node->next) {
        if (node->type == 102 && node->value.string &&
            std::strcmp(node->value.string, "{ACAD_REACTORS") == 0) {
            opener = node;
            break;
        }
    }
    if (opener) {
        // The reactors are the unbroken run of 330s behind the opening string. A leader found
        // there ends the function, so attaching again adds no duplicate.
        for (const ResultBuffer* node = opener->next; node && node->type == 330; node = node->next) {
            if (node->value.name.word[0] == leader.word[0] && node->value.name.word[1] == leader.word[1])
                return;
        }
        ResultBuffer* reactor = sds_buildlist(330, &leader, 0);
        reactor->next = opener->next;
        opener->next = reactor;
        return;
    }
    // A new reactor group belongs near the head of the list, behind the handle (5), or behind the
    // type (0) when there is no handle. With neither, the annotation stays unchanged.
    ResultBuffer* after = FindGroup(annotation, 5);
    if (!after)
        after = FindGroup(annotation, 0);
    ResultBuffer* reactors = sds_buildlist(102, "{ACAD_REACTORS", 330, &leader, 102, "}", 0);
    if (!after || !reactors) {
        sds_relrb(reactors);
        return;
    }
    // The built list has three nodes, so next->next is the closing "}". Its link to the rest must
    // be set before `after` is redirected, or the rest would be lost: 0, 5, 100 becomes 0, 5, 102,
    // 330, 102, 100.
    reactors->next->next->next = after->next;
    after->next = reactors;
}

// Makes the leader's group 340 name the annotation and describes the annotation in the leader.
void Attach(ResultBuffer*& leader, ResultBuffer* annotation, const EntityName& leaderName) {
    // Group -1 is the annotation's own entity name, the value that the leader's 340 has to carry.
    const ResultBuffer* self = FindGroup(annotation, -1);
    if (ResultBuffer* reference = GroupOrNew(leader, 340); reference && self)
        reference->value.name = self->value.name;
    int dimtad = GetSysVarInt("dimtad");
    bool mtext = TypeIs(annotation, "MTEXT", false);
    double height = mtext ? TextBoxHeight(annotation) : 0.0;
    const ResultBuffer* insertion = FindGroup(annotation, 10);
    ResultBuffer* vertex = LastVertex(leader);
    if (vertex && insertion) {
        // For an insertion point (10, 5) and dimtad 0 the leader ends at (9.375, 5). With another
        // dimtad and a text box 2.5 high it ends at (10, 2.5). For a tolerance or a block the
        // height is 0, so the second case ends exactly on the insertion point.
        vertex->value.point[0] = insertion->value.point[0] - (dimtad == 0 ? 0.625 : 0.0);
        vertex->value.point[1] = insertion->value.point[1] - (dimtad == 0 ? 0.0 : height);
    }
    const ResultBuffer* direction = FindGroup(annotation, 11);
    // Group 73 tells the kind of annotation: 0 text, 1 tolerance, 2 block reference, and 3 for
    // none, which Detach writes. Group 75 tells whether there is a hookline and 74 its direction.
    if (mtext) {
        SetShort(leader, 73, 0);
        SetShort(leader, 75, 1);
        SetShort(leader, 74, 0);
        // The text's extents (43 high, 42 wide) become the leader's 40 and 41. If the text lacks
        // one of them, the leader keeps its former value.
        if (const ResultBuffer* textHeight = FindGroup(annotation, 43))
            SetReal(leader, 40, textHeight->value.real);
        if (const ResultBuffer* width = FindGroup(annotation, 42))
            SetReal(leader, 41, width->value.real);
        if (direction)
            SetPlanePoint(leader, 211, direction->value.point[0], direction->value.point[1]);
    } else if (TypeIs(annotation, "TOLERANCE", false)) {
        SetShort(leader, 73, 1);
        SetShort(leader, 74, 1);
        SetShort(leader, 75, 0);
        if (direction)
            SetPlanePoint(leader, 211, direction->value.point[0], direction->value.point[1]);
    } else if (TypeIs(annotation, "INSERT", false)) {
        SetShort(leader, 73, 2);
        // The offset is taken from the vertex as already moved above, so the order matters: with
        // dimtad 0 it is (-0.625, 0), otherwise (0, 0).
        if (vertex && insertion)
            SetPlanePoint(leader, 212, vertex->value.point[0] - insertion->value.point[0],
                          vertex->value.point[1] - insertion->value.point[1]);
    }
    // Up to here only the lists in memory have changed; the caller writes both back.
    AddReactor(annotation, leaderName);
}

// The node alone proves nothing, because Detach leaves a 340 with a null name behind.
bool HasAnnotation(const ResultBuffer* leader) {
    const ResultBuffer* reference = FindGroup(leader, 340);
    return reference && !IsNullName(reference->value.name);
}

// The leaders among the objects the user selects. STATUS_CANCEL after Escape (with its message),
// STATUS_ERROR when the selection failed otherwise.
int SelectLeaders(SelectionSetName& leaders, bool& any) {
    SelectionSetName chosen = {};
    int status = sds_ssget(nullptr, nullptr, nullptr, nullptr, &chosen);
    if (status == STATUS_CANCEL) {
        sds_printf("%s", (LPCTSTR)Text(IDS_FUNCTION_CANCELLED));
        return STATUS_CANCEL;
    }
    if (status != STATUS_OK)
        return STATUS_ERROR;
    any = false;
    EntityName entity = {};
    for (int32_t i = 0; sds_ssname(&chosen, i, &entity) == STATUS_OK; ++i) {
        ResultBuffer* list = sds_entget(&entity);
        if (TypeIs(list, "LEADER", false)) {
            // The first leader is added to no set, which creates `leaders`; later ones extend it.
            // The set therefore exists only when `any` is true, and the caller must not use or
            // free it otherwise.
            sds_ssadd(&entity, any ? &leaders : nullptr, &leaders);
            any = true;
        }
        sds_relrb(list);
    }
    sds_ssfree(&chosen);
    return STATUS_OK;
}

void PrintCounts(int leaders, int attached) {
    sds_printf("%s%d", (LPCTSTR)Text(IDS_LEADER_UNLOCKED), leaders);
    sds_printf("%s%d", (LPCTSTR)Text(IDS_LEADER_ATTACHED), attached);
}

// Runs `visit` over the selected leaders and prints their number and what it counted.
template <typename Visit>
int ForSelectedLeaders(Visit visit) {
    // Escape makes the command return STATUS_ERROR, while another failed selection ends it quietly
    // with STATUS_OK and no counts. A selection without leaders still prints 0 and 0.
    SelectionSetName leaders = {};
    bool any = false;
    int status = SelectLeaders(leaders, any);
    if (status == STATUS_CANCEL)
        return STATUS_ERROR;
    if (status != STATUS_OK)
        return STATUS_OK;
    int32_t count = 0;
    int counted = 0;
    if (any) {
        sds_sslength(&leaders, &count);
        EntityName entity = {};
        // `visit` answers whether the leader counts: three leaders of which one qualifies print 3
        // and 1.
        for (int32_t i = 0; i < count && sds_ssname(&leaders, i, &entity) == STATUS_OK; ++i)
            counted += visit(entity) ? 1 : 0;
        sds_ssfree(&leaders);
    }
    PrintCounts(count, counted);
    return STATUS_OK;
}

int CountVertices(const ResultBuffer* list) {
    int vertices = 0;
    for (const ResultBuffer* node = list; node; node = node->next)
        vertices += node->type == 10 ? 1 : 0;
    return vertices;
}

// Takes the last vertex out of the leader's list.
void DropLastVertex(ResultBuffer* list) {
    ResultBuffer* before = nullptr;
    // Remembers the node in front of the last group 10, since unlinking needs the predecessor. The
    // head is never removed, so the caller's list pointer stays valid.
    for (ResultBuffer* node = list; node && node->next; node = node->next) {
        if (node->next->type == 10)
            before = node;
    }
    if (!before)
        return;
    ResultBuffer* last = before->next;
    before->next = last->next;
    // Releasing a node releases the chain behind it, so the node is cut off first.
    last->next = nullptr;
    sds_relrb(last);
}

// Detaches one leader's annotation; true when it had one and the host took the change.
bool Detach(const EntityName& entity) {
    ResultBuffer* list = sds_entget(&entity);
    bool attached = HasAnnotation(list);
    if (attached) {
        // The hookline flag has to be read before group 75 is cleared below.
        ResultBuffer* hookline = FindGroup(list, 75);
        bool hadHookline = hookline && hookline->value.integer == 1;
        // HasAnnotation has just found this node, so it can be used without a null test.
        FindGroup(list, 340)->value.name = {};
        SetShort(list, 73, 3);
        SetShort(list, 75, 0);
        // The vertex count stays the number of vertices: the hookline's vertex goes with it.
        if (hadHookline && CountVertices(list) >= 3) {
            DropLastVertex(list);
            if (ResultBuffer* count = FindGroup(list, 76))
                count->value.integer = static_cast<short>(CountVertices(list));
        }
        // From here the result means that the change was written, so the printed count leaves out
        // leaders the host refused.
        attached = sds_entmod(list) == STATUS_OK;
    }
    sds_relrb(list);
    return attached;
}

} // namespace

extern "C" int c_qlattach(ResultBuffer*) {
    EntityName leaderName = {}, annotationName = {};
    if (PickOfType(IDS_LEADER_PICK, {"LEADER"}, leaderName) == Pick::Cancelled)
        return Cancelled();
    sds_redraw(&leaderName, 3);
    Pick annotationPick = PickOfType(IDS_LEADER_PICK_NOTE, {"MTEXT", "TOLERANCE", "INSERT"}, annotationName);
    // Mode 3 highlighted the leader and mode 4 ends that. It comes before the result is examined,
    // so that Escape does not leave the leader highlighted.
    sds_redraw(&leaderName, 4);
    if (annotationPick == Pick::Cancelled)
        return Cancelled();
    ResultBuffer* leader = sds_entget(&leaderName);
    ResultBuffer* annotation = sds_entget(&annotationName);
    // A leader that already has an annotation is left alone without a message.
    if (leader && annotation && !HasAnnotation(leader)) {
        // Attach edits `leader` in place, so a second reading keeps the old state for taking the
        // change back. The annotation is written only after the leader was accepted.
        ResultBuffer* original = sds_entget(&leaderName);
        Attach(leader, annotation, leaderName);
        // Both entities change, or neither.
        if (sds_entmod(leader) == STATUS_OK && sds_entmod(annotation) != STATUS_OK)
            sds_entmod(original);
        sds_relrb(original);
    }
    sds_relrb(leader);
    sds_relrb(annotation);
    sds_retvoid();
    return STATUS_OK;
}

extern "C" int c_qlattachset(ResultBuffer*) {
    // Changes no entity: it reports how many of the selected leaders have an annotation.
    return ForSelectedLeaders([](const EntityName& entity) {
        ResultBuffer* list = sds_entget(&entity);
        bool attached = HasAnnotation(list);
        sds_relrb(list);
        return attached;
    });
}

// Here the second printed number is that of the leaders actually detached.
extern "C" int c_qldetachset(ResultBuffer*) { return ForSelectedLeaders(Detach); }
