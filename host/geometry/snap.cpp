/*
 * Turns a comma-separated list of snap mode words into a bit mask, and finds the point those modes
 * take near a given point. SnapPoint makes one pass over the pieces, offering each mode's
 * candidates to a Best that keeps the closest, and collects the pieces that pass within the
 * aperture. That list then feeds the pairwise intersections and, if nothing has been kept by then,
 * the nearest-point fallback.
 */
#include "geometry/snap.h"

#include "geometry/intersect.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace host {

namespace {

// The nearest point offered within the aperture; the distance stays infinite until one is.
class Best {
public:
    explicit Best(double aperture) : aperture_(aperture) {}
    // The aperture itself still counts, and the strict comparison lets the first of two equally
    // distant points win, so the order of the offers settles ties. A NaN or infinite distance is
    // not taken, which lets the infinite start value mean "nothing yet".
    void Offer(const Vec3& point, double distance) {
        if (distance <= aperture_ && distance < distance_) {
            point_ = point;
            distance_ = distance;
        }
    }
    std::optional<Vec3> best() const { return std::isinf(distance_) ? std::nullopt : std::optional(point_); }

private:
    double aperture_;
    Vec3 point_{};
    double distance_ = std::numeric_limits<double>::infinity();
};

double DistanceToPiece(const Piece& piece, const Vec3& p) {
    return DistanceXY(piece.At(NearestParamXY(piece, p)), p);
}

// A closed circle has no meaningful ends or middle, so the endpoint and midpoint modes skip it.
// The absolute value covers sweeps in either direction, and the margin absorbs rounding in the
// sweep.
bool IsFullCircle(const Piece& piece) {
    return piece.kind == Piece::Kind::Arc && std::fabs(piece.sweep) >= kTwoPi - 1e-12;
}

} // namespace

bool ParseSnapModes(std::string_view text, unsigned& modes) {
    static const struct {
        const char* word;
        unsigned mode;
    } kWords[] = {{"ENDPOINT", kSnapEndpoint},
                  {"MIDPOINT", kSnapMidpoint},
                  {"CENTER", kSnapCentre},
                  {"NODE", kSnapNode},
                  {"QUADRANT", kSnapQuadrant},
                  {"INTERSECTION", kSnapIntersection},
                  {"INSERTION", kSnapInsertion},
                  {"PERPENDICULAR", kSnapPerpendicular},
                  {"TANGENT", kSnapTangent},
                  {"NEAREST", kSnapNearest},
                  {"NONE", 0}};
    unsigned result = 0;
    std::size_t start = 0;
    // The <= lets an empty text or a trailing comma produce one last empty word, which is then
    // refused: "end," fails.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string word;
        for (char c : text.substr(start, end - start)) {
            // Blanks are dropped inside a word too, so "m id" reads as MID.
            if (c != ' ') {
                word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        }
        if (!word.empty() && word[0] == '_') {
            word.erase(0, 1);
        }
        // A separate flag is needed because NONE has the mode 0 and leaves no trace in the result.
        bool known = false;
        for (const auto& entry : kWords) {
            const std::string_view full = entry.word;
            // Three letters are enough to tell the words apart (INT from INS, for example). The
            // upper length bound refuses words that run past the full one, such as "ENDPOINTS".
            if (word.size() >= 3 && word.size() <= full.size() && full.substr(0, word.size()) == word) {
                result |= entry.mode;
                known = true;
                break;
            }
        }
        if (!known) {
            return false;
        }
        start = end + 1;
    }
    // The caller's mask is written only once every word has been recognised.
    modes = result;
    return true;
}

std::optional<Vec3> SnapPoint(const std::vector<Shape>& shapes, const Vec3& point, unsigned modes,
                              double aperture) {
    Best best(aperture);
    std::vector<const Piece*> near;
    for (const Shape& shape : shapes) {
        if ((modes & kSnapInsertion) && shape.insertion) {
            best.Offer(*shape.insertion, DistanceXY(*shape.insertion, point));
        }
        for (const Piece& piece : shape.pieces) {
            const double distance = DistanceToPiece(piece, point);
            // An intersection within the aperture lies on two pieces that are themselves within
            // it, so this filter spares the pairwise step work without losing hits. The pointers
            // refer into the caller's shapes, which stay unchanged during the call.
            if (distance <= aperture) {
                near.push_back(&piece);
            }
            if (piece.kind == Piece::Kind::Point) {
                if (modes & kSnapNode) {
                    best.Offer(piece.a, distance);
                }
                continue;
            }
            if ((modes & kSnapEndpoint) && !IsFullCircle(piece) && piece.kind != Piece::Kind::Xline) {
                best.Offer(piece.StartPoint(), DistanceXY(piece.StartPoint(), point));
                // A piece without bounds has a start but no end to offer.
                if (piece.IsBounded()) {
                    best.Offer(piece.EndPoint(), DistanceXY(piece.EndPoint(), point));
                }
            }
            if ((modes & kSnapMidpoint) && piece.IsBounded() && !IsFullCircle(piece)) {
                const Vec3 middle = piece.At(0.5 * (piece.ParamBegin() + piece.ParamEnd()));
                best.Offer(middle, DistanceXY(middle, point));
            }
            if (piece.IsCircular()) {
                if (modes & kSnapCentre) {
                    // Scored by the distance to the curve, so pointing at the rim takes the
                    // centre. With radius 10, a point 0.2 off the rim and an aperture of 0.5, the
                    // centre is offered at 0.2 and not at about 10.
                    best.Offer(piece.a, distance);
                }
                if (modes & kSnapQuadrant) {
                    for (int quarter = 0; quarter < 4; ++quarter) {
                        double t = 0.0;
                        if (piece.ArcParamOfAngle(quarter * kPi / 2, 1e-12, t)) {
                            best.Offer(piece.At(t), DistanceXY(piece.At(t), point));
                        }
                    }
                }
            }
        }
    }
    if (modes & kSnapIntersection) {
        for (std::size_t i = 0; i < near.size(); ++i) {
            // Starting at i + 1 tests each pair once and no piece against itself.
            for (std::size_t j = i + 1; j < near.size(); ++j) {
                for (const PieceIntersection& hit : IntersectPiecesXY(*near[i], *near[j])) {
                    best.Offer(hit.point, DistanceXY(hit.point, point));
                }
            }
        }
    }
    if (best.best()) {
        return *best.best();
    }
    // Kept out of the main pass because the nearest point of a piece is at least as close as its
    // endpoints or midpoint and would crowd them out.
    if (modes & kSnapNearest) {
        Best nearest(aperture);
        for (const Piece* piece : near) {
            const Vec3 p = piece->At(NearestParamXY(*piece, point));
            nearest.Offer(p, DistanceXY(p, point));
        }
        if (nearest.best()) {
            return *nearest.best();
        }
    }
    return std::nullopt;
}

} // namespace host
