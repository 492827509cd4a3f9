/*
 * Checks the naming and folder rules behind saving: how a suggestion becomes one file name, where
 * the picture and document folders are, and how a new file avoids names already taken. The name
 * and config rules turn text into text and mostly run as tables, while lookups and writes use the
 * temporary home of TempHome. The numbering that is tested on its own shows up again in the
 * writes, where each taken name leads to the next number.
 */
#include "engine/device/UserFolders.h"

#include <gtest/gtest.h>

#include "DesktopTestSupport.h"
#include "engine/device/SaveDialog.h"

using engine::SaveDialog;
using engine::UserFolders;

namespace {

struct NameCase {
    std::string suggested;
    std::string offered;
};

// GoogleTest finds this overload through argument-dependent lookup and prints the suggestion
// instead of the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.suggested << '"'; }

class SuggestedNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(SuggestedNames, BecomeOneSafeFileName) {
    EXPECT_EQ(SaveDialog::suggestedFileName(GetParam().suggested), GetParam().offered);
}

// Both kinds of slash separate folders and only the last part counts. Control characters go,
// leading dots and outer blanks go, and double dots shrink to one; if no stem is left, "picture"
// takes its place. For example "  nails .jpg. " loses its outer blanks and last dot but keeps the
// inner space, giving "nails .jpg".
INSTANTIATE_TEST_SUITE_P(Table, SuggestedNames,
                         ::testing::Values(NameCase{"Vayrelle.jpg", "Vayrelle.jpg"},  //
                                           NameCase{"../x.jpg", "x.jpg"},             //
                                           NameCase{"a/b.jpg", "b.jpg"},              //
                                           NameCase{"a\\b.jpg", "b.jpg"},             //
                                           NameCase{"", "picture.jpg"},               //
                                           NameCase{"con\n.jpg", "con.jpg"},          //
                                           NameCase{"..", "picture.jpg"},             //
                                           NameCase{"x/..", "picture.jpg"},           //
                                           NameCase{".jpg", "picture.jpg"},           //
                                           NameCase{".hidden.jpg", "hidden.jpg"},     //
                                           NameCase{"a..b.jpg", "a.b.jpg"},           //
                                           NameCase{"dir/", "picture.jpg"},           //
                                           NameCase{"  nails .jpg. ", "nails .jpg"},  //
                                           NameCase{"\x7f\x01tab\t.jpg", "tab.jpg"},  //
                                           NameCase{"Füße.jpg", "Füße.jpg"}));

// A plain TEST can share the name because the table above is registered as Table/SuggestedNames.
TEST(SuggestedNames, LongNamesKeepTheirExtensionAndWholeCharacters) {
    std::string stem;
    // 300 bytes of stem and 4 of extension exceed the 200-byte limit, so the stem must be cut to
    // at most 196 bytes, which is 98 characters.
    for (int i = 0; i < 150; ++i) stem += "ü";  // two bytes each
    const auto name = SaveDialog::suggestedFileName(stem + ".jpg");
    EXPECT_LE(name.size(), 200u);
    EXPECT_EQ(name.substr(name.size() - 4), ".jpg");
    // Every character whole: the stem is an even number of bytes of "ü".
    EXPECT_EQ((name.size() - 4) % 2, 0u);
}

TEST(NumberedNames, GoBeforeTheExtension) {
    // Number 1 means the plain name, so a counter can start at 1 and only the second try shows a
    // number.
    EXPECT_EQ(UserFolders::numberedName("Vayrelle.jpg", 1), "Vayrelle.jpg");
    EXPECT_EQ(UserFolders::numberedName("Vayrelle.jpg", 2), "Vayrelle (2).jpg");
    // Only the last dot starts the extension: a.b.pdf splits into "a.b" and ".pdf". A name without
    // a dot gets its number at the end.
    EXPECT_EQ(UserFolders::numberedName("a.b.pdf", 3), "a.b (3).pdf");
    EXPECT_EQ(UserFolders::numberedName("notes", 2), "notes (2)");
}

struct DirsCase {
    std::string text;
    std::string expected;  // empty: none
};

class UserDirsFile : public ::testing::TestWithParam<DirsCase> {};

TEST_P(UserDirsFile, NamesThePicturesFolder) {
    // The home is passed in, so $HOME in the text becomes /home/kim whatever the environment says.
    const auto found = UserFolders::parseUserDirs(GetParam().text, "PICTURES", "/home/kim");
    if (GetParam().expected.empty()) {
        // The message is built only when the check fails, so `found` is dereferenced only when it
        // holds a value.
        EXPECT_FALSE(found) << found->string();
    } else {
        ASSERT_TRUE(found);
        EXPECT_EQ(found->string(), GetParam().expected);
    }
}

// A folder must be absolute or lie below $HOME; a relative path or the home itself gives none.
// Backslash escapes are resolved and a carriage return at the line end is ignored. When the key
// occurs twice the last line wins, so A followed by B gives /home/kim/B.
INSTANTIATE_TEST_SUITE_P(
    Table, UserDirsFile,
    ::testing::Values(DirsCase{"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/kim/Bilder"},
                      DirsCase{"# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_PICTURES_DIR=\"/data/pics\"\n",
                               "/data/pics"},
                      DirsCase{"XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", ""},
                      DirsCase{"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},  // switched off
                      DirsCase{"XDG_PICTURES_DIR=\"$HOME\"\n", ""},
                      DirsCase{"XDG_PICTURES_DIR=\"relative/pics\"\n", ""},
                      DirsCase{"XDG_PICTURES_DIR=\"$HOME/My\\\"Pics\"\r\n", "/home/kim/My\"Pics"},
                      DirsCase{"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/kim/B"}));

class UserFolderLookup : public TempHome {};

TEST_F(UserFolderLookup, ComesFromTheConfigElseTheEnglishName) {
    // Nothing here creates these folders: a lookup returns a path, not a promise that it exists.
    EXPECT_EQ(UserFolders::pictures(places), places.home / "Pictures");
    EXPECT_EQ(UserFolders::documents(places), places.home / "Documents");
    // Written after the first lookups, so a result cached from them would fail the same calls
    // below.
    writeUserDirs("XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(UserFolders::pictures(places), places.home / "Bilder");
    EXPECT_EQ(UserFolders::documents(places), places.home / "Dokumente");
}

class NewFiles : public TempHome {};

TEST_F(NewFiles, NeverReplaceAFileAndLeaveNoTemporaryBehind) {
    // Nothing makes `made` or `here` beforehand, so the first write has to create both levels.
    const auto folder = root / "made" / "here";
    const std::vector<std::uint8_t> first{1, 2, 3}, second{4, 5}, third{6};
    auto a = UserFolders::writeNewFile(folder, "Vayrelle.jpg", first);
    auto b = UserFolders::writeNewFile(folder, "Vayrelle.jpg", second);
    auto c = UserFolders::writeNewFile(folder, "Vayrelle.jpg", third);
    // Stops the test before an empty result would be dereferenced below.
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->filename(), "Vayrelle.jpg");
    EXPECT_EQ(b->filename(), "Vayrelle (2).jpg");
    EXPECT_EQ(c->filename(), "Vayrelle (3).jpg");
    EXPECT_EQ(readBytes(*a), first);
    EXPECT_EQ(readBytes(*b), second);
    EXPECT_EQ(readBytes(*c), third);
    // In byte order the space in "Vayrelle (2).jpg" sorts before the dot in "Vayrelle.jpg". A
    // further entry would be a leftover temporary file.
    EXPECT_EQ(names(folder), (std::vector<std::string>{"Vayrelle (2).jpg", "Vayrelle (3).jpg", "Vayrelle.jpg"}));
}

TEST_F(NewFiles, ReportWhyWhenTheFolderCannotBeMade) {
    std::ofstream(root / "plain") << "a file, not a folder";
    std::string error;
    // No folder can be created below a plain file. The failure comes back as an empty result, with
    // the reason in `error`.
    EXPECT_FALSE(UserFolders::writeNewFile(root / "plain" / "sub", "x.jpg", std::vector<std::uint8_t>{1}, &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

}  // namespace
