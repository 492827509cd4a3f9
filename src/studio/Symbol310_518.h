#pragma once
// The colour machine popup of the decoration screen (placed there as `machine_mc`). The player
// makes a custom colour: a colour of one of two families of fourteen (tray `panel1`), an
// optional pattern of ten (tray `panel2`), mixed by tapping the tubes the colour's recipe
// names. The first time in a run the machine is first assembled from four parts (tray
// `panel`). Each finished mix appends its chip colour and pattern frame to the game store's
// "machine1ColorArray" and "machine1PatternArray" (not flushed), where the decoration screen's
// custom-colour slots show them.
//
// Frame 1 holds every child and runs the set-up; frame "refresh" holds none and goes back to
// frame 1, so every opening rebuilds all parts in their first state.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display/Filters.h"
#include "engine/display/MovieClip.h"

namespace engine {
class Event;
class MouseEvent;
}  // namespace engine

class MachineTube;
class Symbol6copy3_530;
class Symbol7copy3_538;

class Symbol310_518 : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "Symbol310_518";
    static constexpr const char* REFRESH = "refresh";
    static constexpr int PARTS = 4;
    static constexpr int COLOURS = 14;  // per family
    static constexpr int PATTERNS = 10;
    static constexpr int NO_PATTERN = 20;  // the stored pattern frame of a colour without one
    static constexpr double ASSEMBLY_DELAY_MS = 1000;
    static constexpr double FITTED_DELAY_MS = 100;
    static constexpr double SLIDE_SECONDS = 1;
    static constexpr double PARTS_AWAY_X = -400;
    static constexpr double PATTERNS_AWAY_X = -500;
    static constexpr double COLOURS_AWAY_X = 1500;
    static constexpr double COLOURS_PEEK_X = 298.35;
    static constexpr double COLOUR_FLIGHT_DX = 300;    // the colour preview starts right of its tray
    static constexpr double PATTERN_FLIGHT_DX = -400;  // the pattern preview starts left of its tray
    static constexpr double TRAY_HINT_DX = 100;
    // Where the previews rest (the funnel's mouth); as placed in the popup's definition.
    static constexpr double PREVIEW_X = 640, PREVIEW_Y = 440;

    // For each family and colour, the tubes 1 to 3 that must be tapped.
    using Recipe = std::array<int, 3>;
    static const std::array<std::array<Recipe, COLOURS>, 2> RECIPES;
    static const engine::GlowFilter GLOW;

    // The chip colour (1 to 28) of colour k of a family: k, or 14 + k for the second.
    static int chipOf(int family, int k) { return family == 2 ? COLOURS + k : k; }
    // Number of tubes the colour's recipe needs.
    static int tapsFor(int family, int k);

    // The root's one-shot sound; nothing without a root.
    static void playSound(const std::string& name);

    Symbol310_518();

    // --- machine state (rebuild values in comments) ---
    int nextPart = 1;
    int carriedPart = 0;   // the part on the pointer, 0 for none
    int familyTab = 1;     // 1
    int colour1 = 1;       // family-1 choice, 0 for none; 1
    int colour2 = 0;       // family-2 choice; 0
    int pickedFamily = 1;  // the family of the last swatch picked; 1
    int pattern = 0;       // 0 for none, 1 to 10
    int neededTaps = 0;
    int tapsMade = 0;

    // The chip colour the mix makes (from the family last picked) and its stored pattern frame.
    int resultColour() const;
    int resultPattern() const { return pattern > 0 ? pattern : NO_PATTERN; }

    // --- called through the body by the tubes and the mixer ---
    void visiblefun();   // mixer at 31: the recipe's tubes get their hints
    void openFunNail();  // a part is fitted
    void endfun();       // mixer at 45: the result

    // --- the buttons ---
    void donefun(engine::MouseEvent& e);
    void close_btfun(engine::MouseEvent& e);

    // --- the player's choices (what the presses do) ---
    void pickFamilyTab(int k);
    void pickColour(int family, int k);
    void pickPattern(int k);
    void closePatterns();
    void pressTube(int m);

    // --- parts, looked up by name ---
    std::shared_ptr<Symbol6copy3_530> body() const;
    std::shared_ptr<Symbol7copy3_538> mixer() const;
    std::shared_ptr<MachineTube> tube(int m) const;
    std::shared_ptr<engine::MovieClip> clip(std::string_view name) const { return getChildAs<engine::MovieClip>(name); }
    std::shared_ptr<engine::MovieClip> trayChild(std::string_view tray, std::string_view name) const;
    // Whether the root's `machine1` says the machine was assembled in this run.
    static bool assembled();

private:
    int generation_ = 0;  // grows with every rebuild; delayed steps of an older build do nothing
    bool closed_ = false;

    void setUp();
    void refresh();
    void later(double ms, void (Symbol310_518::*step)());
    void slide(std::string_view name, double x, double y);
    void slideX(std::string_view name, double x);
    static void arm(const std::shared_ptr<engine::DisplayObject>& o);
    void setHidden(std::string_view name);

    // Assembly.
    void startAssembly();
    void offerPart();
    void onPartDown(engine::MouseEvent& e);
    void onObjUp(engine::MouseEvent& e);
    void showTargetHint(int part, bool shown);
    void partFitted();
    void dropCarried();

    // Colours and patterns.
    void beginColourChoice();
    void armSwatches(int family);
    void onTab(engine::MouseEvent& e);
    void onSwatch(engine::MouseEvent& e);
    void beginPatternChoice();
    void onPatternSwatch(engine::MouseEvent& e);
    void onPatternClose(engine::MouseEvent& e);
    void patternLanded();
    void unglowPatterns();
    void mixerToArmMix();
    void flyIn(const std::shared_ptr<engine::MovieClip>& preview, double fromX, double fromY,
               void (Symbol310_518::*landed)() = nullptr);

    // Mixing.
    void onTube(engine::MouseEvent& e);
    void tubeHints(bool recipeOnly, bool shown);
    const Recipe& recipe() const;
    void appendToStore() const;

    void close();
    void onRemovedFromStage(engine::Event& e);
};
