#pragma once
// Test helpers for windows: the messages a window shows, and acting from its modal loop.
#include "MessageService.h"

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Keeps the messages and errors shown while it is in force.
class RecordedMessages : public MessageService {
public:
    RecordedMessages() : previous_(SetMessageService(this)) {}
    ~RecordedMessages() override { SetMessageService(previous_); }

    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
    void ShowError(std::string_view text) override { errors.emplace_back(text); }

    std::vector<std::string> messages;
    std::vector<std::string> errors;

private:
    MessageService* previous_;
};

// Runs Action from the window's modal loop after its activation: the activation is posted when the
// window is shown, so an action posted from a step posted before the showing comes after it.
inline void AfterActivation(QObject& window, std::function<void()> action)
{
    QMetaObject::invokeMethod(
        &window,
        [&window, action = std::move(action)] { QMetaObject::invokeMethod(&window, action, Qt::QueuedConnection); },
        Qt::QueuedConnection);
}
