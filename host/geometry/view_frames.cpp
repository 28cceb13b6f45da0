/*
 * Builds the coordinate systems and the pixel size afresh from the session's variables on each
 * call, keeping nothing between calls.
 */
#include "geometry/view_frames.h"

#include "host/session.h"

namespace host {

namespace {

Vec3 PointVariable(std::string_view name, const Vec3& fallback) {
    const VarValue* value = Session::Get().Variable(name);
    return value ? Vec3{value->point[0], value->point[1], value->point[2]} : fallback;
}

} // namespace

Frame CurrentUcs() {
    Frame ucs;
    // When the three variables do not yield a frame, the partly built one is dropped for the
    // world's.
    if (!Frame::FromAxes(PointVariable("UCSORG", {}), PointVariable("UCSXDIR", {1, 0, 0}),
                         PointVariable("UCSYDIR", {0, 1, 0}), ucs)) {
        return Frame::World();
    }
    return ucs;
}

Frame CurrentDisplay() {
    Frame display;
    if (!Frame::ForView(PointVariable("TARGET", {}), PointVariable("VIEWDIR", {0, 0, 1}),
                        RealVariable("VIEWTWIST", 0.0), display)) {
        return Frame::World();
    }
    return display;
}

double PixelSize() {
    const double height = RealVariable("VIEWSIZE", 0.0);
    const VarValue* screen = Session::Get().Variable("SCREENSIZE");
    const double pixels = screen ? screen->point[1] : 0.0;
    // A VIEWSIZE of 9 over 900 pixels gives 0.01; the tests also keep a zero height from dividing.
    return height > 0.0 && pixels > 0.0 ? height / pixels : 1.0;
}

} // namespace host
