// TCIRCLE: asks the offset factor (kept in the host's ini file), the shape and the size mode, then
// encloses every gathered text in one undo step. The creators lay each enclosure out in the text's
// own frame, centred on its box.
#include "text_enclosure.h"

#include "text_geometry.h"
#include "text_mask_resources.h"
#include "text_resources.h"
#include "text_selection.h"

#include "../layers/layer_lists.h"

#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

const char kIniKey[] = "TEXTCIRCLE";
const double kDefaultFactor = 0.35;
enum { kIniValueSize = 30 };

// What the creators need of one text: its box, the centre of the box in the drawing, its frame's
// angle and its height.
struct MeasuredText {
    TextBox box;
    Point3 centre = {};
    double angle = 0.0;
    double height = 0.0;
};

// A text measured from its list; nothing when the list lacks a group the layout needs or the host
// gives no box.
std::optional<MeasuredText> Measure(const EntityName& entity) {
    ResultBuffer* list = sds_entget(&entity);
    if (!list)
        return std::nullopt;
    std::optional<MeasuredText> measured;
    const ResultBuffer* type = FindGroup(list, 0);
    const ResultBuffer* point = FindGroup(list, 10);
    const ResultBuffer* height = FindGroup(list, 40);
    const ResultBuffer* rotation = FindGroup(list, 50);
    bool mtext = type && std::strcmp(type->value.string, "MTEXT") == 0;
    const ResultBuffer* attachment = mtext ? FindGroup(list, 71) : nullptr;
    MeasuredText text;
    if (type && point && height && rotation &&
        (!mtext || (attachment && IsAttachment(attachment->value.integer))) &&
        MeasureTextUnturned(list, text.box)) {
        text.height = height->value.real;
        text.angle = std::fabs(rotation->value.real) > 1e-9 ? rotation->value.real : 0.0;
        double u = text.box.width / 2, v = text.box.height / 2;
        if (mtext) {
            // The box hangs from its top-left corner, the attachment lying on it.
            double au = 0.0, av = 0.0;
            AttachmentPlace(attachment->value.integer, text.box, au, av);
            u -= au;
            v = -v - av;
        }
        PutFramePoint(point->value.point, text.angle, u, v, text.centre);
        measured = text;
    }
    sds_relrb(list);
    return measured;
}

// The largest width, height and half-diagonal among the measurable texts of the set (0 when none
// is larger).
struct Maxima {
    double width = 0.0;
    double height = 0.0;
    double halfDiagonal = 0.0;
};

Maxima MaximaOf(const SelectionSetName& texts) {
    Maxima maxima;
    ForEachInSet(texts, [&](const EntityName& entity) {
        std::optional<MeasuredText> text = Measure(entity);
        if (!text)
            return;
        maxima.width = std::max(maxima.width, text->box.width);
        maxima.height = std::max(maxima.height, text->box.height);
        maxima.halfDiagonal =
            std::max(maxima.halfDiagonal, std::hypot(text->box.width, text->box.height) / 2);
    });
    return maxima;
}

// Makes the built list's entity and releases the list; true when the host made it.
bool MakeAndRelease(ResultBuffer* list) {
    bool made = list && sds_entmake(list) == STATUS_OK;
    sds_relrb(list);
    return made;
}

void PrintMade(long made, unsigned textId) {
    sds_printf("\n %d%s", static_cast<int>(made), (LPCTSTR)TextOf(textId));
}

// The four corners of a box enclosure around the text: bottom left, top left, top right, bottom
// right in its frame, at elevation 0.
struct BoxCorners {
    Point3 bottomLeft = {}, topLeft = {}, topRight = {}, bottomRight = {};
};

