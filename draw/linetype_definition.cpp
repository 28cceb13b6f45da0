// Linetype files and pattern lines of the linetype maker.
#include "linetype_definition.h"

#include "draw_edit_strings.h"
#include "draw_support.h"

#include <toolbelt/sysvars.h>

#include <crtfile.h>
#include <fileapi.h>
#include <mbstring.h>
#include <sds.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// _mbsicmp compares whole characters of the multibyte code page, so the second byte of a
// double-byte character is not folded as if it were an ASCII letter.
bool SameNameNoCase(const std::string& a, const std::string& b) {
    return !_mbsicmp(reinterpret_cast<const unsigned char*>(a.c_str()),
                     reinterpret_cast<const unsigned char*>(b.c_str()));
}

// The lines of a file's bytes without their line ends (LF, or CR LF).
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A line end closes a line and opens none: "a\r\nb\r\n" gives "a" and "b" with no empty line
    // after them, and empty input gives no lines.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        std::size_t stop = end == std::string::npos ? bytes.size() : end;
        // The test on stop keeps an empty line from looking at the byte before its own start.
        if (stop > start && bytes[stop - 1] == '\r')
            --stop;
        lines.push_back(bytes.substr(start, stop - start));
        start = next;
    }
    return lines;
}

bool FileExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// The whole file; false when it cannot be opened or read.
bool ReadWholeFile(const char* path, std::string& bytes) {
    CRT_FILE* file = crt_fopen(path, "rb");
    if (!file)
        return false;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = crt_fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    // A read of 0 bytes means end of file or a failure; the error flag tells them apart and has to
    // be read before the file is closed.
    bool failed = crt_ferror(file) != 0;
    crt_fclose(file);
    return !failed;
}

// The name of a header line "*NAME,...", or "" when the line is none.
std::string HeaderName(const std::string& line) {
    if (line.empty() || line[0] != '*')
        return {};
    // The name needs at least one character: in "*A,x" the comma is at 2 and passes, in "*,x" it
    // is at 1 and the line is no header.
    std::size_t comma = line.find(',', 1);
    if (comma == std::string::npos || comma < 2)
        return {};
    return line.substr(1, comma - 1);
}

std::string OptionalField(const char* key, double value) {
    return std::fabs(value) >= 1e-5 ? std::string(",") + key + "=" + FormatLinetypeNumber(value)
                                    : std::string();
}

std::string TextLikeItem(const LinetypeElement& element) {
    std::string item = "[";
    // The two kinds order their parts differently: a shape's name comes before its file, a text's
    // string before its style.
    item += element.kind == "SHAPE" ? element.styleOrShapeName + "," + element.quotedTextOrShapeFile
                                    : element.quotedTextOrShapeFile + "," + element.styleOrShapeName;
    // The position along the line is always where the item stands: x is written as 0.
    if (std::fabs(element.startX) >= 1e-5)
        item += ",x=0";
    item += OptionalField("y", element.offsetY);
    item += OptionalField("s", element.size);
    item += OptionalField("r", element.rotation);
    return item + "]";
}

} // namespace

bool IsTextLike(const LinetypeElement& element) { return element.kind == "TEXT" || element.kind == "SHAPE"; }

// Equal starts do not keep their order: a and b at 2 followed by c at 1 come out as c, b, a,
// because c changes places with a. A stable sort would give c, a, b.
void SortElementsByStart(LinetypeElements& elements) {
    // An exchange sort: the order it leaves elements of equal start in is the one texts sharing a
    // position are written in.
    for (std::size_t i = 0; i + 1 < elements.size(); ++i)
        for (std::size_t j = i + 1; j < elements.size(); ++j)
            if (elements[j].startX < elements[i].startX)
                std::swap(elements[i], elements[j]);
}

