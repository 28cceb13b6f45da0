// UCS: the user's coordinate system by three points, by its Z axis, parallel to the screen, the
// world's, or the one before. Every change keeps the system it replaces on a stack of ten per
// drawing, which Previous steps back through. The command sets "UCSORG", "UCSXDIR" and "UCSYDIR"
// itself: programs may only read them.
#include "commands/commands.h"

#include "geometry/view_frames.h"
#include "host/session.h"

#include <deque>
#include <unordered_map>

namespace host {

namespace {

constexpr std::size_t kPreviousKept = 10;

// The systems a drawing had before, the latest last. Drawing ids are never given twice.
std::deque<Frame>& PreviousSystems(const Drawing& drawing) {
    static std::unordered_map<std::int32_t, std::deque<Frame>> stacks;
    return stacks[drawing.id()];
}

void SetPoint(std::string_view name, const Vec3& value) {
    Session::Get().SetVariable(name, VarValue::Point3(value.x, value.y, value.z));
}

bool IsWorld(const Frame& frame) {
    const Frame world = Frame::World();
    return frame.origin == world.origin && frame.xAxis == world.xAxis && frame.yAxis == world.yAxis;
}

void Install(const Frame& frame) {
    SetPoint("UCSORG", frame.origin);
    SetPoint("UCSXDIR", frame.xAxis);
    SetPoint("UCSYDIR", frame.yAxis);
    Session::Get().SetVariable("UCSNAME", VarValue::Text(""));
    Session::Get().SetVariable("WORLDUCS", VarValue::Short(IsWorld(frame) ? 1 : 0));
}

// Makes `frame` the current system; the one it replaces goes on the stack, the oldest off it.
void ChangeTo(const Drawing& drawing, const Frame& frame) {
    std::deque<Frame>& previous = PreviousSystems(drawing);
    previous.push_back(CurrentUcs());
    if (previous.size() > kPreviousKept)
        previous.pop_front();
    Install(frame);
}

// A point answer, or `fallback` (world coordinates) for Enter.
Task<Vec3> AskPoint(Context& context, std::string prompt, const Vec3& fallback) {
    Reply reply = co_await context.Ask({std::move(prompt), "", kWantPoint});
    co_return reply.kind == Reply::Kind::Point ? reply.point : fallback;
}

Task<Vec3> AskOrigin(Context& context) {
    co_return co_await AskPoint(context, "Specify new origin point <0,0,0>: ", CurrentUcs().origin);
}

CommandTask ByThreePoints(Context& context) {
    const Frame ucs = CurrentUcs();
    Vec3 origin = co_await AskOrigin(context);
    Vec3 onX =
        co_await AskPoint(context, "Specify point on positive portion of X-axis: ", origin + ucs.xAxis);
    Vec3 onY = co_await AskPoint(
        context, "Specify point on positive-Y portion of the UCS XY plane: ", origin + ucs.yAxis);
    Frame frame;
    if (!Frame::FromAxes(origin, onX - origin, onY - origin, frame)) {
        context.Print("The points do not define a plane.");
        co_return STATUS_ERROR;
    }
    ChangeTo(context.drawing(), frame);
    co_return STATUS_OK;
}

CommandTask ByZAxis(Context& context) {
    Vec3 origin = co_await AskOrigin(context);
    Vec3 onZ = co_await AskPoint(
        context, "Specify point on positive portion of Z-axis: ", origin + CurrentUcs().zAxis);
    Frame frame;
    if (!Frame::FromExtrusion(onZ - origin, frame)) {
        context.Print("The Z axis needs a point apart from the origin.");
        co_return STATUS_ERROR;
    }
    frame.origin = origin;
    ChangeTo(context.drawing(), frame);
    co_return STATUS_OK;
}

} // namespace

CommandTask RunUcs(Context& context) {
    Reply option = co_await context.Ask(
        {"Enter an option [3Point/Previous/View/ZAxis/World] <World>: ", "3Point Previous View ZAxis World"});
    if (option.IsKeyword("3Point"))
        co_return co_await ByThreePoints(context);
    if (option.IsKeyword("ZAxis"))
        co_return co_await ByZAxis(context);
    if (option.IsKeyword("Previous")) {
        std::deque<Frame>& previous = PreviousSystems(context.drawing());
        if (previous.empty()) {
            context.Print("No previous UCS.");
            co_return STATUS_OK;
        }
        Install(previous.back());
        previous.pop_back();
        co_return STATUS_OK;
    }
    if (option.IsKeyword("View")) {
        Frame frame = CurrentDisplay();
        frame.origin = CurrentUcs().origin;
        ChangeTo(context.drawing(), frame);
        co_return STATUS_OK;
    }
    ChangeTo(context.drawing(), Frame::World());
    co_return STATUS_OK;
}

} // namespace host
