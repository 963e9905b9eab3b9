#include "foundation/settings_store.h"

#include "platform/files/atomic_write.h"

#include <filesystem>
#include <system_error>

#include "foundation/files.h"
#include "foundation/messages.h"
#include "foundation/problem_model.h"
#include "foundation/server_account.h"
#include "platform/paths/paths.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_store.h"

namespace tarvo {
namespace fs = std::filesystem;
namespace {

// Stored values are padded with blanks (or zero bytes by some writers).
std::string trimField(const std::string& s) {
    auto isBlank = [](char c) { return c == ' ' || c == '\0'; };
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string statusText(const dbf::Status& st) {
    if (!st.description.empty()) return st.description;
    return st.caption;
}

bool fileExists(const paths::Path& path) {
    std::error_code ec;
    return fs::is_regular_file(path.fs(), ec);
}

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
        if (up(a[i]) != up(b[i])) return false;
    }
    return true;
}

// The ordinary settings the previous version kept in the registry, in the
// order they are taken over.
const char* const kMigratedKeys[] = {"VQrmdo",   "VQScrPos", "VQSakla",  "VQRapEd",  "VQRapFor",
                                     "VQPrgUpd", "VQParBir", "VQAgrBir", "VQMixCapa"};

}  // namespace

std::vector<dbf::FieldDef> REGFREECONTROL::GETDBFSTRUCT() {
    // VQMixCapa holds 11 characters: a capacity the user types is kept with
    // its two decimals ("123456.50"), which 8 would cut. VQornek names the
    // reference folders whose older example set earlier starts had looked
    // for (kExampleCheckKey). A store of an older structure is rebuilt on its
    // next opening and keeps its values.
    return {
        {"VQpath", 'C', 100, 0},  {"VQrmdo", 'C', 1, 0},   {"VQSakla", 'C', 1, 0},
        {"VQRapEd", 'C', 1, 0},   {"VQRapFor", 'C', 13, 0}, {"VQPrgUpd", 'C', 1, 0},
        {"VQParBir", 'C', 8, 0},  {"VQAgrBir", 'C', 8, 0},  {"VQMixCapa", 'C', 11, 0},
        {"VQtpdf", 'C', 1, 0},    {"VQScrPos", 'C', 20, 0}, {"VQkvtt", 'C', 1, 0},
        {"VQldlg", 'C', 1, 0},    {"VQlogo", 'C', 1, 0},    {kExampleCheckKey, 'C', 254, 0},
    };
}

namespace {

// A store written for another field list (fewer or more fields, or a field
// of another width) is rebuilt.
bool hasCurrentStructure(const dbf::Table& t) {
    const auto want = REGFREECONTROL::GETDBFSTRUCT();
    if (t.fieldCount() != static_cast<int>(want.size())) return false;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const auto& f = t.field(static_cast<int>(i) + 1);
        if (!sameName(f.name, want[i].name) || f.type != want[i].type || f.length != want[i].length)
            return false;
    }
    return true;
}

}  // namespace

REGFREECONTROL::REGFREECONTROL(const paths::Path& folder, const std::string& name) {
    result_ = 1;
    // An existing store is found whatever the letter case of its name.
    path_ = paths::resolve(folder / (name + kSettingsStoreExt));

    if (!fileExists(path_) && !DBFFILECREATE()) {
        result_ = 0;
        return;
    }
    if (!DATAFILEOPEN()) {
        result_ = 0;
        return;
    }
    if (!hasCurrentStructure(*server_)) {
        if (!rebuild()) {
            KAPAT();
            result_ = 0;
            return;
        }
    }
    if (server_->recCount() == 0) server_->APPEND();
    if (server_->recCount() == 0) {
        KAPAT();
        result_ = 0;
    }
}

REGFREECONTROL::~REGFREECONTROL() { KAPAT(); }

bool REGFREECONTROL::DBFFILECREATE() {
    dbf::Status st;
    if (!dbf::Table::create(path_, GETDBFSTRUCT(), &st)) {
        notCreated(statusText(st));
        return false;
    }
    return true;
}

