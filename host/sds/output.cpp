// sds_printf, sds_prompt, sds_alert: text for the user, into the transcript.
#include "host/output.h"

#include "host/calllog.h"

#include "standin/transcript.h"

#include <sds.h>

#include <cstdarg>
#include <cstdio>

namespace host {

namespace {

// One list behind sds_alert, Alerts and ClearAlerts. The reference Alerts returns is to this list
// itself, so it shows later alerts and is emptied by ClearAlerts.
std::vector<std::string>& AlertList() {
    static std::vector<std::string> alerts;
    return alerts;
}

} // namespace

const std::vector<std::string>& Alerts() { return AlertList(); }
void ClearAlerts() { AlertList().clear(); }

} // namespace host

using namespace host;

extern "C" {

int sds_printf(const char* format, ...) {
    if (!format)
        return STATUS_ERROR;
    std::va_list arguments;
    va_start(arguments, format);
    // Formatting uses up a va_list, so the copy serves to measure the length and the original to
    // write the text.
    std::va_list copy;
    va_copy(copy, arguments);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // The extra byte is for the terminator, which lands on the one the string already has. A
    // negative length, from a format error, leaves the text empty and makes the result
    // STATUS_ERROR.
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    LogCall("sds_printf", [&] {
        return std::vector<std::string>{QuoteArgument(format), QuoteArgument(text.c_str())};
    });
    standin::Transcript::Get().Write(text);
    return length >= 0 ? STATUS_OK : STATUS_ERROR;
}

int sds_prompt(const char* text) {
    // Logged before the null check, so a refused call shows in the log too.
    LogCall("sds_prompt", [&] { return std::vector<std::string>{QuoteArgument(text)}; });
    if (!text)
        return STATUS_ERROR;
    standin::Transcript::Get().Write(text);
    return STATUS_OK;
}

int sds_alert(const char* text) {
    LogCall("sds_alert", [&] { return std::vector<std::string>{QuoteArgument(text)}; });
    if (!text)
        return STATUS_ERROR;
    AlertList().push_back(text);
    // The alert box as the transcript shows it: a line of its own, marked.
    standin::Transcript::Get().Write(std::string("\n[alert] ") + text + "\n");
    return STATUS_OK;
}

} // extern "C"
