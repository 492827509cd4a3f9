/*
 * Flattens the display tree into a list of leaves in paint order, each with a device box and a
 * signature, and compares two such lists to find what must be drawn again. build() walks the tree
 * through visit(), then goes over the leaves from the top to mark those hidden under others.
 * leaves_ and covers_ run in parallel and index_ gives an object's position in both, so the three
 * must change together. The previous plan serves twice: build() takes unchanged boxes from it, and
 * changedSince() or addedOnTop() measure the new frame against it. Objects are matched by address.
 */
#include "engine/render/FramePlan.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/display/Bitmap.h"
#include "engine/display/Picture.h"
#include "engine/display/Shape.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/display/TextMeasurer.h"
#include "engine/render/FilterEffects.h"

namespace engine {

namespace {

// Antialiased edges and bilinear sampling reach past a leaf's box.
constexpr int kMargin = 2;
// Past this many changed boxes the plan stops tracking them one by one.
constexpr std::size_t kMaxTracked = 64;
// Changed areas above this share of the device are drawn as a whole frame.
constexpr double kWholeShare = 0.7;

double clamp01(double v) { return v <= 0 ? 0 : v >= 1 ? 1 : v; }
// Tests the most opaque source there can be: with multiplier 0.5 and offset -128, alpha 255 gives
// -0.5, so nothing can show.
bool invisible(const ColorTransform& t) { return 255 * t.alphaMultiplier + t.alphaOffset <= 0; }

// Folds values into one number that depends on their order. Equal results are taken to mean an
// unchanged leaf, so whatever alters a leaf's look has to be added. Integers other than 64-bit
// ones need a cast, as they would fit both the integer and the double overload.
struct Hash {
    std::uint64_t h = 0xCBF29CE484222325ull;
    Hash& add(std::uint64_t v) {
        h = (h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2))) * 0x100000001B3ull;
        return *this;
    }
    // Compares bit patterns, so 0.0 and -0.0 count as different; that costs at most a needless
    // redraw.
    Hash& add(double v) { return add(std::bit_cast<std::uint64_t>(v)); }
    Hash& add(const Matrix& m) { return add(m.a).add(m.b).add(m.c).add(m.d).add(m.tx).add(m.ty); }
    Hash& add(const ColorTransform& t) {
        return add(t.redMultiplier)
            .add(t.greenMultiplier)
            .add(t.blueMultiplier)
            .add(t.alphaMultiplier)
            .add(t.redOffset)
            .add(t.greenOffset)
            .add(t.blueOffset)
            .add(t.alphaOffset);
    }
};