BoxCorners CornersOf(const MeasuredText& text, const char* mode, double factor, const Maxima& maxima) {
    double clearance = 2 * factor * text.height;
    bool commonWidth = std::strcmp(mode, "Width") == 0 || std::strcmp(mode, "Both") == 0;
    bool commonHeight = std::strcmp(mode, "Heigh") == 0 || std::strcmp(mode, "Both") == 0;
    double halfWidth = ((commonWidth ? maxima.width : text.box.width) + clearance) / 2;
    double halfHeight = ((commonHeight ? maxima.height : text.box.height) + clearance) / 2;
    BoxCorners corners;
    PutFramePoint(text.centre, text.angle, -halfWidth, -halfHeight, corners.bottomLeft);
    PutFramePoint(text.centre, text.angle, -halfWidth, halfHeight, corners.topLeft);
    PutFramePoint(text.centre, text.angle, halfWidth, halfHeight, corners.topRight);
    PutFramePoint(text.centre, text.angle, halfWidth, -halfHeight, corners.bottomRight);
    return corners;
}

bool IsMText(const EntityName& entity) {
    ResultBuffer* list = sds_entget(&entity);
    const ResultBuffer* type = FindGroup(list, 0);
    bool mtext = type && std::strcmp(type->value.string, "MTEXT") == 0;
    sds_relrb(list);
    return mtext;
}

// Walks the set, making one box enclosure per measurable text with make(entity, corners), and
// prints how many the host made.
template <typename Make>
void MakeBoxEnclosures(const char* mode, double factor, const SelectionSetName& texts, unsigned doneId,
                       Make make) {
    bool common = std::strcmp(mode, "Variable") != 0;
    Maxima maxima = common ? MaximaOf(texts) : Maxima{};
    long made = 0;
    ForEachInSet(texts, [&](const EntityName& entity) {
        std::optional<MeasuredText> text = Measure(entity);
        if (text && make(entity, CornersOf(*text, mode, factor, maxima)))
            ++made;
    });
    PrintMade(made, doneId);
}

// The default when the stored factor is missing, no number or not above 0.
double StoredFactor(const CString& iniPath) {
    char value[kIniValueSize] = {};
    GetPrivateProfileStringA(kLayerIniSection, kIniKey, "0.35", value, kIniValueSize, iniPath);
    double factor = std::atof(value);
    return factor > 0 ? factor : kDefaultFactor;
}

// Asks a keyword; Enter gives the default. False on any other failure.
bool AskKeyword(const char* keywords, const CString& prompt, const char* enterGives, CString& answer) {
    sds_initget(0, keywords);
    char typed[SDS_MAX_ANSWER] = {};
    int status = sds_getkword(prompt, typed);
    if (status == STATUS_NONE)
        answer = enterGives;
    else if (status == STATUS_OK)
        answer = typed;
    else
        return false;
    return true;
}

struct ShapeQuestions {
    const char* shape;
    unsigned constantOrVariableId;
    unsigned keepId; // 0 for circles, whose "Constant" is a mode of its own
    void (*creator)(const char*, double, const SelectionSetName&);
};

const ShapeQuestions kShapes[] = {
    {"Circle", IDS_ENCLOSE_CIRCLE_SIZE, 0, MakeTextCircles},
    {"Slot", IDS_ENCLOSE_SLOT_SIZE, IDS_ENCLOSE_SLOT_KEEP, MakeTextSlots},
    {"Rectangle", IDS_ENCLOSE_RECTANGLE_SIZE, IDS_ENCLOSE_RECTANGLE_KEEP, MakeTextRectangles},
};

} // namespace

void MakeTextCircles(const char* mode, double factor, const SelectionSetName& texts) {
    bool constant = std::strcmp(mode, "Constant") == 0;
    Maxima maxima = constant ? MaximaOf(texts) : Maxima{};
    long made = 0;
    ForEachInSet(texts, [&](const EntityName& entity) {
        std::optional<MeasuredText> text = Measure(entity);
        if (!text)
            return;
        double part = constant ? maxima.halfDiagonal : std::hypot(text->box.width, text->box.height) / 2;
        double radius = part + 2 * factor * text->height;
        if (MakeAndRelease(sds_buildlist(TYPE_GROUP0, "CIRCLE", 10, text->centre, 40, radius, 0)))
            ++made;
    });
    PrintMade(made, IDS_ENCLOSE_CIRCLES_MADE);
}

