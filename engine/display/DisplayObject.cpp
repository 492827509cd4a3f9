/*
 * Implements the state, coordinate mapping, bounds, hit tests and change tracking shared by
 * everything on the display tree. Setters ignore a value equal to the stored one, except the
 * filters setter, then mark the change through `touch()` or `touchAll()`, which stamp a new
 * revision on the object and on ancestors. Transform setters also mark the cached local matrix
 * stale, and it is rebuilt at the next read. Mapping to stage space multiplies these matrices up
 * the parent chain, and bounds, pointer position and hit tests build on that. The revision
 * counter, the tree clock and the enter-frame registry are shared by all objects.
 */
#include "engine/display/DisplayObject.h"

#include <algorithm>
#include <cmath>

#include "engine/display/DisplayEvents.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/FrameRegistry.h"
#include "engine/display/Stage.h"

namespace engine {

namespace detail {
PassRegistry<DisplayObject>& enterFrameRegistry() {
    static PassRegistry<DisplayObject> r;
    return r;
}
}  // namespace detail

namespace {
// One counter serves all objects, so a later change carries a higher number than any earlier one,
// whichever object it happened on.
std::uint64_t nextRevision() {
    static std::uint64_t counter = 0;
    return ++counter;
}
}  // namespace

// 270 becomes -90, and 540 leaves 180 after `fmod`. -180 becomes 180, so a half turn has just one
// stored form. Infinite and NaN angles become 0.
double normaliseDegrees(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    return r;
}

DisplayObject::DisplayObject() : revision_(nextRevision()) {}

// The registry was given a raw pointer and the mask counts its users, so both must be told before
// this object goes.
DisplayObject::~DisplayObject() {
    if (inFrameRegistry_) detail::enterFrameRegistry().remove(this);
    if (mask_) --mask_->maskUsers_;
}

// All objects on the path get the same number. The object that draws nothing is stamped before the
// walk stops, so its own revision still grows while its ancestors' stay. A mask goes on upwards
// even when hidden, because it still shapes what its users draw.
void DisplayObject::touch() {
    const std::uint64_t v = nextRevision();
    for (DisplayObject* o = this; o;) {
        o->revision_ = v;
        if (o->drawsNothing() && !o->isMask()) return;
        o = o->parent_ ? static_cast<DisplayObject*>(o->parent_) : o->host_;
    }
}

void DisplayObject::touchAll() {
    const std::uint64_t v = nextRevision();
    for (DisplayObject* o = this; o;) {
        o->revision_ = v;
        o = o->parent_ ? static_cast<DisplayObject*>(o->parent_) : o->host_;
    }
}

// Alpha offsets count on the 0–255 scale: a multiplier of 0.5 with an offset of -128 gives 127.5 -
// 128, which is below zero, so nothing is drawn.
bool DisplayObject::drawsNothing() const {
    return !visible_ || alpha_ <= 0 || 255 * colorTransform_.alphaMultiplier + colorTransform_.alphaOffset <= 0;
}

void DisplayObject::transformChanged() {
    matrixDirty_ = true;
    touch();
}

void DisplayObject::setX(double v) {
    if (v == x_) return;
    x_ = v;
    transformChanged();
}
void DisplayObject::setY(double v) {
    if (v == y_) return;
    y_ = v;
    transformChanged();
}
namespace {
// A tween's end stays known while the scale moves towards it; a scale set another way (a stopped
// tween, a direct change) forgets it.
void keepHeading(double& heading, double from, double to) {
    if (!std::isfinite(heading)) return;
    // With a scale going from 1 to an end of 2, a step to 1.5 keeps the end and a step to 0.5
    // drops it. The test is negated so that a NaN scale, which fails both comparisons, drops it
    // too.
    if (!(std::min(from, heading) <= to && to <= std::max(from, heading)))
        heading = std::numeric_limits<double>::quiet_NaN();
}
}  // namespace

void DisplayObject::setScaleX(double v) {
    if (v == scaleX_) return;
    // Must run before `scaleX_` is overwritten, since it compares the new value with the old one.
    keepHeading(headingX_, scaleX_, v);
    scaleX_ = v;
    scaleChanged();
    transformChanged();
}
void DisplayObject::setScaleY(double v) {
    if (v == scaleY_) return;
    keepHeading(headingY_, scaleY_, v);
    scaleY_ = v;
    scaleChanged();
    transformChanged();
}

namespace {
std::uint64_t& treeClock() {
    // Starts at 1 so that a recorded tick can't be mistaken for 0, which means the scale never
    // changed on a stage.
    static std::uint64_t ticks = 1;
    return ticks;
}
}  // namespace

std::uint64_t DisplayObject::clock() { return treeClock(); }
void DisplayObject::advanceClock() { ++treeClock(); }

void DisplayObject::scaleChanged() {
    // Set-up before an object is shown is not a change anyone sees.
    const DisplayObject* top = this;
    while (top->parent_) top = top->parent_;
    if (dynamic_cast<const Stage*>(top)) scaleChangedAt_ = clock();
}

// Takes the newest tick on the way up, as a scale change on an ancestor alters the drawn size just
// as much as one here. A parentless object goes on through its host.
std::uint64_t DisplayObject::scaleStillSince() const {
    std::uint64_t t = 0;
    for (const DisplayObject* o = this; o;) {
        t = std::max(t, o->scaleChangedAt_);
        o = o->parent_ ? static_cast<const DisplayObject*>(o->parent_) : o->host_;
    }
    return t;
}
Point DisplayObject::scaleHeadingFactor() const {
    Point f{1, 1};
    for (const DisplayObject* o = this; o;) {
        // An end already reached (or left behind by a tween that was stopped) says nothing more.
        auto factor = [](double heading, double now) {
            // A scale of 0.5 heading for 1 gives 2, and one already at its end gives 1. A current
            // scale of 0 has no usable ratio and counts as 1. The sign is dropped because
            // mirroring does not alter the size.
            return std::isfinite(heading) && now != 0 && std::isfinite(heading / now) ? std::fabs(heading / now) : 1.0;
        };
        f.x *= factor(o->headingX_, o->scaleX_);
        f.y *= factor(o->headingY_, o->scaleY_);
        o = o->parent_ ? static_cast<const DisplayObject*>(o->parent_) : o->host_;
    }
    return f;
}

// Only records the end; the scale itself moves through the setters, which forget the end once a
// value falls outside the way to it. Other property names are ignored.
void DisplayObject::tweenHeading(std::string_view name, double end) {
    if (name == "scaleX")
        headingX_ = end;
    else if (name == "scaleY")
        headingY_ = end;
}

void DisplayObject::setRotation(double degrees) {
    const double r = normaliseDegrees(degrees);
    if (r == rotation_) return;
    rotation_ = r;
    transformChanged();
}
void DisplayObject::setAlpha(double v) {
    if (v == alpha_) return;
    const bool wasNothing = drawsNothing();
    alpha_ = v;
    // Between two alphas at or below zero nothing shows either way.
    if (wasNothing && drawsNothing())
        touch();
    else
        touchAll();
}
void DisplayObject::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    // After hiding, `touch()` would stop right here and the ancestors would keep their old
    // revision, hence the full walk.
    touchAll();
}
void DisplayObject::setFilters(FilterList filters) {
    filters_ = std::move(filters);
    touch();
}
void DisplayObject::setColorTransform(const ColorTransform& ct) {
    if (ct == colorTransform_) return;
    colorTransform_ = ct;
    touchAll();
}
void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    // An object given as its own mask ends up with no mask.
    if (mask.get() == this) mask = nullptr;
    if (mask == mask_) return;
    // `maskUsers_` is a count because one object may mask several others. The old mask is released
    // while `mask_` still keeps it alive.
    if (mask_) {
        --mask_->maskUsers_;
        mask_->touch();
    }
    mask_ = std::move(mask);
    if (mask_) {
        // Counted before the touch, so a hidden mask already passes as a mask and the change
        // reaches its ancestors.
        ++mask_->maskUsers_;
        mask_->touch();
    }
    touch();
}

