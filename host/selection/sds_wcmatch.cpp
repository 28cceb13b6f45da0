// sds_wcmatch: STATUS_OK when the text matches the wild-card pattern (letter case counts), else
// STATUS_ERROR.
#include "host/calllog.h"
#include "selection/wildcard.h"

#include <sds.h>

using namespace host;

int sds_wcmatch(const char* text, const char* pattern) {
    LogCall("sds_wcmatch", [&] {
        return std::vector<std::string>{QuoteArgument(text), QuoteArgument(pattern)};
    });
    if (!text || !pattern) {
        return STATUS_ERROR;
    }
    return WildcardPattern(pattern).Matches(text) ? STATUS_OK : STATUS_ERROR;
}