void MakeTextSlots(const char* mode, double factor, const SelectionSetName& texts) {
    MakeBoxEnclosures(
        mode, factor, texts, IDS_ENCLOSE_SLOTS_MADE, [](const EntityName&, const BoxCorners& c) {
            // Bulge -1 on both short sides: half circles outward, beyond the text's start and end.
            return MakeAndRelease(sds_buildlist(TYPE_GROUP0, "LWPOLYLINE", 90, static_cast<int32_t>(4), 70, 1,
                                                10, c.bottomLeft, 42, -1.0, 10, c.topLeft, 42, 0.0, 10,
                                                c.topRight, 42, -1.0, 10, c.bottomRight, 0));
        });
}

void MakeTextRectangles(const char* mode, double factor, const SelectionSetName& texts) {
    MakeBoxEnclosures(
        mode, factor, texts, IDS_ENCLOSE_RECTANGLES_MADE, [](const EntityName& entity, const BoxCorners& c) {
            // An MTEXT's rectangle starts at its top left corner and runs the other way round.
            bool mtext = IsMText(entity);
            const double* first = mtext ? c.topLeft : c.bottomLeft;
            const double* second = mtext ? c.bottomLeft : c.topLeft;
            const double* third = mtext ? c.bottomRight : c.topRight;
            const double* fourth = mtext ? c.topRight : c.bottomRight;
            return MakeAndRelease(sds_buildlist(TYPE_GROUP0, "LWPOLYLINE", 90, static_cast<int32_t>(4), 10,
                                                first, 10, second, 10, third, 10, fourth, 70, 1, 0));
        });
}

int AskEnclosureSizeMode(const char* shape, double factor, const SelectionSetName& texts) {
    sds_initget(0, "Constant Variable");
    for (const ShapeQuestions& questions : kShapes) {
        if (std::strcmp(shape, questions.shape) != 0)
            continue;
        CString mode;
        char typed[SDS_MAX_ANSWER] = {};
        int status = sds_getkword(TextOf(questions.constantOrVariableId), typed);
        if (status == STATUS_NONE)
            mode = "Variable";
        else if (status == STATUS_OK)
            mode = typed;
        else
            return STATUS_ERROR;
        if (questions.keepId && mode == "Constant" &&
            !AskKeyword("Width Heigh Both", TextOf(questions.keepId), "Both", mode))
            return STATUS_ERROR;
        SendUndo("BE");
        questions.creator(mode, factor, texts);
        SendUndo("E");
        return STATUS_OK;
    }
    return STATUS_ERROR;
}

int AskTextEnclosure(const SelectionSetName& texts) {
    CString iniPath = HostIniPath();
    double stored = StoredFactor(iniPath);
    sds_initget(0, nullptr);
    CString prompt;
    prompt.Format(TextOf(IDS_ENCLOSE_FACTOR), stored);
    double factor = stored;
    int status = sds_getreal(prompt, &factor);
    if (status == STATUS_NONE)
        factor = stored;
    else if (status != STATUS_OK)
        return STATUS_ERROR;
    CString written;
    written.Format("%.4f", factor);
    WritePrivateProfileStringA(kLayerIniSection, kIniKey, written, iniPath);
    CString shape;
    if (!AskKeyword("Circle Slot Rectangle", TextOf(IDS_ENCLOSE_SHAPE), "Circle", shape))
        return STATUS_ERROR;
    return AskEnclosureSizeMode(shape, factor, texts);
}

extern "C" int c_tcircle(ResultBuffer*) {
    TextPickLoop(TextOf(IDS_TEXT_SELECT_TEXTS),
                 [](const SelectionSetName& texts) { AskTextEnclosure(texts); });
    return STATUS_OK;
}
