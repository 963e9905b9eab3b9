/*
 * Shows the program's message boxes and beeps through the current ui service and turns a closing
 * window's save question into one outcome. Plain boxes go through show with an OK button only. The
 * questions pass their own buttons and, where set, the Enter and Escape answers.
 * answerSaveQuestion drives askToSave, tellNothingSaved and the window's save and discard
 * callbacks in a fixed order.
 */
#include "foundation/messages.h"

namespace tarvo {
namespace {

// One tick of the run time's tone function is 1/18 second.
constexpr int tickMs(int ticks) { return ticks * 1000 / 18; }

void show(ui::Owner owner, std::string caption, const std::string& text, ui::Icon icon) {
    ui::current().message({std::move(caption), text, icon, ui::Buttons::Ok, owner});
}

}  // namespace

void ERRMESS(ui::Owner owner, const std::optional<std::string>& caption, const std::string& text) {
    show(owner, caption.value_or("Error..."), text, ui::Icon::Error);
}

void MESS2(const std::string& text) { show(nullptr, "Hata...", text, ui::Icon::Error); }

void MESS(const std::string& text) { show(nullptr, "Mesage...", text, ui::Icon::Information); }

void UYARI(ui::Owner owner, const std::optional<std::string>& caption, const std::string& text) {
    show(owner, caption.value_or("Warning..."), text, ui::Icon::Warning);
}

void UYARI2(const std::string& text) { show(nullptr, "Warning...", text, ui::Icon::Warning); }

void infoBox(ui::Owner owner, const std::string& caption, const std::string& text) {
    show(owner, caption, text, ui::Icon::Information);
}

void ERRBEEP() { ui::current().tones({{100, tickMs(3)}}); }

void DONEBEEP() {
    ui::current().tones({{400, tickMs(1)}, {100, tickMs(1)}, {400, tickMs(1)}, {100, tickMs(1)}});
}

bool askYesNo(ui::Owner owner, const std::string& caption, const std::string& text, ui::Icon icon) {
    return ui::current().message({caption, text, icon, ui::Buttons::YesNo, owner}) == ui::Answer::Yes;
}

bool askBeforeLoss(ui::Owner owner, const std::string& caption, const std::string& text, ui::Icon icon) {
    // Answer::No here is what makes No the button Enter presses; askYesNo passes none.
    return ui::current().message({caption, text, icon, ui::Buttons::YesNo, owner, ui::Answer::No}) ==
           ui::Answer::Yes;
}

SaveAnswer askToSave(ui::Owner owner, const std::string& caption, const std::string& text, ui::Icon icon,
                     CancelButton cancel) {
    const ui::Buttons buttons = cancel == CancelButton::Shown ? ui::Buttons::YesNoCancel : ui::Buttons::YesNo;
    ui::Message m{caption, text, icon, buttons, owner, ui::Answer::Yes};
    // Escape answers Cancel, and any answer but Yes or No falls to Keep, so Escape and the close
    // box never drop edits.
    m.escapeAnswer = ui::Answer::Cancel;
    switch (ui::current().message(m)) {
        case ui::Answer::Yes: return SaveAnswer::Save;
        case ui::Answer::No: return SaveAnswer::Discard;
        default: return SaveAnswer::Keep;
    }
}

void tellNothingSaved(ui::Owner owner, const std::string& why) {
    show(owner, "Warning...",
         "Nothing has been saved: " + why +
             "\r\n\r\nYour changes stay in the window.",
         ui::Icon::Warning);
}

bool answerSaveQuestion(const ClosingWindow& w) {
    // The refusal has been said over the window; closing now would drop the
    // value the user typed, and asking would offer to save without it.
    if (!w.settled && !w.changed) return false;
    // With nothing to save the window closes without a question, still running discard.
    if (!w.changed) {
        if (w.discard) w.discard();
        return true;
    }
    switch (askToSave(w.owner, w.caption, w.question, w.icon, w.cancel)) {
        case SaveAnswer::Keep: return false;
        case SaveAnswer::Discard:
            if (w.discard) w.discard();
            return true;
        case SaveAnswer::Save: break;
    }
    // The refusal is checked only after Yes, so No and Keep behave as usual even when a value was
    // refused.
    if (!w.settled) {
        tellNothingSaved(w.owner, w.refusedWhy);
        return false;
    }
    // A window without its own save counts as saved and closes.
    return !w.save || w.save();
}

}  // namespace tarvo
