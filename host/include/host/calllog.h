// The call log: every host function the library calls, with its arguments as text, in order, so
// that tests can check what was passed. Off until a test or the harness turns it on.
//
// Arguments are written as the host's LISP prints values: texts in double quotes (code page 936
// bytes as they stand), numbers with %g, points as (x y z), entity names as <Entity name: s,d>,
// lists as ((code . value) ...), a null pointer as nil.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

struct CallRecord {
    std::string function;               // "sds_entget"
    std::vector<std::string> arguments; // one text per argument
};

class CallLog {
public:
    static CallLog& Get();

    bool enabled() const { return enabled_; }
    void Enable(bool on) { enabled_ = on; }
    void Clear() { records_.clear(); }

    void Add(std::string_view function, std::vector<std::string> arguments);

    const std::vector<CallRecord>& records() const { return records_; }
    // The records of one function, in order.
    std::vector<CallRecord> Calls(std::string_view function) const;
    // Each record as "function(arg, arg)", one per line.
    std::string Text() const;

private:
    bool enabled_ = false;
    std::vector<CallRecord> records_;
};

// Records a call when the log is on; `arguments` is only called then.
template <typename MakeArguments>
void LogCall(std::string_view function, MakeArguments&& arguments) {
    CallLog& log = CallLog::Get();
    if (log.enabled())
        log.Add(function, arguments());
}

inline void LogCall(std::string_view function) {
    CallLog& log = CallLog::Get();
    if (log.enabled())
        log.Add(function, {});
}

// Argument texts.
std::string QuoteArgument(const char* text); // "text", or nil
std::string NumberArgument(double value);
std::string PointArgument(const double* point); // (x y z), or nil

} // namespace host
