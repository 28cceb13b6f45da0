// ZOOM: Window shows the rectangle of two corners (in either order) as large as the screen allows,
// Previous goes back to the view before. The view is "VIEWCTR" (its centre as a point of the user's
// system) and "VIEWSIZE" (its height in drawing units); its width follows from the aspect of
// "SCREENSIZE". Every change keeps the view it replaces on a stack of ten per drawing.
#include "commands/commands.h"

#include "geometry/view_frames.h"
#include "host/session.h"

#include <cmath>
#include <deque>
#include <unordered_map>

namespace host {

namespace {

constexpr std::size_t kPreviousKept = 10;

struct View {
    Vec3 centre; // user's system
    double height = 0;
};

// The views a drawing had before, the latest last. Drawing ids are never given twice.
std::deque<View>& PreviousViews(const Drawing& drawing) {
    static std::unordered_map<std::int32_t, std::deque<View>> stacks;
    return stacks[drawing.id()];
}

View CurrentView() {
    const VarValue* centre = Session::Get().Variable("VIEWCTR");
    View view;
    if (centre)
        view.centre = {centre->point[0], centre->point[1], centre->point[2]};
    view.height = RealVariable("VIEWSIZE", 1.0);
    return view;
}

void Install(const View& view) {
    Session::Get().SetVariable("VIEWCTR", VarValue::Point3(view.centre.x, view.centre.y, view.centre.z));
    Session::Get().SetVariable("VIEWSIZE", VarValue::Real(view.height));
}

// The screen's width over its height (1 when "SCREENSIZE" is missing or empty).
double ScreenAspect() {
    const VarValue* screen = Session::Get().Variable("SCREENSIZE");
    if (!screen || !(screen->point[0] > 0.0) || !(screen->point[1] > 0.0))
        return 1.0;
    return screen->point[0] / screen->point[1];
}

// The view that shows the rectangle of two corners (world points) whole: measured on the screen (the
// display system), centred on the rectangle's centre, as high as the rectangle or as its width
// needs at the screen's aspect.
bool FitWindow(const Vec3& first, const Vec3& second, View& view) {
    const Frame display = CurrentDisplay();
    const Vec3 a = display.PointFromWorld(first);
    const Vec3 b = display.PointFromWorld(second);
    const double width = std::fabs(b.x - a.x);
    const double height = std::fabs(b.y - a.y);
    if (!(std::fmax(width, height) > 0.0))
        return false;
    view.height = std::fmax(height, width / ScreenAspect());
    const Vec3 centre = display.PointToWorld({(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2});
    view.centre = CurrentUcs().PointFromWorld(centre);
    return true;
}

void ChangeTo(const Drawing& drawing, const View& view) {
    std::deque<View>& previous = PreviousViews(drawing);
    previous.push_back(CurrentView());
    if (previous.size() > kPreviousKept)
        previous.pop_front();
    Install(view);
}

CommandTask ByWindow(Context& context, std::optional<Vec3> first) {
    if (!first) {
        Reply corner = co_await context.Ask({"Specify first corner: ", "", kWantPoint, false});
        first = corner.point;
    }
    Query opposite("Specify opposite corner: ", "", kWantPoint, false);
    opposite.base = CurrentUcs().PointFromWorld(*first);
    Reply second = co_await context.Ask(std::move(opposite));
    View view;
    if (!FitWindow(*first, second.point, view)) {
        context.Print("The window has no size.");
        co_return STATUS_ERROR;
    }
    ChangeTo(context.drawing(), view);
    co_return STATUS_OK;
}

} // namespace

CommandTask RunZoom(Context& context) {
    Reply option =
        co_await context.Ask({"Specify corner of window or [Previous/Window] <Window>: ", "Previous Window",
                              kWantKeyword | kWantPoint});
    if (option.kind == Reply::Kind::Point)
        co_return co_await ByWindow(context, option.point);
    if (option.IsKeyword("Previous")) {
        std::deque<View>& previous = PreviousViews(context.drawing());
        if (previous.empty()) {
            context.Print("No previous view saved.");
            co_return STATUS_OK;
        }
        Install(previous.back());
        previous.pop_back();
        co_return STATUS_OK;
    }
    co_return co_await ByWindow(context, std::nullopt);
}

} // namespace host
