/*
 * Judges a dialog's number text when it is read. read passes the text through text::numberEntry,
 * then through fieldRefusal for width and decimals, and returns it written at the field's
 * decimals. A refused text puts kept_ back into the field and is told either at once or, through a
 * zero-delay timer, after the focus change. pending_ links read, the timer and settle, so each
 * refusal is told once.
 */
#include "dialogs/number_field.h"

#include <QLineEdit>
#include <QTimer>

#include "foundation/messages.h"
#include "platform/gui/qtext.h"

namespace tarvo {

NumberField::NumberField(QLineEdit* field, text::NumberSign sign, int width, int decimals)
    : field_(field), sign_(sign), width_(width), decimals_(decimals), kept_(field ? field->text() : QString()) {}

std::optional<std::string> NumberField::read(Tell when) {
    if (!field_) return std::nullopt;
    // While a refusal's message is still to come, nothing new is judged, so Ok and Save wait for
    // it.
    if (pending_) return std::nullopt;
    const std::string typed = gui::fromQ(field_->text());
    std::optional<std::string> number = text::numberEntry(typed, sign_);
    refusal_ = text::entryRefusal(typed, sign_);
    if (number) {
        if (const auto refusal = text::fieldRefusal(*number, width_, decimals_)) {
            refusal_ = *refusal;
            number.reset();
        } else {
            number = text::numberAt(*number, decimals_);
        }
    }
    if (number) return number;
    field_->setText(kept_);
    if (when == Tell::Now) {
        tell();
    } else {
        pending_ = true;
        // With the field as the context object, Qt drops the call if the field is destroyed before
        // the timer fires.
        QTimer::singleShot(0, field_, [this] {
            // settle() may have said it already.
            if (!pending_) return;
            pending_ = false;
            tell();
        });
    }
    return std::nullopt;
}

bool NumberField::settle() {
    if (pending_) {
        pending_ = false;
        tell();
        return false;
    }
    return read(Tell::Now).has_value();
}

void NumberField::tell() {
    QWidget* owner = field_->window();
    ERRMESS(owner, std::string(text::kIncompatibleEntryCaption), refusal_);
    if (field_) {
        field_->setFocus();
        field_->selectAll();
    }
}

}  // namespace tarvo
