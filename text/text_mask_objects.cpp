// Making and removing the masks of texts through the host's mask, draw-order and group commands.
#include "text_mask_objects.h"

#include "text_geometry.h"
#include "text_mask_resources.h"
#include "text_selection.h"

#include <toolbelt/list_helpers.h>

#include <afx.h>

#include <cmath>
#include <cstring>

namespace {

// Given as the description of each new group. Removal goes by a group's members and does not read
// it.
const char kMaskGroupDescription[] = "文字屏蔽";

bool IsType(const ResultBuffer* list, const char* type) {
    const ResultBuffer* node = FindGroup(list, 0);
    return node && node->value.string && std::strcmp(node->value.string, type) == 0;
}

// The four corners of a text's mask in the UCS, in order around it: for a TEXT from the lower left
// corner, for an MTEXT from the upper left one. False when a group the layout needs is missing or the
// host gives no box.
bool MaskCorners(const EntityName& entity, ResultBuffer* list, double factor, Point3 corners[4]) {
    bool mtext = IsType(list, "MTEXT");
    const ResultBuffer* point = FindGroup(list, 10);
    const ResultBuffer* height = FindGroup(list, 40);
    const ResultBuffer* rotation = FindGroup(list, 50);
    const ResultBuffer* attachment = mtext ? FindGroup(list, 71) : nullptr;
    TextBox box;
    if (!point || !height || (mtext && !(attachment && IsAttachment(attachment->value.integer))) ||
        !MeasureTextUnturned(list, box))
        return false;
    // A missing or tiny rotation counts as exactly 0.
    double angle = rotation && std::fabs(rotation->value.real) > 1e-9 ? rotation->value.real : 0.0;
    // For a TEXT of height 2.5 with factor 0.35 the margin is 0.875. A box of 10 by 2.5 grows to
    // 11.75 by 4.25, and the frame runs from (-0.875, -0.875) to (10.875, 3.375).
    double margin = height->value.real * factor;
    double width = box.width + 2 * margin, tall = box.height + 2 * margin;
    // The first corner and the sense of the second side in the text's frame at its point.
    double u = -margin, v = -margin, across = tall;
    // The text's point may lie anywhere in an MTEXT's box, so the start is moved back by its
    // place, measured from the upper left corner. With au 5, av -1.25 and the margin 0.875, u is
    // -5.875 and v is 2.125, and the side runs down from there.
    if (mtext) {
        double au = 0.0, av = 0.0;
        AttachmentPlace(attachment->value.integer, box, au, av);
        u = -au - margin;
        v = -av + margin;
        across = -tall;
    }
    const double frame[4][2] = {{u, v}, {u, v + across}, {u + width, v + across}, {u + width, v}};
    // A TEXT's point lies in its own system, an MTEXT's in the world's.
    ResultBuffer from = {};
    if (mtext) {
        from.type = TYPE_SHORT;
        from.value.integer = 0;
    } else {
        from.type = TYPE_ENAME;
        from.value.name = entity;
    }
    // Target 1 is the current UCS, in which sds_command reads the points that DrawMask passes on.
    ResultBuffer to = {};
    to.type = TYPE_SHORT;
    to.value.integer = 1;
    for (int i = 0; i < 4; ++i) {
        Point3 own = {0, 0, 0};
        PutFramePoint(point->value.point, angle, frame[i][0], frame[i][1], own);
        if (sds_trans(own, &from, &to, 0, corners[i]) != STATUS_OK)
            return false;
    }
    return true;
}

// Runs the mask command of the type on the corners; gives the entity it made.
bool DrawMask(const char* maskType, int colour, Point3 corners[4], EntityName& mask) {
    // Remembered because a command that draws nothing leaves an older entity last, and that one
    // must not be taken for the mask and changed.
    EntityName before = {};
    bool hadLast = sds_entlast(&before) == STATUS_OK;
    // The solid command takes its third and fourth points crosswise, so it gets the corners as 0,
    // 1, 3, 2. In ring order the fill would cross itself like a bow tie.
    bool solid = CString(maskType).CompareNoCase("Solid") == 0;
    bool face = CString(maskType).CompareNoCase("3dface") == 0;
    if (face)
        sds_command(TYPE_STRING, "3dface", TYPE_POINT, corners[0], TYPE_POINT, corners[1], TYPE_POINT,
                    corners[2], TYPE_POINT, corners[3], TYPE_STRING, "", TYPE_NONE);
    else if (solid)
        sds_command(TYPE_STRING, "solid", TYPE_POINT, corners[0], TYPE_POINT, corners[1], TYPE_POINT,
                    corners[3], TYPE_POINT, corners[2], TYPE_STRING, "", TYPE_NONE);
    else {
        // A separate run that turns wipeout frames off, so no outline shows around the mask. The
        // setting holds for the other wipeouts of the drawing too.
        sds_command(TYPE_STRING, "wipeout", TYPE_STRING, "F", TYPE_STRING, "OFF", TYPE_NONE);
        sds_command(TYPE_STRING, "wipeout", TYPE_POINT, corners[0], TYPE_POINT, corners[1], TYPE_POINT,
                    corners[2], TYPE_POINT, corners[3], TYPE_STRING, "", TYPE_NONE);
    }
    // Only a new last entity is the mask.
    if (sds_entlast(&mask) != STATUS_OK || (hadLast && std::memcmp(&mask, &before, sizeof mask) == 0))
        return false;
    if (face || solid) {
        ResultBuffer* list = sds_entget(&mask);
        if (!list)
            return false;
        if (solid)
            SetGroupShort(list, 62, static_cast<int16_t>(colour));
        // For a 3D face 15 is 1 + 2 + 4 + 8, one bit per edge, which makes all four edges
        // invisible.
        SetGroupShort(list, 70, static_cast<int16_t>(solid ? 1 : 15));
        sds_entmod(list);
        sds_relrb(list);
    }
    return true;
}

// The mask on the text's layer, drawn just beneath the text, and grouped with it.
void TieMaskToText(const EntityName& mask, const EntityName& text, const char* layer) {
    ResultBuffer* list = sds_entget(&mask);
    if (ResultBuffer* node = FindGroup(list, 8); node && layer)
        SetNodeText(node, layer);
    if (list)
        sds_entmod(list);
    sds_relrb(list);
    // The order of the two calls matters: the mask goes to the front first, then the text is put
    // above it. The text thus stays readable and both lie over what was there before.
    sds_command(TYPE_STRING, "draworder", TYPE_ENAME, &mask, TYPE_STRING, "", TYPE_STRING, "F", TYPE_NONE);
    sds_command(TYPE_STRING, "draworder", TYPE_ENAME, &text, TYPE_STRING, "", TYPE_STRING, "A", TYPE_ENAME,
                &mask, TYPE_STRING, "", TYPE_NONE);
    // The name "*" makes an unnamed group. It must hold just these two members, since MaskPartner
    // accepts no other size.
    sds_command(TYPE_STRING, "GROUP", TYPE_STRING, "C", TYPE_STRING, "*", TYPE_STRING, kMaskGroupDescription,
                TYPE_ENAME, &mask, TYPE_ENAME, &text, TYPE_STRING, "", TYPE_NONE);
}

// The other member of a group of two that holds the entity, when it is a mask type.
bool MaskPartner(const EntityName& group, const EntityName& entity, EntityName& partner) {
    // Callers pass any 330 reference of a text, which may be its owner rather than a group, so the
    // type is tested first. The partner may be filled in even when the result is false and counts
    // only with true.
    ResultBuffer* list = sds_entget(&group);
    bool found = false;
    if (IsType(list, "GROUP")) {
        // A selection set holds an entity once, so the length counts distinct members. A group of
        // three, say a text, its mask and a line, is turned down and its mask stays.
        SelectionSetName members = {};
        NewEmptySet(members);
        for (const ResultBuffer* node = list; node; node = node->next)
            if (node->type == 340)
                sds_ssadd(&node->value.name, &members, &members);
        EntityName first = {}, second = {};
        if (SetLength(members) == 2 && sds_ssname(&members, 0, &first) == STATUS_OK &&
            sds_ssname(&members, 1, &second) == STATUS_OK) {
            bool isFirst = std::memcmp(&entity, &first, sizeof entity) == 0;
            bool isSecond = std::memcmp(&entity, &second, sizeof entity) == 0;
            if (isFirst || isSecond) {
                partner = isFirst ? second : first;
                ResultBuffer* partnerList = sds_entget(&partner);
                found = IsType(partnerList, "3DFACE") || IsType(partnerList, "SOLID") ||
                        IsType(partnerList, "WIPEOUT");
                sds_relrb(partnerList);
            }
        }
        sds_ssfree(&members);
    }
    sds_relrb(list);
    return found;
}

} // namespace