// The store lives in the program folder: a folder that cannot take it is
// named with the system's reason, so the user knows what to mend.
void REGFREECONTROL::notCreated(const std::string& cause) const {
    std::string text = paths::shown(path_.name()) + " file was not created!\r\n\r\nFolder: " +
                       paths::shown(path_.parent());
    if (!cause.empty()) text += "\r\nError: " + cause;
    MESS2(text);
}

bool REGFREECONTROL::DATAFILEOPEN() {
    if (!fileExists(path_)) {
        MESS2(paths::shown(path_.name()) + " not find..!");
        return false;
    }
    // A store copied from a read-only medium is made writable again.
    FACLEARRO(path_);

    auto table = std::make_unique<DBSERVERR>(path_, false, false);
    if (table->isOpen() && table->status().ok() && !table->isReadOnly()) {
        server_ = std::move(table);
        return true;
    }
    std::string why = statusText(table->status());
    table->close();
    MESS2(paths::shown(path_.name()) + " data file was not opened! : " + why);
    return false;
}

// Replaces a store of another structure by one of the current structure,
// carrying every value over by field name. The new file is written beside
// the old one and renamed over it, so the old values stay on disk until
// their replacement is complete.
bool REGFREECONTROL::rebuild() {
    std::vector<std::pair<std::string, std::string>> kept;
    if (server_->recCount() > 0 && server_->go(1)) {
        for (int i = 1; i <= server_->fieldCount(); ++i)
            kept.emplace_back(server_->field(i).name, server_->get(i));
    }
    server_->close();
    server_.reset();

    files::StagedFile staged(path_);
    const paths::Path temp = staged.temp();
    dbf::Status st;
    bool ok = staged.ok() && dbf::Table::create(temp, GETDBFSTRUCT(), &st);
    std::string cause = !staged.ok() ? staged.why() : ok ? std::string() : statusText(st);
    if (ok) {
        DBSERVERR fresh(temp, false, false);
        ok = fresh.isOpen() && fresh.status().ok() && fresh.APPEND();
        if (ok) {
            for (const auto& [fieldName, value] : kept)
                if (fresh.fieldPos(fieldName) > 0) fresh.put(fieldName, trimField(value));
            ok = fresh.commit();
        }
        if (!ok) cause = statusText(fresh.status());
        fresh.close();
    }
    if (ok) {
        ok = staged.commit();
        if (!ok) cause = staged.why();
    }
    if (!ok) {
        notCreated(cause);
        return false;
    }
    return DATAFILEOPEN();
}

std::string REGFREECONTROL::GETSTR(const std::string& key) {
    if (!server_ || !server_->isOpen() || server_->fieldPos(key) == 0) return {};
    if (!server_->go(1)) return {};
    return trimField(server_->get(key));
}

void REGFREECONTROL::PUTSTR(const std::string& key, const std::string& value) {
    if (!server_ || !server_->isOpen() || server_->fieldPos(key) == 0) return;
    if (!server_->go(1)) return;
    server_->put(key, value);
}

std::vector<std::string> REGFREECONTROL::GETSTRS(const std::vector<std::string>& keys) {
    std::vector<std::string> out;
    out.reserve(keys.size());
    for (const auto& k : keys) out.push_back(GETSTR(k));
    return out;
}

void REGFREECONTROL::PUTSTRS(const std::vector<std::string>& keys,
                             const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) PUTSTR(keys[i], values[i]);
}

std::vector<std::pair<std::string, std::string>> REGFREECONTROL::GETVTABLE() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& f : GETDBFSTRUCT()) out.emplace_back(f.name, GETSTR(f.name));
    return out;
}

void REGFREECONTROL::KAPAT() {
    if (!server_) return;
    if (server_->isOpen()) {
        server_->commit();
        server_->close();
    }
    server_.reset();
}

void ONCEKIVERILER(REGFREECONTROL& store, const RegistryReader& registry) {
    if (!registry || store.RESULT() == 0) return;
    for (const char* key : kMigratedKeys) {
        if (!trimField(store.GETSTR(key)).empty()) continue;
        const std::string old = registry(kPreviousSettingsKey, key);
        if (!trimField(old).empty()) store.PUTSTR(key, old);
    }
}

