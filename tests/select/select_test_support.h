// Helpers of the selection and settings tools' tests: a host folder of the test's own with a
// system-variable catalogue, the browser's dialog as it showed itself, and files in code page 936.
#pragma once

#include "layer_test_support.h"

#include "standin/dialogs.h"

#include <string>
#include <vector>

namespace select_testing {

using namespace layers_testing;

// Points "EXEDIR" at the session's working folder and writes the catalogue there as "sysvdlg.dat"
// (lines joined with CR LF). Gives the folder's Windows path, ending in a backslash.
std::string UseCatalogue(host::TestSession& session, const std::vector<std::string>& lines);

// Records what every dialog showed each time it waited for the user, for as long as it lives.
class DialogRecorder {
public:
    DialogRecorder();
    ~DialogRecorder();
    // The views in order; the last one is the dialog as the user left it.
    const std::vector<standin::DialogView>& views() const { return views_; }
    const standin::DialogView& Last() const;
    // A control's text in the last view ("?" when the control is missing).
    std::string TextOf(int id) const;

private:
    std::vector<standin::DialogView> views_;
    standin::DialogWatcher previous_;
};

// A whole file's bytes, and a file written with exactly these bytes.
std::string ReadBytes(const std::string& linuxPath);
void WriteBytes(const std::string& linuxPath, const std::string& bytes);

// Sets a variable from its text as a drawing's HEADER gives it ("2.5", "1,2,3"); and its value as
// such a text, numbers in the shortest form ("1.25", "4,5,6"; a 2D point without z).
void SetVariableText(const char* name, const char* text);
std::string VariableText(const char* name);

// A real or point variable's value as the host keeps it.
double RealVariable(const char* name);
std::array<double, 3> PointVariable(const char* name);

} // namespace select_testing

namespace select_testing {

// The label left-aligned in `width` bytes, as the filter's display texts begin.
std::string Padded(const std::string& label, std::size_t width);
// The lines the filter dialog's list showed when it last waited.
std::vector<std::string> FilterLines(const DialogRecorder& dialog);
// The filter dialog actions that type one line: the property, the X, Y and Z texts given, the
// operators given (an empty one keeps the list's choice), then Add.
std::vector<std::string> TypedLine(const std::string& label, const std::string& x = "",
                                   const std::string& y = "", const std::string& z = "",
                                   const std::string& xOp = "", const std::string& yOp = "",
                                   const std::string& zOp = "");
// Several action lists one after the other.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts);
// Runs FILTER with the user's lines, the host folder being the session's working folder (where
// "filter.nfl" then lies); gives that file's Linux path.
std::string RunFilter(host::TestSession& session, const std::vector<std::string>& lines);

} // namespace select_testing
