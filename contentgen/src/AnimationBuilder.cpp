/*
 * Gathers pictures, frames of placements and named frame ranges in memory, then either packs the
 * pictures into one atlas and encodes the lot as a GAF file, or paints a single frame with Cairo.
 * The lists only grow and refer to one another by index, so a part has to be added before a
 * placement can name it. Writing and previewing both turn a placement into a matrix through
 * placementMatrix(), which keeps the preview in step with the file.
 */
#include "AnimationBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "OutputTree.h"
#include "RectPacker.h"
#include "vl/gaf/GafWriter.h"

namespace contentgen {
namespace {

// Takes (x, y) to (a*x + c*y + tx, b*x + d*y + ty); write() and renderFrame() both rely on this
// order.
struct Matrix {
    double a, b, c, d, tx, ty;
};

// Part pivot space (y up) to stage space (y up).
Matrix placementMatrix(const Placement& p) {
    // Clockwise is positive although y points up, hence the minus sign in b: at 90 degrees and
    // scale 1, (1, 0) goes to (0, -1), so the right side swings down. Scaling comes before
    // rotation, along the part's own axes.
    const double r = p.rotation * std::numbers::pi / 180.0;
    const double cs = std::cos(r), sn = std::sin(r);
    return {p.scaleX * cs, -p.scaleX * sn, p.scaleY * sn, p.scaleY * cs, p.x, p.y};
}

}  // namespace

AnimationBuilder::AnimationBuilder(double frameRate, double stageWidth, double stageHeight)
    : m_frameRate(frameRate), m_stageWidth(stageWidth), m_stageHeight(stageHeight) {}

int AnimationBuilder::addPart(const std::string& name, Canvas picture) {
    // The size has to be read before the picture is moved into the next call.
    const Point pivot{picture.width() / 2.0, picture.height() / 2.0};
    return addPart(name, std::move(picture), pivot);
}

int AnimationBuilder::addPart(const std::string& name, Canvas picture, Point pivot) {
    m_parts.push_back({name, std::move(picture), pivot});
    // Placements go by this index and not by name, so several parts may share a name.
    return static_cast<int>(m_parts.size()) - 1;
}

int AnimationBuilder::addFrame(std::vector<Placement> parts) {
    m_frames.push_back(std::move(parts));
    return static_cast<int>(m_frames.size()) - 1;
}

int AnimationBuilder::addSequence(const std::string& name, int count, const FrameFunction& fn) {
    // Read before the loop adds anything: after 36 existing frames, a sequence of 48 covers 36 to
    // 83.
    const int first = frameCount();
    for (int i = 0; i < count; ++i) {
        // Dividing by count - 1 puts the last frame exactly on 1: five frames get 0, 0.25, 0.5,
        // 0.75 and 1. A single frame would divide by zero, so it gets 0.
        const double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        addFrame(fn(i, t));
    }
    nameRange(name, first, first + count - 1);
    return first;
}

void AnimationBuilder::nameRange(const std::string& name, int start, int end) {
    m_sequences.push_back({name, start, end});
}

void AnimationBuilder::write(OutputTree& out, const std::string& path) const {
    std::vector<std::pair<int, int>> sizes;
    for (const auto& part : m_parts) {
        // Sizes go in part order, so at[i] is the place of part i, both for drawing the atlas and
        // for describing its regions.
        sizes.emplace_back(part.picture.width(), part.picture.height());
    }
    int width = 0, height = 0;
    const auto at = RectPacker::pack(sizes, 2, width, height);
    Canvas atlas(width, height);
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        atlas.draw(m_parts[i].picture, at[i].x, at[i].y);
    }

    vl::GafWriter writer;
    writer.setFrameRate(static_cast<float>(m_frameRate));
    writer.setStageSize({static_cast<float>(m_stageWidth), static_cast<float>(m_stageHeight)});
    const auto atlasIndex = writer.addAtlasPng(atlas.encodePng());
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        const auto& part = m_parts[i];
        // Keep this in part order too: the frames below use a part's index as its region number.
        writer.addRegion(atlasIndex, part.name, at[i].x, at[i].y, part.picture.width(), part.picture.height(),
                         {static_cast<float>(part.pivot.x), static_cast<float>(part.pivot.y)});
    }
    for (const auto& frame : m_frames) {
        std::vector<vl::GafPart> parts;
        for (const auto& p : frame) {
            const Matrix m = placementMatrix(p);
            vl::GafPart gp;
            gp.region = static_cast<std::uint32_t>(p.part);
            gp.transform = {static_cast<float>(m.a), static_cast<float>(m.b),  static_cast<float>(m.c),
                            static_cast<float>(m.d), static_cast<float>(m.tx), static_cast<float>(m.ty)};
            gp.alpha = static_cast<float>(std::clamp(p.alpha, 0.0, 1.0));
            parts.push_back(gp);
        }
        writer.addFrame(std::move(parts));
    }
    for (const auto& s : m_sequences) {
        writer.addSequence(s.name, static_cast<std::uint32_t>(s.start), static_cast<std::uint32_t>(s.end));
    }
    const auto bytes = writer.encode();
    out.writeBytes(path, bytes);
}

