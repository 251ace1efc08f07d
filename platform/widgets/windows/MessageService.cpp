/*
 * Supplies the message service in force: a default that shows a modal box or writes to stderr, and
 * an atomic pointer to a replacement. Messages reads the pointer on every call, so
 * SetMessageService takes effect at once.
 */
#include "MessageService.h"

#include "Application.h"
#include "Codec.h"

#include <QApplication>
#include <QMessageBox>

#include <atomic>
#include <cstdio>
#include <string>

namespace {

class DefaultMessageService final : public MessageService {
public:
    void ShowMessage(std::string_view text) override { Show(QMessageBox::Information, text); }
    void ShowError(std::string_view text) override { Show(QMessageBox::Critical, text); }

private:
    static void Show(QMessageBox::Icon icon, std::string_view text)
    {
        // A box needs the widget application and its thread; batch runs must never wait for a click.
        if (BatchMode() || !qobject_cast<QApplication*>(QCoreApplication::instance()) || !OnApplicationThread()) {
            // The code page 949 text is turned into UTF-8, given a newline and flushed at once.
            const std::string line = Cp949ToUtf8(text) + '\n';
            std::fputs(line.c_str(), stderr);
            std::fflush(stderr);
            return;
        }
        // The box's parent is the modal widget if one is up, else the active window; with neither
        // it has none.
        QWidget* over = QApplication::activeModalWidget();
        if (!over)
            over = QApplication::activeWindow();
        QMessageBox box(icon, QGuiApplication::applicationDisplayName(), ToQString(text), QMessageBox::Ok, over);
        box.exec();
    }
};

DefaultMessageService defaultService;
std::atomic<MessageService*> current{nullptr};

} // namespace

MessageService& Messages()
{
    MessageService* service = current.load();
    return service ? *service : defaultService;
}

MessageService* SetMessageService(MessageService* service) { return current.exchange(service); }
