#pragma once
// The settings store: a one-record table "<name>.OSF" in the program folder
// with one character field per setting. Keys are field names, matched
// without regard to case.
//
// Every user opens the store for one operation: construct, look at RESULT,
// read or write, KAPAT. The store is opened exclusively, so a second store
// object on the same file fails while the first is open.
//
// Also here: taking the previous version's registry values over into blank
// settings (ONCEKIVERILER), and reading the settings into the program-wide
// settings values (LOADSETTINGVALUES).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/tables.h"
#include "platform/dbf/table.h"
#include "platform/paths/paths.h"

namespace tarvo {

// Base name of the program's settings store in the program folder.
inline constexpr const char* kSettingsStoreName = "TARVO_Lun27E";
inline constexpr const char* kSettingsStoreExt = ".OSF";
// The setting in which earlier starts named the reference folders (as
// shown, joined by '|', the latest first) where they had looked for an older
// installation's example set. Only read now: such a folder counts as looked
// at, and the folder itself keeps that record from then on (CHKFORORNEK).
inline constexpr const char* kExampleCheckKey = "VQornek";

class REGFREECONTROL {
public:
    // Opens folder/name.OSF exclusively, creating it (one blank record) when
    // missing and rebuilding it when its fields are not the current ones.
    // Failures are shown through the ui service and leave RESULT() at 0.
    REGFREECONTROL(const paths::Path& folder, const std::string& name);
    ~REGFREECONTROL();
    REGFREECONTROL(const REGFREECONTROL&) = delete;
    REGFREECONTROL& operator=(const REGFREECONTROL&) = delete;

    // 1 when the store is open and holds its record, 0 otherwise.
    int RESULT() const { return result_; }

    // The value of the key's field, blanks removed at both ends; empty when
    // the field is blank, the key names no field or the store is not usable.
    std::string GETSTR(const std::string& key);
    // Writes the value into the key's field, cut to the field's width.
    // A key that names no field is ignored.
    void PUTSTR(const std::string& key, const std::string& value);
    std::vector<std::string> GETSTRS(const std::vector<std::string>& keys);
    // PUTSTR of the i-th key with the i-th value for every key that has a value.
    void PUTSTRS(const std::vector<std::string>& keys, const std::vector<std::string>& values);
    // {field name, GETSTR value} for every field of the current structure.
    std::vector<std::pair<std::string, std::string>> GETVTABLE();
    // Commits and closes the store; harmless when it is not open.
    void KAPAT();

    // The current structure: 15 character fields.
    static std::vector<dbf::FieldDef> GETDBFSTRUCT();
    // Full path of the store file.
    const paths::Path& path() const { return path_; }

private:
    bool DBFFILECREATE();
    bool DATAFILEOPEN();
    bool rebuild();
    // Says that the store could not be made, in which folder and why.
    void notCreated(const std::string& cause) const;

    std::unique_ptr<DBSERVERR> server_;
    paths::Path path_;
    int result_ = 0;
};

// Reads one string value of the previous version's registry: the key path
// (relative to HKEY_LOCAL_MACHINE) and the value name give the value's text,
// trailing blanks removed; empty when the key or the value is missing or not
// a string. It never writes.
//
// registryReader() makes one of a registry accessor such as CLASS_HKLM.
using RegistryReader = std::function<std::string(const std::string& keyPath,
                                                 const std::string& valueName)>;

class _CLASS_REGISTRY;
// Reads through `registry` (which must outlive the reader): sets its working
// subkey to the key path and reads the value with an empty subkey.
RegistryReader registryReader(_CLASS_REGISTRY& registry);

// Registry key of the previous version's settings (it also holds VQpath).
inline constexpr const char* kPreviousSettingsKey = paths::kSettingsKey;

// Fills each ordinary setting that is blank in the open store from the
// registry value of the same name, when that value is not blank. The
// registry is only read; nothing is reported.
void ONCEKIVERILER(REGFREECONTROL& store, const RegistryReader& registry);
// The same through a registry accessor (start-up passes its CLASS_HKLM).
void ONCEKIVERILER(REGFREECONTROL& store, _CLASS_REGISTRY& registry);

// What an installation puts under the program's settings key for the first
// start, so that ONCEKIVERILER fills a new store from it: the program's own
// report editor as viewer, all seven report sections, Turkish lira, kilograms
// and a mixer of 1000.00. {value name, text}.
std::vector<std::pair<std::string, std::string>> installerDefaults();
// Writes each installer default whose registry value is missing (a value a
// previous version or an administrator left there is kept) and returns the
// names written; an empty list when the registry could not be written to.
std::vector<std::string> writeInstallerDefaults();

// The settings values the program reads once at start and the settings
// dialog changes. All start FALSE or empty.
struct SettingValues {
    bool GLRMSOURCE = false;     // VQrmdo: formula data from the reference matrix
    bool GLSAVEONEXIT = false;   // VQSakla: keep the main window rectangle on exit
    bool GLVIEWPAD = false;      // VQRapEd "1" .. "6": the report viewer
    bool GLVIEWNOTEPAD = false;
    bool GLVIEWWORDPAD = false;
    bool GLVIEWHTML = false;
    bool GLVIEWPDF = false;
    bool GLVIEWEXCEL = false;
    bool GLUPDATEATSTART = false;  // VQPrgUpd
    bool GLRPTSELYM = false;     // VQRapFor: report sections 1 .. 7
    bool GLRPTUNSELYM = false;
    bool GLRPTBM = false;
    bool GLRPTBMO = false;
    bool GLRPTYMLIM = false;
    bool GLRPTYMG = false;
    bool GLRPTYMK = false;
    std::string GCCURRENCY;      // VQParBir
    std::string GCWEIGHTUNIT;    // VQAgrBir
    std::string GCMIXCAPA;       // VQMixCapa

    // The account a new users table starts with. An installation chooses its
    // own through the registry values DefaultUser and DefaultPassword under
    // the program's settings key (readDefaultAccount).
    std::string defaultUserName = "BQWX";
    std::string defaultUserPassword = "PM63";

    // The account of the update server and of the FTP window, the FTP
    // window's server, and the key of the settings file's password cipher.
    // The password is kept only in its stored form (foundation/
    // server_account.h); an installation chooses its own through the
    // registry (readServerAccount).
    std::string serverUserName = "tarvoupd";
    std::string serverPasswordStored = "B8E0CEE2C7DFB992AEA4A3B097";
    std::string ftpHost = "ftp.example.org";
    std::string ftpCipherKey = "mqz";
};

// The program-wide settings values; resetSettingValues() restores the
// defaults above (tests start from there).
SettingValues& settingValues();
void resetSettingValues();

// Registry values (under the program's settings key) that replace the
// account a new users table starts with; both must be given.
inline constexpr const char* kDefaultUserValue = "DefaultUser";
inline constexpr const char* kDefaultPasswordValue = "DefaultPassword";
void readDefaultAccount(const RegistryReader& registry, SettingValues& values);

// Reads the ordinary settings from the open store into `values`.
void LOADSETTINGVALUES(REGFREECONTROL& store, SettingValues& values);

// What start-up does with the store once the program folder is known: opens
// the store in folders().GCPROGDIR, takes the previous version's values over
// into blank settings, reads the settings into settingValues() and closes
// the store. False when the store could not be opened (it has shown why);
// the program must then end.
bool readSettingsAtStart(const RegistryReader& registry);

}  // namespace tarvo
