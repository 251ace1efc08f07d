#pragma once
// The class library's click event for controls that Qt gives none (labels, pictures, panels): a left
// button pressed and released inside the control. The handler runs guarded.
#include <QObject>

#include <functional>

class QWidget;

class ClickHandler : public QObject {
public:
    // Installs a handler on the control; it ends with the control.
    static void Attach(QWidget* control, std::function<void()> onClick);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ClickHandler(QWidget* control, std::function<void()> onClick);

    QWidget* control_;
    std::function<void()> onClick_;
};