// The list is taken by reference because a new node becomes its head; the caller must go on with,
// and release, the changed pointer.
void SetGroupShort(ResultBuffer*& list, int code, int16_t value) {
    if (ResultBuffer* node = FindGroup(list, code)) {
        node->value.integer = value;
        return;
    }
    ResultBuffer* node = sds_newrb(code);
    node->value.integer = value;
    node->next = list;
    list = node;
}

void MakeTextMask(double factor, const char* maskType, int colour, const SelectionSetName& texts) {
    long masked = 0;
    ForEachInSet(texts, [&](const EntityName& text) {
        ResultBuffer* list = sds_entget(&text);
        Point3 corners[4] = {};
        EntityName mask = {};
        if ((IsType(list, "TEXT") || IsType(list, "MTEXT")) && MaskCorners(text, list, factor, corners) &&
            DrawMask(maskType, colour, corners, mask)) {
            // The layer name points into the text's list, so that list is released only after
            // TieMaskToText has used it.
            const ResultBuffer* layer = FindGroup(list, 8);
            TieMaskToText(mask, text, layer ? layer->value.string : nullptr);
            ++masked;
        }
        sds_relrb(list);
    });
    CString type(maskType);
    type.MakeUpper();
    CString message;
    message.Format(TextOf(IDS_MASK_MADE), masked, (LPCTSTR)type);
    sds_printf("%s", (LPCTSTR)message);
}

