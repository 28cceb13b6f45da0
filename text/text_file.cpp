// WJSR: the lines of a text file placed as single-line texts, the first at a picked point and each
// further one a line spacing lower, by the host's text command. Sizes below a threshold are plotted
// sizes at 1:100.
#include "text_edit.h"
#include "text_edit_resources.h"
#include "text_selection.h"

#include <toolbelt/command_guard.h>
#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>

#include <crtfile.h>

#include <string>
#include <vector>

namespace {

const std::size_t kPieceBytes = 1023;
const double kHeightThreshold = 15, kSpacingThreshold = 25, kPlotFactor = 100, kSpacingPerHeight = 1.6;

// A whole line of the file without its line break; false at the end of the file.
bool ReadLine(CRT_FILE* file, std::string& line) {
    line.clear();
    char buffer[1024];
    bool any = false;
    while (crt_fgets(buffer, sizeof buffer, file)) {
        any = true;
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            return true;
        }
    }
    return any;
}

// The line cut into pieces of at most 1023 bytes, never inside a two-byte character: a pair that
// would start at the last byte of a piece starts the next one. An empty line gives one empty piece.
std::vector<std::string> LinePieces(const std::string& line) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    do {
        std::size_t end = start;
        while (end < line.size()) {
            std::size_t length = CharLengthAt(line, end);
            if (end + length - start > kPieceBytes)
                break;
            end += length;
        }
        pieces.push_back(line.substr(start, end - start));
        start = end;
    } while (start < line.size());
    return pieces;
}

// A size asked with sds_getdist, its default shown with two decimals below the threshold; the
// status, with the answer or the default in size.
int AskSize(const Point3 base, unsigned prompt, double threshold, double& size) {
    CString text = TextOf(prompt);
    text.AppendFormat(size < threshold ? "%.2f>: " : "%.0f>: ", size);
    double given = 0;
    int status = sds_getdist(base, text, &given);
    if (status == STATUS_OK)
        size = given;
    return status;
}

bool CanOpen(const CString& path) {
    CRT_FILE* file = crt_fopen(path, "r");
    if (!file)
        return false;
    crt_fclose(file);
    return true;
}

} // namespace

int AskTextFileName(CString& result, const char* extension, int flags, const char* title) {
    ResultBuffer* record = sds_newrb(TYPE_STRING);
    if (!record)
        return STATUS_ERROR;
    record->value.string = static_cast<char*>(sds_malloc(260));
    if (record->value.string)
        record->value.string[0] = '\0';
    int status = sds_getfiled(title, "", extension, flags, record);
    bool chosen = status == STATUS_OK && record->type == TYPE_STRING && record->value.string &&
                  record->value.string[0] != '\0';
    if (chosen)
        result = record->value.string;
    sds_relrb(record);
    return chosen ? STATUS_OK : STATUS_ERROR;
}

int C_wjsr(ResultBuffer*) {
    CCommandGuard guard;
    CString path;
    if (AskTextFileName(path, "*", 10, TextOf(IDS_FILE_TITLE)) != STATUS_OK || !CanOpen(path))
        return STATUS_ERROR;
    Point3 at = {0, 0, 0};
    int status = sds_getpoint(nullptr, TextOf(IDS_FILE_POINT), at);
    if (status == STATUS_CANCEL)
        return STATUS_CANCEL;
    if (status != STATUS_OK)
        return STATUS_OK;
    double height = GetSysVarReal("TEXTSIZE");
    if (AskSize(at, IDS_FILE_HEIGHT, kHeightThreshold, height) == STATUS_CANCEL)
        return STATUS_CANCEL;
    double spacing = kSpacingPerHeight * height;
    if (AskSize(nullptr, IDS_FILE_SPACING, kSpacingThreshold, spacing) == STATUS_CANCEL)
        return STATUS_CANCEL;
    if (height < kHeightThreshold)
        height *= kPlotFactor;
    if (spacing < kSpacingThreshold)
        spacing *= kPlotFactor;
    // The whole file is read before the first text is placed, so that a file that fails part way
    // places nothing.
    CRT_FILE* file = crt_fopen(path, "r");
    if (!file)
        return STATUS_ERROR;
    std::vector<std::string> lines;
    for (std::string line; ReadLine(file, line);)
        lines.push_back(line);
    const bool failed = crt_ferror(file) != 0;
    crt_fclose(file);
    if (failed) {
        sds_printf(TextOf(IDS_FILE_UNREADABLE), static_cast<const char*>(path));
        return STATUS_ERROR;
    }
    for (const std::string& line : lines)
        for (const std::string& piece : LinePieces(line)) {
            if (!piece.empty())
                PlaceText(at, TYPE_POINT, height, 0.0, piece, false);
            at[1] -= spacing;
        }
    return STATUS_OK;
}
