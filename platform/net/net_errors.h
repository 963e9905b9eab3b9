#pragma once
// Error and status numbers of the internet layer. The program's windows
// were written against the Windows internet library, so its numbers are
// kept: the status events a connection reports (10 .. 110) and the error
// numbers a failed call leaves (12xxx). libcurl's results map onto them
// through one table here.
#include <cstdint>
#include <string>

namespace tarvo::net {

// Status events, as far as libcurl tells them.
namespace status {
inline constexpr std::uint32_t kResolvingName = 10;
inline constexpr std::uint32_t kNameResolved = 11;
inline constexpr std::uint32_t kConnectingToServer = 20;
inline constexpr std::uint32_t kConnectedToServer = 21;
inline constexpr std::uint32_t kSendingRequest = 30;
inline constexpr std::uint32_t kRequestSent = 31;
inline constexpr std::uint32_t kReceivingResponse = 40;
inline constexpr std::uint32_t kResponseReceived = 41;
inline constexpr std::uint32_t kCtlResponseReceived = 42;
inline constexpr std::uint32_t kClosingConnection = 50;
inline constexpr std::uint32_t kConnectionClosed = 51;
inline constexpr std::uint32_t kHandleCreated = 60;
inline constexpr std::uint32_t kHandleClosing = 70;
inline constexpr std::uint32_t kRequestComplete = 100;
inline constexpr std::uint32_t kRedirect = 110;
}  // namespace status

// Error numbers.
namespace error {
inline constexpr int kTimeout = 12002;            // connect or stall time-out
inline constexpr int kExtendedError = 12003;      // the server refused (its reply in the message)
inline constexpr int kInternalError = 12004;
inline constexpr int kInvalidUrl = 12005;
inline constexpr int kUnrecognizedScheme = 12006;
inline constexpr int kNameNotResolved = 12007;
inline constexpr int kIncorrectPassword = 12014;  // log-in refused
inline constexpr int kInvalidOperation = 12016;   // busy, not connected, unsafe name
inline constexpr int kOperationCancelled = 12017; // stopped by STOP
inline constexpr int kCannotConnect = 12029;      // no connection to the server
inline constexpr int kConnectionAborted = 12030;  // dropped or cut short
inline constexpr int kInvalidCa = 12045;          // certificate not trusted
inline constexpr int kRedirectFailed = 12156;
inline constexpr int kSecurityChannelError = 12157;
}  // namespace error

// Our text for an error number: the table's words for 12xxx numbers,
// the system's text for smaller ones, "" for 0.
std::string errorText(int code);

// The error number for a libcurl result (0 for success).
int errorFromCurl(int curlCode);

}  // namespace tarvo::net
