#pragma once
// The start screen's rate-us button (library clip "RateUsBtn", placed as the root's
// `rateus_btn`): a click opens the rating prompt. At its first addition to the stage it
// decides its own visibility and, when the root has a prompt, hides itself once the player
// rates or the in-app review limit is reached. On the start screen the root's own rule runs
// after this one and decides whenever a prompt exists.

#include <memory>

#include "engine/core/EventDispatcher.h"
#include "engine/display/MovieClip.h"

class RateBoxExample;
class main;

class RateUsBtn : public engine::MovieClip {
public:
    static constexpr const char* LIBRARY_NAME = "RateUsBtn";

    RateUsBtn();
    ~RateUsBtn() override;

private:
    void firstAdded(engine::Event& event);
    void onClick(engine::Event& event);
    void hideOnPrompt(engine::Event& event);
    // The root object this button sits in (the app's root when it is not on a root yet).
    main* rootObject() const;

    std::weak_ptr<RateBoxExample> prompt_;
    engine::ListenerHandle didRate_;
    engine::ListenerHandle limit_;
};
