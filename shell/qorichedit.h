#pragma once
// The report editor's text control: a QTextEdit with the report font, the
// context menu ED_CONT_MENU, Escape as "close the editor", the character
// effect toggles and the font dialog.
#include <QColor>
#include <QFont>
#include <QTextEdit>
#include <functional>

class QMenu;

namespace tarvo {

// The report font: fixed-pitch "Courier New" of pixel height 14 (a negative
// logical height: the character height, not the cell height); where that
// face is missing, a metric-compatible monospace face stands in.
QFont CREATEFONT(int width, int height);

class QORICHEDIT : public QTextEdit {
    Q_OBJECT
public:
    // Effect bits of SETEFFECT.
    enum Effect { Bold = 1, Italic = 2, Underline = 4 };

    explicit QORICHEDIT(QWidget* owner);

    // Runs a command of the context menu (by operation name) on the editor.
    void setCommandSink(std::function<void(const QString&)> sink) { sink_ = std::move(sink); }
    // Asks the editor to close (Escape); the control may be gone afterwards.
    void setCloseRequest(std::function<void()> request) { closeRequest_ = std::move(request); }

    // Toggles one effect on the selection, or on the word at the insertion
    // point when nothing is selected: an effect that every character has is
    // removed, one that none has is added; a selection where it is mixed
    // stays as it is.
    void SETEFFECT(int effect);
    QORICHEDIT* SETBOLD() { SETEFFECT(Bold); return this; }
    QORICHEDIT* SETITALIC() { SETEFFECT(Italic); return this; }
    QORICHEDIT* SETUNDERLINE() { SETEFFECT(Underline); return this; }

    // Paragraph alignment of the selected paragraphs: 1 left, 2 right, 3 centre.
    void setParagraphAlignment(int n);
    // Paragraph indents of the selected paragraphs, in twips.
    void setParagraphIndents(int leftTwips, int rightTwips, int firstTwips);

    // The text colour of text without a colour of its own.
    QColor textColor() const;
    void setTextColorAll(const QColor& c);

    // The font dialog: fixed-pitch faces, preset with the control's font and
    // text colour; Ok sets both, Cancel changes nothing.
    void RTFCHANGEFONT();

    // The context menu (built once from its table).
    QMenu* contextMenu();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    std::function<void(const QString&)> sink_;
    std::function<void()> closeRequest_;
    QMenu* menu_ = nullptr;
};

}  // namespace tarvo
