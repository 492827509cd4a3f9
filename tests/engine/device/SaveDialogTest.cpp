/*
 * Drives the save dialogs through a request, wait and pump cycle and checks both the answer and
 * what reached the disk. The desktop tests build options with the fixture, call save() with a
 * callback, let waitIdle() finish the work and then call pump(), which is where callbacks run.
 * Shell scripts written into the temporary folder play the chooser, so its exit code, printed path
 * and received arguments are under the test's control. The last two tests cover the default dialog
 * and the recording one, which also answer only from pump().
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "DesktopTestSupport.h"
#include "engine/core/Log.h"
#include "engine/device/DesktopSaveDialog.h"
#include "engine/device/RecordingSaveDialog.h"

using engine::DesktopSaveDialog;
using engine::RecordingSaveDialog;
using engine::SaveDialog;
using engine::SaveResult;

namespace {

// Holds zero bytes in the middle and values above 0x7F, so a write that stopped at a zero or
// treated the data as text would fail the byte comparisons.
const std::vector<std::uint8_t> kJpeg{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0xFF, 0xD9};

// Each option builder copies `places` into the options, so the dialog looks up its folders below
// the fixture's home.
class DesktopSave : public TempHome {
protected:
    // No chooser: straight into the pictures folder.
    DesktopSaveDialog::Options fallbackOnly() {
        DesktopSaveDialog::Options options;
        // An empty list leaves nothing to launch, so save() goes straight to the folder fallback.
        options.choosers.clear();
        options.places = places;
        return options;
    }

    // A stand-in chooser: records its arguments, prints `output`, exits with `code`.
    DesktopSaveDialog::Chooser fakeChooser(const std::string& name, const std::string& output, int code) {
        const auto path = root / name;
        std::ofstream script(path);
        // The shell's printf repeats its format for each argument, so the .args file gets one
        // argument per line, even for one with spaces. The `>` truncates, so after several runs
        // the file holds only the last run's arguments.
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (root / (name + ".args")).string() << "'\n";
        // Empty `output` prints nothing, not even a newline, like a chooser closed without a
        // choice.
        if (!output.empty()) script << "printf '%s\\n' '" << output << "'\n";
        script << "exit " << code << "\n";
        // Closed before the script is launched: the buffered text must be on disk, and Linux
        // refuses to execute a file that is still open for writing.
        script.close();
        ::chmod(path.c_str(), 0755);
        return {path.string(), DesktopSaveDialog::Chooser::Kind::Zenity};
    }
    DesktopSaveDialog::Options withChoosers(std::vector<DesktopSaveDialog::Chooser> choosers) {
        DesktopSaveDialog::Options options;
        options.choosers = std::move(choosers);
        // Lets the scripts run on a machine without a display, where the display check would skip
        // them.
        options.needDisplay = false;
        options.places = places;
        return options;
    }
};

TEST_F(DesktopSave, WithoutAChooserWritesTheExactBytesIntoPictures) {
    DesktopSaveDialog dialog(fallbackOnly());
    std::optional<SaveResult> result;
    dialog.save(kJpeg, "Vayrelle.jpg", [&](const SaveResult& r) { result = r; });
    dialog.waitIdle();
    // The work is done by now, but the callback must still be waiting: the caller decides when its
    // code is entered by calling pump().
    EXPECT_FALSE(result) << "answered outside pump()";
    dialog.pump();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->saved);
    EXPECT_FALSE(result->cancelled);
    const auto expected = places.home / "Pictures" / "Vayrelle.jpg";
    EXPECT_EQ(result->path, expected.string());
    EXPECT_EQ(readBytes(expected), kJpeg);
    // Comparing the whole listing also rules out a temporary file left beside the picture.
    EXPECT_EQ(names(places.home / "Pictures"), std::vector<std::string>{"Vayrelle.jpg"});
}

TEST_F(DesktopSave, FallbackNumbersInsteadOfOverwriting) {
    // The config names Bilder, so the fallback must go there and not to Pictures. Vayrelle.jpg is
    // already taken, so the first request becomes (2), and the second has to see that new file and
    // becomes (3).
    writeUserDirs("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    const auto folder = places.home / "Bilder";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Vayrelle.jpg") << "older picture";

    DesktopSaveDialog dialog(fallbackOnly());
    std::vector<SaveResult> results;
    dialog.save(kJpeg, "Vayrelle.jpg", [&](const SaveResult& r) { results.push_back(r); });
    dialog.save({1, 2}, "Vayrelle.jpg", [&](const SaveResult& r) { results.push_back(r); });
    dialog.waitIdle();
    dialog.pump();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].path, (folder / "Vayrelle (2).jpg").string());
    EXPECT_EQ(results[1].path, (folder / "Vayrelle (3).jpg").string());
    EXPECT_EQ(readText(folder / "Vayrelle.jpg"), "older picture");
    EXPECT_EQ(readBytes(folder / "Vayrelle (2).jpg"), kJpeg);
}

TEST_F(DesktopSave, FallbackUsesTheSafeName) {
    DesktopSaveDialog dialog(fallbackOnly());
    std::optional<SaveResult> result;
    // Only the last path part survives, so the file lands inside Pictures and not two folders
    // above it.
    dialog.save(kJpeg, "../../escape.jpg", [&](const SaveResult& r) { result = r; });
    dialog.waitIdle();
    dialog.pump();
    ASSERT_TRUE(result && result->saved);
    EXPECT_EQ(result->path, (places.home / "Pictures" / "escape.jpg").string());
}

TEST_F(DesktopSave, AFailedWriteIsAnErrorAndLogged) {
    // A plain file in the folder's place makes the save fail even for a user who may write
    // anywhere, which removing permissions would not.
    std::ofstream(places.home / "Pictures") << "a file where the folder should be";
    // Declared before the dialog, so it is destroyed after it and covers the dialog's whole life.
    engine::LogCapture logs;
    DesktopSaveDialog dialog(fallbackOnly());
    std::optional<SaveResult> result;
    dialog.save(kJpeg, "Vayrelle.jpg", [&](const SaveResult& r) { result = r; });
    dialog.waitIdle();
    dialog.pump();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->saved);
    // An error is a third outcome: saved and cancelled both stay false and `error` carries the
    // reason.
    EXPECT_FALSE(result->cancelled);
    EXPECT_FALSE(result->error.empty());
    EXPECT_TRUE(logs.contains("[SaveDialog] not saved"));
}

TEST_F(DesktopSave, ChooserArgumentsAreAVectorWithTheStartPath) {
    using Kind = DesktopSaveDialog::Chooser::Kind;
    // The path is one vector element, so the space in "My Pics" needs no quoting. The empty title
    // leaves the title option out.
    EXPECT_EQ(DesktopSaveDialog::chooserArguments({"zenity", Kind::Zenity}, "/p/My Pics/Vayrelle.jpg", ""),
              (std::vector<std::string>{"zenity", "--file-selection", "--save", "--confirm-overwrite",
                                        "--filename=/p/My Pics/Vayrelle.jpg"}));
    EXPECT_EQ(DesktopSaveDialog::chooserArguments({"kdialog", Kind::Kdialog}, "/p/Vayrelle.jpg", "Save"),
              (std::vector<std::string>{"kdialog", "--title", "Save", "--getsavefilename", "/p/Vayrelle.jpg"}));
}

TEST_F(DesktopSave, TheChosenPathGetsTheBytes) {
    // Pictures is made up front so that its listing can be shown empty at the end. Nothing here
    // makes the `chosen` folder, so the save has to create it.
    std::filesystem::create_directories(places.home / "Pictures");
    const auto chosen = root / "chosen" / "mine.jpg";
    DesktopSaveDialog dialog(withChoosers({fakeChooser("chooser", chosen.string(), 0)}));
    std::optional<SaveResult> result;
    dialog.save(kJpeg, "Vayrelle.jpg", [&](const SaveResult& r) { result = r; });
    // Must be true as soon as save() returns, however quickly the script exits.
    EXPECT_TRUE(dialog.chooserOpen());
    dialog.waitIdle();
    EXPECT_FALSE(result);
    dialog.pump();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->saved);
    EXPECT_EQ(result->path, chosen.string());
    EXPECT_EQ(readBytes(chosen), kJpeg);
    // "$@" leaves out the program name, so the recording starts with the first real argument.
    EXPECT_EQ(readText(root / "chooser.args"), "--file-selection\n--save\n--confirm-overwrite\n--filename=" +
                                                   (places.home / "Pictures" / "Vayrelle.jpg").string() + "\n");
    // The start path is only a suggestion; nothing may be written there once another path is
    // chosen.
    EXPECT_TRUE(names(places.home / "Pictures").empty());
}

TEST_F(DesktopSave, ClosingTheChooserIsACancelAndWritesNothing) {
    // Exit code 1 without output stands for a closed window. It ends the request, unlike code 3 in
    // the next test, which moves on to another way of saving.
    DesktopSaveDialog dialog(withChoosers({fakeChooser("chooser", "", 1)}));
    std::optional<SaveResult> result;
    dialog.save(kJpeg, "Vayrelle.jpg", [&](const SaveResult& r) { result = r; });
    dialog.waitIdle();
    dialog.pump();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->cancelled);
    EXPECT_FALSE(result->saved);
    // Not even the folder may appear, so a cancel leaves no trace in the home.
    EXPECT_FALSE(std::filesystem::exists(places.home / "Pictures"));
}

TEST_F(DesktopSave, ABrokenOrMissingChooserFallsBackToTheNextThenToPictures) {
    engine::LogCapture logs;
    // The first entry cannot be started at all; the second starts but exits with 3, which is a
    // failure and not a cancel. Each failure moves on to the next candidate, and after the last
    // one the Pictures folder is used.
    DesktopSaveDialog dialog(withChoosers(
        {{(root / "absent").string(), DesktopSaveDialog::Chooser::Kind::Zenity}, fakeChooser("broken", "", 3)}));
    std::optional<SaveResult> result;
    dialog.save(kJpeg, "Vayrelle.jpg", [&](const SaveResult& r) { result = r; });
    dialog.waitIdle();
    dialog.pump();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->saved);
    EXPECT_EQ(result->path, (places.home / "Pictures" / "Vayrelle.jpg").string());
    // The recorded arguments prove that the second chooser really ran after the first could not.
    EXPECT_TRUE(std::filesystem::exists(root / "broken.args"));
    EXPECT_TRUE(logs.contains("failed (exit code 3)"));
}

TEST_F(DesktopSave, RequestsWaitForTheOpenChooserAndAnswerInOrder) {
    const auto chosen = root / "one.jpg";
    // The one script prints the same path for both requests, so the second write replaces the
    // first. A path picked in the chooser is overwritten and not numbered, unlike in the folder
    // fallback.
    DesktopSaveDialog dialog(withChoosers({fakeChooser("chooser", chosen.string(), 0)}));
    std::vector<int> order;
    dialog.save({1}, "a.jpg", [&](const SaveResult&) { order.push_back(1); });
    dialog.save({2}, "b.jpg", [&](const SaveResult&) { order.push_back(2); });
    dialog.waitIdle();
    dialog.pump();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The second chooser was shown b.jpg and wrote over what the user chose for it.
    EXPECT_NE(readText(root / "chooser.args").find("b.jpg"), std::string::npos);
    EXPECT_EQ(readBytes(chosen), std::vector<std::uint8_t>{2});
}

TEST_F(DesktopSave, ChoosersNeedADisplayUnlessToldOtherwise) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Copied before unsetenv(), since changing the environment may invalidate what getenv()
    // returned. Afterwards the pointers serve only as null checks, which tell an unset variable
    // from an empty one.
    const std::string savedDisplay = display ? display : "", savedWayland = wayland ? wayland : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    auto options = withChoosers({fakeChooser("chooser", (root / "x.jpg").string(), 0)});
    options.needDisplay = true;
    {
        // The dialog lives in its own block, so it is gone before the display variables come back.
        DesktopSaveDialog dialog(options);
        std::optional<SaveResult> result;
        dialog.save(kJpeg, "Vayrelle.jpg", [&](const SaveResult& r) { result = r; });
        EXPECT_FALSE(dialog.chooserOpen());
        dialog.waitIdle();
        dialog.pump();
        ASSERT_TRUE(result && result->saved);
        EXPECT_EQ(result->path, (places.home / "Pictures" / "Vayrelle.jpg").string());
    }
    if (display) ::setenv("DISPLAY", savedDisplay.c_str(), 1);
    if (wayland) ::setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
    // No recorded arguments means the script was never started, not just that its answer was
    // ignored.
    EXPECT_FALSE(std::filesystem::exists(root / "chooser.args"));
}

TEST(SaveDialogDefault, RefusesFromPumpUntilOneIsInstalled) {
    // Null brings back the default dialog, so current() stays usable and an earlier test's dialog
    // cannot answer here.
    SaveDialog::setCurrent(nullptr);
    std::optional<SaveResult> result;
    SaveDialog::current().save(kJpeg, "Vayrelle.jpg", [&](const SaveResult& r) { result = r; });
    EXPECT_FALSE(result);
    SaveDialog::current().pump();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->saved);
    EXPECT_FALSE(result->error.empty());
}

class RecordingSave : public TempHome {};

TEST_F(RecordingSave, RecordsTheOfferAndAnswersAsToldFromPump) {
    RecordingSaveDialog dialog;
    std::vector<SaveResult> results;
    auto keep = [&](const SaveResult& r) { results.push_back(r); };

    dialog.save(kJpeg, "a/Vayrelle.jpg", keep);
    // An answer setting applies to the saves made after it and is fixed at save(), since all four
    // results come from one later pump(). The first save came before any setting and gets the
    // default: saved, with the bare offered name as path.
    dialog.answerCancelled();
    dialog.save({1}, "two.jpg", keep);
    dialog.answerError("disk full");
    dialog.save({2}, "three.jpg", keep);
    // Given a folder, the recorder really writes: the last save ends up as out/Vayrelle.jpg with
    // the offered bytes.
    dialog.answerSaved(root / "out");
    dialog.save(kJpeg, "Vayrelle.jpg", keep);

    EXPECT_TRUE(results.empty());
    EXPECT_EQ(dialog.pending(), 4u);
    dialog.pump();
    ASSERT_EQ(results.size(), 4u);
    ASSERT_EQ(dialog.offers().size(), 4u);
    EXPECT_EQ(dialog.offers()[0].bytes, kJpeg);
    // The raw suggestion and the cleaned name are kept apart, so a test can check both what was
    // asked for and what a user would see.
    EXPECT_EQ(dialog.offers()[0].suggestedName, "a/Vayrelle.jpg");
    EXPECT_EQ(dialog.offers()[0].offeredName, "Vayrelle.jpg");

    EXPECT_TRUE(results[0].saved);
    EXPECT_EQ(results[0].path, "Vayrelle.jpg");
    EXPECT_TRUE(results[1].cancelled);
    EXPECT_FALSE(results[1].saved);
    EXPECT_EQ(results[2].error, "disk full");
    EXPECT_FALSE(results[2].saved);
    EXPECT_TRUE(results[3].saved);
    EXPECT_EQ(results[3].path, (root / "out" / "Vayrelle.jpg").string());
    EXPECT_EQ(readBytes(root / "out" / "Vayrelle.jpg"), kJpeg);
    EXPECT_EQ(dialog.answers().size(), 4u);
}

}  // namespace
