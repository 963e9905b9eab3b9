#pragma once
// The writers of the settings dialog. Each opens the settings store afresh
// in the program folder (folders().GCPROGDIR), writes its keys as plain text,
// commits and closes it, and only then changes the program-wide values it
// owns, so a store that cannot be opened (it has said why) leaves both the
// file and the values as they were. Each answers whether it wrote.
//
// The rules the dialog applies to its controls before calling them are plain
// functions here too (reportSectionText, reportToolFlags), so they are tested
// without a window.
#include <array>
#include <string>

#include "foundation/settings_store.h"

namespace tarvo {

// VQrmdo: "1" formula data from the reference matrix, "0" from the data
// file; also the problem model's GLRMSOURCE, which the problem reader follows.
bool ACTMATKAYCONT(bool fromMatrix);
// VQSakla: "1" keep the main window rectangle on exit, "0" don't.
bool CIKISEBSAKLA(bool save);
// VQRapEd: the report tool 1 to 6 as one digit; any other number writes
// nothing. Sets no flag (see setReportToolFlags).
bool SETREPORTVIEWER(int tool);
// VQRapFor: the section text built by reportSectionText, cut to the key's
// width by the store ("1,2,...,7," keeps "1,2,3,4,5,6,7", which reads back
// as all seven).
bool RAPFORMATKAYDET(const std::string& sections);
// VQParBir, VQAgrBir, VQMixCapa in one opening, and GCCURRENCY,
// GCWEIGHTUNIT, GCMIXCAPA. The capacity is stored trimmed.
bool UNITSSAKLA(const std::string& currency, const std::string& weightUnit,
                const std::string& mixerCapacity);
// VQPrgUpd: "1" look for an update at start, "0" don't.
bool GUNCELLESAKLA(bool updateAtStart);

// Whether the rich-text viewer (the program's WordPad) names a program that
// is installed.
bool HASWORDPAD();

// The report sections that are on, 1 to 7, as "1,3,7,": each number followed
// by a comma, in order; "" when none is on.
std::string reportSectionText(const std::array<bool, 7>& on);
// Sets the seven section flags from the boxes.
void setReportSectionFlags(SettingValues& values, const std::array<bool, 7>& on);
// Sets the six report-tool flags so that only tool n (1 to 6) is on.
void setReportToolFlags(SettingValues& values, int tool);

}  // namespace tarvo