Rectangle intersect(const Rectangle& a, const Rectangle& b) {
    const double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const double x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

FramePlan::Box FramePlan::Box::unite(const Box& o) const {
    // An empty box must not take part in the minimum and maximum, or its coordinates would stretch
    // the union.
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void FramePlan::clear() {
    leaves_.clear();
    covers_.clear();
    index_.clear();
    hidden_.clear();
    subtrees_.clear();
    waiting_.clear();
    coversDevice_ = false;
}

// The previous plan has to be a separate object, since this one is cleared before anything is
// read. Pointers to it and to the cover test are held only during the walk.
void FramePlan::build(const Stage& stage, const Matrix& toDevice, int width, int height, double filterScale,
                      const CoverTest& cover, const FramePlan* previous) {
    clear();
    width_ = width;
    height_ = height;
    filterScale_ = filterScale;
    cover_ = &cover;
    // Old boxes are clamped to the device size and widened by filters at the filter scale, so they
    // can be reused only when all three values match.
    previous_ =
        previous && previous->width_ == width && previous->height_ == height && previous->filterScale_ == filterScale
            ? previous
            : nullptr;
    visit(stage, toDevice, ColorTransform{});
    cover_ = nullptr;
    previous_ = nullptr;

    // Top first: a leaf inside the sure area of a leaf drawn after it never shows.
    std::vector<Box> above;
    // Each leaf is tested against single covers: one that only two covers together would hide
    // stays shown. The condition decrements before the body runs, which lets the unsigned index
    // end at 0.
    for (std::size_t i = leaves_.size(); i-- > 0;) {
        Leaf& leaf = leaves_[i];
        for (const Box& c : above)
            if (leaf.box.inside(c)) {
                leaf.hidden = true;
                hidden_.insert(leaf.obj);
                break;
            }
        if (!leaf.hidden && !covers_[i].empty()) above.push_back(covers_[i]);
    }
    const Box device{0, 0, width_, height_};
    // One cover alone must span the device; several that do so together do not count.
    coversDevice_ =
        !device.empty() && std::any_of(above.begin(), above.end(), [&](const Box& c) { return device.inside(c); });
}

FramePlan::Box FramePlan::clampToDevice(Box b) const {
    // On a device 100 wide, 90..130 becomes 90..100, while 120..130 becomes 120..100, which is
    // empty and is returned as a plain empty box.
    b = {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, width_), std::min(b.y1, height_)};
    return b.empty() ? Box{} : b;
}

// Carries a leaf over from the previous plan when its signature is equal, which spares computing
// bounds. The matrix and colour are passed only for leaves that may have a cover; filtered and
// masked units leave them null.
bool FramePlan::reuse(const DisplayObject& obj, std::uint64_t signature, const Matrix* m, const ColorTransform* ct) {
    if (!previous_) return false;
    auto it = previous_->index_.find(&obj);
    if (it == previous_->index_.end()) return false;
    const Leaf& was = previous_->leaves_[it->second];
    if (was.signature != signature) return false;
    Box cover = previous_->covers_[it->second];
    bool known = was.coverKnown;
    // A cover the test could not tell last time is asked for again, as the answer may have become
    // available without changing the signature. A known one is kept.
    if (!known && m && ct) {
        std::optional<Box> c = (*cover_)(obj, *m, *ct);
        known = c.has_value();
        cover = c ? clampToDevice(*c) : Box{};
    }
    index_[&obj] = leaves_.size();
    // The hidden flag starts false, because it depends on the other leaves of this frame and is
    // worked out at the end of build().
    leaves_.push_back({&obj, signature, was.box, false, known});
    covers_.push_back(cover);
    return true;
}

// A missing cover means not known yet, and reuse() will ask again; an empty box means known to
// cover nothing. Both are stored as an empty cover, so coverKnown has to tell them apart.
bool FramePlan::addLeaf(const DisplayObject& obj, const Rectangle& deviceBox, std::uint64_t signature,
                        const std::optional<Box>& cover) {
    // A box beyond the device's reach (or not finite) is the whole device; only then is it
    // converted, so no coordinate outside int's range is ever cast.
    auto reach = [&](double v) { return std::isfinite(v) && std::abs(v) < 1e8; };
    // Rounds outwards before adding the margin: an extent of 10.3 to 20.1 becomes 8 to 23.
    Box box{0, 0, width_, height_};
    if (reach(deviceBox.x) && reach(deviceBox.right()) && reach(deviceBox.y) && reach(deviceBox.bottom()))
        box = {static_cast<int>(std::floor(deviceBox.x)) - kMargin, static_cast<int>(std::floor(deviceBox.y)) - kMargin,
               static_cast<int>(std::ceil(deviceBox.right())) + kMargin,
               static_cast<int>(std::ceil(deviceBox.bottom())) + kMargin};
    box = clampToDevice(box);
    if (box.empty()) return false;  // off the device: never drawn, never a change
    index_[&obj] = leaves_.size();
    leaves_.push_back({&obj, signature, box, false, cover.has_value()});
    covers_.push_back(cover ? clampToDevice(*cover) : Box{});
    return true;
}

// Adds an object's own drawing before its children, which makes the order of leaves_ the paint
// order. Returning early drops the whole subtree.
void FramePlan::visit(const DisplayObject& obj, const Matrix& parentToDevice, const ColorTransform& parentCt) {
    // A mask gets no leaf; its changes count through the signature of the object it masks.
    if (!obj.visible() || obj.isMask()) return;
    const Matrix m = obj.localMatrix().then(parentToDevice);
    const double det = m.determinant();
    if (det == 0 || !std::isfinite(det)) return;

    // Filtered and masked objects are composited whole: one leaf each.
    auto unit = [&](const ColorTransform& ct, const std::function<Rectangle()>& bounds) {
        // What lies below a unit gets no leaves of its own, so a change in there is noticed only
        // if it alters the unit's revision().
        Hash sig;
        sig.add(obj.revision()).add(m).add(ct);
        Matrix maskM;
        if (const auto& mask = obj.mask()) {
            // Takes the mask to the stage, back into the object's own space, and on to the device
            // through m, so that mask and object share the same final mapping.
            maskM = mask->concatenatedMatrix().then(obj.concatenatedMatrix().inverted()).then(m);
            sig.add(mask->revision()).add(maskM);
        }
        if (reuse(obj, sig.h)) return;
        Rectangle box = bounds();
        if (const auto& mask = obj.mask()) box = intersect(box, mask->boundsThrough(maskM));
        // Nothing drawn (or nothing of it inside its mask): nothing shows, nothing changes; what
        // it holds may slide into its mask later, so it waits like a hidden one.
        if (box.isEmpty() || !addLeaf(obj, box, sig.h, Box{})) waiting_.push_back({&obj, m});
    };
    if (!obj.filters().empty()) {
        // Only the object's alpha joins the parent's colour here. Its own colour transform is not
        // in the signature, so changing that must also change revision().
        ColorTransform outer = parentCt;
        outer.alphaMultiplier *= clamp01(obj.alpha());
        if (invisible(outer)) return;
        unit(outer, [&] {
            Rectangle b = obj.boundsThrough(m);
            // An empty box must stay empty; the spread would otherwise turn it into an area that
            // seems to draw.
            if (b.isEmpty()) return b;
            const FilterEffects::Spread sp = FilterEffects::spread(obj.filters(), filterScale_);
            return Rectangle{b.x - sp.left, b.y - sp.top, b.width + sp.left + sp.right, b.height + sp.top + sp.bottom};
        });
        return;
    }
    ColorTransform own = obj.colorTransform();
    own.alphaMultiplier *= clamp01(obj.alpha());
    const ColorTransform ct = parentCt.concat(own);
    if (invisible(ct)) return;
    if (obj.mask()) {
        unit(ct, [&] { return obj.boundsThrough(m); });
        return;
    }

    // Marks where this object's leaves begin, its own graphics included, for noteSubtree().
    const std::size_t first = leaves_.size();
    // Gives false when the leaf lies off the device.
    auto leaf = [&](const Rectangle& local, Hash sig) {
        sig.add(obj.revision()).add(m).add(ct);
        // The order matters: the cover test runs only when the old leaf cannot be reused.
        return reuse(obj, sig.h, &m, &ct) || addLeaf(obj, m.applyBox(local), sig.h, (*cover_)(obj, m, ct));
    };
    const Graphics* g = nullptr;
    if (auto* sprite = dynamic_cast<const Sprite*>(&obj)) g = &sprite->graphics();
    if (auto* shape = dynamic_cast<const Shape*>(&obj)) g = &shape->graphics();
    if (g) {
        if (!g->empty()) leaf(g->bounds(), Hash{}.add(std::uint64_t(g->revision())));
        // A shape ends here, while a sprite goes on to its children below.
        if (dynamic_cast<const Shape*>(&obj)) return;
    } else if (auto* bmp = dynamic_cast<const Bitmap*>(&obj)) {
        // The address of the pixel data is part of the signature, so swapping in another bitmap
        // counts as a change even at an equal revision. Without data there is no leaf.
        if (const auto& data = bmp->bitmapData())
            leaf(data->rect(), Hash{}
                                   .add(reinterpret_cast<std::uintptr_t>(data.get()))
                                   .add(std::uint64_t(data->revision()))
                                   .add(std::uint64_t(bmp->smoothing())));
        return;
    } else if (auto* pic = dynamic_cast<const Picture*>(&obj)) {
        if (!pic->box().isEmpty() && !leaf(pic->box(), Hash{})) waiting_.push_back({&obj, m});
        return;
    } else if (auto* field = dynamic_cast<const TextField*>(&obj)) {
        // Marks of some scripts reach a line above and below the box (the field draws them).
        const double w = field->boxWidth(), h = field->boxHeight();
        // A field 20 high is given the range -20 to 40. The measurer's generation is shared by all
        // fields, so a new one changes the signature of each.
        if (!field->text().empty() || field->background() || field->border())
            leaf({0, -h, w, 3 * h}, Hash{}.add(std::uint64_t(field->layoutRevision())).add(TextMeasurer::generation()));
        return;
    } else if (auto* button = dynamic_cast<const SimpleButton*>(&obj)) {
        // Only the state now showing is walked; switching states removes one set of leaves and
        // adds another.
        if (auto state = button->currentStateObject()) visit(*state, m, ct);
        noteSubtree(obj, first);
        return;
    }
    if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&obj)) {
        for (const auto& child : container->children()) visit(*child, m, ct);
        noteSubtree(obj, first);
    }
}

