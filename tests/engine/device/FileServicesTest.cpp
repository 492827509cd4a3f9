// The file services of headless runs: the picture into the pictures folder given, the printed
// page as a PDF into the documents folder given, numbered rather than replacing a file, and each
// answer with the first pump after its request, however long the write takes.

#include <gtest/gtest.h>

#include <optional>

#include "DesktopTestSupport.h"
#include "engine/device/DesktopServices.h"
#include "engine/device/PrintJob.h"
#include "engine/device/SaveDialog.h"

using namespace engine;

namespace {

// Has zero bytes in the middle, so a write that treated the data as a C string would come out
// short and fail the byte comparison.
const std::vector<std::uint8_t> kJpeg{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0xFF, 0xD9};

// Keeps the process-wide changes of these tests, the installed services and two environment
// variables, from reaching the tests that run after them.
class FileServices : public TempHome {
protected:
    void TearDown() override {
        // The services are removed while the temporary folders still exist, since the base
        // TearDown comes last.
        uninstallDesktopServices();
        restore("HOME", home_);
        restore("XDG_CONFIG_HOME", config_);
        TempHome::TearDown();
    }
    // Points the environment's home and config folders at the test's own.
    void useTemporaryHome() {
        // Call this at most once in a test: a second call would remember the temporary folders as
        // the values to go back to.
        home_ = remember("HOME");
        config_ = remember("XDG_CONFIG_HOME");
        setenv("HOME", places.home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", places.configHome.c_str(), 1);
    }

private:
    // Keeps an unset variable apart from an empty one, so that restore() can unset it again. The
    // text is copied because a later setenv may invalidate the pointer from getenv.
    static std::optional<std::string> remember(const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // Also filled at construction, so TearDown puts back the right values in tests that never call
    // useTemporaryHome().
    std::optional<std::string> home_ = remember("HOME"), config_ = remember("XDG_CONFIG_HOME");
};

TEST_F(FileServices, SavesAndPrintsIntoTheGivenFoldersAnsweringAtTheFirstPump) {
    const auto pictures = root / "out" / "pictures";
    const auto documents = root / "out" / "documents";
    // Only the pictures folder is made here. The documents folder does not exist yet, so printing
    // has to create it.
    std::filesystem::create_directories(pictures);
    std::ofstream(pictures / "Vayrelle.jpg") << "kept";
    installFileServices(pictures, documents);

    std::vector<SaveResult> saved;
    // The name is taken on disk, so the two saves become (2) and (3). The second must also avoid
    // the first, although neither has been answered yet.
    SaveDialog::current().save(kJpeg, "Vayrelle.jpg", [&](const SaveResult& r) { saved.push_back(r); });
    SaveDialog::current().save(kJpeg, "Vayrelle.jpg", [&](const SaveResult& r) { saved.push_back(r); });
    std::optional<PrintResult> printed;
    const std::uint32_t pixels[4] = {0xFFE75A9A, 0xFFE75A9A, 0xFF9BE3C8, 0xFF9BE3C8};
    // The stride is in bytes: two pixels of four bytes make 8.
    PrintJob::current().printPage(2, 2, pixels, 8, "Vayrelle", [&](const PrintResult& r) { printed = r; });
    EXPECT_TRUE(saved.empty()) << "never inside the call";

    SaveDialog::current().pump();
    PrintJob::current().pump();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_TRUE(saved[0].saved);
    EXPECT_EQ(saved[0].path, (pictures / "Vayrelle (2).jpg").string());
    EXPECT_EQ(saved[1].path, (pictures / "Vayrelle (3).jpg").string());
    EXPECT_EQ(readText(pictures / "Vayrelle.jpg"), "kept");
    EXPECT_EQ(readBytes(pictures / "Vayrelle (2).jpg"), kJpeg);

    ASSERT_TRUE(printed);
    EXPECT_FALSE(printed->printed) << "no printer is asked";
    EXPECT_TRUE(printed->savedPdf);
    EXPECT_EQ(printed->path, (documents / "Vayrelle.pdf").string());
    EXPECT_EQ(readText(documents / "Vayrelle.pdf").substr(0, 5), "%PDF-");
}

TEST_F(FileServices, WithoutFoldersTheUsersOwnAreUsed) {
    useTemporaryHome();
    // Written before the services are installed, so that the folder names are there whenever they
    // are looked up.
    writeUserDirs("XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    installFileServices({}, {});
    std::optional<SaveResult> saved;
    SaveDialog::current().save(kJpeg, "Vayrelle.jpg", [&](const SaveResult& r) { saved = r; });
    std::optional<PrintResult> printed;
    const std::uint32_t pixel = 0xFFFFFFFF;
    PrintJob::current().printPage(1, 1, &pixel, 4, "Vayrelle", [&](const PrintResult& r) { printed = r; });
    settleFileServices();
    ASSERT_TRUE(saved && printed);
    EXPECT_EQ(saved->path, (places.home / "Bilder" / "Vayrelle.jpg").string());
    EXPECT_EQ(printed->path, (places.home / "Dokumente" / "Vayrelle.pdf").string());
}

}  // namespace
