#pragma once
// Typing in a one-line field stops at the width of the table field that
// keeps its text, as a length limit stops it. Unlike QLineEdit's own limit,
// which cuts a longer paste to the width without a word (the cut text would
// be stored as another name than the one pasted), a paste is taken whole:
// the reader of the field refuses it, naming the width
// (paths::tableNameRefusal).
class QLineEdit;

namespace tarvo::gui {

// A typed character that would make `field` longer than `width` characters
// does nothing; anything else (a paste, a deletion) goes on as usual.
void stopTypingAtWidth(QLineEdit* field, int width);

// Drops one pasted spreadsheet cell's line end from a one-line name field,
// where the user sees it (lineOf), before the name is judged and stored.
void dropCellEnd(QLineEdit* field);

}  // namespace tarvo::gui