const Matrix& DisplayObject::localMatrix() const {
    if (matrixDirty_) {
        Matrix m = Matrix::scaling(scaleX_, scaleY_);
        if (rotation_ != 0) m = m.then(Matrix::rotationDeg(rotation_));
        // Scaling and rotation leave the origin in place, so the translation can be written
        // straight in as the last step.
        m.tx = x_;
        m.ty = y_;
        matrix_ = m;
        matrixDirty_ = false;
    }
    return matrix_;
}

// Goes from the inside out: the object's own matrix first, then each parent's. Only `parent_` is
// followed, not the host.
Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = m.then(p->localMatrix());
    return m;
}

std::shared_ptr<DisplayObjectContainer> DisplayObject::parent() const {
    if (!parent_) return nullptr;
    // Locking the weak pointer gives null, where `shared_from_this()` would throw, if no shared
    // pointer owns the parent any more.
    return std::static_pointer_cast<DisplayObjectContainer>(parent_->weak_from_this().lock());
}

Stage* DisplayObject::stageRaw() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return const_cast<Stage*>(dynamic_cast<const Stage*>(o));
}

std::shared_ptr<Stage> DisplayObject::stage() const {
    Stage* s = stageRaw();
    if (!s) return nullptr;
    return std::static_pointer_cast<Stage>(s->weak_from_this().lock());
}

