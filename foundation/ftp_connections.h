#pragma once
// The FTP window's connections and its error display: MYFTP (an FTP
// connection whose status events become texts in the owner's status line,
// each followed by the message pump), MYHTTP (an HTTP connection answering
// the folder calls over listing pages), INETERRORMSG and RAISEFTPERROR.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/net/ftp.h"
#include "platform/net/http.h"

namespace tarvo {

// What a connection needs of its owner window.
class FtpStatusOwner {
public:
    virtual ~FtpStatusOwner() = default;
    virtual void FTPSTATUS(const std::string& text) = 0;
};

// The status line's text for a status code; none for 60 (handle created).
std::optional<std::string> ftpStatusText(std::uint32_t code);

class MYFTP : public net::CFTP {
public:
    MYFTP(FtpStatusOwner* owner, const std::string& agent);
    // The code's text to the owner's FTPSTATUS, then the message pump;
    // code 60 does nothing.
    void INTERNETSTATUS(std::uintptr_t context, std::uint32_t status, const void* info,
                        std::uint32_t length) override;
    FtpStatusOwner* owner() const { return owner_; }

private:
    FtpStatusOwner* owner_;
};

class MYHTTP : public net::CHTTP {
public:
    MYHTTP(FtpStatusOwner* owner, const std::string& agent);
    FtpStatusOwner* owner() const { return owner_; }

private:
    FtpStatusOwner* owner_;
};

// The system's text for an error number below 12000, if it has one.
std::optional<std::string> systemErrorText(std::uint32_t code);

// "" for 0; the system's text for the number; otherwise
// "Internet error... " and the number (unsigned) - the internet numbers
// (12xxx) have no system text.
std::string INETERRORMSG(std::uint32_t code);

// Shows the connection's error, when it has a number above 0 and a text,
// in a box with only OK, no icon and no owner, captioned "FTP error" and
// the number; returns the number (0 without a connection).
int RAISEFTPERROR(const net::CSESSION* connection);

}  // namespace tarvo