LinetypeElements ApplyLinetypeScale(const LinetypeElements& elements) {
    double scale = GetSysVarReal("ltscale");
    // Written as a negation so that NaN also ends up as 1; the divisions below need a scale above
    // 0.
    if (!(scale > 0.0))
        scale = 1.0;
    std::size_t counted = 0;
    LinetypeElements result;
    result.reserve(elements.size());
    for (LinetypeElement element : elements) {
        if (element.kind != "SHAPE")
            ++counted;
        if (IsTextLike(element)) {
            element.offsetY /= scale;
            element.size /= scale;
        } else {
            // Until here value holds only the sign, and the length comes from the span. A gap from
            // 2 to 3.5 at LTSCALE 2 becomes -1 * 1.5 / 2 = -0.75; a dot, whose ends are equal,
            // becomes 0. startX and endX stay in drawing units.
            element.value = element.value * std::fabs(element.endX - element.startX) / scale;
        }
        result.push_back(std::move(element));
    }
    if (result.empty())
        return result;
    if (result.front().startX >= 0.0 && result.back().startX < 1e-6) {
        if (result.back().kind != "SHAPE")
            --counted;
        result.pop_back();
    }
    if (counted > 12)
        sds_printf("%s", (LPCTSTR)DrawText(IDS_LINETYPE_OPTIMISING));
    return result;
}

std::string FormatLinetypeNumber(double value) {
    if (std::fabs(value) < 1e-7)
        return "0";
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.6f", std::fabs(value));
    std::string text = digits;
    // 0.25 is printed as "0.250000", becomes ".250000" here and ".25" once the trailing zeros go;
    // 12 goes from "12.000000" through "12." to "12".
    text.erase(0, text.find_first_not_of('0'));
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    // Reached by values that pass the first test but still round to zero, such as -0.0000003: no
    // digits are left, and the result carries no sign.
    if (text.empty())
        return "0";
    return value < 0 ? "-" + text : text;
}

std::string BuildLinetypeDefinition(const LinetypeElements& elements) {
    std::string line = "A";
    for (const LinetypeElement& element : elements)
        line += "," + (IsTextLike(element) ? TextLikeItem(element) : FormatLinetypeNumber(element.value));
    return line;
}

// Names are appended to what the list already holds, and duplicates in the file are kept.
int ReadLinetypeNames(const char* path, std::vector<std::string>& names) {
    if (!FileExists(path))
        return STATUS_NONE;
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return STATUS_ERROR;
    for (const std::string& line : SplitLines(bytes)) {
        std::string name = HeaderName(line);
        if (!name.empty())
            names.push_back(name);
    }
    return STATUS_OK;
}

int WriteLinetypeDefinition(const char* path, const std::string& header, const std::string& pattern,
                            const std::string& name) {
    std::string bytes;
    // The old content must be in memory before the file is opened below, since "wb" empties it; an
    // existing file that cannot be read therefore ends the call here.
    if (FileExists(path) && !ReadWholeFile(path, bytes))
        return STATUS_ERROR;
    std::vector<std::string> lines = SplitLines(bytes);
    std::string content;
    content.reserve(bytes.size() + header.size() + pattern.size() + 4);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string old = HeaderName(lines[i]);
        if (!old.empty() && SameNameNoCase(old, name)) {
            ++i; // its pattern line goes with it
            continue;
        }
        // Each kept line gets CR LF, even if it ended in a bare LF or in nothing. The pattern line
        // below is written without a line end, so a later call relies on this to keep its new
        // header on a line of its own.
        content += lines[i] + "\r\n";
    }
    content += header + "\r\n" + pattern;
    CRT_FILE* file = crt_fopen(path, "wb");
    if (!file)
        return STATUS_ERROR;
    bool written = crt_fwrite(content.data(), 1, content.size(), file) == content.size();
    // The close stands first in the test so that it also happens after a short write; buffered
    // bytes may fail to reach the disk only at this point.
    if (crt_fclose(file) != 0 || !written)
        return STATUS_ERROR;
    return STATUS_OK;
}

// An empty list gives 1.
int IsNameNotInList(const std::vector<std::string>& names, const std::string& name) {
    return std::none_of(names.begin(), names.end(),
                        [&](const std::string& entry) { return SameNameNoCase(entry, name); })
               ? 1
               : 0;
}
