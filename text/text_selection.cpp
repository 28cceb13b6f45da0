// Gathering texts for the text commands: which entities are texts, which of them may be changed
// (those off locked layers), and the pick loop that collects them until the user presses Enter.
#include "text_selection.h"

#include "text_resources.h"

#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <resource.h>

#include "../layers/layer_lists.h"

#include <algorithm>
#include <numeric>

// Whole selections, both pick-first and windowed, pass through FilterTextSelection, while single
// picks make the same two tests inside PickTexts; either way only texts off locked layers reach
// the set given to the action. The sets belong to this code and are freed once the action returns,
// so an action must copy out any entity names it wants to keep. TextOrderMap stands apart from the
// gathering: it stores keys as they are added and sorts afresh on each request.
long SetLength(const SelectionSetName& set) {
    int32_t length = 0;
    return sds_sslength(&set, &length) == STATUS_OK ? length : 0;
}

int NewEmptySet(SelectionSetName& set) { return sds_ssadd(nullptr, nullptr, &set); }

CString TextOf(unsigned id) { return g_hResModule.LoadResString(id); }

// The initialiser reads the old value before the body writes 0; the other way round, 0 would be
// saved and put back.
CmdEchoOff::CmdEchoOff(const char* name) : m_saved(GetSysVarInt("cmdecho")) { SetSysVarInt(name, 0); }

CmdEchoOff::~CmdEchoOff() { SetSysVarInt("cmdecho", static_cast<short>(m_saved)); }

bool LayerLocks::IsLocked(const char* layerName) {
    auto known = m_locked.find(layerName);
    if (known != m_locked.end())
        return known->second;
    // Unlocked layers are stored too, so a false answer also spares the next lookup.
    return m_locked[layerName] = IsLayerLocked(layerName);
}

bool LayerLocks::IsLocked(const ResultBuffer* list) {
    const ResultBuffer* layer = FindGroup(list, 8);
    return layer && layer->value.string && IsLocked(layer->value.string);
}

namespace {

bool IsTextList(const ResultBuffer* list) {
    const ResultBuffer* type = FindGroup(list, 0);
    if (!type || !type->value.string)
        return false;
    // Upper-casing works on a copy, so the entity list keeps its own spelling.
    CString name(type->value.string);
    name.MakeUpper();
    return name == "TEXT" || name == "MTEXT" || name == "ATTDEF";
}

} // namespace

int IsTextEntity(const EntityName* entity) {
    ResultBuffer* list = sds_entget(entity);
    int isText = IsTextList(list) ? 1 : 0;
    sds_relrb(list);
    return isText;
}

// Target is added to, not cleared, so successive windows can build up one set. The count line is
// printed even when no text was found.
int FilterTextSelection(const SelectionSetName& source, SelectionSetName& target) {
    int found = 0;
    int locked = 0;
    LayerLocks layers;
    ForEachInSet(source, [&](const EntityName& entity) {
        ResultBuffer* list = sds_entget(&entity);
        if (IsTextList(list)) {
            ++found;
            if (layers.IsLocked(list))
                ++locked;
            else
                sds_ssadd(&entity, &target, &target);
        }
        sds_relrb(list);
    });
    sds_printf("%s%d%s\n", (LPCTSTR)TextOf(IDS_TEXT_FOUND), found, (LPCTSTR)TextOf(IDS_TEXT_FOUND_COUNT));
    if (locked != 0)
        sds_printf("%d%s", locked, (LPCTSTR)TextOf(IDS_TEXT_COUNT_LOCKED));
    // This judges the current call, not the size of target: 5 texts with 2 locked leave 3 and give
    // 1; 2 texts, both locked, give 0 even if target already held some.
    return found - locked >= 1 ? 1 : 0;
}

