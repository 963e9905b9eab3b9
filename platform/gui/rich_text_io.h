#pragma once
// Rich Text Format and plain text for the report editor's QTextDocument.
//
// Qt reads and writes neither, so the program carries its own small subset:
// enough for the reports it writes itself and for what word processors write
// for such texts (LibreOffice, WordPad). Read: \rtf1, \ansi, \ansicpg, \deff,
// the font table (\fN with \fcharset), the colour table with \cf, \b \i \ul
// \ulnone (and their 0 forms), \fs, \plain, \pard \ql \qc \qr \qj \li \ri \fi,
// \par \line \tab, \'xx read as Windows-1254, \uN with \ucN, the escapes
// \\ \{ \}. Unknown control words are ignored and {\*...} groups, font and
// colour tables and the well-known non-text groups (stylesheet, info,
// header, footer, pictures) are skipped. Groups nest at most kMaxRtfDepth
// deep; deeper text is dropped. A damaged or truncated file never crashes:
// what was read up to the damage is kept.
//
// Plain text files are Windows-1254 with CR LF line ends, like every text
// the program writes.
#include <QTextDocument>
#include <string>

namespace tarvo::gui {

inline constexpr int kMaxRtfDepth = 100;

// Replaces the document's content with the RTF text; false (document
// emptied) when the bytes do not begin with "{\rtf".
bool readRtf(const std::string& bytes, QTextDocument& doc);
// The document as RTF: one \pard per paragraph with its alignment and
// indents, one run per fragment with font, size, bold, italic, underline
// and colour. Characters outside 1254 are written as \uN.
std::string writeRtf(const QTextDocument& doc);

// A plain text file's 1254 bytes as the document's text: CR LF and lone CR
// end lines; a form feed stays a character of the text.
QString plainTextFromFile(const std::string& bytes);
// The document's plain text as 1254 bytes with CR LF line ends.
std::string plainTextToFile(const QString& text);

// Twips of RTF and pixels of the document at 96 pixels to the inch.
inline constexpr double kTwipsPerPixel = 15.0;

}  // namespace tarvo::gui
