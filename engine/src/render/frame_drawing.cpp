/*
 * Brings a frame up to date with a list of recorded quads while drawing few pixels again. An
 * update takes the footprint of each quad, describes the quads that touch the target, and lines
 * this description up with the one kept from the last update. Where the two may differ, areas are
 * collected in tiles, merged into rectangles and drawn one by one through the renderer's clip. The
 * kept description is worth comparing only while the frame's version and the background are those
 * stored at the end of the last update; otherwise the whole frame is drawn.
 */
#include "render/frame_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "render/quad_raster.h"

namespace engine::render {

namespace {

// Changed pixels are gathered in tiles: neighbouring changes become one area to draw, and
// any number of changes costs a bounded amount of bookkeeping.
constexpr int kTile = 16;

// Compares the stored bytes, as mix() hashes them, so equal values have equal hashes. With == on
// floats, 0.0 and -0.0 would match here yet land in different hash buckets.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// One FNV-1a round per byte: xor first, then multiply. The result depends on the order of the
// calls.
template <class T>
void mix(size_t& hash, const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) hash = (hash ^ b) * 0x100000001b3ull;
}

// The target pixels whose samples may read any of the given texels of the quad's texture.
PixelRect texelsOnTarget(const TexturedQuad& quad, const PixelRect& texels, int width, int height) {
    const QuadRaster raster(quad, width, height);
    const PixelRect bounds = raster.bounds();
    const TexelMap& m = raster.texelMap();
    const double det = m.sX * m.tY - m.sY * m.tX;
    // The map from target to texels cannot be inverted, so the quad's whole bounds count as
    // changed. The negated test also catches a NaN determinant.
    if (!(std::fabs(det) > 1e-12)) return bounds;
    // A texel reaches the samples up to one texel away (bilinear pairs).
    const double s0 = texels.x0 - 1, s1 = texels.x1 + 1, t0 = texels.y0 - 1, t1 = texels.y1 + 1;
    // The inverse map takes the four corners of the widened texel box to the target, and their
    // bounding box is the result. At double size (sX = tY = 0.5, no offset), texels 10 to 12 widen
    // to 9 to 13, land on x 18 to 26, and give columns 17 to 27 with the margin.
    double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
    for (double s : {s0, s1}) {
        for (double t : {t0, t1}) {
            const double ds = s - m.s0, dt = t - m.t0;
            const double x = (m.tY * ds - m.sY * dt) / det, y = (m.sX * dt - m.tX * ds) / det;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    // Clamped first, because converting a double outside int's range is undefined; 1e9 leaves room
    // for the margin of one.
    auto pixel = [](double v) { return int(std::clamp(v, -1e9, 1e9)); };
    const PixelRect area(pixel(std::floor(minX)) - 1, pixel(std::floor(minY)) - 1,
                         pixel(std::ceil(maxX)) + 1, pixel(std::ceil(maxY)) + 1);
    return area.intersected(bounds);
}

// Gathers changed areas and gives back rectangles that do not overlap, so no pixel is drawn twice.
// The tile counts round up: a width of 100 gives 7 columns, the last 4 pixels wide, which is why
// areas() cuts its rectangles to the target's size.
class TileMap {
public:
    TileMap(int width, int height)
        : width_(width),
          height_(height),
          columns_((width + kTile - 1) / kTile),
          rows_((height + kTile - 1) / kTile),
          dirty_(size_t(columns_) * rows_) {}

    void mark(const PixelRect& area) {
        const PixelRect a = area.intersected(PixelRect(0, 0, width_, height_));
        if (a.isEmpty()) return;
        // The far edges are exclusive. Rows 10 to 32 end at row 31 and mark tile rows 0 and 1;
        // without the -1 they would mark row 2 as well.
        for (int ty = a.y0 / kTile; ty <= (a.y1 - 1) / kTile; ++ty) {
            for (int tx = a.x0 / kTile; tx <= (a.x1 - 1) / kTile; ++tx) {
                dirty_[size_t(ty) * columns_ + tx] = true;
            }
        }
    }

    // Runs of dirty tiles on each tile row, stacked into rectangles where rows repeat them.
    std::vector<PixelRect> areas() const {
        // `open` holds the rectangles that reach down to the current tile row and may still grow;
        // `done` holds those that cannot.
        std::vector<PixelRect> done, open;
        for (int ty = 0; ty < rows_; ++ty) {
            std::vector<PixelRect> row;
            for (int tx = 0; tx < columns_;) {
                if (!dirty_[size_t(ty) * columns_ + tx]) {
                    ++tx;
                    continue;
                }
                const int first = tx;
                while (tx < columns_ && dirty_[size_t(ty) * columns_ + tx]) ++tx;
                row.emplace_back(first * kTile, ty * kTile, std::min(tx * kTile, width_),
                                 std::min((ty + 1) * kTile, height_));
            }
            std::vector<PixelRect> next;
            for (PixelRect& r : row) {
                auto above = std::find_if(open.begin(), open.end(), [&](const PixelRect& o) {
                    return o.x0 == r.x0 && o.x1 == r.x1;
                });
                // A run with the same left and right edges as an open rectangle takes over its top
                // and so extends it. What then remains in `open` found no continuation and is
                // finished.
                if (above != open.end()) {
                    r.y0 = above->y0;
                    open.erase(above);
                }
                next.push_back(r);
            }
            done.insert(done.end(), open.begin(), open.end());
            open = std::move(next);
        }
        // Rectangles reaching the last tile row are still open here.
        done.insert(done.end(), open.begin(), open.end());
        return done;
    }

private:
    int width_, height_, columns_, rows_;
    std::vector<bool> dirty_;
};

}  // namespace

// The result runs parallel to list.draws(): drawInClip() and describe() use one index for both.
// The renderer's own mask is put back afterwards.
std::vector<Renderer::Footprint> footprints(Renderer& renderer, const DrawList& list) {
    const ColorMask before = renderer.colorMask();
    std::vector<Renderer::Footprint> prints;
    prints.reserve(list.draws().size());
    for (const RecordedDraw& draw : list.draws()) {
        renderer.setColorMask(draw.mask);
        prints.push_back(renderer.footprint(draw.quad));
    }
    renderer.setColorMask(before);
    return prints;
}

void drawInClip(Renderer& renderer, const DrawList& list,
                const std::vector<Renderer::Footprint>& prints, Color4B background) {
    const PixelRect clip = renderer.clip();
    const std::vector<RecordedDraw>& draws = list.draws();
    // Searches from the top down for a quad that replaces the whole clip, ending one past its
    // index. With five draws of which number 3 covers the clip, the loop stops at 4 and the step
    // back leaves 3, so 3 and 4 are drawn. Ending at 0 means no such quad, and the background
    // shows.
    size_t first = draws.size();
    while (first > 0 && !prints[first - 1].replaced.contains(clip)) --first;
    if (first == 0) {
        renderer.clear(background);
    } else {
        --first;
    }
    const ColorMask before = renderer.colorMask();
    for (size_t i = first; i < draws.size(); ++i) {
        if (prints[i].touched.intersected(clip).isEmpty()) continue;
        renderer.setColorMask(draws[i].mask);
        renderer.drawQuad(draws[i].quad);
    }
    renderer.setColorMask(before);
}

// Leaves out drawIndex, so a quad still matches after others are inserted before it, and
// textureVersion, whose difference changedAreas() narrows down to the changed texels.
bool FrameUpdater::Drawn::sameQuad(const Drawn& o) const {
    return textureId == o.textureId && aliased == o.aliased &&
           sameBits(quad.source, o.quad.source) && sameBits(quad.size, o.quad.size) &&
           sameBits(quad.toTarget, o.quad.toTarget) && quad.tint == o.quad.tint &&
           quad.blend == o.quad.blend && quad.flipX == o.quad.flipX && quad.flipY == o.quad.flipY &&
           mask == o.mask;
}

std::vector<FrameUpdater::Drawn> FrameUpdater::describe(
    const DrawList& list, const std::vector<Renderer::Footprint>& prints) {
    std::vector<Drawn> drawn;
    drawn.reserve(list.draws().size());
    for (size_t i = 0; i < list.draws().size(); ++i) {
        if (prints[i].touched.isEmpty()) continue;  // changes nothing, whatever it is
        const RecordedDraw& r = list.draws()[i];
        Drawn d;
        // Skipped quads make positions here differ from those in the list; this index leads back
        // to the recorded draw.
        d.drawIndex = i;
        d.quad = r.quad;
        d.mask = r.mask;
        d.touched = prints[i].touched;
        if (const Texture* t = r.quad.texture) {
            d.textureId = t->id();
            d.textureVersion = t->version();
            d.aliased = t->isAliased();
        }
        // Fields that sameQuad() compares may be missing from the hash, as the mask is: such quads
        // share a bucket and sameQuad() tells them apart. A field that sameQuad() ignores must not
        // be added, or equal quads would no longer be found.
        d.hash = 0xcbf29ce484222325ull;
        for (const float v :
             {d.quad.source.origin.x, d.quad.source.origin.y, d.quad.source.size.width,
              d.quad.source.size.height, d.quad.size.width, d.quad.size.height, d.quad.toTarget.a,
              d.quad.toTarget.b, d.quad.toTarget.c, d.quad.toTarget.d, d.quad.toTarget.tx,
              d.quad.toTarget.ty}) {
            mix(d.hash, v);
        }
        mix(d.hash, d.textureId);
        mix(d.hash, d.quad.tint);
        mix(d.hash, d.quad.blend);
        // Three flags in one byte: aliased and flipY without flipX give 1 + 4 = 5.
        mix(d.hash, uint8_t(d.aliased | d.quad.flipX << 1 | d.quad.flipY << 2));
        d.quad.texture = nullptr;
        drawn.push_back(d);
    }
    return drawn;
}

// Quads matched in order between the two frames draw the same pixels wherever neither an
// unmatched quad nor a change of a matched quad's texture reaches: the pixels to draw again.
// A change beneath a matched quad that replaces all of its pixels shows in neither frame.
std::vector<PixelRect> FrameUpdater::changedAreas(const std::vector<Drawn>& now,
                                                  const DrawList& list, Renderer& renderer) const {
    struct Change {
        PixelRect area;
        size_t firstAbove;  // in `matched`: the first matched quad drawn over it
    };
    std::vector<Change> changes;
    std::vector<size_t> matched;  // indices in `now`, in order
    // The count of matches so far is the index the next match will get, so matches recorded
    // earlier count as lying beneath this change.
    auto changed = [&](const PixelRect& area) { changes.push_back({area, matched.size()}); };
    std::unordered_map<size_t, std::vector<size_t>> oldByHash, newByHash;
    // Indices are appended in rising order, which the binary search in `next` needs.
    for (size_t i = 0; i < drawn_.size(); ++i) oldByHash[drawn_[i].hash].push_back(i);
    for (size_t j = 0; j < now.size(); ++j) newByHash[now[j].hash].push_back(j);
    // The first index at or after `from` of a quad the same as `q`, or npos.
    auto next = [](const std::unordered_map<size_t, std::vector<size_t>>& index,
                   const std::vector<Drawn>& in, const Drawn& q, size_t from) {
        const auto it = index.find(q.hash);
        if (it == index.end()) return std::string::npos;
        for (auto k = std::lower_bound(it->second.begin(), it->second.end(), from);
             k != it->second.end(); ++k) {
            if (in[*k].sameQuad(q)) return *k;
        }
        return std::string::npos;
    };
    const int width = renderer.target().width(), height = renderer.target().height();
    size_t i = 0, j = 0;
    while (i < drawn_.size() && j < now.size()) {
        if (drawn_[i].sameQuad(now[j])) {
            // Recorded before its texture change is noted, so the quad is not taken for one that
            // hides its own change.
            matched.push_back(j);
            if (drawn_[i].textureVersion != now[j].textureVersion) {
                // The descriptions carry no texture pointer, so the texture comes from the
                // recorded draw.
                const RecordedDraw& r = list.draws()[now[j].drawIndex];
                const PixelRect texels = r.texture->changedSince(drawn_[i].textureVersion);
                if (!texels.isEmpty()) {
                    changed(
                        texelsOnTarget(r.quad, texels, width, height).intersected(now[j].touched));
                }
            }
            ++i, ++j;
            continue;
        }
        // The quads differ, so each is looked up further on in the other frame, and the side with
        // the shorter gap is skipped as changed. Old A B C against new A X B C: X is not in the
        // old frame, B is one ahead in the new one, so X alone is marked and B and C match. Old A
        // B against new B A: the tie skips the new B, A matches, and the old B is marked at the
        // end.
        const size_t inOld = next(oldByHash, drawn_, now[j], i);
        const size_t inNew = next(newByHash, now, drawn_[i], j);
        if (inOld == std::string::npos && inNew == std::string::npos) {
            changed(drawn_[i++].touched);
            changed(now[j++].touched);
        } else if (inNew != std::string::npos &&
                   (inOld == std::string::npos || inNew - j <= inOld - i)) {
            while (j < inNew) changed(now[j++].touched);
        } else {
            while (i < inOld) changed(drawn_[i++].touched);
        }
    }
    while (i < drawn_.size()) changed(drawn_[i++].touched);
    while (j < now.size()) changed(now[j++].touched);

    // The covering quad must be matched, drawn later, and have the default mask.
    auto hidden = [&](const Change& c) {
        for (size_t k = c.firstAbove; k < matched.size(); ++k) {
            const Drawn& above = now[matched[k]];
            if (above.mask == ColorMask{} && above.touched.contains(c.area) &&
                renderer.replaces(list.draws()[above.drawIndex].quad, c.area)) {
                return true;
            }
        }
        return false;
    };
    TileMap tiles(width, height);
    // hidden() asks the renderer about quads with the default mask alone, so that mask is set
    // before the loop.
    renderer.setColorMask(ColorMask{});
    // Tested with the exact area, before mark() widens it to whole tiles, which a covering quad
    // might not contain.
    for (const Change& c : changes) {
        if (!c.area.isEmpty() && !hidden(c)) tiles.mark(c.area);
    }
    return tiles.areas();
}

void FrameUpdater::update(Texture& frame, const DrawList& list, Color4B background) {
    Renderer renderer(frame);
    const std::vector<Renderer::Footprint> prints = footprints(renderer, list);
    std::vector<Drawn> now = describe(list, prints);
    const PixelRect whole(0, 0, frame.width(), frame.height());
    std::vector<PixelRect> areas;
    // A differing version means the pixels are not those drawn_ describes, so there is nothing to
    // compare with.
    if (frameVersion_ != frame.version() || !(background == background_)) {
        areas.push_back(whole);
    } else {
        areas = changedAreas(now, list, renderer);
    }
    for (const PixelRect& area : areas) {
        renderer.setClip(area);
        drawInClip(renderer, list, prints, background);
    }
    // Replaced only now, since changedAreas() reads the old description.
    drawn_ = std::move(now);
    // Read after the drawing, so that it is the version this update leaves behind.
    frameVersion_ = frame.version();
    background_ = background;
}

// Version 0 stands for no frame, so the next comparison of versions fails. drawn_ stays but is not
// consulted before that update replaces it.
void FrameUpdater::forget() {
    frameVersion_ = 0;
}

}  // namespace engine::render
