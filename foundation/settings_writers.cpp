/*
 * Saves the settings dialog's choices into the settings store and the program-wide values. Each
 * writer goes through withStore, which opens the store, puts its keys as text, commits and closes
 * it. The writer changes settingValues(), and for VQrmdo the problem model too, only after
 * withStore has returned true. When the store cannot be opened, the file and the values stay as
 * they were and the writer returns false. The report helpers at the end only turn the dialog's
 * boxes into text or flags and touch no store.
 */
#include "foundation/settings_writers.h"

#include "foundation/problem_model.h"
#include "platform/launcher/launcher.h"
#include "platform/paths/paths.h"

namespace tarvo {
namespace {

// One opening of the store for one writer: nothing is written when it could
// not be opened.
template <class Write>
bool withStore(Write write) {
    // A new store object for each writer; because the store is opened exclusively, no other store
    // object may be open on the same file at this point.
    REGFREECONTROL store(paths::folders().GCPROGDIR, kSettingsStoreName);
    if (store.RESULT() == 0) return false;
    write(store);
    // KAPAT commits here, so the callers change their values only once the file holds the new
    // text.
    store.KAPAT();
    return true;
}

const char* flagText(bool on) { return on ? "1" : "0"; }

}  // namespace

bool ACTMATKAYCONT(bool fromMatrix) {
    if (!withStore([&](REGFREECONTROL& s) { s.PUTSTR("VQrmdo", flagText(fromMatrix)); })) return false;
    settingValues().GLRMSOURCE = fromMatrix;
    // The problem reader takes the source from the model, as at start.
    model().GLRMSOURCE = fromMatrix;
    return true;
}

bool CIKISEBSAKLA(bool save) {
    if (!withStore([&](REGFREECONTROL& s) { s.PUTSTR("VQSakla", flagText(save)); })) return false;
    settingValues().GLSAVEONEXIT = save;
    return true;
}

bool SETREPORTVIEWER(int tool) {
    // A tool outside 1 to 6 returns false before the store is opened.
    if (tool < 1 || tool > 6) return false;
    return withStore([&](REGFREECONTROL& s) { s.PUTSTR("VQRapEd", std::to_string(tool)); });
}

bool RAPFORMATKAYDET(const std::string& sections) {
    return withStore([&](REGFREECONTROL& s) { s.PUTSTR("VQRapFor", sections); });
}

bool UNITSSAKLA(const std::string& currency, const std::string& weightUnit,
                const std::string& mixerCapacity) {
    // The dialog shows the capacity right-aligned; the store and the
    // program keep the number alone, as start-up reads it.
    const std::string capacity = trimBlanks(mixerCapacity);
    const bool ok = withStore([&](REGFREECONTROL& s) {
        s.PUTSTR("VQParBir", currency);
        s.PUTSTR("VQAgrBir", weightUnit);
        s.PUTSTR("VQMixCapa", capacity);
    });
    if (!ok) return false;
    SettingValues& v = settingValues();
    v.GCCURRENCY = currency;
    v.GCWEIGHTUNIT = weightUnit;
    v.GCMIXCAPA = capacity;
    return true;
}

bool GUNCELLESAKLA(bool updateAtStart) {
    if (!withStore([&](REGFREECONTROL& s) { s.PUTSTR("VQPrgUpd", flagText(updateAtStart)); }))
        return false;
    settingValues().GLUPDATEATSTART = updateAtStart;
    return true;
}

bool HASWORDPAD() {
    const auto& viewer = launcher::settings().richTextViewer;
    return !viewer.empty() && !launcher::findProgram(viewer.front()).empty();
}

std::string reportSectionText(const std::array<bool, 7>& on) {
    std::string text;
    for (int i = 0; i < 7; ++i)
        if (on[i]) text += std::to_string(i + 1) + ",";
    return text;
}

void setReportSectionFlags(SettingValues& v, const std::array<bool, 7>& on) {
    bool* const flags[] = {&v.GLRPTSELYM, &v.GLRPTUNSELYM, &v.GLRPTBM, &v.GLRPTBMO,
                           &v.GLRPTYMLIM, &v.GLRPTYMG,     &v.GLRPTYMK};
    // Box i sets the flag at place i, in the order of the list above.
    for (int i = 0; i < 7; ++i) *flags[i] = on[i];
}

void setReportToolFlags(SettingValues& v, int tool) {
    bool* const flags[] = {&v.GLVIEWPAD,  &v.GLVIEWNOTEPAD, &v.GLVIEWWORDPAD,
                           &v.GLVIEWHTML, &v.GLVIEWPDF,     &v.GLVIEWEXCEL};
    // Tool 3 turns on only GLVIEWWORDPAD; a number outside 1 to 6 turns all six off.
    for (int i = 0; i < 6; ++i) *flags[i] = tool == i + 1;
}

}  // namespace tarvo
