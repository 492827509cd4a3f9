#pragma once
// An element with a per-frame script, which the controller runs on every frame while its
// popup is shown.

#include <string>

#include "src/privacy/IPopupElement.h"

class IPopupEnterFramable : public IPopupElement {
public:
    virtual void setOnEf(std::string script) = 0;
    // The per-frame script; empty for none.
    virtual const std::string& onEf() const = 0;
};
