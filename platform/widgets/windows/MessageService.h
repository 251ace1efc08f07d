#pragma once
// Where the system's short messages and the default error handler's texts go. The default service shows
// a modal message box over the active window, or writes the text to stderr in batch mode
// (LEDGERLENS_BATCH=1), without a widget application, or off the application's thread. Tests replace it.
#include <string_view>

class MessageService {
public:
    virtual ~MessageService() = default;
    // A message of the system's own code ("File not exist"), code page 949.
    virtual void ShowMessage(std::string_view text) = 0;
    // The text of an error that reached the default error handler, code page 949.
    virtual void ShowError(std::string_view text) = 0;
};

// The service in force.
MessageService& Messages();

// Puts a service in force (null: the default again); returns the one it replaces (null for the default).
MessageService* SetMessageService(MessageService* service);
