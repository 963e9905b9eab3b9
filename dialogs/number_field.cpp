#include "dialogs/number_field.h"

#include <QLineEdit>
#include <QTimer>

#include "foundation/messages.h"
#include "platform/gui/qtext.h"

namespace tarvo {

NumberField::NumberField(QLineEdit* field, text::NumberSign sign, std::function<bool(const std::string&)> fits)
    : field_(field), sign_(sign), fits_(std::move(fits)), kept_(field ? field->text() : QString()) {}

std::optional<std::string> NumberField::read(Tell when) {
    if (!field_) return std::nullopt;
    if (pending_) return std::nullopt;
    std::optional<std::string> number = text::numberEntry(gui::fromQ(field_->text()), sign_);
    refusal_ = text::kIncompatibleEntryText;
    if (number && decimals_ && text::decimalsOf(*number) > *decimals_) {
        refusal_ = text::decimalsRefusal(*decimals_);
        number.reset();
    }
    if (number && !number->empty() && fits_ && !fits_(*number)) number.reset();
    if (number) return number;
    field_->setText(kept_);
    if (when == Tell::Now) {
        tell();
    } else {
        pending_ = true;
        QTimer::singleShot(0, field_, [this] {
            pending_ = false;
            tell();
        });
    }
    return std::nullopt;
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
