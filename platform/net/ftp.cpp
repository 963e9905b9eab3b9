/*
 * Connects to an FTP or FTPS server through libcurl and keeps the base address and a current
 * folder, so that each later operation builds a fresh transfer with request() against an absolute
 * path. CONNECTREMOTE has to succeed first: it checks the server text with serverBase, logs in
 * while sending FEAT, then records the starting folder and whether MLST is offered. Until
 * connected_ is set, the other operations fail with kInvalidOperation. Every operation except
 * GETCURDIR opens a Call guard first and returns at once when it refuses, and new folder paths are
 * worked out locally with joinFolder and kept only once the server accepts them.
 */
#include "platform/net/ftp.h"

#include <algorithm>

#include "platform/clock/clock.h"
#include "platform/net/net_errors.h"
#include "platform/text/upper.h"

namespace tarvo::net {

namespace {

// Strips spaces only, not tabs; an empty or all-space text gives "", and "  h:21 " gives "h:21".
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The explicit length of 3 makes the NUL one of the searched characters; a plain literal would end
// at it and look only for CR and LF.
bool hasControl(const std::string& s) { return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

// "scheme://host[:port]" of a server text; false when it is not one.
bool serverBase(const std::string& server, std::string& base) {
    std::string address = trimmed(server);
    if (address.find("://") == std::string::npos) address = "ftp://" + address;
    CURLU* u = curl_url();
    bool ok = !hasControl(address) && curl_url_set(u, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK;
    std::string scheme, host, port, path;
    auto part = [u](CURLUPart which, std::string& into) {
        char* text = nullptr;
        if (curl_url_get(u, which, &text, 0) != CURLUE_OK) return false;
        into = text;
        curl_free(text);
        return true;
    };
    if (ok) {
        std::string ignored;
        // A user or password inside the address is refused, since part() returns true only when
        // that part is present; credentials come only through the user and password arguments.
        ok = part(CURLUPART_SCHEME, scheme) && part(CURLUPART_HOST, host) && !host.empty() &&
             !part(CURLUPART_USER, ignored) && !part(CURLUPART_PASSWORD, ignored);
        // Port and path may be absent; a failed get leaves the string empty, which the checks
        // below allow.
        part(CURLUPART_PORT, port);
        part(CURLUPART_PATH, path);
    }
    // The handle is cleaned up before any return below, on success and failure alike.
    curl_url_cleanup(u);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!ok || (scheme != "ftp" && scheme != "ftps") || (!path.empty() && path != "/")) return false;
    base = scheme + "://" + host + (port.empty() ? "" : ":" + port);
    return true;
}

}  // namespace

CFTP::CFTP(std::string agent) : CSESSION(std::move(agent)) {}

bool CFTP::CONNECTREMOTE(const std::string& server, const std::string& user, const std::string& password) {
    return CONNECTREMOTE(server, user, password, false);
}

bool CFTP::CONNECTREMOTE(const std::string& server, const std::string& user, const std::string& password,
                         bool active) {
    Call call(*this);
    if (!call) return false;
    closeNow();
    std::string base;
    if (!serverBase(server, base)) {
        // Nothing is stored on this failure, so base_, the credentials and active_ keep what they
        // held before.
        fail(error::kInvalidUrl);
        return false;
    }
    base_ = base;
    USERNAME = user;
    PASSWORD = password;
    active_ = active;
    queueStatus(status::kResolvingName);
    queueStatus(status::kNameResolved);
    // Logging in: the starting folder, and whether MLSD is offered.
    auto t = request("", true);
    // No body is fetched: the transfer only logs in, runs the quoted FEAT and leaves the entry
    // path to be read below.
    curl_easy_setopt(t->easy, CURLOPT_NOBODY, 1L);
    curl_slist* feat = curl_slist_append(nullptr, "FEAT");
    curl_easy_setopt(t->easy, CURLOPT_QUOTE, feat);
    const bool ok = perform(*t);
    // The list has to outlive perform(), so it is freed only after it.
    curl_slist_free_all(feat);
    if (!ok) return false;
    char* entry = nullptr;
    curl_easy_getinfo(t->easy, CURLINFO_FTP_ENTRY_PATH, &entry);
    // The entry path may be missing; joinFolder turns it into the "/..." form without a trailing
    // slash, so "home/u/" becomes "/home/u".
    folder_ = joinFolder("/", entry ? entry : "/");
    // The FEAT reply is searched without regard to case; the leading space matches the indented
    // feature line that announces MLST.
    mlsd_ = text::upperAnsi(t->headers).find(" MLST") != std::string::npos;
    connected_ = true;
    return true;
}

std::unique_ptr<Transfer> CFTP::request(const std::string& path, bool folder) {
    auto t = newTransfer();
    t->ftp = true;
    CURL* e = t->easy;
    // "%2F" makes the path absolute, whatever the starting folder.
    std::string address = base_ + "/";
    if (!path.empty()) {
        // An empty path leaves the starting folder. Otherwise the leading '/' is dropped and
        // replaced by "%2F", so "/pub/a b" becomes base_ + "/%2Fpub/a%20b". A folder gets a
        // trailing '/' so that libcurl treats it as a directory and not as a file.
        address += "%2F" + encodePath(path.substr(path.front() == '/' ? 1 : 0));
        if (folder && address.back() != '/') address += "/";
    }
    curl_easy_setopt(e, CURLOPT_URL, address.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    curl_easy_setopt(e, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    // TLS is tried, and the transfer goes on in plain FTP when the server does not offer it.
    curl_easy_setopt(e, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    // "-" asks libcurl for an active data connection on the address the control connection already
    // uses.
    if (active_) curl_easy_setopt(e, CURLOPT_FTPPORT, "-");
    return t;
}

std::string CFTP::GETCURDIR() const { return connected_ ? folder_ : std::string(); }

bool CFTP::SETCURDIR(const std::string& folder) {
    Call call(*this);
    if (!call) return false;
    if (!connected_ || hasControl(folder)) {
        fail(error::kInvalidOperation);
        return false;
    }
    // The target is probed with a body-less transfer, and folder_ changes only once perform()
    // succeeds, so a refusal keeps the old folder.
    const std::string target = joinFolder(folder_, folder);
    auto t = request(target, true);
    curl_easy_setopt(t->easy, CURLOPT_NOBODY, 1L);
    if (!perform(*t)) return false;
    folder_ = target;
    return true;
}

std::vector<FileEntry> CFTP::DIRECTORY(const std::string& mask) {
    Call call(*this);
    if (!call) return {};
    if (!connected_) {
        fail(error::kInvalidOperation);
        return {};
    }
    auto t = request(folder_, true);
    // MLSD replaces libcurl's own LIST; the reply is then read by parseMlsd instead of parseList.
    if (mlsd_) curl_easy_setopt(t->easy, CURLOPT_CUSTOMREQUEST, "MLSD");
    if (!perform(*t)) {
        // libcurl names every refused transfer after RETR; this one asked
        // for the folder's list.
        std::string message = ERRORMSG();
        if (const auto at = message.find("RETR "); at != std::string::npos) {
            // Four characters are replaced, so the space after "RETR" stays; when the message has
            // no "RETR ", the failure perform() reported stands unchanged.
            message.replace(at, 4, mlsd_ ? "MLSD" : "LIST");
            fail(ERROR(), message);
        }
        return {};
    }
    // Today's date, taken from the clock's wall time, is what parseList uses to give a year to
    // Unix lines that show a time instead of one.
    const auto today = std::chrono::year_month_day{
        std::chrono::floor<std::chrono::days>(clock::current().wallNow())};
    std::vector<FileEntry> entries;
    for (FileEntry& e : mlsd_ ? parseMlsd(t->data) : parseList(t->data, today))
        if (matchesMask(e.name, mask)) entries.push_back(std::move(e));
    return entries;
}

HINTERNET CFTP::OPENFILE(const std::string& name, std::uint32_t access) {
    Call call(*this);
    if (!call) return 0;
    // At least one of the read and write bits must be set; when both are set, the file is opened
    // for writing.
    if (!connected_ || !isPlainName(name) || !(access & (kGenericRead | kGenericWrite))) {
        fail(error::kInvalidOperation);
        return 0;
    }
    auto t = request(joinFolder(folder_, name), false);
    if (access & kGenericWrite) {
        makeUpload(*t);
    } else {
        // Left to itself libcurl asks SIZE, stops at that count and calls
        // the file done, however much longer it is. The file is read to the
        // end of its data connection instead and counted against the SIZE
        // asked just before RETR (CSESSION); "*" lets a server without SIZE
        // send the file all the same, announcing nothing.
        t->countAnnounced = true;
        curl_easy_setopt(t->easy, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
        // The '*' prefix tells libcurl to go on when the server refuses SIZE. The list is stored
        // on the transfer, not freed here as in the other methods.
        t->commands = curl_slist_append(nullptr, ("*SIZE " + name).c_str());
        curl_easy_setopt(t->easy, CURLOPT_PREQUOTE, t->commands);
    }
    return startFile(std::move(t));
}

bool CFTP::command(const std::string& verb, const std::string& name) {
    Call call(*this);
    if (!call) return false;
    if (!connected_ || !isPlainName(name)) {
        fail(error::kInvalidOperation);
        return false;
    }
    auto t = request("", true);
    curl_easy_setopt(t->easy, CURLOPT_NOBODY, 1L);
    // With folder_ "/pub" and name "a.txt", DELE sends "DELE /pub/a.txt", an absolute path that
    // does not depend on the server's starting folder.
    curl_slist* commands = curl_slist_append(nullptr, (verb + " " + joinFolder(folder_, name)).c_str());
    curl_easy_setopt(t->easy, CURLOPT_QUOTE, commands);
    const bool ok = perform(*t);
    curl_slist_free_all(commands);
    return ok;
}

// All three run through command(), so they share its checks and report only whether the server
// accepted the verb.
bool CFTP::DELETEFILE(const std::string& name) { return command("DELE", name); }
bool CFTP::CREATEDIR(const std::string& name) { return command("MKD", name); }
bool CFTP::REMOVEDIR(const std::string& name) { return command("RMD", name); }

}  // namespace tarvo::net
