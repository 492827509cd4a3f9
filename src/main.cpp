// The game binary: sets up the engine's services, builds the root clip and runs it in
// the window or, with --headless, on a stepped clock driven by an input script.
// A headless run is hermetic unless asked otherwise: no connection (every request
// fails as a refused one), the clock stepped as fast as frames compute, a fixed
// random seed, and saved or printed pictures written as files.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "GameClasses.h"
#include "engine/BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/DesktopServices.h"
#include "engine/device/DeviceInfo.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Picture.h"
#include "engine/display/Stage.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/Script.h"
#include "engine/host/SdlHost.h"
#include "engine/io/LocalStore.h"
#include "engine/library/Library.h"
#include "engine/media/RecordingMixer.h"
#include "engine/media/SdlMixer.h"
#include "engine/media/Sound.h"
#include "engine/net/DesktopUrlOpener.h"
#include "engine/net/OfflineWebClient.h"
#include "engine/net/ServerAddress.h"
#include "engine/net/UrlOpener.h"
#include "engine/net/WebClient.h"
#include "engine/net/WebService.h"
#include "engine/render/Render.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "src/privacy/PrivacyPolicy.h"
#include "src/tallybrook/utils/Path.h"

namespace {

// The fixed seed of headless runs, so every run draws the same numbers.
constexpr std::uint64_t kHeadlessSeed = 1;

// The command line as parsed. An empty string means the option was not given, and the defaults
// describe a plain windowed run.
struct Args {
    bool fullscreen = false;
    bool headless = false;
    bool network = false;
    bool realtime = false;
    std::string script;
    std::string assets;
    std::string output;
    std::string servers;
    // Folder for the comparison report; the comparison is switched on by this being non-empty, and
    // keepFrames has an effect only together with it.
    std::string windowVsFrame;
    bool keepFrames = false;
};

void usage() {
    std::puts(
        "usage: vayrelle [--fullscreen] [--script FILE] [--servers URL] [--assets DIR]\n"
        "       vayrelle --headless --script FILE [--network] [--realtime] [--output DIR] [--servers URL]\n"
        "  --fullscreen     start full screen\n"
        "  --script FILE    run an input script (see README) in the window\n"
        "  --headless       no window and no sound device; needs --script\n"
        "  --network        headless: use the network (by default every request fails at once)\n"
        "  --realtime       headless: pace frames to the wall clock (by default as fast as they compute)\n"
        "  --output DIR     headless: saved pictures and printed pages go into DIR\n"
        "                   (by default the user's pictures and documents folders)\n"
        "  --servers URL    the publisher's servers at URL, e.g. http://127.0.0.1:8765/ for\n"
        "                   tools/publisher-sim (plain http only on the loopback interface)\n"
        "  --assets DIR     where clips/, pictures/, sounds/, strings/ and fonts/ are\n"
        "  --window-vs-frame DIR  with --script in the window: after every step, compare what the\n"
        "                   window shows with a fresh render of the stage; report.txt and images in DIR\n"
        "  --keep-frames    with --window-vs-frame: an image for every step, not only for failing ones");
}

// Fills `a` from left to right, a repeated option overwriting its earlier value. Returns false
// after printing the reason, and main turns that into exit code 64.
bool parseArgs(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        if (s == "--fullscreen") {
            a.fullscreen = true;
        } else if (s == "--headless") {
            a.headless = true;
        } else if (s == "--network") {
            a.network = true;
        } else if (s == "--realtime") {
            a.realtime = true;
        } else if (s == "--script" && i + 1 < argc) {
            a.script = argv[++i];
        } else if (s == "--assets" && i + 1 < argc) {
            a.assets = argv[++i];
        } else if (s == "--output" && i + 1 < argc) {
            a.output = argv[++i];
        } else if (s == "--servers" && i + 1 < argc) {
            a.servers = argv[++i];
        } else if (s == "--window-vs-frame" && i + 1 < argc) {
            a.windowVsFrame = argv[++i];
        } else if (s == "--keep-frames") {
            a.keepFrames = true;
        } else if (s == "--help" || s == "-h") {
            usage();
            // Help ends the process here, before the combination checks below, and counts as
            // success.
            std::exit(0);
        } else {
            std::fprintf(stderr, "vayrelle: unknown argument '%s'\n", s.c_str());
            usage();
            return false;
        }
    }
    // Combinations are checked after the loop, so the options may come in any order.
    if (a.headless && a.script.empty()) {
        std::fprintf(stderr, "vayrelle: --headless needs --script FILE\n");
        return false;
    }
    if (!a.headless && (a.network || a.realtime || !a.output.empty())) {
        std::fprintf(stderr, "vayrelle: --network, --realtime and --output are for --headless runs\n");
        return false;
    }
    return true;
}

