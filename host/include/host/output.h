// What the host shows the user outside the command line's own echo: sds_printf, sds_prompt and
// sds_alert write into the session transcript (standin/transcript.h); alerts are also kept, so
// that tests can read them without parsing the transcript.
#pragma once

#include <string>
#include <vector>

namespace host {

const std::vector<std::string>& Alerts();
void ClearAlerts();

} // namespace host
