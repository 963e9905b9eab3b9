/*
 * Connects a session to one http or https address and makes the web requests on it. CONNECTREMOTE
 * only checks and stores the address in url_ and sets connected_; the later calls build a libcurl
 * transfer through request, which limits protocols and redirects and withholds the account from
 * any other scheme, host or port. Most public calls first take a Call guard, which fails with
 * kInvalidOperation while another call is running. With FTPREQUEST set, folder_ is added to file
 * addresses, and DIRECTORY parses the current folder's page with the single installed listing
 * reader.
 */
#include "platform/net/http.h"

#include <algorithm>

#include "platform/net/net_errors.h"

namespace tarvo::net {

namespace {

// One reader shared by every CHTTP; it stays empty until setListingReader is called, and DIRECTORY
// then returns no entries.
CHTTP::ListingReader& listingReader() {
    static CHTTP::ListingReader reader;
    return reader;
}

struct Address {
    std::string scheme;
    std::string host;
    std::string port;
    bool hasAccount = false;
};

// Splits an address with libcurl's own parser, so that what we check is
// what libcurl will use.
bool parseAddress(const std::string& address, Address& out) {
    CURLU* u = curl_url();
    bool ok = curl_url_set(u, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK;
    // A part libcurl does not have leaves `into` unchanged and returns false.
    auto part = [u](CURLUPart which, std::string& into, unsigned flags) {
        char* text = nullptr;
        if (curl_url_get(u, which, &text, flags) != CURLUE_OK) return false;
        into = text;
        curl_free(text);
        return true;
    };
    if (ok) {
        ok = part(CURLUPART_SCHEME, out.scheme, 0) && part(CURLUPART_HOST, out.host, 0);
        part(CURLUPART_PORT, out.port, CURLU_DEFAULT_PORT);
        std::string ignored;
        out.hasAccount = part(CURLUPART_USER, ignored, 0) || part(CURLUPART_PASSWORD, ignored, 0);
    }
    curl_url_cleanup(u);
    std::transform(out.scheme.begin(), out.scheme.end(), out.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A parse that succeeds with an empty host is still rejected.
    return ok && !out.host.empty();
}

// Only blanks are trimmed; tabs and line ends stay.
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

CHTTP::CHTTP(std::string agent) : CSESSION(std::move(agent)) {}

void CHTTP::setListingReader(ListingReader reader) { listingReader() = std::move(reader); }

bool CHTTP::CONNECTREMOTE(const std::string& server, const std::string& user, const std::string& password) {
    Call call(*this);
    if (!call) return false;
    // Any open files and the multi handle of an earlier address are dropped before the new one is
    // checked.
    closeNow();
    std::string address = trimmed(server);
    if (address.find("://") == std::string::npos) address = "http://" + address;
    while (address.size() > 1 && address.back() == '/') address.pop_back();
    Address parts;
    // An account written inside the address is refused; it comes only through user and password.
    if (!parseAddress(address, parts) || parts.hasAccount) {
        fail(error::kInvalidUrl);
        return false;
    }
    if (parts.scheme != "http" && parts.scheme != "https") {
        fail(error::kUnrecognizedScheme);
        return false;
    }
    // Nothing is stored until both checks pass.
    url_ = address;
    folder_ = "/";
    USERNAME = user;
    PASSWORD = password;
    connected_ = true;
    clearError();
    return true;
}

std::unique_ptr<Transfer> CHTTP::request(const std::string& address) {
    auto t = newTransfer();
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, address.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from sending the account to a redirect target on another host.
    curl_easy_setopt(e, CURLOPT_UNRESTRICTED_AUTH, 0L);
    // More than one method: libcurl sends the account only after a 401 names
    // one, never unasked (and so never to a server that does not want it).
    curl_easy_setopt(e, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
    // The account belongs to the connected server only.
    Address mine, theirs;
    // A failed parse of either address also drops the account. Clearing accountAllowed stops
    // onHeader from letting a first 401 pass as a challenge still to be answered.
    if (!parseAddress(url_, mine) || !parseAddress(address, theirs) || mine.host != theirs.host ||
        mine.port != theirs.port || mine.scheme != theirs.scheme) {
        curl_easy_setopt(e, CURLOPT_USERNAME, nullptr);
        curl_easy_setopt(e, CURLOPT_PASSWORD, nullptr);
        t->accountAllowed = false;
    }
    return t;
}

bool CHTTP::REACHSERVER() {
    Call call(*this);
    if (!call) return false;
    if (!connected_) {
        fail(error::kInvalidOperation);
        return false;
    }
    auto t = request(url_);
    // Only the connection (and the secure channel for https): no request,
    // so no account, is sent.
    curl_easy_setopt(t->easy, CURLOPT_CONNECT_ONLY, 1L);
    // The predicate never reports enough, so drive runs until the transfer finishes.
    drive(*t, [] { return false; });
    if (t->result != CURLE_OK) {
        takeResult(*t);
        return false;
    }
    clearError();
    return true;
}

bool CHTTP::replyAccepted(const Transfer& t) const {
    // A reply with a Content-Length fault is refused whatever its status.
    if (!t.lengthFault.empty()) return false;
    long code = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    return code >= 200 && code <= 299;
}

void CHTTP::noteReply(const Transfer& t) {
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &lastStatus_);
    lastHeaders_ = t.headers;
}

std::string CHTTP::fileAddress(const std::string& name) const {
    std::string address = url_;
    if (FTPREQUEST && folder_ != "/") address += encodePath(folder_);
    return address + "/" + encodePath(name);
}

HINTERNET CHTTP::OPENFILE(const std::string& name, std::uint32_t access) {
    Call call(*this);
    if (!call) return 0;
    // Write access is refused, as is any name that isPlainName rejects: empty, "." or "..", or one
    // holding '/', '\', CR, LF or NUL.
    if (!connected_ || (access & kGenericWrite) || !isPlainName(name)) {
        fail(error::kInvalidOperation);
        return 0;
    }
    auto t = request(fileAddress(name));
    // A file is counted against the length its reply announces, both ways:
    // libcurl would stop at that length and leave a longer body's rest
    // unseen, so the body is read to the server's close (asked for with the
    // request) and takeResult compares the count.
    t->countAnnounced = true;
    curl_easy_setopt(t->easy, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    t->requestHeaders = curl_slist_append(nullptr, "Connection: close");
    curl_easy_setopt(t->easy, CURLOPT_HTTPHEADER, t->requestHeaders);
    // startFile returns 0 with ERROR set when the reply is refused or the connection fails before
    // the body.
    return startFile(std::move(t));
}

std::string CHTTP::GETDOCUMENTBYURL(const std::string& address) {
    Call call(*this);
    if (!call) return {};
    Address parts;
    // Unlike CONNECTREMOTE, the address is neither trimmed nor given a default scheme.
    if (!parseAddress(address, parts) || parts.hasAccount) {
        fail(error::kInvalidUrl);
        return {};
    }
    if (parts.scheme != "http" && parts.scheme != "https") {
        fail(error::kUnrecognizedScheme);
        return {};
    }
    auto t = request(address);
    // The body is taken whole, and the account goes along only when the address has the connected
    // scheme, host and port.
    if (!perform(*t)) return {};
    return t->data;
}

std::string CHTTP::GETRESPONSE() {
    std::string text;
    char buffer[2500];
    // Reads until READFILE fails or returns zero bytes; with no open request the text stays empty.
    std::uint32_t got = 0;
    while (requestHandle && READFILE(requestHandle, buffer, sizeof buffer, &got) && got > 0) text.append(buffer, got);
    responseText = text;
    return text;
}

std::string CHTTP::GETCURDIR() const { return connected_ ? folder_ : std::string(); }

bool CHTTP::SETCURDIR(const std::string& folder) {
    // The three-character string holds a NUL as well as CR and LF.
    if (!connected_ || folder.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
        fail(error::kInvalidOperation);
        return false;
    }
    folder_ = joinFolder(folder_, folder);
    return true;
}

std::vector<FileEntry> CHTTP::DIRECTORY(const std::string& mask) {
    Call call(*this);
    if (!call) return {};
    if (!connected_) {
        fail(error::kInvalidOperation);
        return {};
    }
    // The root gives url_ + "/"; any other folder gives url_, then the encoded folder, then "/".
    const std::string address = url_ + (folder_ == "/" ? std::string("/") : encodePath(folder_) + "/");
    auto t = request(address);
    // Without a reader the result is empty even though the request succeeded and ERROR was
    // cleared.
    if (!perform(*t) || !listingReader()) return {};
    std::vector<FileEntry> entries;
    for (FileEntry& e : listingReader()(t->data, t->headers))
        if (matchesMask(e.name, mask)) entries.push_back(std::move(e));
    return entries;
}

}  // namespace tarvo::net
