/*
 * Keeps one process-wide list of calls, each a function name with its arguments already turned
 * into text. Calls copies out the records of one function, and Text writes the list in call order,
 * one line per call.
 */
#include "host/calllog.h"

#include "host/resbuf.h"

#include <cstdio>

namespace host {

CallLog& CallLog::Get() {
    static CallLog log;
    return log;
}

void CallLog::Add(std::string_view function, std::vector<std::string> arguments) {
    records_.push_back(CallRecord{std::string(function), std::move(arguments)});
}

std::vector<CallRecord> CallLog::Calls(std::string_view function) const {
    std::vector<CallRecord> found;
    for (const CallRecord& record : records_)
        if (record.function == function)
            found.push_back(record);
    return found;
}

std::string CallLog::Text() const {
    std::string text;
    for (const CallRecord& record : records_) {
        text += record.function + "(";
        for (std::size_t i = 0; i < record.arguments.size(); ++i)
            text += (i ? ", " : "") + record.arguments[i];
        text += ")\n";
    }
    return text;
}

// A null pointer becomes a bare nil, which stays distinct from the quoted text "nil".
std::string QuoteArgument(const char* text) { return text ? "\"" + std::string(text) + "\"" : "nil"; }

std::string PointArgument(const double* point) { return point ? FormatPoint(point) : "nil"; }

// %g keeps six significant digits, so 1234567 is logged as 1.23457e+06.
std::string NumberArgument(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace host