void RemoveTextMasks(const SelectionSetName& texts) {
    int removed = 0;
    ForEachInSet(texts, [&](const EntityName& text) {
        ResultBuffer* list = sds_entget(&text);
        // The list is a copy taken before any deletion, so deleting a mask does not disturb the
        // walk. A text in several such groups loses the partner of each, and the count is of
        // masks, not texts.
        for (const ResultBuffer* node = list; node; node = node->next) {
            EntityName partner = {};
            if (node->type == 330 && MaskPartner(node->value.name, text, partner) &&
                sds_entdel(&partner) == STATUS_OK) {
                sds_entupd(&text);
                ++removed;
            }
        }
        sds_relrb(list);
    });
    // Silent when nothing was deleted, which is the usual case when RemaskTexts runs on texts
    // without masks.
    if (removed > 0)
        sds_printf("%s%d%s", (LPCTSTR)TextOf(IDS_UNMASK_FROM), removed, (LPCTSTR)TextOf(IDS_UNMASK_DONE));
}

void RemaskTexts(double factor, const char* maskType, int colour, const SelectionSetName& texts) {
    // Removal has to come first: the new masks are tied by the same kind of group, so the other
    // order would delete them at once. It also keeps a second run from stacking masks.
    RemoveTextMasks(texts);
    MakeTextMask(factor, maskType, colour, texts);
}