Canvas AnimationBuilder::renderFrame(int frame) const {
    // The canvas covers every part of every frame, so a sequence's previews
    // line up with each other, and the stage when the parts touch it. Effects
    // drawn far off their stage (they are placed at an offset inside their
    // actor) are framed on themselves.
    double minX = std::numeric_limits<double>::max(), minY = minX;
    // The bounds start inside out so that the first corner replaces them. With no placements they
    // stay that way, and minX > maxX below then picks the bare stage.
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    for (const auto& f : m_frames) {
        for (const auto& p : f) {
            const auto& part = m_parts[static_cast<std::size_t>(p.part)];
            const Matrix m = placementMatrix(p);
            const double w = part.picture.width(), h = part.picture.height();
            // Rotation or a negative scale can make any corner the outermost one, so all four are
            // tried.
            for (const Point corner : {Point{0, 0}, Point{w, 0}, Point{0, h}, Point{w, h}}) {
                const double lx = corner.x - part.pivot.x, ly = corner.y - part.pivot.y;
                const double x = m.a * lx + m.c * ly + m.tx, y = m.b * lx + m.d * ly + m.ty;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    const bool touchesStage = minX <= m_stageWidth && maxX >= 0 && minY <= m_stageHeight && maxY >= 0;
    if (minX > maxX || touchesStage) {
        minX = std::min(minX, 0.0);
        minY = std::min(minY, 0.0);
        maxX = std::max(maxX, m_stageWidth);
        maxY = std::max(maxY, m_stageHeight);
    }
    // Shrinks the longer side to 700 pixels but never enlarges: an area of 1400 x 700 gets scale
    // 0.5 and a canvas of 701 x 351. The added pixel makes up for the truncation.
    const double scale = std::min(1.0, 700.0 / std::max(maxX - minX, maxY - minY));
    Canvas canvas(static_cast<int>((maxX - minX) * scale) + 1, static_cast<int>((maxY - minY) * scale) + 1);
    cairo_t* cr = cairo_create(canvas.surface());
    // Checker background, then the stage rectangle's outline.
    for (int y = 0; y < canvas.height(); y += 24) {
        for (int x = 0; x < canvas.width(); x += 24) {
            const double v = ((x / 24 + y / 24) % 2 == 0) ? 0.93 : 0.86;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x, y, 24, 24);
            cairo_fill(cr);
        }
    }
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.9, 0.6);
    cairo_set_line_width(cr, 2);
    // Canvas y runs down from maxY, so the rectangle starts at the stage's top edge,
    // m_stageHeight.
    cairo_rectangle(cr, (0 - minX) * scale, (maxY - m_stageHeight) * scale, m_stageWidth * scale,
                    m_stageHeight * scale);
    cairo_stroke(cr);
    // A frame number out of range is no error: the canvas comes back with just the checker and the
    // outline.
    if (frame >= 0 && frame < frameCount()) {
        for (const auto& p : m_frames[static_cast<std::size_t>(frame)]) {
            const auto& part = m_parts[static_cast<std::size_t>(p.part)];
            const Matrix m = placementMatrix(p);
            if (std::fabs(m.a * m.d - m.b * m.c) < 1e-9) {
                continue;  // a part squashed flat shows nothing (and Cairo can't invert it)
            }
            const double h = part.picture.height();
            // picture pixel (u, v) -> pivot space (u - px, h - py - v) -> stage -> canvas.
            const double la = m.a, lb = m.b, lc = -m.c, ld = -m.d;
            // Where the picture's top-left pixel lands on the stage.
            const double ltx = m.a * -part.pivot.x + m.c * (h - part.pivot.y) + m.tx;
            const double lty = m.b * -part.pivot.x + m.d * (h - part.pivot.y) + m.ty;
            cairo_matrix_t mat;
            cairo_matrix_init(&mat, la * scale, -lb * scale, lc * scale, -ld * scale, (ltx - minX) * scale,
                              (maxY - lty) * scale);
            // cairo_transform adds to the current matrix, so without save and restore a part would
            // inherit the placements painted before it.
            cairo_save(cr);
            cairo_transform(cr, &mat);
            cairo_set_source_surface(cr, part.picture.surface(), 0, 0);
            cairo_paint_with_alpha(cr, std::clamp(p.alpha, 0.0, 1.0));
            cairo_restore(cr);
        }
    }
    cairo_destroy(cr);
    return canvas;
}

}  // namespace contentgen
