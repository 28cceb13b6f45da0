/*
 * Drives the host's commands by script and reads back what they left behind. A test first points
 * EXEDIR at the session's own folder, through UseCatalogue or RunFilter, and then runs its lines;
 * a DialogRecorder built beforehand collects a view each time a dialog waits, and the lookups read
 * the newest one. Lookups that find nothing give a marker value such as "?" or -99999 instead of
 * failing, so the test's own comparison reports it.
 */
#include "select_test_support.h"

#include "host/session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace select_testing {

std::string UseCatalogue(host::TestSession& session, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    // The catalogue has to lie in the folder before the command runs, and EXEDIR is read only
    // after UseOwnIniFile has pointed it there.
    WriteBytes(session.WorkPath("sysvdlg.dat"), text);
    UseOwnIniFile(session);
    return TextVariable("EXEDIR");
}

// The watcher keeps this object's address, so a recorder must not be copied or moved. Nested
// recorders have to end in reverse order, as each puts back the watcher it replaced.
DialogRecorder::DialogRecorder() {
    previous_ =
        standin::SetDialogWatcher([this](HWND dialog) { views_.push_back(standin::ViewDialog(dialog)); });
}

DialogRecorder::~DialogRecorder() { standin::SetDialogWatcher(previous_); }

// Before any dialog has waited, this gives a shared empty view. Otherwise the reference lasts only
// until the next view is recorded, since the vector may then move.
const standin::DialogView& DialogRecorder::Last() const {
    static const standin::DialogView none;
    return views_.empty() ? none : views_.back();
}

std::string DialogRecorder::TextOf(int id) const {
    const standin::ControlView* control = Last().Control(id);
    return control ? control->text : "?";
}

// A file that cannot be opened gives an empty string.
std::string ReadBytes(const std::string& linuxPath) {
    std::ifstream file(linuxPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& linuxPath, const std::string& bytes) {
    std::ofstream file(linuxPath, std::ios::binary | std::ios::trunc);
    file << bytes;
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(file.good()) << linuxPath;
}

void SetVariableText(const char* name, const char* text) {
    const host::VarDef* def = host::FindVarDef(name);
    ASSERT_NE(def, nullptr) << name;
    // A copy of the variable's definition gets the text as its initial value, so the host's own
    // reading of initial values converts it by type.
    host::VarDef withText = *def;
    withText.initial = text;
    EXPECT_EQ(host::SetVariableChecked(name, host::InitialValue(withText)), 0) << name;
}

std::string VariableText(const char* name) {
    const host::VarValue* value = host::Session::Get().Variable(name);
    if (!value)
        return "?";
    auto number = [](double x) {
        char text[64];
        // Fifteen digits without trailing zeros: 2.5 gives "2.5" and 7.0 gives "7".
        std::snprintf(text, sizeof text, "%.15g", x);
        return std::string(text);
    };
    switch (value->type) {
    case host::VarType::Short:
    case host::VarType::Long:
        return std::to_string(value->integer);
    case host::VarType::Real:
        return number(value->real);
    case host::VarType::Point2:
        return number(value->point[0]) + "," + number(value->point[1]);
    case host::VarType::Point3:
        return number(value->point[0]) + "," + number(value->point[1]) + "," + number(value->point[2]);
    case host::VarType::Text:
        return value->text;
    }
    return "?";
}

double RealVariable(const char* name) {
    const host::VarValue* value = host::Session::Get().Variable(name);
    // The type is not checked, so this is meaningful for real variables alone.
    return value ? value->real : -99999;
}

std::array<double, 3> PointVariable(const char* name) {
    const host::VarValue* value = host::Session::Get().Variable(name);
    return value ? value->point : std::array<double, 3>{-99999, -99999, -99999};
}

} // namespace select_testing

namespace select_testing {

// Counts bytes, not characters. A label as long as the width or longer comes back whole, with no
// space added.
std::string Padded(const std::string& label, std::size_t width) {
    return label.size() >= width ? label : label + std::string(width - label.size(), ' ');
}

std::vector<std::string> FilterLines(const DialogRecorder& dialog) {
    const standin::ControlView* list = dialog.Last().Control(3000);
    return list ? list->items : std::vector<std::string>{"(no list)"};
}

std::vector<std::string> TypedLine(const std::string& label, const std::string& x, const std::string& y,
                                   const std::string& z, const std::string& xOp, const std::string& yOp,
                                   const std::string& zOp) {
    std::vector<std::string> actions = {"::choose 3001 \"" + label + "\""};
    const std::string texts[] = {x, y, z};
    const std::string ops[] = {xOp, yOp, zOp};
    // The controls follow the axis: operators at 3003 to 3005, texts at 3006 to 3008. For Y that
    // is 3004 and 3007.
    for (int axis = 0; axis < 3; ++axis) {
        if (!texts[axis].empty())
            actions.push_back("::settext " + std::to_string(3006 + axis) + " \"" + texts[axis] + "\"");
        if (!ops[axis].empty())
            actions.push_back("::choose " + std::to_string(3003 + axis) + " \"" + ops[axis] + "\"");
    }
    actions.push_back("::click 3009");
    return actions;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::string RunFilter(host::TestSession& session, const std::vector<std::string>& lines) {
    UseOwnIniFile(session);
    std::vector<std::string> all = {"FILTER"};
    all.insert(all.end(), lines.begin(), lines.end());
    RunLines(session, all);
    // The path is given whether or not the command wrote the file.
    return session.WorkPath("filter.nfl");
}

} // namespace select_testing
