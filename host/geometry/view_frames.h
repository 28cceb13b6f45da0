// The user's and the display's coordinate systems of the active drawing, as its variables give them:
// the UCS from "UCSORG", "UCSXDIR" and "UCSYDIR", the display system from "TARGET", "VIEWDIR" and
// "VIEWTWIST" (all in world terms), and the size of a screen pixel in drawing units. Without a drawing
// both systems are the world's.
#pragma once

#include "geometry/coordinate_system.h"

namespace host {

Frame CurrentUcs();
Frame CurrentDisplay();
// "VIEWSIZE" divided by the height of "SCREENSIZE" (1 when either is missing or zero).
double PixelSize();

} // namespace host
