#pragma once
// Running one of the demonstration's examples from its button and acting on its browse window.
#include "WindowTestSupport.h"

#include <QMetaObject>
#include <QPushButton>

#include <functional>

// Clicks an example's button; once its browse window has been activated and its query, if any, has
// delivered every row, Act runs on the window and Quit closes it. False when no window was acted on.
inline bool ActOnExample(QPushButton* button, const std::function<void(TZuBrowseForm&)>& act)
{
    // Posted once the window shows, so it runs after the activation posted by the showing. The reading
    // waits from the timer, not from inside a posted step, so the query's hand-overs keep running.
    bool markerPosted = false;
    bool activated = false;
    OnBrowseWindow actor(
        [&](TZuBrowseForm& form) {
            if (!markerPosted) {
                markerPosted = true;
                QMetaObject::invokeMethod(
                    &form, [&] { activated = true; }, Qt::QueuedConnection);
            }
            return activated && form.ZuStringGrid1.QueryFinished(false);
        },
        [&](TZuBrowseForm& form) {
            act(form);
            form.BitBtn1->click();
        });
    button->click();
    return actor.Done();
}
