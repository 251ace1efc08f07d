/*
 * Helpers that give a Qt control the form's font at kScreenPixelsPerInch, and a text colour set in
 * both palette roles that text is drawn with.
 */
#include "FormControls.h"

#include "QtMapping.h"
#include "TextMetrics.h"

#include <QPushButton>

QFont ScreenFont(const TFont& font)
{
    return ToQFont(font, kScreenPixelsPerInch);
}

void SetTextColour(QWidget* control, TColor colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, ToQColor(colour));
    palette.setColor(QPalette::ButtonText, ToQColor(colour));
    control->setPalette(palette);
}

QPushButton* MakeButton(QWidget* parent, const char* caption, const TFont& font)
{
    auto* button = new QPushButton(caption, parent);
    button->setFont(ScreenFont(font));
    SetTextColour(button, font.Color);
    // Not auto-default, so the button never becomes the dialog's default button.
    button->setAutoDefault(false);
    return button;
}