// The first source that gives a value wins: the --assets option, then the VAYRELLE_ASSETS
// environment variable, then the folder fixed when the program was built. A variable that is set
// but empty counts as not set.
std::string assetRoot(const Args& a) {
    if (!a.assets.empty()) return a.assets;
    if (const char* env = std::getenv("VAYRELLE_ASSETS"); env && *env) return env;
    return VAY_ASSET_DIR;
}

// Until the shell's root clip is registered, the stage shows the preloader's backdrop.
std::shared_ptr<engine::DisplayObject> makeRoot(engine::Library& library) {
    // The answer depends on when this is called: a windowed run calls it once before the classes
    // are registered and again afterwards.
    if (library.hasClass("main")) return library.create("main");
    auto root = std::make_shared<engine::MovieClip>();
    root->setName("root");
    // If the picture can't be loaded the root is still returned, just empty.
    if (auto bg = engine::Picture::load(library.assetRoot() / "pictures/shell/bg_preloader.svg")) root->addChild(bg);
    return root;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    // The exit codes follow the sysexits convention: 64 for a wrong command line, 65 for a script
    // that doesn't parse, 66 for one that can't be read. A window that fails to open or a headless
    // script that fails gives 1.
    if (!parseArgs(argc, argv, args)) return 64;

    // The script is read and parsed in full before any service or window is set up, so a mistake
    // in it ends the run early.
    std::vector<engine::ScriptCommand> script;
    if (!args.script.empty()) {
        std::ifstream in(args.script, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "vayrelle: cannot read script '%s'\n", args.script.c_str());
            return 66;
        }
        std::stringstream text;
        text << in.rdbuf();
        auto parsed = engine::parseScript(text.str());
        if (!parsed.ok()) {
            std::fprintf(stderr, "vayrelle: %s: %s\n", args.script.c_str(), parsed.error.c_str());
            return 65;
        }
        script = std::move(parsed.commands);
    }

    // The addresses are replaced before the game's classes are registered and its root is made, so
    // game code started from there sees the new base.
    if (!args.servers.empty()) {
        const auto address = engine::ServerAddress::parse(args.servers);
        if (!address) {
            std::fprintf(stderr, "vayrelle: --servers needs an https address, or http on 127.0.0.1: '%s'\n",
                         args.servers.c_str());
            return 64;
        }
        PrivacyPolicy::setWebHostForTests(address->base);
        Path::setBaseForTests(address->base);
        // Plain http stays at the client's own setting unless the given address needs it.
        if (address->plainHttp) engine::WebClient::instance().setAllowHttp(true);
    }

    const std::string assets = assetRoot(args);
    // The window's first frame needs only the pictures (its backdrop comes premade); fonts and
    // the drawing hooks are set up behind it.
    engine::Render::pictures().setRoot((std::filesystem::path(assets) / "pictures").string());
    engine::Render::pictures().setPremadeRoot(VAY_PREMADE_DIR);
    LocalizationGAMETITLE::setAssetRoot(assets);
    // Declared before the stage and the hosts and therefore destroyed after them, so clips still
    // held by the stage don't outlive the library they came from.
    engine::Library library(assets);
    // Put off into a lambda because the two modes need it at different moments: headless at once,
    // windowed only after the backdrop is on screen. Sharing the library comes last, when its
    // clips and classes are in place.
    auto loadLibrary = [&library] {
        library.loadClips();
        registerGameClasses(library);
        engine::Library::setShared(&library);
    };

    auto stage = std::make_shared<engine::Stage>();
    stage->setFrameRate(buildsettings::kFrameRate);

    if (args.headless) {
        // The services, the seed and the mixer are all installed before the root is made further
        // down, so whatever the root does while being built already meets the headless versions.
        engine::Render::init(assets);
        loadLibrary();
        engine::HeadlessHost host(stage);
        host.endOnAppExit();
        host.setRealtime(args.realtime);
        engine::OfflineWebClient offline;
        // The web service gets a plain pointer to the local above, which is why it is cleared
        // again before this block returns.
        if (!args.network) engine::WebService::setCurrent(&offline);
        // Pictures and printed pages share the one output folder.
        engine::installFileServices(args.output, args.output);
        engine::DeviceInfo::seedRandom(kHeadlessSeed);
        engine::Sound::install(std::make_shared<engine::RecordingMixer>(std::filesystem::path(assets) / "sounds"));
        // A headless run starts in front, as a window that opens with focus does.
        engine::Application::instance().activate();
        stage->addChild(makeRoot(library));
        // The error is kept rather than returned at once, so a script that fails halfway still
        // goes through the same saving and shutdown as one that succeeds.
        std::string err = engine::runScript(script, host);
        // File work is settled and the stores are written while the game still exists;
        // shutdownGame follows.
        engine::settleFileServices();
        engine::LocalStore::flushAll();
        shutdownGame();
        engine::WebService::setCurrent(nullptr);
        if (!err.empty()) {
            std::fprintf(stderr, "vayrelle: %s: %s\n", args.script.c_str(), err.c_str());
            return 1;
        }
        return 0;
    }

    engine::SdlHost::Options options;
    options.fullscreen = args.fullscreen;
    engine::SdlHost host(stage, options);
    // Nothing has been loaded yet at this point, so a failed open can return without any shutdown.
    if (!host.open()) return 1;
    if (!args.windowVsFrame.empty()) host.compareEveryStep(args.windowVsFrame, args.keepFrames);
    // The window shows the preloader's backdrop at once; sound, services and clips load behind it.
    auto backdrop = makeRoot(library);
    stage->addChild(backdrop);
    // Everything from here to the second makeRoot runs before the host's loop starts, so this
    // frame is what the player sees meanwhile.
    host.presentNow();
    engine::Render::init(assets);
    std::shared_ptr<engine::SoundMixer> mixer = engine::SdlMixer::open(std::filesystem::path(assets) / "sounds");
    // When the mixer can't be opened, the recording one takes its place and the game runs on
    // without sound instead of stopping.
    if (!mixer) mixer = std::make_shared<engine::RecordingMixer>(std::filesystem::path(assets) / "sounds");
    engine::Sound::install(mixer);
    engine::installDesktopServices();
    // A local registered by address: it has to live until the host's loop and shutdownGame are
    // done, and is unregistered just before main returns.
    engine::DesktopUrlOpener opener;
    engine::UrlOpener::setCurrent(&opener);
    loadLibrary();
    // The backdrop goes before the real root arrives, so the stage never holds both; with the
    // classes registered, makeRoot can now create "main".
    stage->removeChild(backdrop);
    stage->addChild(makeRoot(library));
    // A null script means a run steered by the player alone; the host's result becomes the exit
    // code, after the shutdown below.
    int code = host.run(script.empty() ? nullptr : &script);
    shutdownGame();
    engine::UrlOpener::setCurrent(nullptr);
    return code;
}
