// The host's conversions: sds_rtos, sds_distof, sds_angtos, sds_angtof with the drawing's "LUNITS",
// "LUPREC", "AUNITS", "AUPREC" and "DIMZIN" (a mode or precision of -1 takes the drawing's), and the
// single-byte case functions.
//
// A converted text is at most kMaxNumberText bytes with its terminating zero; a longer one (a value far
// beyond 1e100 in decimal units) is refused with STATUS_ERROR, so that no caller's buffer overflows.
#include "geometry/units.h"
#include "host/calllog.h"
#include "host/session.h"

#include <sds.h>

#include <cstring>

namespace host {

namespace {

constexpr std::size_t kMaxNumberText = 128;

int CopyText(const std::string& text, char* result) {
    if (text.size() >= kMaxNumberText) {
        return STATUS_ERROR;
    }
    std::memcpy(result, text.c_str(), text.size() + 1);
    return STATUS_OK;
}

std::vector<std::string> Arguments(std::initializer_list<std::string> arguments) { return arguments; }

} // namespace

} // namespace host

using namespace host;

int sds_rtos(double value, int mode, int precision, char* result) {
    LogCall("sds_rtos", [&] {
        return Arguments({NumberArgument(value), std::to_string(mode), std::to_string(precision)});
    });
    if (!result) {
        return STATUS_ERROR;
    }
    std::string text;
    if (!FormatDistance(value, mode == -1 ? IntegerVariable("LUNITS", 2) : mode,
                        precision == -1 ? IntegerVariable("LUPREC", 4) : precision,
                        IntegerVariable("DIMZIN", 0), text)) {
        return STATUS_ERROR;
    }
    return CopyText(text, result);
}

int sds_distof(const char* text, int mode, double* result) {
    LogCall("sds_distof", [&] { return Arguments({QuoteArgument(text), std::to_string(mode)}); });
    if (!text || !result) {
        return STATUS_ERROR;
    }
    return ParseDistance(text, mode == -1 ? IntegerVariable("LUNITS", 2) : mode, *result) ? STATUS_OK
                                                                                          : STATUS_ERROR;
}

int sds_angtos(double angle, int mode, int precision, char* result) {
    LogCall("sds_angtos", [&] {
        return Arguments({NumberArgument(angle), std::to_string(mode), std::to_string(precision)});
    });
    if (!result) {
        return STATUS_ERROR;
    }
    std::string text;
    if (!FormatAngle(angle, mode == -1 ? IntegerVariable("AUNITS", 0) : mode,
                     precision == -1 ? IntegerVariable("AUPREC", 0) : precision, IntegerVariable("DIMZIN", 0),
                     text)) {
        return STATUS_ERROR;
    }
    return CopyText(text, result);
}

int sds_angtof(const char* text, int mode, double* result) {
    LogCall("sds_angtof", [&] { return Arguments({QuoteArgument(text), std::to_string(mode)}); });
    if (!text || !result) {
        return STATUS_ERROR;
    }
    return ParseAngle(text, mode == -1 ? IntegerVariable("AUNITS", 0) : mode, *result) ? STATUS_OK
                                                                                       : STATUS_ERROR;
}

int sds_tolower(int c) {
    LogCall("sds_tolower", [&] { return Arguments({std::to_string(c)}); });
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

int sds_toupper(int c) {
    LogCall("sds_toupper", [&] { return Arguments({std::to_string(c)}); });
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

int sds_isupper(int c) {
    LogCall("sds_isupper", [&] { return Arguments({std::to_string(c)}); });
    return c >= 'A' && c <= 'Z' ? 1 : 0;
}

int sds_islower(int c) {
    LogCall("sds_islower", [&] { return Arguments({std::to_string(c)}); });
    return c >= 'a' && c <= 'z' ? 1 : 0;
}
