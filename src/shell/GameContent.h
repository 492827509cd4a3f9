#pragma once
// What the root asks of a screen it builds by name into its game layer (addGameContent):
// a library class that also derives from this, so the root can start it.

class GameContent {
public:
    virtual ~GameContent() = default;
    // Places the screen and binds its handlers; called before it joins the game layer.
    virtual void init() = 0;
};
