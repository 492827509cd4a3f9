/*
 * Fills the text fields of a family of library clips with localized captions, driven by one table
 * of settings. Registering gives the library a factory for each name; a clip made by it does its
 * work in a script on its first frame, when its named field can be looked up. The script first
 * applies what concerns the clip alone, then finds the game root for the hand cursor and the
 * caption. Without a root those last two steps are skipped.
 */
#include "src/shell/CaptionClip.h"

#include "engine/display/MouseEvent.h"
#include "engine/display/TextField.h"
#include "engine/library/Library.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "src/shell/MoreGame.h"
#include "src/shell/main.h"

namespace {
using L = LocalizationGAMETITLE;

// The helpers below take a Spec by value and return the changed copy, so they can be nested around
// this one in the table.
CaptionClip::Spec caption(const char* key, int lines = 2) {
    CaptionClip::Spec s;
    s.key = key;
    s.lines = lines;
    return s;
}
CaptionClip::Spec handOnRoot(CaptionClip::Spec s) {
    s.handOnRoot = true;
    return s;
}
CaptionClip::Spec childrenIgnore(CaptionClip::Spec s) {
    s.childrenIgnorePointer = true;
    return s;
}
CaptionClip::Spec keepsPlaying(CaptionClip::Spec s) {
    s.stops = false;
    return s;
}
}  // namespace

const std::vector<std::pair<std::string, CaptionClip::Spec>>& CaptionClip::family() {
    // The table is built on the first call and kept for the run, so references into it stay valid.
    static const std::vector<std::pair<std::string, Spec>> table = [] {
        std::vector<std::pair<std::string, Spec>> t;
        Spec play = handOnRoot(caption(L::IDS_TR_PLAY));
        play.handOnClip = true;
        t.emplace_back(PLAY_BUTTON, play);
        t.emplace_back("copiebase_background_button222_502", handOnRoot(caption(L::IDS_TR_BACK)));
        t.emplace_back("copiebase_background_button223_694", handOnRoot(caption(L::IDS_TR_REPLAY)));
        Spec save = handOnRoot(caption(L::IDS_TR_SAVE));
        save.textIgnoresPointer = true;
        t.emplace_back("copiebase_background_button223copy_697", save);
        Spec more = handOnRoot(caption(L::IDS_TR_MORE_GAMES));
        more.moreGamesOnClick = true;
        t.emplace_back(MORE_GAMES_BUTTON, more);
        t.emplace_back("copieround_base_background_button2_686", handOnRoot(caption(L::IDS_TR_NEXT)));
        t.emplace_back("copieround_base_background_button_503", handOnRoot(caption(L::IDS_TR_SHOW)));
        Spec coins = handOnRoot(caption(L::IDS_TR_BUY_COINS));
        // This clip's caption field has a different name from the default "txt".
        coins.field = "totscore";
        t.emplace_back("Symbol510copy_60", coins);
        Spec restore = handOnRoot(caption(L::IDS_TR_RESTORE));
        restore.viaDisplayRoot = true;
        t.emplace_back("btnRestorecopy2_75", restore);
        Spec cont = handOnRoot(caption(L::IDS_TR_CONTINUE));
        cont.viaDisplayRoot = true;
        t.emplace_back("btnShowcopy_74", cont);
        t.emplace_back("元件259copy3_684", childrenIgnore(caption(L::IDS_TR_LOAD)));
        t.emplace_back("元件260copy2_742", childrenIgnore(caption(L::IDS_TR_YES)));
        t.emplace_back("元件260copy3_743", childrenIgnore(caption(L::IDS_TR_NO)));
        // Three lines are allowed here where the default is two; the number is handed to locTx.
        t.emplace_back("元件260copy4_741", childrenIgnore(caption(L::IDS_TR_TRY_AGAIN, 3)));
        t.emplace_back("元件260copy5_737", childrenIgnore(caption(L::IDS_TR_GREAT_JOB, 3)));
        t.emplace_back("元件260copy6_738", childrenIgnore(caption(L::IDS_TR_DONE)));
        // These three do not stop on frame 1, so their timelines play on after the caption is set.
        t.emplace_back("元件371_31", keepsPlaying(caption(L::IDS_TR_YES)));
        t.emplace_back("元件372_33", keepsPlaying(caption(L::IDS_TR_NO)));
        t.emplace_back("元件438_30", keepsPlaying(caption(L::IDS_TR_OVERWRITE, 3)));
        return t;
    }();
    return table;
}

CaptionClip::CaptionClip(Spec spec) : spec_(std::move(spec)) {
    // The caption waits for the first frame because the constructor runs before the clip is
    // placed, when its display root cannot be found.
    addFrameScript(1, [this] { frame1(); });
}

main* CaptionClip::gameRoot() const {
    if (!spec_.viaDisplayRoot) return main::instanse;
    auto top = root();
    // The result is null when the clip has no display root or when that root is not a main.
    return dynamic_cast<main*>(top.get());
}

void CaptionClip::frame1() {
    if (spec_.stops) stop();
    if (spec_.handOnClip) setButtonMode(true);
    // The clip itself then receives the pointer events instead of its children.
    if (spec_.childrenIgnorePointer) setMouseChildren(false);
    auto field = getChildAs<engine::TextField>(spec_.field);
    if (field && spec_.textIgnoresPointer) field->setMouseEnabled(false);
    if (spec_.moreGamesOnClick) addEventListener(engine::MouseEvent::CLICK, this, &CaptionClip::onClick);
    main* root = gameRoot();
    // The settings above have already taken effect; only the root's cursor and the caption depend
    // on the root.
    if (!root) return;
    if (spec_.handOnRoot) {
        // This changes the root itself and not only this clip, and nothing here switches it back.
        root->setButtonMode(true);
        root->setMouseEnabled(true);
    }
    // A clip without the named field stays without a caption, but its pointer settings still hold.
    if (field) root->locTx(field, spec_.key, spec_.lines, true, "caseUp");
}

void CaptionClip::onClick(engine::Event&) { MoreGame::more(); }

void CaptionClip::registerCaptions(engine::Library& library) {
    for (const auto& [name, spec] : family()) {
        // Each factory owns a copy of its Spec, and each call makes a new clip from it.
        Spec s = spec;
        library.registerFactory(
            name, [s] { return std::static_pointer_cast<engine::DisplayObject>(std::make_shared<CaptionClip>(s)); });
    }
}
