#pragma once
// Named numeric properties, so tweens and scripts can drive any object
// ("x", "y", "scaleX", "alpha", "frame", ...) without knowing its class.

#include <string_view>

namespace engine {

class PropertyTarget {
public:
    virtual ~PropertyTarget() = default;
    // False when the object has no such property.
    virtual bool getProperty(std::string_view name, double& out) const = 0;
    virtual bool setProperty(std::string_view name, double value) = 0;
    // A tween starts taking the property to `end` (a hint: what is drawn can be made ahead).
    virtual void tweenHeading(std::string_view /*name*/, double /*end*/) {}
};

}  // namespace engine