// Must run right after the subtree's walk, while its leaves are still the tail of the list. The
// boxes are already clamped, and a subtree without leaves is recorded as an empty box.
void FramePlan::noteSubtree(const DisplayObject& obj, std::size_t firstLeaf) {
    Box all;
    for (std::size_t i = firstLeaf; i < leaves_.size(); ++i) all = all.unite(leaves_[i].box);
    subtrees_[&obj] = all;
}

void FramePlan::mergeBoxes(std::vector<Box>& boxes, std::size_t maxBoxes) {
    // The search below compares every pair again after each merge, so a long list is first
    // collapsed into a single box.
    if (boxes.size() > kMaxTracked) {
        Box all;
        for (const Box& b : boxes) all = all.unite(b);
        boxes.assign(1, all);
    }
    // Merge the pair that grows least until few enough remain; overlapping pairs cost nothing.
    while (boxes.size() > 1) {
        std::size_t bi = 0, bj = 0;
        long best = 0;
        bool found = false;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                // The extra pixels a merge would draw. Two 10 x 10 boxes side by side give 200 -
                // 200 = 0 and are merged; with a gap of 10 the union is 300 and the growth 100.
                // Overlap can make it negative.
                const long growth = boxes[i].unite(boxes[j]).area() - boxes[i].area() - boxes[j].area();
                if (!found || growth < best) {
                    found = true;
                    best = growth;
                    bi = i;
                    bj = j;
                }
            }
        // Merges that cost nothing go on even when few boxes remain, and costly ones stop once the
        // limit is met. A limit of 0 is treated as 1.
        if (best > 0 && boxes.size() <= std::max<std::size_t>(1, maxBoxes)) break;
        boxes[bi] = boxes[bi].unite(boxes[bj]);
        // bj is greater than bi, so erasing it does not move the merged box.
        boxes.erase(boxes.begin() + static_cast<long>(bj));
    }
}

