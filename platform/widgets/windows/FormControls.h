#pragma once
// The controls a form is built of, dressed as the class library dressed them: fonts at the screen's
// 96 dpi whatever the display says, and a text colour that buttons and labels alike show.
#include "Colour.h"
#include "Font.h"

class QFont;
class QPushButton;
class QWidget;

// The font as the form's controls draw it on the screen.
QFont ScreenFont(const TFont& font);
// The colour of a control's text, whether it draws as a window (a label) or as a button.
void SetTextColour(QWidget* control, TColor colour);
// A button with the caption in the font and the font's colour; Enter on the form never presses it.
QPushButton* MakeButton(QWidget* parent, const char* caption, const TFont& font);