std::shared_ptr<DisplayObject> DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->parent_ && !dynamic_cast<const Stage*>(o->parent_)) o = o->parent_;
    return std::static_pointer_cast<DisplayObject>(const_cast<DisplayObject*>(o)->weak_from_this().lock());
}

EventDispatcher* DisplayObject::eventParent() const { return parent_; }

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

double DisplayObject::mouseX() const {
    const Stage* s = stageRaw();
    // Off the stage there is no stage to ask, so the last known pointer position stands in.
    return globalToLocal(s ? Point{s->pointerX(), s->pointerY()} : Stage::lastPointer()).x;
}
double DisplayObject::mouseY() const {
    const Stage* s = stageRaw();
    return globalToLocal(s ? Point{s->pointerX(), s->pointerY()} : Stage::lastPointer()).y;
}

Rectangle DisplayObject::boundsThrough(const Matrix& toSpace) const { return toSpace.applyBox(contentBounds()); }

Rectangle DisplayObject::getBounds(const DisplayObject* space) const {
    // The direct route avoids a trip to stage space and back, which would need an inverse that a
    // scale of 0 does not have.
    if (space == this) return boundsThrough(Matrix{});
    Matrix m = concatenatedMatrix();
    if (space) m = m.then(space->concatenatedMatrix().inverted());
    return boundsThrough(m);
}

// Measures the upright box after scale and rotation: content of 100 by 50 turned by 90 degrees has
// a width of 50.
double DisplayObject::width() const { return boundsThrough(localMatrix()).width; }
double DisplayObject::height() const { return boundsThrough(localMatrix()).height; }

void DisplayObject::setWidth(double v) {
    const double w = width();
    // An empty box would mean dividing by zero. An unrotated object at `scaleX` 0 is such a case,
    // so only `setScaleX` can bring it back.
    if (w == 0 || !std::isfinite(v)) return;
    // Scales in proportion and keeps the sign: at a scale of -1 and a width of 50, asking for 100
    // gives -2.
    setScaleX(scaleX_ * v / w);
}
void DisplayObject::setHeight(double v) {
    const double h = height();
    if (h == 0 || !std::isfinite(v)) return;
    setScaleY(scaleY_ * v / h);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    return getBounds(nullptr).intersects(other.getBounds(nullptr));
}

// Without children `visibleOnly` has nothing to filter, and the object's own visibility is left to
// the caller.
bool DisplayObject::hitSubtree(Point local, bool visibleOnly) const { return hitContent(local); }

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
    if (!shapeFlag) return getBounds(nullptr).contains(stageX, stageY);
    const Matrix m = concatenatedMatrix();
    // A flattened object has no inverse matrix and no area to hit.
    if (m.determinant() == 0) return false;
    return hitSubtree(m.inverted().apply({stageX, stageY}), false);
}

bool DisplayObject::getProperty(std::string_view name, double& out) const {
    if (name == "x")
        out = x_;
    else if (name == "y")
        out = y_;
    else if (name == "scaleX")
        out = scaleX_;
    else if (name == "scaleY")
        out = scaleY_;
    else if (name == "rotation")
        out = rotation_;
    else if (name == "alpha")
        out = alpha_;
    else if (name == "width")
        out = width();
    else if (name == "height")
        out = height();
    else if (name == "visible")
        out = visible_ ? 1 : 0;
    else
        return false;
    return true;
}

// Goes through the setters so that the matrix, revision and scale bookkeeping stay right. True
// means the name is known, not that the value was taken: `width` on an empty box still returns
// true.
bool DisplayObject::setProperty(std::string_view name, double value) {
    if (name == "x")
        setX(value);
    else if (name == "y")
        setY(value);
    else if (name == "scaleX")
        setScaleX(value);
    else if (name == "scaleY")
        setScaleY(value);
    else if (name == "rotation")
        setRotation(value);
    else if (name == "alpha")
        setAlpha(value);
    else if (name == "width")
        setWidth(value);
    else if (name == "height")
        setHeight(value);
    else if (name == "visible")
        setVisible(value != 0);
    else
        return false;
    return true;
}

// Keeps the registry in step with the listeners. The flag makes sure the object is entered once
// however many enter-frame listeners it has, and is taken out when the last one goes.
void DisplayObject::listenersChanged(const std::string& type) {
    if (type != DisplayEvents::ENTER_FRAME) return;
    const bool listening = hasEventListener(type);
    if (listening && !inFrameRegistry_) {
        detail::enterFrameRegistry().add(this);
        inFrameRegistry_ = true;
    } else if (!listening && inFrameRegistry_) {
        detail::enterFrameRegistry().remove(this);
        inFrameRegistry_ = false;
    }
}

}  // namespace engine
