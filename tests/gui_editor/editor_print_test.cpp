/*
 * Drives the editor's Print command end to end. One test sets a printer preparer that turns the
 * QPrinter into a PDF writer, routes FILEPRINT, and reads the words back with pdftotext. The other
 * clears the preparer and expects one warning when the machine lists no printers.
 */
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>

#include "editor_fixture.h"

namespace tarvo::test {
namespace {

TEST_F(EditorTest, PrintSendsTheTextThroughThePrinter) {
    // The report mixes CRLF line ends, a non-ASCII byte that the checks below expect back as a
    // Unicode letter, and a dash rule.
    const std::string report = std::string("TARVO REPORT FIRST LINE\r\n") + "   2  M\xDDSIR   12.500\r\n" +
                               std::string(20, '-') + "\r\nLAST LINE\r\n";
    ASSERT_TRUE(RFILEANDTEXT(nullptr, data("PRINT.TXT"), report));
    editors().REPORTPAD();
    const QString pdf = gui::pathToQ(folders_.path("printed.pdf"));
    PADWIN::setPrinterPreparer([pdf](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    ASSERT_TRUE(shell_->route("FILEPRINT"));

    QProcess text;
    // -layout keeps the columns, and "-" sends the text to standard output; 60 s allows for a slow
    // first start.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    // The PDF keeps the words; its spacing is the reader's guess.
    const QString got = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(got.contains("TARVO REPORT FIRST LINE")) << got.toStdString();
    EXPECT_TRUE(got.contains(QString::fromUtf8("2 MİSIR 12.500"))) << got.toStdString();
    EXPECT_TRUE(got.contains("LAST LINE"));
}

// Without a printer, Print says so instead of printing into nothing.
TEST_F(EditorTest, PrintWithoutAPrinterSaysSo) {
    // Skips instead of failing, since the warning path is reached only when the printer list is
    // empty.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this computer has a printer";
    PADWIN::setPrinterPreparer({});
    editors().REPORTPAD();
    ASSERT_TRUE(shell_->route("FILEPRINT"));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
    EXPECT_EQ(ui_->messages()[0].text, "No printer is installed on this computer: the text was not printed.");
}

}  // namespace
}  // namespace tarvo::test
