/*
 * Checks reading and writing of files named by a root and a relative path. Each test runs on the
 * fixture's fresh folder, so the roots start at their defaults and hold no files. Paths first go
 * through resolve, which yields nothing for a refused path; the write, read and list calls are
 * then checked for the same refusals and for round trips. The last tests cover text stored behind
 * a two-byte length, both through files and through the encoder itself.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "engine/io/FileRoots.h"
#include "engine/io/LengthPrefixedText.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
using FileRootsTest = TempDataFolder;

Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }
}  // namespace

TEST_F(FileRootsTest, RootsDefaultInsideTheDataFolderAndCanBeSet) {
    EXPECT_EQ(FileRoots::rootPath(FileRoot::AppStorage), dir / "storage");
    EXPECT_EQ(FileRoots::rootPath(FileRoot::Documents), dir / "documents");
    EXPECT_EQ(FileRoots::rootPath(FileRoot::Home), dir / "home");
    // Setting one root moves only where that root resolves to, and resolve picks the new folder up
    // at once.
    FileRoots::setRootPath(FileRoot::Documents, dir / "elsewhere");
    EXPECT_EQ(*FileRoots::resolve(FileRoot::Documents, "quorvane/moreApps/info.jsn"),
              dir / "elsewhere" / "quorvane" / "moreApps" / "info.jsn");
}

TEST_F(FileRootsTest, EscapingPathsAreRefused) {
    // Any ".." component is refused, even in "a/.." and "a/../b", which would stay inside the
    // root. The explicit length 3 keeps the NUL in the string; built from the bare literal it
    // would be just "a".
    const std::vector<std::string> bad = {"../x", "/etc/passwd", "a/../../b", std::string("a\0b", 3),
                                          "..",   "a/..",        "a/../b",    "//x"};
    for (const auto& p : bad) {
        EXPECT_FALSE(FileRoots::resolve(FileRoot::AppStorage, p)) << p;
        EXPECT_FALSE(FileRoots::writeWhole(FileRoot::AppStorage, p, bytesOf("x"))) << p;
        EXPECT_FALSE(FileRoots::exists(FileRoot::AppStorage, p)) << p;
    }
    const fs::path root = FileRoots::rootPath(FileRoot::AppStorage);
    // Empty and "." components are dropped, so "a//b/./c" becomes a/b/c.
    EXPECT_EQ(*FileRoots::resolve(FileRoot::AppStorage, "a//b/./c"), root / "a" / "b" / "c");
    // An empty path is accepted here and means the root itself.
    EXPECT_EQ(*FileRoots::resolve(FileRoot::AppStorage, ""), root);
    // Dots that are only part of a name are fine: a component is refused when it is exactly "..".
    EXPECT_EQ(*FileRoots::resolve(FileRoot::AppStorage, "..a/b.."), root / "..a" / "b..");
}

TEST_F(FileRootsTest, WholeFilesCreateFoldersAndReadBack) {
    const std::string path = "privacyPolicyQuorvane/privacypolicy.ptx";
    EXPECT_FALSE(FileRoots::exists(FileRoot::AppStorage, path));
    // A missing file gives an empty optional, which differs from the size 0 of an empty file
    // further down.
    EXPECT_FALSE(FileRoots::size(FileRoot::AppStorage, path));
    EXPECT_FALSE(FileRoots::readBytes(FileRoot::AppStorage, path));
    ASSERT_TRUE(FileRoots::writeText(FileRoot::AppStorage, path, "policy text"));
    EXPECT_TRUE(FileRoots::exists(FileRoot::AppStorage, path));
    // "policy text" is 11 bytes, with no prefix or terminator added by writeText.
    EXPECT_EQ(FileRoots::size(FileRoot::AppStorage, path), 11u);
    EXPECT_EQ(FileRoots::readText(FileRoot::AppStorage, path), "policy text");
    ASSERT_TRUE(FileRoots::writeWhole(FileRoot::AppStorage, path, Bytes{0, 1}));
    // The new content replaces the old one whole: two bytes remain, with nothing left of the
    // earlier eleven.
    EXPECT_EQ(FileRoots::readBytes(FileRoot::AppStorage, path), (Bytes{0, 1}));

    // The probe file: created empty.
    ASSERT_TRUE(FileRoots::writeWhole(FileRoot::Documents, "quorvane/moreApps/support.tss", {}));
    EXPECT_EQ(FileRoots::size(FileRoot::Documents, "quorvane/moreApps/support.tss"), 0u);

    EXPECT_EQ(FileRoots::list(FileRoot::AppStorage, "privacyPolicyQuorvane"),
              (std::vector<std::string>{"privacypolicy.ptx"}));
    // Listing works on folders only, so a path that names a file gives no list rather than an
    // empty one.
    EXPECT_FALSE(FileRoots::list(FileRoot::AppStorage, path));
    EXPECT_TRUE(FileRoots::remove(FileRoot::AppStorage, path));
    EXPECT_FALSE(FileRoots::exists(FileRoot::AppStorage, path));
    // Removing a file that is already gone reports false.
    EXPECT_FALSE(FileRoots::remove(FileRoot::AppStorage, path));
    // The empty path resolves to the root, and remove must refuse it or the whole root could be
    // deleted.
    EXPECT_FALSE(FileRoots::remove(FileRoot::AppStorage, ""));
}

TEST_F(FileRootsTest, WritingUnderAFileFails) {
    ASSERT_TRUE(FileRoots::writeText(FileRoot::AppStorage, "plain", "x"));
    // "plain" is a regular file, so it cannot also serve as the parent folder of "child".
    EXPECT_FALSE(FileRoots::writeText(FileRoot::AppStorage, "plain/child", "y"));
    EXPECT_FALSE(FileRoots::readBytes(FileRoot::AppStorage, "plain/child"));
}

TEST_F(FileRootsTest, LengthPrefixedTextRoundTrips) {
    // Covers the empty text, multi-byte UTF-8 and the longest text the prefix can describe.
    const std::vector<std::string> texts = {"", "1,2,3", "gr\xC3\xBC\xC3\x9F",
                                            "\xE5\x85\x83\xE4\xBB\xB6 \xF0\x9F\x92\x85",
                                            std::string(LengthPrefixedText::kMaxBytes, 'a')};
    for (const auto& t : texts) {
        ASSERT_TRUE(FileRoots::writeUTF(FileRoot::AppStorage, "quorvane/installedList/installedGames.str", t));
        // The size is counted in bytes, not characters, plus two for the prefix.
        EXPECT_EQ(FileRoots::size(FileRoot::AppStorage, "quorvane/installedList/installedGames.str"), t.size() + 2);
        EXPECT_EQ(FileRoots::readUTF(FileRoot::AppStorage, "quorvane/installedList/installedGames.str"), t);
    }
}

TEST_F(FileRootsTest, LengthPrefixIsTwoBigEndianBytes) {
    ASSERT_TRUE(FileRoots::writeUTF(FileRoot::AppStorage, "saveFile.svf", "1,2,3"));
    EXPECT_EQ(FileRoots::readBytes(FileRoot::AppStorage, "saveFile.svf"), (Bytes{0, 5, '1', ',', '2', ',', '3'}));
    auto encoded = LengthPrefixedText::encode(std::string(300, 'x'));
    ASSERT_TRUE(encoded);
    // 300 = 1 * 256 + 44, so the high byte is 1 and the low byte 44. A length above 255 is needed
    // to show the byte order clearly.
    EXPECT_EQ((*encoded)[0], 1);
    EXPECT_EQ((*encoded)[1], 44);
}

TEST_F(FileRootsTest, OverlongTextIsRefusedAndTheOldFileKept) {
    ASSERT_TRUE(FileRoots::writeUTF(FileRoot::AppStorage, "saveFile.svf", "old"));
    // 65536 is one more than two bytes can count. The refusal must come before the file is
    // touched, or "old" would be lost.
    EXPECT_FALSE(FileRoots::writeUTF(FileRoot::AppStorage, "saveFile.svf", std::string(65536, 'b')));
    EXPECT_EQ(FileRoots::readUTF(FileRoot::AppStorage, "saveFile.svf"), "old");
    EXPECT_FALSE(FileRoots::writeUTF(FileRoot::AppStorage, "never.svf", std::string(65536, 'b')));
    // For a new name, a refused write leaves no empty file behind.
    EXPECT_FALSE(FileRoots::exists(FileRoot::AppStorage, "never.svf"));
}

TEST_F(FileRootsTest, ShortOrTruncatedTextFilesFail) {
    // A file is rejected when it cannot hold the two-byte count, or when the count asks for more
    // than follows: {0, 5, 'a', 'b'} promises five bytes and has two.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"one byte", {0}},
        {"count beyond the end", {0, 5, 'a', 'b'}},
        {"large count, no text", {0xff, 0xff}},
    };
    for (const auto& [what, bytes] : cases) {
        ASSERT_TRUE(FileRoots::writeWhole(FileRoot::AppStorage, "t.str", bytes));
        EXPECT_FALSE(FileRoots::readUTF(FileRoot::AppStorage, "t.str")) << what;
    }
    EXPECT_FALSE(FileRoots::readUTF(FileRoot::AppStorage, "missing.str"));
    // Bytes after the text are not part of it.
    ASSERT_TRUE(FileRoots::writeWhole(FileRoot::AppStorage, "t.str", Bytes{0, 1, 'a', 'z'}));
    EXPECT_EQ(FileRoots::readUTF(FileRoot::AppStorage, "t.str"), "a");
}
