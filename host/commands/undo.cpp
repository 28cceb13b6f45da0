/*
 * Keeps for each drawing a list of entries that note journal positions, and undoes by rolling the
 * journal back to one of them. Steps, group begins, group ends and marks share the list in the
 * order they were made, so positions never fall from front to back. Methods that change a history
 * get it from Of, which first trims it to the journal. Undoing finds where a unit starts;
 * TruncateTo then rolls the drawing back and drops the entries from there on.
 */
#include "commands/undo.h"

#include <optional>

namespace host {

UndoLog& UndoLog::Get() {
    static UndoLog log;
    return log;
}

// The id counter runs on, so a step begun before the reset is never taken for a newer one when its
// EndStep comes.
void UndoLog::Reset() {
    histories_.clear();
    automatic_ = true;
}

UndoLog::History& UndoLog::Of(Drawing& drawing) {
    History& history = histories_[drawing.id()];
    // A journal that was cleared or rolled back elsewhere takes with it the entries past its end.
    while (!history.entries.empty() && history.entries.back().journal > drawing.journalSize())
        history.entries.pop_back();
    return history;
}

const UndoLog::History* UndoLog::Find(const Drawing& drawing) const {
    auto found = histories_.find(drawing.id());
    return found == histories_.end() ? nullptr : &found->second;
}

std::uint64_t UndoLog::BeginStep(Drawing& drawing, std::string name) {
    History& history = Of(drawing);
    std::uint64_t id = nextId_++;
    history.entries.push_back(Entry{Entry::Kind::Step, drawing.journalSize(), std::move(name), id, true});
    return id;
}

void UndoLog::EndStep(Drawing& drawing, std::uint64_t id) {
    History& history = Of(drawing);
    // Other entries may stand above the step by now, so it is sought by id. If an undo has already
    // dropped it, nothing matches and nothing happens.
    for (std::size_t i = history.entries.size(); i-- > 0;) {
        Entry& entry = history.entries[i];
        if (entry.kind != Entry::Kind::Step || entry.id != id)
            continue;
        // The step's own part of the journal ends where the next entry stands. A step at 12 with
        // the next entry also at 12 holds nothing and goes; with the next at 15 it stays.
        std::size_t until =
            i + 1 < history.entries.size() ? history.entries[i + 1].journal : drawing.journalSize();
        if (until == entry.journal)
            history.entries.erase(history.entries.begin() + static_cast<std::ptrdiff_t>(i));
        else
            entry.open = false;
        return;
    }
}

void UndoLog::BeginGroup(Drawing& drawing) {
    History& history = Of(drawing);
    history.entries.push_back(Entry{Entry::Kind::Begin, drawing.journalSize(), {}, 0, false});
}

// Pairs each End with its Begin from the back; a Begin met at depth 0 is open. For Begin, Begin,
// End the result is index 0, so `found` must tell it from no result.
std::size_t UndoLog::InnermostOpenBegin(const History& history, bool* found) {
    int depth = 0;
    for (std::size_t i = history.entries.size(); i-- > 0;) {
        Entry::Kind kind = history.entries[i].kind;
        if (kind == Entry::Kind::End)
            ++depth;
        else if (kind == Entry::Kind::Begin) {
            if (depth == 0) {
                *found = true;
                return i;
            }
            --depth;
        }
    }
    *found = false;
    return 0;
}

bool UndoLog::EndGroup(Drawing& drawing) {
    History& history = Of(drawing);
    bool found = false;
    std::size_t begin = InnermostOpenBegin(history, &found);
    if (!found)
        return false;
    if (drawing.journalSize() == history.entries[begin].journal) {
        // Nothing changed inside: the group leaves nothing to undo.
        history.entries.resize(begin);
        return true;
    }
    history.entries.push_back(Entry{Entry::Kind::End, drawing.journalSize(), {}, 0, false});
    return true;
}

void UndoLog::SetMark(Drawing& drawing) {
    History& history = Of(drawing);
    history.entries.push_back(Entry{Entry::Kind::Mark, drawing.journalSize(), {}, 0, false});
}

// `end` must be at least 1. For Step, Begin, Step, End and `end` 4, the End raises the depth to 1
// and the Begin at index 1 lowers it to 0, so the unit starts at 1.
std::size_t UndoLog::UnitStart(const History& history, std::size_t end) {
    const Entry& last = history.entries[end - 1];
    if (last.kind != Entry::Kind::End)
        return end - 1;
    int depth = 0;
    for (std::size_t i = end; i-- > 0;) {
        Entry::Kind kind = history.entries[i].kind;
        if (kind == Entry::Kind::End)
            ++depth;
        else if (kind == Entry::Kind::Begin && --depth == 0)
            return i;
    }
    return 0;
}

std::string UndoLog::UnitName(const History& history, std::size_t start) {
    const Entry& entry = history.entries[start];
    return entry.kind == Entry::Kind::Begin ? "GROUP" : entry.name;
}

void UndoLog::TruncateTo(Drawing& drawing, History& history, std::size_t index, bool keepEntry) {
    // The position is read before the resize, which may drop the entry that holds it.
    drawing.RollBack(history.entries[index].journal);
    history.entries.resize(keepEntry ? index + 1 : index);
}

std::vector<std::string> UndoLog::UndoUnits(Drawing& drawing, int count) {
    History& history = Of(drawing);
    std::vector<std::string> names;
    for (int n = 0; n < count; ++n) {
        std::size_t end = history.entries.size();
        // Marks on top are no units and go with the unit below them: Step, Mark, Step with a count
        // of 2 loses all three entries.
        while (end > 0 && history.entries[end - 1].kind == Entry::Kind::Mark)
            --end;
        // A closed group has its End on top, so a Begin here belongs to an open group, which must
        // not be passed.
        if (end == 0 || history.entries[end - 1].kind == Entry::Kind::Begin)
            break;
        std::size_t start = UnitStart(history, end);
        names.push_back(UnitName(history, start));
        TruncateTo(drawing, history, start, false);
    }
    return names;
}

std::vector<std::string> UndoLog::Back(Drawing& drawing) {
    History& history = Of(drawing);
    bool inGroup = false;
    std::size_t begin = InnermostOpenBegin(history, &inGroup);
    std::size_t floor = inGroup ? begin + 1 : 0;
    // The latest mark at the group's own level, and the names of the units after it.
    std::vector<std::string> names;
    std::size_t end = history.entries.size();
    std::optional<std::size_t> mark;
    while (end > floor) {
        if (history.entries[end - 1].kind == Entry::Kind::Mark) {
            mark = end - 1;
            break;
        }
        // A closed group is passed in one jump, so marks inside it do not stop the walk.
        std::size_t start = UnitStart(history, end);
        names.push_back(UnitName(history, start));
        end = start;
    }
    if (mark)
        TruncateTo(drawing, history, *mark, false);
    else if (inGroup)
        TruncateTo(drawing, history, begin, true);
    else if (!history.entries.empty())
        TruncateTo(drawing, history, 0, false);
    return names;
}

int UndoLog::OpenGroups(const Drawing& drawing) const {
    const History* history = Find(drawing);
    if (!history)
        return 0;
    int open = 0;
    int closed = 0;
    for (std::size_t i = history->entries.size(); i-- > 0;) {
        Entry::Kind kind = history->entries[i].kind;
        if (kind == Entry::Kind::End)
            ++closed;
        else if (kind == Entry::Kind::Begin) {
            if (closed == 0)
                ++open;
            else
                --closed;
        }
    }
    return open;
}

std::size_t UndoLog::UnitCount(const Drawing& drawing) const {
    const History* history = Find(drawing);
    if (!history)
        return 0;
    std::size_t count = 0;
    std::size_t end = history->entries.size();
    // Closed groups are jumped whole, so a Begin met here is an open group's and ends the count.
    while (end > 0) {
        Entry::Kind kind = history->entries[end - 1].kind;
        if (kind == Entry::Kind::Begin)
            break;
        if (kind == Entry::Kind::Mark) {
            --end;
            continue;
        }
        ++count;
        end = UnitStart(*history, end);
    }
    return count;
}

UndoStep::UndoStep(Drawing& drawing, std::string name)
    : drawing_(drawing), id_(UndoLog::Get().BeginStep(drawing, std::move(name))) {}

// Runs on every way out of the scope, early returns and exceptions included. The drawing is held
// by reference and must outlive the step.
UndoStep::~UndoStep() { UndoLog::Get().EndStep(drawing_, id_); }

} // namespace host
