#include "core/base/error_status.hpp"

#include "core/base/text/text.hpp"
#include "core/base/services/bridge.hpp"

namespace ket {

namespace {

// The message field holds at most 500 characters; trailing blanks carry no meaning.
std::string MessageField(std::string_view text) { return TrimmedText(text.substr(0, kErrorMessageLength)); }

}  // namespace

void ClearErrorStatus(ERROR_TYPE& status) {
  status.error = false;
  status.warning = false;
  status.message.clear();
}

void SetErrorStatus(ERROR_TYPE& status, std::optional<std::string_view> message, int code) {
  status.warning = false;
  status.error = true;
  if (message) status.message = MessageField(*message);
  status.code = code;
}

void SetWarningStatus(ERROR_TYPE& status, std::string_view message, int code) {
  if (status.error) return;
  status.warning = true;
  status.message = MessageField(message);
  status.code = code;
}

void ReportErrorStatus(const ERROR_TYPE& status) {
  const char* head = status.warning ? "WARNING" : "ERROR";
  int answer = 0;
  ShowErrorBox(head, status.message, 7, answer);
}

void AppendErrorMessage(ERROR_TYPE& status, std::string_view text) {
  std::string joined = status.message.substr(0, static_cast<std::size_t>(TextLengthTrimmed(status.message)));
  joined.append(text.substr(0, static_cast<std::size_t>(TextLengthTrimmed(text))));
  status.message = MessageField(joined);
}

void DemoteErrorToWarning(ERROR_TYPE& status) {
  if (!status.error) return;
  status.error = false;
  status.warning = true;
}

void PromoteWarningToError(ERROR_TYPE& status) {
  if (!status.warning) return;
  status.error = true;
  status.warning = false;
}

}  // namespace ket