namespace {

// The pick-first selection's usable texts given to the action; true when there were any.
bool RunOnPickFirstTexts(const TextAction& action) {
    // A pick-first selection whose texts are all locked, or that has none, returns false, and the
    // caller goes on to ask for picks.
    SelectionSetName implied = {};
    if (sds_ssget("I", nullptr, nullptr, nullptr, &implied) != STATUS_OK)
        return false;
    bool ran = false;
    if (SetLength(implied) > 0) {
        SelectionSetName texts = {};
        NewEmptySet(texts);
        if (FilterTextSelection(implied, texts) == 1) {
            action(texts);
            ran = true;
        }
        sds_ssfree(&texts);
    }
    sds_ssfree(&implied);
    return ran;
}

// A crossing window from the missed pick to a corner the user gives; its usable texts join the set.
void AddWindowTexts(const Point3 pick, SelectionSetName& working) {
    Point3 corner = {};
    if (sds_getcorner(pick, TextOf(IDS_TEXT_OTHER_CORNER), corner) != STATUS_OK)
        return;
    SelectionSetName window = {};
    if (sds_ssget("C", pick, corner, nullptr, &window) != STATUS_OK)
        return;
    // The result is not needed: a window without usable texts leaves the earlier picks in place,
    // and the loop goes on.
    FilterTextSelection(window, working);
    sds_ssfree(&window);
}

void PickTexts(const char* prompt, const TextAction& action) {
    if (RunOnPickFirstTexts(action))
        return;
    SelectionSetName working = {};
    NewEmptySet(working);
    for (;;) {
        EntityName entity = {};
        Point3 pick = {};
        int status = sds_entsel(prompt, &entity, pick);
        if (status == STATUS_ERROR) {
            // ERRNO tells apart the failures that share one status: 52 is Enter, 7 a pick that hit
            // nothing. Any other value just asks again.
            int error = GetSysVarInt("ERRNO");
            if (error == 52) {
                if (SetLength(working) == 0)
                    sds_printf("%s", (LPCTSTR)TextOf(IDS_TEXT_NOTHING_USABLE));
                else
                    action(working);
                break;
            }
            if (error == 7)
                AddWindowTexts(pick, working);
        } else if (status == STATUS_OK) {
            if (IsTextEntity(&entity)) {
                sds_printf("%s", (LPCTSTR)TextOf(IDS_TEXT_FOUND_ONE));
                if (IsEntityOnLockedLayer(&entity))
                    sds_printf("%s", (LPCTSTR)TextOf(IDS_TEXT_ONE_LOCKED));
                else
                    sds_ssadd(&entity, &working, &working);
            }
        } else if (status == STATUS_CANCEL) {
            sds_printf("%s", (LPCTSTR)TextOf(IDS_FUNCTION_CANCELLED));
            break;
        }
        // Highlights the whole set again after each round that continues, so newly added texts
        // show up.
        RedrawSet(working, 3);
    }
    // Enter and Escape both leave by break, so the highlight is removed and the set freed on
    // either path, after the action has run.
    RedrawSet(working, 4);
    sds_ssfree(&working);
}

} // namespace

int TextPickLoop(const char* prompt, const TextAction& action) {
    {
        // The inner block ends the object's life, and so restores the echo, before sds_retvoid is
        // called.
        CmdEchoOff echo;
        PickTexts(prompt, action);
    }
    sds_retvoid();
    return STATUS_OK;
}

// Sorts indices rather than entries, leaving m_entries in the order added. Keys 5, 2, 5 give
// places 0, 2, 1 when descending and 1, 0, 2 when ascending.
std::vector<std::size_t> TextOrderMap::ForwardPlaces() const {
    std::vector<std::size_t> places(m_entries.size());
    std::iota(places.begin(), places.end(), std::size_t{0});
    // A stable sort keeps texts of equal key in the order they were added.
    std::stable_sort(places.begin(), places.end(), [this](std::size_t a, std::size_t b) {
        double first = m_entries[a].first, second = m_entries[b].first;
        // Both comparisons must stay strict: with >= or <=, equal keys would each precede the
        // other, which std::stable_sort does not allow.
        return m_descending ? first > second : first < second;
    });
    return places;
}

std::vector<EntityName> TextOrderMap::Forward() const {
    std::vector<EntityName> texts;
    texts.reserve(m_entries.size());
    for (std::size_t place : ForwardPlaces())
        texts.push_back(m_entries[place].second);
    return texts;
}

// Not the same as Forward of the opposite order when keys tie: ascending keys 5, 2, 5 give places
// 2, 0, 1 here, whereas a descending map's Forward gives 0, 2, 1.
std::vector<EntityName> TextOrderMap::Backward() const {
    std::vector<EntityName> texts = Forward();
    return {texts.rbegin(), texts.rend()};
}
