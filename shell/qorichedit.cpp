/*
 * The report editor's text control. CREATEFONT picks the fixed-pitch report face, and the
 * constructor sets it together with a fixed 10-inch line width. SETEFFECT, the paragraph setters
 * and RTFCHANGEFONT change the text through the control's own cursor and palette. The context menu
 * is built once from the pad menu table and passes each chosen action's object name to the command
 * sink. Escape is routed to the close request and guarded against the control being deleted during
 * that call.
 */
#include "shell/qorichedit.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>

#include "platform/gui/qtext.h"
#include "platform/gui/rich_text_io.h"
#include "shell/pad_menu_builder.h"
#include "shell/pad_tables.h"
#include "shell/report_font_dialog.h"

namespace tarvo {

// Face order: Courier New, else Liberation Mono, else the system's fixed font; pitch, style hint
// and normal weight are set on whichever is chosen.
QFont CREATEFONT(int width, int height) {
    (void)width;  // the face's own advance: a fixed-pitch face has one width
    QString family = "Courier New";
    const QStringList families = QFontDatabase::families();
    if (!families.contains(family)) {
        // Liberation Mono has Courier New's metrics, so the 100-column
        // reports keep their width.
        family = families.contains("Liberation Mono") ? QString("Liberation Mono")
                                                      : QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }
    QFont f(family);
    f.setPixelSize(height);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setWeight(QFont::Normal);
    return f;
}

QORICHEDIT::QORICHEDIT(QWidget* owner) : QTextEdit(owner) {
    setObjectName("RICHEDIT");
    setAcceptRichText(true);
    setFont(CREATEFONT(14, 14));
    // Lines break at 10 inches whatever the window's width.
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setLineWrapColumnOrWidth(logicalDpiX() * 10);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// The cursor is a copy, so selecting the word under it never changes the user's visible selection.
void QORICHEDIT::SETEFFECT(int effect) {
    QTextCursor c = textCursor();
    if (!c.hasSelection()) c.select(QTextCursor::WordUnderCursor);
    if (!c.hasSelection()) return;
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    // Bold counts any weight at or above QFont::Bold, so heavier weights also read as bold.
    auto has = [effect](const QTextCharFormat& f) {
        switch (effect) {
        case Bold: return f.fontWeight() >= QFont::Bold;
        case Italic: return f.fontItalic();
        case Underline: return f.fontUnderline();
        default: return false;
        }
    };
    bool all = true;
    bool none = true;
    // Walks every fragment of the blocks the selection touches, skipping fragments wholly outside
    // [start, end). For example, selecting two words, one bold and one not, clears `all` and
    // `none` both, so nothing changes.
    for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const int fs = frag.position();
            const int fe = fs + frag.length();
            if (fe <= start || fs >= end) continue;
            if (has(frag.charFormat()))
                none = false;
            else
                all = false;
        }
    }
    if (!all && !none) return;  // mixed: the effect differs, so it is left alone
    QTextCharFormat f;
    switch (effect) {
    // `all` true means every character has the effect, so it is removed; otherwise none has it and
    // it is added.
    case Bold: f.setFontWeight(all ? QFont::Normal : QFont::Bold); break;
    case Italic: f.setFontItalic(!all); break;
    case Underline: f.setFontUnderline(!all); break;
    default: return;
    }
    // Merging touches only the chosen effect and keeps the other character attributes.
    c.mergeCharFormat(f);
}

// Any value other than 2 or 3 gives left alignment.
void QORICHEDIT::setParagraphAlignment(int n) {
    Qt::Alignment a = Qt::AlignLeft;
    if (n == 2) a = Qt::AlignRight;
    if (n == 3) a = Qt::AlignHCenter;
    QTextBlockFormat f;
    f.setAlignment(a);
    textCursor().mergeBlockFormat(f);
}

void QORICHEDIT::setParagraphIndents(int leftTwips, int rightTwips, int firstTwips) {
    QTextBlockFormat f;
    // Twips are divided by gui::kTwipsPerPixel with integer division, so margins are whole pixels.
    f.setLeftMargin(leftTwips / gui::kTwipsPerPixel);
    f.setRightMargin(rightTwips / gui::kTwipsPerPixel);
    f.setTextIndent(firstTwips / gui::kTwipsPerPixel);
    textCursor().mergeBlockFormat(f);
}

QColor QORICHEDIT::textColor() const { return palette().color(QPalette::Text); }

void QORICHEDIT::setTextColorAll(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::Text, c);
    setPalette(p);
}

void QORICHEDIT::RTFCHANGEFONT() {
    ReportFontDialog dlg(window(), font(), textColor());
    if (dlg.exec() != QDialog::Accepted) return;
    setTextColorAll(dlg.chosenColor());
    setFont(dlg.chosenFont());
}

QMenu* QORICHEDIT::contextMenu() {
    // Built on first use only, so the triggered connection is made once; an empty table gives an
    // empty menu.
    if (!menu_) {
        const auto menus = shell::buildPadMenus(shell::editContextMenu(), this);
        menu_ = menus.empty() ? new QMenu(this) : menus.front();
        connect(menu_, &QMenu::triggered, this, [this](QAction* a) {
            // Actions without an object name, or with no sink set, do nothing.
            if (sink_ && a && !a->objectName().isEmpty()) sink_(a->objectName());
        });
    }
    return menu_;
}

void QORICHEDIT::keyPressEvent(QKeyEvent* e) {
    // Only a plain Escape, and only when a close request is set; other keys go to QTextEdit.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && closeRequest_) {
        QPointer<QORICHEDIT> alive(this);
        closeRequest_();
        // The editor may have gone with its control; then the key is done.
        if (!alive) return;
        // Accepted so the Escape does not travel on to the parent widgets.
        e->accept();
        return;
    }
    QTextEdit::keyPressEvent(e);
}

void QORICHEDIT::contextMenuEvent(QContextMenuEvent* e) {
    contextMenu()->exec(e->globalPos());
}

}  // namespace tarvo