// Gives how many leaves were appended if the old list is an unchanged beginning of the new one, so
// they can be drawn over the last frame. 0 means either nothing was added or this shortcut does
// not apply.
std::size_t FramePlan::addedOnTop(const FramePlan& previous) const {
    const std::size_t n = previous.leaves_.size();
    if (previous.width_ != width_ || previous.height_ != height_ || leaves_.size() <= n) return 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Leaf& now = leaves_[i];
        const Leaf& was = previous.leaves_[i];
        if (now.obj != was.obj || now.signature != was.signature || now.box.x0 != was.box.x0 ||
            now.box.y0 != was.box.y0 || now.box.x1 != was.box.x1 || now.box.y1 != was.box.y1)
            return 0;
        // One hidden before and shown now was never drawn into the last frame.
        if (was.hidden && !now.hidden) return 0;
    }
    return leaves_.size() - n;
}

// Takes a position in the list, such as the first leaf that addedOnTop() counted.
std::vector<FramePlan::Box> FramePlan::shownBoxesFrom(std::size_t first) const {
    std::vector<Box> boxes;
    for (std::size_t i = first; i < leaves_.size(); ++i)
        if (!leaves_[i].hidden) boxes.push_back(leaves_[i].box);
    return boxes;
}

bool FramePlan::addReordered(const FramePlan& previous, const std::vector<const DisplayObject*>& mine,
                             const std::vector<const DisplayObject*>& theirs, std::vector<Box>& boxes) const {
    // Where a leaf now lies under or over others it did not before, what overlaps it shows in
    // another order. The longest run of leaves kept in their order keeps it among itself, so
    // every pair that changed order holds one of the others: their areas, then and now, are
    // all that is drawn again.
    std::unordered_map<const DisplayObject*, std::size_t> was;
    was.reserve(theirs.size());
    for (std::size_t i = 0; i < theirs.size(); ++i) was.emplace(theirs[i], i);
    // Both lists must hold the same objects, once each; a duplicate makes the map smaller than its
    // list. On false the caller falls back to the whole frame.
    if (was.size() != theirs.size() || mine.size() != theirs.size()) return false;
    // Longest increasing run of the old places, in the new order (patience sorting).
    std::vector<std::size_t> tails, tailAt, before(mine.size(), SIZE_MAX);
    // tails[k] is the smallest old place that ends a run of k + 1 leaves. If A B C D becomes B C A
    // D, the old places are 1 2 0 3: tails goes from 1 to 1 2, then 0 2, then 0 2 3. The way back
    // from D passes C and B, so only A is drawn again.
    for (std::size_t i = 0; i < mine.size(); ++i) {
        const std::size_t place = was.at(mine[i]);
        const auto pos = std::lower_bound(tails.begin(), tails.end(), place) - tails.begin();
        // The link is fixed at this moment, so later replacements in tails cannot break a run
        // already found.
        if (pos > 0) before[i] = tailAt[pos - 1];
        if (std::size_t(pos) == tails.size()) {
            tails.push_back(place);
            tailAt.push_back(i);
        } else {
            tails[pos] = place;
            tailAt[pos] = i;
        }
    }
    std::vector<bool> kept(mine.size(), false);
    for (std::size_t i = tailAt.empty() ? SIZE_MAX : tailAt.back(); i != SIZE_MAX; i = before[i]) kept[i] = true;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (kept[i]) continue;
        const Leaf& now = leaves_[index_.at(mine[i])];
        const Leaf& then = previous.leaves_[previous.index_.at(mine[i])];
        if (!now.hidden) boxes.push_back(now.box);
        if (!then.hidden) boxes.push_back(then.box);
    }
    return true;
}

