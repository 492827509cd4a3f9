#pragma once
// How the foot spa's clips reach the root object and their scene. Each call does nothing
// while there is no root (a scene on a bare test stage) or no scene above the clip.

#include <string>

namespace engine {
class DisplayObject;
}

class main;
class Symbol21_120;

class SpaRoot {
public:
    // The root the object hangs under, or main.instanse when it is off the display list.
    static main* of(const engine::DisplayObject& object);
    // The scene that owns the clip: its nearest Symbol21_120 ancestor (itself included). A clip
    // of a scene the player has left thus never reaches the scene of a later visit.
    static Symbol21_120* sceneOf(engine::DisplayObject& object);

    static void playSound(const engine::DisplayObject& from, const std::string& name);
    static void commonSnd(const engine::DisplayObject& from, const std::string& name);
    static void stopCommon(const engine::DisplayObject& from);
};
