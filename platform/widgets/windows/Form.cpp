/*
 * Maps the form's properties onto QDialog and routes Qt's show, resize and done callbacks to the
 * FormActivate, FormResize and FormClose hooks through RunGuarded.
 */
#include "Form.h"

#include "Application.h"
#include "Codec.h"

#include <QKeyEvent>
#include <QMetaObject>

TForm::TForm(QWidget* owner) : QDialog(owner) {}

std::string TForm::Caption() const { return FromQString(windowTitle()); }

void TForm::SetCaption(std::string_view caption) { setWindowTitle(ToQString(caption)); }

void TForm::SetBorderNone() { setWindowFlags(windowFlags() | Qt::FramelessWindowHint); }

bool TForm::HasBorder() const { return !(windowFlags() & Qt::FramelessWindowHint); }

int TForm::ShowModal() { return exec(); }

void TForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!activationDue_)
        return;
    // Cleared before queuing, so showing the form again never activates it a second time.
    activationDue_ = false;
    // From the loop, so that the window is on the screen while it loads; a window closed before then
    // is not activated.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible())
                RunGuarded([this] { FormActivate(); });
        },
        Qt::QueuedConnection);
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    RunGuarded([this] { FormResize(); });
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Ignored before QDialog sees it, Escape does not reject the dialog and passes on to the
        // parent widget instead.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm::done(int result)
{
    // The hook runs before QDialog::done hides the window and ends exec.
    RunGuarded([this] { FormClose(); });
    QDialog::done(result);
}
