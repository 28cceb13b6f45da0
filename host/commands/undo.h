// Undo on top of each drawing's journal (host/database.h). Every change of the database is an undo
// step: a host command, sds_entmake, sds_entmod, sds_entdel. A step is the position of the journal
// where it began; undoing it rolls the journal back to there, which restores the drawing exactly,
// entity names included. Groups ("UNDO" "BEgin" ... "End") nest and are undone whole once closed;
// marks ("Mark") are where "Back" stops.
//
// The units that "U" and "UNDO" N take back are the steps and the closed groups at the top of the
// innermost open group; they never reach past the start of an open group. A step or group in which
// nothing changed is not kept.
#pragma once

#include "host/database.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class UndoLog {
public:
    static UndoLog& Get();

    // Forgets every drawing's history and switches automatic undo back on.
    void Reset();

    // --- Steps
    // A step that stays open while a command runs (it may wait for items across calls); gives its
    // id for EndStep.
    std::uint64_t BeginStep(Drawing& drawing, std::string name);
    // Closes a step; it is dropped when nothing changed while it was open.
    void EndStep(Drawing& drawing, std::uint64_t id);

    // --- What the UNDO command does. Each gives the names of the units it took back, latest first
    // ("GROUP" for a group, the command's name for a step), empty when there was nothing to take back.
    void BeginGroup(Drawing& drawing);
    // False when no group is open (and nothing happens).
    bool EndGroup(Drawing& drawing);
    void SetMark(Drawing& drawing);
    // Back to the latest mark of the innermost open group, or to the start of that group, or to the
    // start of the history when neither exists. The mark goes; an open group stays open.
    std::vector<std::string> Back(Drawing& drawing);
    // The last `count` units of the innermost open group.
    std::vector<std::string> UndoUnits(Drawing& drawing, int count);

    bool automatic() const { return automatic_; }
    void SetAutomatic(bool on) { automatic_ = on; }

    // --- State, for the host's own checks and tests
    int OpenGroups(const Drawing& drawing) const;
    // The units "U" could take back one by one at the top level of the innermost open group.
    std::size_t UnitCount(const Drawing& drawing) const;

private:
    struct Entry {
        enum class Kind : std::uint8_t { Step, Begin, End, Mark };
        Kind kind = Kind::Step;
        std::size_t journal = 0; // the journal's size where the entry stands
        std::string name;        // steps
        std::uint64_t id = 0;    // open steps
        bool open = false;       // a step still running
    };
    struct History {
        std::vector<Entry> entries;
    };

    History& Of(Drawing& drawing);
    const History* Find(const Drawing& drawing) const;
    // The index of the first entry of the unit that ends at `end` (exclusive), at the top level.
    static std::size_t UnitStart(const History& history, std::size_t end);
    static std::size_t InnermostOpenBegin(const History& history, bool* found);
    static std::string UnitName(const History& history, std::size_t start);
    // Rolls the drawing back to the journal position of entry `index` and drops the entries from
    // `index` on (or from `index + 1` on, keeping that entry, for an open group's begin).
    static void TruncateTo(Drawing& drawing, History& history, std::size_t index, bool keepEntry);

    std::map<std::int32_t, History> histories_;
    std::uint64_t nextId_ = 1;
    bool automatic_ = true;
};

// One undo step around a change that sds_entmake, sds_entmod or sds_entdel make: built before the
// change, it records the step when it goes out of scope if the drawing's journal grew meanwhile.
class UndoStep {
public:
    UndoStep(Drawing& drawing, std::string name);
    ~UndoStep();
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

private:
    Drawing& drawing_;
    std::uint64_t id_;
};

} // namespace host
