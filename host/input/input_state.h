// The input state of a session as the host's command line, the test harness and the host commands
// reach it: the pick-first set the user makes at the command prompt, the end of a command, the text
// that sds_sendmessage queues for the command line, the screen's highlights and temporary vectors,
// and the records tests read (help requests).
#pragma once

#include "standin/user_action.h"

#include <string>
#include <string_view>
#include <vector>

namespace host {

// Forgets every selection set, the pick-first and previous selections, highlights, drawn vectors,
// drag samples, pending sds_initget rules, events sds_grread has still to report, queued messages and
// help requests.
void ResetInput();

// A selection at the command prompt, before the command: "::select HANDLE..." (the selectable ones),
// "::pick HANDLE" or "::pick X,Y" (the entity hit), "::window", "::crossing". The entities join the
// pick-first set, which sds_ssget "I" gives. False for a handle of no entity of the drawing's entity
// list (the command line then rejects the action as a fault of the script).
bool AddToPickFirst(const standin::Action& action);
// A command has finished: the pick-first set is emptied, or takes the objects SELGRIPS has just
// gripped (input/selection_sets.h).
void EndOfCommand();

// sds_sendmessage's texts for the command line, oldest first (code page 936 as the library gave them);
// false when none is queued.
bool TakeQueuedMessage(std::string& text);
void QueueMessage(std::string text);

// The screen redrawn or regenerated.
void ClearHighlights();
void ClearTemporaryVectors();

// sds_help's requests, in order.
struct HelpRequest {
    std::string file;
    std::string topic;
    int command = 0;
};
const std::vector<HelpRequest>& HelpRequests();
void RecordHelp(HelpRequest request);

// The full Windows path of a file found as sds_findfile finds it: a name with a folder as it is, else
// in the drawing's folder, the host's folder or along "SRCHPATH"; empty when it is found nowhere.
std::string FindFile(std::string_view name);

} // namespace host
