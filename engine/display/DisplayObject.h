#pragma once
// The base of everything on the display tree.
//
// Objects are always owned by std::shared_ptr (make them with std::make_shared or a
// static create). A parent owns its children; a child knows its parent by a plain
// pointer that the parent clears when it lets the child go.
//
// revision() grows whenever the object or any descendant changes in a way that affects
// drawing; the renderer compares it to skip a frame or reuse a cached sub-tree.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EventDispatcher.h"
#include "engine/core/PropertyTarget.h"
#include "engine/display/ColorTransform.h"
#include "engine/display/Filters.h"
#include "engine/display/Geometry.h"

namespace engine {

class DisplayObjectContainer;
class Stage;

class DisplayObject : public EventDispatcher, public PropertyTarget {
public:
    DisplayObject();
    ~DisplayObject() override;

    // --- transform and look ---
    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v);
    void setY(double v);
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v);
    void setScaleY(double v);
    // Degrees in (−180, 180].
    double rotation() const { return rotation_; }
    void setRotation(double degrees);
    // Stored as given (a clip may be driven below 0); clamped only when drawn.
    double alpha() const { return alpha_; }
    void setAlpha(double v);
    bool visible() const { return visible_; }
    void setVisible(bool v);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // The library item this object was made from ("code.Game1", "Stuff7"); empty if made in code.
    const std::string& className() const { return className_; }
    void setClassName(std::string name) { className_ = std::move(name); }

    const FilterList& filters() const { return filters_; }
    void setFilters(FilterList filters);
    const ColorTransform& colorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransform& ct);

    // An object whose drawn area limits this one's drawing and hits. Null for none.
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> mask);
    // True while this object serves as another's mask (then it is neither drawn nor hit).
    bool isMask() const { return maskUsers_ > 0; }

    // Scale, then rotation, then translation.
    const Matrix& localMatrix() const;
    // Local space to stage space (through every ancestor, the stage included).
    Matrix concatenatedMatrix() const;

    // --- tree ---
    std::shared_ptr<DisplayObjectContainer> parent() const;
    DisplayObjectContainer* parentRaw() const { return parent_; }
    // Null while not on the display list.
    std::shared_ptr<Stage> stage() const;
    Stage* stageRaw() const;
    // The topmost ancestor below the stage (itself when it is that ancestor or off the list
    // with no parent); the stage itself for the stage.
    std::shared_ptr<DisplayObject> root() const;
    EventDispatcher* eventParent() const override;

    // --- geometry ---
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;
    // The pointer's position in this object's space.
    double mouseX() const;
    double mouseY() const;
    // Box of this object and all its descendants (hidden ones too) in `space`'s coordinates;
    // null means stage space.
    Rectangle getBounds(const DisplayObject* space) const;
    Rectangle getBounds(const std::shared_ptr<DisplayObject>& space) const { return getBounds(space.get()); }
    // The box in the parent's space (the object's own space when it has no parent).
    double width() const;
    double height() const;
    // Rescale so the box gets this size; nothing happens while the box is empty.
    virtual void setWidth(double v);
    virtual void setHeight(double v);
    // Overlap of the two stage-space boxes; visibility does not matter.
    bool hitTestObject(const DisplayObject& other) const;
    // Stage coordinates. Without shapeFlag the stage-space box is tested; with it, the drawn
    // content (filled areas, bitmaps, pictures, text boxes) of the object and its descendants.
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;

    // --- hooks for subclasses and the stage ---
    // Box of this object's own content (not its children) in local space.
    virtual Rectangle contentBounds() const { return {}; }
    // Whether a local point lies on this object's own content (children excluded).
    virtual bool hitContent(Point local) const { return false; }
    // Content box plus every descendant's box, mapped through `toSpace`.
    virtual Rectangle boundsThrough(const Matrix& toSpace) const;
    // Whether a local point lies on the content of this object or a descendant
    // (visibility ignored unless `visibleOnly`).
    virtual bool hitSubtree(Point local, bool visibleOnly) const;

    std::uint64_t revision() const { return revision_; }
    // The display tree's clock: one tick a stage frame (the stage's enter-frame pass moves it).
    static std::uint64_t clock();
    static void advanceClock();
    // The tick this object's scale last changed while it was on a stage (0: never), and the
    // latest such tick of it and its ancestors: what it is drawn at has been still since then.
    std::uint64_t scaleChangedAt() const { return scaleChangedAt_; }
    std::uint64_t scaleStillSince() const;
    // How much larger (x, y) this object is drawn once the scale tweens running on it and its
    // ancestors reach their ends: (1, 1) when none runs or an end can't be told.
    Point scaleHeadingFactor() const;
    // Marks a drawing change here; ancestors' revisions grow too, up to the first one that
    // draws nothing (hidden or fully transparent, and no mask): a change inside it shows on no
    // frame, and showing it again is a change of its own.
    void touch();
    // Like touch(), through every ancestor: for changes of whether the object draws at all.
    void touchAll();
    // Whether the object itself draws nothing (its children neither): hidden, or alpha or
    // colour transform at zero.
    bool drawsNothing() const;

    // --- PropertyTarget ---
    bool getProperty(std::string_view name, double& out) const override;
    bool setProperty(std::string_view name, double value) override;
    void tweenHeading(std::string_view name, double end) override;

    template <class T>
    std::shared_ptr<T> as() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    std::shared_ptr<DisplayObject> self() { return std::static_pointer_cast<DisplayObject>(shared_from_this()); }

protected:
    void listenersChanged(const std::string& type) override;

private:
    friend class DisplayObjectContainer;
    friend class SimpleButton;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    std::string name_;
    std::string className_;
    FilterList filters_;
    ColorTransform colorTransform_;
    std::shared_ptr<DisplayObject> mask_;
    int maskUsers_ = 0;
    DisplayObjectContainer* parent_ = nullptr;
    // Who is told of drawing changes when there is no parent (a button's state objects).
    DisplayObject* host_ = nullptr;
    std::uint64_t revision_ = 0;
    std::uint64_t scaleChangedAt_ = 0;
    // The scales the latest scale tweens started on this object end at (NaN: none).
    double headingX_ = std::numeric_limits<double>::quiet_NaN(), headingY_ = std::numeric_limits<double>::quiet_NaN();
    void scaleChanged();
    mutable Matrix matrix_;
    mutable bool matrixDirty_ = false;
    bool inFrameRegistry_ = false;

    void transformChanged();
};

// Normalises degrees into (−180, 180].
double normaliseDegrees(double degrees);

}  // namespace engine