std::vector<std::pair<std::string, std::string>> installerDefaults() {
    // "1,2,3,4,5,6,7" fills VQRapFor's 13 characters exactly.
    return {{"VQRapEd", "1"},  {"VQRapFor", "1,2,3,4,5,6,7"}, {"VQParBir", "TL"},
            {"VQAgrBir", "Kg"}, {"VQMixCapa", "1000.00"}};
}

std::vector<std::string> writeInstallerDefaults() {
    std::vector<std::string> written;
    for (const auto& [name, text] : installerDefaults()) {
        registry::Value old;
        if (registry::getValue(registry::Root::LocalMachine, kPreviousSettingsKey, name, old) == registry::kSuccess)
            continue;
        if (registry::setValue(registry::Root::LocalMachine, kPreviousSettingsKey, name,
                               registry::stringValue(text)) != registry::kSuccess)
            return {};
        written.push_back(name);
    }
    return written;
}

RegistryReader registryReader(_CLASS_REGISTRY& registry) {
    return [&registry](const std::string& keyPath, const std::string& valueName) {
        registry.WORKING_SUBKEY(keyPath);
        return registry.GETSTRING("", valueName);
    };
}

void ONCEKIVERILER(REGFREECONTROL& store, _CLASS_REGISTRY& registry) {
    ONCEKIVERILER(store, registryReader(registry));
}

bool readSettingsAtStart(const RegistryReader& registry) {
    REGFREECONTROL store(paths::folders().GCPROGDIR, kSettingsStoreName);
    if (store.RESULT() == 0) return false;
    ONCEKIVERILER(store, registry);
    LOADSETTINGVALUES(store, settingValues());
    store.KAPAT();
    readDefaultAccount(registry, settingValues());
    readServerAccount(registry, settingValues());
    // The problem reader takes the data source from the problem model, which
    // keeps it while problems are opened and closed.
    model().GLRMSOURCE = settingValues().GLRMSOURCE;
    return true;
}

void readDefaultAccount(const RegistryReader& registry, SettingValues& values) {
    if (!registry) return;
    const std::string name = trimField(registry(paths::kSettingsKey, kDefaultUserValue));
    const std::string password = trimField(registry(paths::kSettingsKey, kDefaultPasswordValue));
    // Only a complete account replaces the built-in one.
    if (name.empty() || password.empty()) return;
    values.defaultUserName = name;
    values.defaultUserPassword = password;
}

SettingValues& settingValues() {
    static SettingValues values;
    return values;
}

void resetSettingValues() { settingValues() = SettingValues{}; }

void LOADSETTINGVALUES(REGFREECONTROL& store, SettingValues& v) {
    const std::string rmdo = store.GETSTR("VQrmdo");
    v.GLRMSOURCE = rmdo == "1" || rmdo.empty();
    v.GLSAVEONEXIT = store.GETSTR("VQSakla") == "1";

    const std::string viewer = store.GETSTR("VQRapEd");
    bool* const viewers[] = {&v.GLVIEWPAD,  &v.GLVIEWNOTEPAD, &v.GLVIEWWORDPAD,
                             &v.GLVIEWHTML, &v.GLVIEWPDF,     &v.GLVIEWEXCEL};
    for (int i = 0; i < 6; ++i) *viewers[i] = viewer == std::to_string(i + 1);

    v.GCCURRENCY = store.GETSTR("VQParBir");
    v.GCWEIGHTUNIT = store.GETSTR("VQAgrBir");
    v.GCMIXCAPA = store.GETSTR("VQMixCapa");

    bool* const sections[] = {&v.GLRPTSELYM, &v.GLRPTUNSELYM, &v.GLRPTBM, &v.GLRPTBMO,
                              &v.GLRPTYMLIM, &v.GLRPTYMG,     &v.GLRPTYMK};
    for (bool* s : sections) *s = false;
    const std::string format = store.GETSTR("VQRapFor");
    std::size_t start = 0;
    while (start <= format.size()) {
        std::size_t comma = format.find(',', start);
        if (comma == std::string::npos) comma = format.size();
        const std::string item = trimField(format.substr(start, comma - start));
        if (item.size() == 1 && item[0] >= '1' && item[0] <= '7') *sections[item[0] - '1'] = true;
        start = comma + 1;
    }

    v.GLUPDATEATSTART = store.GETSTR("VQPrgUpd") == "1";
}

}  // namespace tarvo
