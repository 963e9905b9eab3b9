#pragma once
// The program's message boxes and beeps. Each shows one box through the ui
// service and returns after the user has closed it. Texts are 1254 bytes;
// a line break is an LF (or CR) inside the text.
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/ui_service.h"

namespace tarvo {

// Error box; caption "Error..." when none is given (an empty caption stays empty).
void ERRMESS(ui::Owner owner, const std::optional<std::string>& caption, const std::string& text);
inline void ERRMESS(const std::string& text) { ERRMESS(nullptr, std::nullopt, text); }
// Error box captioned "Hata..." without owner.
void MESS2(const std::string& text);
// Information box captioned "Mesage..." without owner.
void MESS(const std::string& text);
// Warning box; caption "Warning..." when none is given.
void UYARI(ui::Owner owner, const std::optional<std::string>& caption, const std::string& text);
// Warning box captioned "Warning..." without owner.
void UYARI2(const std::string& text);
// Information box with the given caption.
void infoBox(ui::Owner owner, const std::string& caption, const std::string& text);

// 100 Hz for 3 ticks of 1/18 s: a rejected entry.
void ERRBEEP();
// 400, 100, 400, 100 Hz, one tick each: a finished job.
void DONEBEEP();

// A Yes/No question; true for Yes. Enter presses Yes: it asks only where
// Yes loses nothing the user made (askBeforeLoss asks those), and Escape or
// the close box answer No: it asks only where No loses nothing either
// (askToSave asks whether to save before a close).
bool askYesNo(ui::Owner owner, const std::string& caption, const std::string& text,
              ui::Icon icon = ui::Icon::Question);
// A Yes/No question whose Yes deletes or overwrites what the user made (a
// row, a code, a definition, a file): No is the button Enter presses, so
// a key pressed in haste keeps the work. True for Yes.
bool askBeforeLoss(ui::Owner owner, const std::string& caption, const std::string& text,
                   ui::Icon icon = ui::Icon::Question);

// The answer to "Do you want to save?" as a window or the problem closes.
enum class SaveAnswer {
    Save,     // Yes: save, then close
    Discard,  // No: close without saving
    Keep,     // Escape or the close box: the close is cancelled, the edits stay
};
// Whether the save question shows a Cancel button of its own.
enum class CancelButton { Hidden, Shown };
// The save question of a close: Yes and No as the box always showed them
// (and Cancel where a window has always shown it), Yes the button Enter
// presses. No drops the edits, so Escape and the box's close box do not
// answer No: they answer Keep, as Cancel does, and the caller cancels its
// close, leaving the window (or the problem) open with its edits unsaved.
SaveAnswer askToSave(ui::Owner owner, const std::string& caption, const std::string& text,
                     ui::Icon icon = ui::Icon::Question, CancelButton cancel = CancelButton::Hidden);
// Yes at a save question after a value was refused on the way out (the
// refusal said before the question): a window saves nothing without the
// value the user typed, keeps its edits for it to be mended, and says so
// here, `why` naming what stopped the save. Never silence: the user who
// answered Yes learns that nothing was written.
void tellNothingSaved(ui::Owner owner, const std::string& why);
// The `why` of tellNothingSaved for a value typed into a cell or field.
inline constexpr const char* kRefusedValueNotSaved =
    "a value you typed was refused, and the changes are not saved without it.";

// What a window brings to its save question as it closes.
struct ClosingWindow {
    ui::Owner owner = nullptr;
    std::string caption = "Warning...";
    std::string question = {};  // "...Do you want to save?"
    ui::Icon icon = ui::Icon::Question;
    CancelButton cancel = CancelButton::Hidden;
    bool changed = false;  // there is something to save
    // False when a value was refused on the way out: said already, over the
    // window, before anything is asked.
    bool settled = true;
    std::string refusedWhy = kRefusedValueNotSaved;  // what a Yes after the refusal says
    // The window's own Save; true when its edits are stored (a failed or
    // refused save has said why and keeps the window).
    std::function<bool()> save = nullptr;
    // What No leaves behind, and a close with nothing to save: the window's
    // edits dropped. May be empty.
    std::function<void()> discard = nullptr;
};
// The one answer of a window to its save question as it closes; true when
// the close may go on. A value refused on the way out keeps the window:
// with nothing else to save no question is asked, the refusal having been
// said, and the user mends the value or leaves it with Escape; with other
// edits the question comes, and its Yes saves nothing without the value
// and says so (tellNothingSaved). Otherwise: nothing to save closes; Keep
// (Escape, the close box, Cancel) keeps the window with its edits; No
// drops them and closes; Yes runs the window's own Save and closes only
// when it stored the edits.
bool answerSaveQuestion(const ClosingWindow& window);

}  // namespace tarvo
