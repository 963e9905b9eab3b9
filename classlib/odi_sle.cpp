/*
 * Connects a QLineEdit to the key rules. keyPressEvent sorts each key into Delete, Backspace (sent
 * as character 8), a printable character or anything else. apply packs the text and selection into
 * an EditState, runs dateKey or numberKey according to the field type, and writes back the text
 * and caret. For a number field, each key also refreshes the separator-free copy kept by
 * SETBUFFER.
 */
#include "classlib/odi_sle.h"

#include <QKeyEvent>

#include "classlib/calendar_dates.h"

namespace tarvo {

ODI_SLE::ODI_SLE(QWidget* owner, const std::string& type) : QLineEdit(owner), type_(type) {}

void ODI_SLE::SETLEN(int total, int decimals) {
    totalLength_ = total;
    spec_.decimals = decimals;
    // A decimal field spends one character on the point: SETLEN(13, 2) leaves 10 integer digits.
    spec_.integerLength = decimals != 0 ? total - decimals - 1 : total;
}

void ODI_SLE::SETBUFFER(const std::string& text) {
    plain_.clear();
    for (char c : text)
        if (c != ',') plain_ += c;
}

void ODI_SLE::apply(odi::Key key) {
    odi::EditState in;
    in.text = text().toStdString();
    if (hasSelectedText()) {
        in.selStart = selectionStart();
        in.selEnd = selectionEnd();
    } else {
        in.selStart = in.selEnd = cursorPosition();
    }
    if (type_ == "D") {
        const odi::EditState out = odi::dateKey(in, key, calendar::today());
        // The date text is only reset when it changed, but the caret is set in every case, so any
        // selection collapses.
        if (out.text != in.text) setText(QString::fromStdString(out.text));
        setCursorPosition(out.selStart);
    } else {
        const odi::EditState out = odi::numberKey(in, key, spec_);
        SETBUFFER(out.text);
        setText(QString::fromStdString(out.text));
        setCursorPosition(out.selStart);
    }
}

void ODI_SLE::keyPressEvent(QKeyEvent* e) {
    if (type_ != "D" && type_ != "N") {
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (e->key() == Qt::Key_Delete) {
        apply(odi::deleteKey());
        e->accept();
        return;
    }
    const QString t = e->text();
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (e->key() == Qt::Key_Backspace) {
        apply(odi::typed(8));
        e->accept();
        return;
    }
    if (plain && t.size() == 1 && t.at(0).unicode() >= 32) {
        // Every character is the field's; the rules ignore what they do not know.
        if (t.at(0).unicode() < 128) apply(odi::typed(static_cast<char>(t.at(0).unicode())));
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

}  // namespace tarvo