// Gives the boxes to draw again. An empty result with whole false means nothing changed; with
// whole true it means the full device. The ignored object is left out on both sides, so neither
// its change nor its place in the order counts.
std::vector<FramePlan::Box> FramePlan::changedSince(const FramePlan& previous, std::size_t maxBoxes, bool& whole,
                                                    const DisplayObject* ignore) const {
    std::vector<Box> boxes;
    whole = previous.width_ != width_ || previous.height_ != height_;
    if (whole) return boxes;
    // Leaves both frames draw must keep their order, or what overlaps them changes.
    std::vector<const DisplayObject*> mine, theirs;
    for (const Leaf& leaf : leaves_) {
        if (leaf.obj == ignore) continue;
        auto it = previous.index_.find(leaf.obj);
        if (it == previous.index_.end()) {
            if (!leaf.hidden) boxes.push_back(leaf.box);
            continue;
        }
        // Recorded before the comparison, because unchanged leaves also matter for the order.
        mine.push_back(leaf.obj);
        const Leaf& was = previous.leaves_[it->second];
        const bool same = was.signature == leaf.signature && was.box.x0 == leaf.box.x0 && was.box.y0 == leaf.box.y0 &&
                          was.box.x1 == leaf.box.x1 && was.box.y1 == leaf.box.y1;
        // A leaf hidden in both frames put no pixels on the device in either, however much it
        // changed.
        if (same || (was.hidden && leaf.hidden)) continue;
        // A moved leaf needs both areas: the new one to appear in, and the old one to bring back
        // what lay beneath.
        if (!leaf.hidden) boxes.push_back(leaf.box);
        if (!was.hidden) boxes.push_back(was.box);
    }
    for (const Leaf& was : previous.leaves_) {
        if (was.obj == ignore) continue;
        if (index_.count(was.obj)) {
            theirs.push_back(was.obj);
            continue;
        }
        // The object is gone, so the place it used to show in has to be filled again.
        if (!was.hidden) boxes.push_back(was.box);
    }
    // Added and removed leaves are in neither list, so they alone never look like a change of
    // order.
    if (mine != theirs && !addReordered(previous, mine, theirs, boxes)) {
        whole = true;
        return {};
    }
    if (boxes.empty()) return boxes;

    mergeBoxes(boxes, maxBoxes);
    long area = 0;
    for (const Box& b : boxes) area += b.area();
    // On a 1000 x 500 device the limit is 350000 pixels. Boxes that still overlap a little are
    // counted twice, which only tips the choice towards the whole frame sooner.
    if (double(area) > kWholeShare * double(width_) * double(height_)) {
        whole = true;
        return {};
    }
    return boxes;
}

}  // namespace engine
