// Opens the real window under a private Xvfb and checks that what it presents is what the
// scene draws. Skipped where Xvfb is not installed.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/host/SdlHost.h"
#include "engine/render/Render.h"

extern char** environ;

using namespace engine;

namespace {

class Xvfb {
public:
    Xvfb() {
        if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
        // A display number unlikely to clash with a developer's session.
        display_ = ":" + std::to_string(90 + (getpid() % 400));
        std::string lock = "/tmp/.X" + display_.substr(1) + "-lock";
        if (std::filesystem::exists(lock)) return;
        const char* argv[] = {"Xvfb", display_.c_str(), "-screen", "0", "1280x768x24", "-nolisten", "tcp", nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, "/usr/bin/Xvfb", &fa, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&fa);
        std::string socket = "/tmp/.X11-unix/X" + display_.substr(1);
        for (int i = 0; i < 100 && pid_ && !std::filesystem::exists(socket); ++i) usleep(50 * 1000);
        ready_ = pid_ && std::filesystem::exists(socket);
    }
    ~Xvfb() {
        if (pid_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool ready() const { return ready_; }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = 0;
    bool ready_ = false;
    std::string display_;
};

}  // namespace

TEST(Window, PresentsWhatTheSceneDraws) {
    Xvfb x;
    if (!x.ready()) GTEST_SKIP() << "Xvfb not available";
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Render::init(std::string(VAY_SOURCE_DIR) + "/assets");

    auto stage = std::make_shared<Stage>();
    auto root = std::make_shared<MovieClip>();
    root->setName("root");
    auto left = std::make_shared<Sprite>();
    left->graphics().beginFill(0xE75A9A);
    left->graphics().drawRect(0, 0, 640, 768);
    auto right = std::make_shared<Sprite>();
    right->graphics().beginFill(0x9BE3C8);
    right->graphics().drawRect(640, 0, 640, 768);
    root->addChild(left);
    root->addChild(right);
    stage->addChild(root);

    SdlHost host(stage, SdlHost::Options{});
    ASSERT_TRUE(host.open());
    host.runFrames(3);
    auto px = host.readWindowPixels();
    ASSERT_EQ(px.width, 1280);
    ASSERT_EQ(px.height, 768);
    auto at = [&](int x, int y) { return px.argb[static_cast<size_t>(y) * px.width + x] & 0xFFFFFF; };
    EXPECT_EQ(at(100, 400), 0xE75A9Au);
    EXPECT_EQ(at(1100, 400), 0x9BE3C8u);

    // A change shows up in the next frame.
    left->setVisible(false);
    host.runFrames(1);
    px = host.readWindowPixels();
    EXPECT_EQ(at(100, 400), 0xFFFFFFu);

    // A small change is drawn and shown on its own; the rest of the window stays as it was.
    auto dot = std::make_shared<Sprite>();
    dot->graphics().beginFill(0x5B3A55);
    dot->graphics().drawRect(900, 300, 40, 40);
    root->addChild(dot);
    host.runFrames(1);
    px = host.readWindowPixels();
    EXPECT_EQ(at(910, 310), 0x5B3A55u);
    EXPECT_EQ(at(1100, 400), 0x9BE3C8u);
    EXPECT_EQ(at(100, 400), 0xFFFFFFu);
    dot->setX(-200);
    host.runFrames(1);
    px = host.readWindowPixels();
    EXPECT_EQ(at(910, 310), 0x9BE3C8u);
    EXPECT_EQ(at(710, 310), 0x5B3A55u);
}
