/*
 * Tests printing from the paper choice to the delivered answer: PdfPage picks the paper and lays
 * out the page, DesktopPrintJob spools the PDF or keeps it in the documents folder, and
 * RecordingPrintJob notes pages for other tests. A print call only starts the work. With
 * DesktopPrintJob the tests call waitIdle() to let the work finish and then pump(), which runs the
 * callbacks, so no result may be expected before pump(). The helpers read page count and size from
 * the PDF's plain text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <regex>

#include "DesktopTestSupport.h"
#include "engine/core/Log.h"
#include "engine/device/DesktopPrintJob.h"
#include "engine/device/DesktopServices.h"
#include "engine/device/PdfPage.h"
#include "engine/device/RecordingPrintJob.h"

using engine::DesktopPrintJob;
using engine::ImageBuffer;
using engine::Paper;
using engine::PdfPage;
using engine::PrintResult;

namespace {

// Searches the raw text, so it relies on the page objects being uncompressed and written with
// exactly this spacing.
std::size_t countPages(const std::string& pdf) {
    std::size_t count = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1)) {
        // "/Type /Page" is also the start of "/Type /Pages", the node that lists the pages. A
        // one-page file therefore gives two hits, of which one is counted.
        if (pdf.compare(at, 12, "/Type /Pages") != 0) ++count;
    }
    return count;
}

// The first page's MediaBox as width and height.
std::pair<double, double> mediaBox(const std::string& pdf) {
    std::smatch m;
    // Matches only a box that starts at 0 0, so the last two numbers are the width and height
    // themselves.
    std::regex box(R"(/MediaBox \[ *0 +0 +([0-9.]+) +([0-9.]+) *\])");
    // Zero by zero stands for "no box found" and fails the size checks of the callers without an
    // exception.
    if (!std::regex_search(pdf, m, box)) return {0, 0};
    return {std::stod(m[1]), std::stod(m[2])};
}

struct PaperCase {
    std::string locale;
    Paper paper;
};

class PaperByLocale : public ::testing::TestWithParam<PaperCase> {};

TEST_P(PaperByLocale, IsLetterOnlyWhereLetterIsUsed) {
    EXPECT_EQ(PdfPage::paperForLocale(GetParam().locale), GetParam().paper) << GetParam().locale;
}

// The encoding and the modifier after the territory are ignored, as es_MX.UTF-8@euro shows. The
// territory must match as a whole: en_USX begins like en_US but gets A4, as do C and the empty
// locale.
INSTANTIATE_TEST_SUITE_P(Table, PaperByLocale,
                         ::testing::Values(PaperCase{"en_US.UTF-8", Paper::Letter}, PaperCase{"fr_CA", Paper::Letter},
                                           PaperCase{"es_MX.UTF-8@euro", Paper::Letter},
                                           PaperCase{"en_GB.UTF-8", Paper::A4}, PaperCase{"de_DE", Paper::A4},
                                           PaperCase{"C", Paper::A4}, PaperCase{"", Paper::A4},
                                           PaperCase{"en_USX", Paper::A4}));

// Picture sizes are in pixels and page sizes in points of 1/72 inch: Letter is 8.5 x 72 = 612 by
// 11 x 72 = 792, and A4 is 595.28 by 841.89.
struct LayoutCase {
    int width;
    int height;
    Paper paper;
    bool landscape;
    double pageWidth;
    double pageHeight;
};

class PageLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PageLayout, FitsThePictureCentredInsideTheMargins) {
    const auto& c = GetParam();
    const auto page = PdfPage::layout(c.width, c.height, c.paper);
    EXPECT_EQ(page.landscape, c.landscape);
    EXPECT_NEAR(page.pageWidth, c.pageWidth, 0.01);
    EXPECT_NEAR(page.pageHeight, c.pageHeight, 0.01);
    // Aspect kept, one side touching the margins, the other within them, centred.
    EXPECT_NEAR(page.width / page.height, double(c.width) / c.height, 1e-9);
    EXPECT_GE(page.x, PdfPage::kMargin - 1e-9);
    EXPECT_GE(page.y, PdfPage::kMargin - 1e-9);
    // At least one side must reach the margin, so a picture smaller than the page is enlarged and
    // not left at its own size.
    EXPECT_TRUE(std::abs(page.x - PdfPage::kMargin) < 1e-9 || std::abs(page.y - PdfPage::kMargin) < 1e-9);
    // Equal space on both sides means twice the offset plus the picture's width gives the page
    // width. The next line does the same for the height.
    EXPECT_NEAR(page.x * 2 + page.width, page.pageWidth, 1e-9);
    EXPECT_NEAR(page.y * 2 + page.height, page.pageHeight, 1e-9);
}

// The page turns to landscape only for a picture wider than it is tall, so the square 500 x 500
// stays upright. The 4000 x 100 strip is limited by the page's width and the 10 x 20 picture by
// its height, which covers both ways of touching the margins.
INSTANTIATE_TEST_SUITE_P(Table, PageLayout,
                         ::testing::Values(LayoutCase{1280, 768, Paper::A4, true, 841.89, 595.28},
                                           LayoutCase{1280, 768, Paper::Letter, true, 792, 612},
                                           LayoutCase{768, 1280, Paper::A4, false, 595.28, 841.89},
                                           LayoutCase{500, 500, Paper::Letter, false, 612, 792},
                                           LayoutCase{4000, 100, Paper::A4, true, 841.89, 595.28},
                                           LayoutCase{10, 20, Paper::A4, false, 595.28, 841.89}));

// Runs the desktop print job against the temporary home, so that kept PDFs land in folders the
// test can inspect.
class DesktopPrint : public TempHome {
protected:
    DesktopPrintJob::Options noPrinter() {
        DesktopPrintJob::Options options;
        options.usePrinter = false;
        options.places = places;
        // Fixed so that the expected page size does not depend on the locale of the machine
        // running the tests.
        options.paper = Paper::A4;
        return options;
    }
    static ImageBuffer picture(int w = 1280, int h = 768) { return ImageBuffer(w, h, 0xFFFFFFFFu); }
};

TEST_F(DesktopPrint, WithoutAPrinterKeepsAOnePageLandscapePdfInDocuments) {
    DesktopPrintJob job(noPrinter());
    std::optional<PrintResult> result;
    job.printPage(picture(), "Vayrelle", [&](const PrintResult& r) { result = r; });
    job.waitIdle();
    // The work is finished at this point, but the answer has to wait for pump(), which lets
    // callers rely on the callback running only where they pump.
    EXPECT_FALSE(result) << "answered outside pump()";
    job.pump();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->printed);
    EXPECT_TRUE(result->savedPdf);
    // No user folder file is written in this test, so the job falls back to the folder named
    // Documents.
    const auto expected = places.home / "Documents" / "Vayrelle.pdf";
    EXPECT_EQ(result->path, expected.string());
    const std::string pdf = readText(expected);
    EXPECT_EQ(pdf.substr(0, 4), "%PDF");
    EXPECT_EQ(countPages(pdf), 1u);
    const auto [w, h] = mediaBox(pdf);
    EXPECT_NEAR(w, 841.89, 0.01);
    EXPECT_NEAR(h, 595.28, 0.01);
}

TEST_F(DesktopPrint, KeptPdfsAreNumberedAndGoWhereTheConfigSays) {
    writeUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    DesktopPrintJob job(noPrinter());
    std::vector<PrintResult> results;
    job.printPage(picture(), "Vayrelle", [&](const PrintResult& r) { results.push_back(r); });
    // Has the same job name as the first but a tall picture, so the second file shows both the
    // numbering and a page direction chosen for each picture.
    job.printPage(picture(768, 1280), "Vayrelle", [&](const PrintResult& r) { results.push_back(r); });
    job.waitIdle();
    job.pump();
    ASSERT_EQ(results.size(), 2u);
    const auto folder = places.home / "Dokumente";
    EXPECT_EQ(results[0].path, (folder / "Vayrelle.pdf").string());
    EXPECT_EQ(results[1].path, (folder / "Vayrelle (2).pdf").string());
    const auto [w, h] = mediaBox(readText(folder / "Vayrelle (2).pdf"));
    EXPECT_LT(w, h) << "a tall picture prints in portrait";
}

TEST_F(DesktopPrint, APrinterGetsTheOnePagePdfAndNothingIsKept) {
    auto options = noPrinter();
    options.usePrinter = true;
    // Declared before the job, because the spooler writes to them by reference and they must
    // outlive it.
    std::string spooledPdf, spooledTitle;
    std::filesystem::path spooledPath;
    options.spooler = [&](const std::filesystem::path& pdf, const std::string& title) {
        spooledPath = pdf;
        // The file has to be read inside the spooler, as it is deleted once the job is done. The
        // path is kept to check that.
        spooledPdf = readText(pdf);
        spooledTitle = title;
        return DesktopPrintJob::SpoolAnswer{true, "Office", 42, {}};
    };
    DesktopPrintJob job(options);
    std::optional<PrintResult> result;
    job.printPage(picture(), "Vayrelle", [&](const PrintResult& r) { result = r; });
    job.waitIdle();
    job.pump();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->printed);
    EXPECT_FALSE(result->savedPdf);
    EXPECT_EQ(result->printer, "Office");
    EXPECT_EQ(result->jobId, 42);
    EXPECT_EQ(spooledTitle, "Vayrelle");
    EXPECT_EQ(countPages(spooledPdf), 1u);
    EXPECT_FALSE(std::filesystem::exists(spooledPath)) << "the spool file is removed";
    // Not even the folder may appear: the documents place is touched only when a PDF is really
    // kept.
    EXPECT_FALSE(std::filesystem::exists(places.home / "Documents"));
}

TEST_F(DesktopPrint, APrinterThatRefusesLeavesTheKeptPdfAndSaysWhy) {
    auto options = noPrinter();
    options.usePrinter = true;
    options.spooler = [](const std::filesystem::path&, const std::string&) {
        // The reason given here travels two ways: into the result's detail and into the log line.
        // The PDF is kept just as if no printer had been used.
        return DesktopPrintJob::SpoolAnswer{false, "", 0, "no default printer"};
    };
    engine::LogCapture logs;
    DesktopPrintJob job(options);
    std::optional<PrintResult> result;
    job.printPage(picture(), "Vayrelle", [&](const PrintResult& r) { result = r; });
    job.waitIdle();
    job.pump();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->savedPdf);
    EXPECT_EQ(result->detail, "no default printer");
    EXPECT_TRUE(std::filesystem::exists(places.home / "Documents" / "Vayrelle.pdf"));
    EXPECT_TRUE(logs.contains("[PrintJob] not printed (no default printer)"));
}

TEST_F(DesktopPrint, AnEmptyPictureIsAnErrorAndKeepsNothing) {
    DesktopPrintJob job(noPrinter());
    std::optional<PrintResult> result;
    // A default ImageBuffer has no pixels. The caller still gets an answer, with an error text,
    // and no folder is made for a file that will not come.
    job.printPage(ImageBuffer(), "Vayrelle", [&](const PrintResult& r) { result = r; });
    job.waitIdle();
    job.pump();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->printed);
    EXPECT_FALSE(result->savedPdf);
    EXPECT_FALSE(result->error.empty());
    EXPECT_FALSE(std::filesystem::exists(places.home / "Documents"));
}

TEST(PdfPageRender, DrawsThePixelsItWasGiven) {
    // A tiny picture's pixels appear as raw image data; the PDF is not blank.
    const auto white = PdfPage::render(ImageBuffer(64, 32, 0xFFFFFFFFu), Paper::A4, "t");
    const auto red = PdfPage::render(ImageBuffer(64, 32, 0xFFFF0000u), Paper::A4, "t");
    ASSERT_FALSE(white.empty());
    ASSERT_FALSE(red.empty());
    // The two pictures differ only in colour, so equal output would mean that the pixels never
    // reached the PDF.
    EXPECT_NE(white, red);
}

TEST(RecordingPrint, RecordsPagesAndAnswersAsToldFromPump) {
    engine::RecordingPrintJob job;
    std::vector<PrintResult> results;
    auto keep = [&](const PrintResult& r) { results.push_back(r); };
    job.printPage(ImageBuffer(4, 2, 0xFF00FF00u), "Vayrelle", keep);
    // Applies to pages printed from here on. The answer is settled when a page is printed, not
    // when it is delivered, since one pump() below gives three different results.
    job.answerCancelled();
    job.printPage(ImageBuffer(1, 1), "b", keep);
    job.answerError("printer jammed");
    job.printPage(ImageBuffer(1, 1), "c", keep);
    EXPECT_TRUE(results.empty());
    job.pump();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].printed);
    EXPECT_TRUE(results[1].cancelled);
    EXPECT_EQ(results[2].error, "printer jammed");
    ASSERT_EQ(job.pages().size(), 3u);
    EXPECT_EQ(job.pages()[0].jobName, "Vayrelle");
    EXPECT_EQ(job.pages()[0].image.width, 4);
    // Column 3 of row 1 is the last pixel of a 4 x 2 picture, so the whole picture must have been
    // recorded.
    EXPECT_EQ(job.pages()[0].image.at(3, 1), 0xFF00FF00u);
}

TEST(RecordingPrint, RawBuffersAreCopiedRowByRowHonouringTheStride) {
    engine::RecordingPrintJob job;
    // Two rows of two pixels, each row padded to three pixels.
    std::vector<std::uint32_t> raw{1, 2, 0xDEAD, 3, 4, 0xBEEF};
    // The stride of 12 bytes is three pixels of four bytes, so the third value in each row is
    // padding and must be skipped. An empty callback is accepted.
    job.printPage(2, 2, raw.data(), 12, "raw", {});
    // Wiping the source after the call shows that the job took a copy and does not read the
    // caller's buffer later.
    raw.assign(raw.size(), 0);
    ASSERT_EQ(job.pages().size(), 1u);
    const auto& image = job.pages()[0].image;
    EXPECT_EQ(image.argb, (std::vector<std::uint32_t>{1, 2, 3, 4}));
}

TEST(DesktopServicesPump, DeliversBothRecordingServicesAndDefaultsRefuse) {
    auto services = engine::installRecordingServices();
    int answers = 0;
    // The bool adds 1 only on success, so a total of 2 means that both services answered and both
    // answers were positive.
    engine::SaveDialog::current().save({1}, "Vayrelle.jpg", [&](const engine::SaveResult& r) { answers += r.saved; });
    engine::PrintJob::current().printPage(ImageBuffer(2, 2), "Vayrelle",
                                          [&](const PrintResult& r) { answers += r.printed; });
    EXPECT_EQ(answers, 0);
    engine::DesktopServices::pump();
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(services.saveDialog.offers().size(), 1u);
    EXPECT_EQ(services.printJob.pages().size(), 1u);

    engine::uninstallDesktopServices();
    std::optional<PrintResult> refused;
    // With nothing installed a request is still answered through the pump, as a refusal with an
    // error text, so callers need no special case for a missing service.
    engine::PrintJob::current().printPage(ImageBuffer(2, 2), "Vayrelle", [&](const PrintResult& r) { refused = r; });
    engine::DesktopServices::pump();
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->printed);
    EXPECT_FALSE(refused->error.empty());
}

}  // namespace

// The print system's library is loaded when a page is first spooled: it must load with all
// it is asked for, so a missing printer reads as that and not as a missing print system.
TEST(CupsSpooler, LoadsThePrintSystemAndReportsThatNoPrinterAnswers) {
    const char* had = std::getenv("CUPS_SERVER");
    // Copied before the variable is changed, because setenv may invalidate what getenv returned.
    // After that `had` is only tested for null.
    const std::string saved = had ? had : "";
    // Names a socket that does not exist, so a printer set up on the machine running the test
    // cannot answer.
    setenv("CUPS_SERVER", "/nonexistent/vayrelle-test/cups.sock", 1);
    const auto answer = DesktopPrintJob::spoolWithCups("/nonexistent/page.pdf", "Vayrelle");
    // Put back before the checks, so that a failing check cannot leave the changed variable to
    // other tests.
    if (had)
        setenv("CUPS_SERVER", saved.c_str(), 1);
    else
        unsetenv("CUPS_SERVER");
    EXPECT_FALSE(answer.printed);
    // rfind with position 0 tests only the beginning of the text, as more detail may follow the
    // fixed words.
    EXPECT_EQ(answer.problem.rfind("no default printer", 0), 0u) << answer.problem;
}
