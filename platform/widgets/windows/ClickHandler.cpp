/*
 * Makes a click from a left press and release inside a control. An event filter, parented to the
 * control so it is deleted with it, runs the handler through RunGuarded on release.
 */
#include "ClickHandler.h"

#include "Application.h"

#include <QMouseEvent>
#include <QWidget>

void ClickHandler::Attach(QWidget* control, std::function<void()> onClick)
{
    control->installEventFilter(new ClickHandler(control, std::move(onClick)));
}

ClickHandler::ClickHandler(QWidget* control, std::function<void()> onClick)
    : QObject(control), control_(control), onClick_(std::move(onClick))
{
}

bool ClickHandler::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched != control_ || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease))
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    // Taking the press keeps it from the control's parent, so that the release comes back here.
    if (type == QEvent::MouseButtonRelease && control_->rect().contains(mouse->position().toPoint()))
        RunGuarded(onClick_);
    // Both left events are consumed, so a release outside the control neither clicks nor reaches
    // the control.
    return true;
}
