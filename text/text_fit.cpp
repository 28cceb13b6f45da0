// TEXTFIT: a single-line text stretched or squeezed, by its width factor, to run from its start
// point (or a new one) to a point the user gives. Orthogonal mode is on while the user points and,
// for a turned text, the snap angle follows the baseline.
#include "text_edit.h"
#include "text_edit_resources.h"
#include "text_geometry.h"
#include "text_selection.h"

#include <toolbelt/command_table.h>
#include <toolbelt/layer_tool.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>

#include <resource.h>

#include <cmath>
#include <cstring>

namespace {

// "cmdecho", "ORTHOMODE" and "SNAPANG" as they were when the command started, put back on every end.
class FitSettings {
public:
    FitSettings()
        : m_echo(GetSysVarInt("cmdecho")), m_ortho(GetSysVarInt("ORTHOMODE")),
          m_snap(GetSysVarReal("SNAPANG")) {
        SetSysVarInt("CMDECHO", 0);
        SetSysVarInt("ORTHOMODE", 1);
    }
    ~FitSettings() {
        SetSysVarInt("ORTHOMODE", static_cast<short>(m_ortho));
        SetSysVarReal("SNAPANG", m_snap);
        SetSysVarInt("cmdecho", static_cast<short>(m_echo));
        sds_retvoid();
    }
    FitSettings(const FitSettings&) = delete;
    FitSettings& operator=(const FitSettings&) = delete;

private:
    int m_echo;
    int m_ortho;
    double m_snap;
};

// The width factor that makes a text measured `length` long with `factor` run `distance`.
double FittedFactor(double distance, double length, double factor) {
    double fitted = distance / length * factor;
    return fitted == 0 ? 1e-6 : fitted;
}

void WriteInOneStep(ResultBuffer* list) {
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "BE", 0);
    sds_entmod(list);
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "E", 0);
}

// Asks the end point (or "Startpoint", a new start and then the end) and fits the text between.
void FitText(ResultBuffer* list, double length) {
    ResultBuffer* start = FindGroup(list, 10);
    ResultBuffer* factor = FindGroup(list, 41);
    sds_initget(0, "Startpoint");
    double distance = 0;
    int status = sds_getdist(start->value.point, TextOf(IDS_FIT_END), &distance);
    if (status == STATUS_OK) {
        if (length > 0 && factor) {
            factor->value.real = FittedFactor(distance, length, factor->value.real);
            WriteInOneStep(list);
        }
        return;
    }
    if (status != STATUS_KEYWORD)
        return;
    char keyword[SDS_MAX_ANSWER] = "";
    if (sds_getinput(keyword) != STATUS_OK || std::strcmp(keyword, "Startpoint") != 0)
        return;
    Point3 from = {0, 0, 0}, to = {0, 0, 0};
    if (sds_getpoint(nullptr, TextOf(IDS_FIT_START), from) != STATUS_OK ||
        sds_getpoint(from, TextOf(IDS_END_POINT), to) != STATUS_OK)
        return;
    if (!(length > 0) || !factor)
        return;
    factor->value.real = FittedFactor(sds_distance(from, to), length, factor->value.real);
    CopyPoint(start->value.point, from);
    WriteInOneStep(list);
}

} // namespace

int c_textfit(ResultBuffer*) {
    FitSettings settings;
    EntityName entity = {};
    Point3 picked = {0, 0, 0};
    int status = sds_entsel(TextOf(IDS_FIT_SELECT), &entity, picked);
    if (status == STATUS_ERROR)
        sds_printf("%s", (LPCTSTR)TextOf(IDS_FIT_NO_OBJECT));
    if (status != STATUS_OK)
        return STATUS_ERROR;
    ResultBuffer* list = sds_entget(&entity);
    const ResultBuffer* type = FindGroup(list, 0);
    if (!type || !type->value.string || std::strcmp(type->value.string, "TEXT") != 0 ||
        !FindGroup(list, 10)) {
        sds_printf("%s", (LPCTSTR)TextOf(IDS_FIT_NOT_TEXT));
        sds_relrb(list);
        return STATUS_ERROR;
    }
    const ResultBuffer* layer = FindGroup(list, 8);
    CLayerTool layers;
    if (layer && layer->value.string && !layers.IsLayerUnlocked(layer->value.string)) {
        sds_printf("%s", (LPCTSTR)TextOf(IDS_FIT_LOCKED));
        sds_relrb(list);
        return STATUS_OK;
    }
    sds_redraw(&entity, 3);
    const ResultBuffer* rotation = FindGroup(list, 50);
    if (rotation && std::fabs(rotation->value.real) > 1e-9)
        SetSysVarReal("SNAPANG", rotation->value.real);
    TextBox box;
    MeasureTextUnturned(list, box);
    FitText(list, box.width);
    sds_redraw(&entity, 4);
    sds_relrb(list);
    return STATUS_ERROR;
}
