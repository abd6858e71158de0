// The status record through which routines of the core hand an error or a warning back to their
// caller instead of stopping the run. The caller clears it, the callee sets one of the flags with
// a message, callers add context, and the routine that owns the user dialogue reports it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ket {

// Longest message the record keeps; longer texts are cut.
constexpr int kErrorMessageLength = 500;

struct ERROR_TYPE {
  bool error = false;
  bool warning = false;
  std::string message;  // without trailing blanks; blank means empty
  int code = 0;         // set by the routine that set the status, 0 when none was given
};

// Both flags false and the message blank; the code is kept.
void ClearErrorStatus(ERROR_TYPE& status);
// Error flag on, warning flag off. The message is replaced only when one is given.
void SetErrorStatus(ERROR_TYPE& status, std::optional<std::string_view> message = std::nullopt, int code = 0);
// Warning flag on with the message and code, unless an error is already recorded: then nothing
// changes, so a warning never hides an error.
void SetWarningStatus(ERROR_TYPE& status, std::string_view message, int code = 0);
// Frames the message in the listing and shows it in a warning box, headed "WARNING" when the
// warning flag is set and "ERROR" otherwise.
void ReportErrorStatus(const ERROR_TYPE& status);
// Appends text (trailing blanks cut) right after the message's last non-blank character.
void AppendErrorMessage(ERROR_TYPE& status, std::string_view text);
void DemoteErrorToWarning(ERROR_TYPE& status);
void PromoteWarningToError(ERROR_TYPE& status);

}  // namespace ket
