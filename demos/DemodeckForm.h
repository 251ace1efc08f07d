#pragma once
// The demonstration client's window: each button hands one example script to the browser library
// and waits until its browse window is closed.
#include "ExampleScripts.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Demodeck {

class TForm1 : public QWidget {
public:
    explicit TForm1(QWidget* Parent = nullptr);

    QLabel* Panel1;
    QLineEdit* MaskEdit1; // lower customer number
    QLineEdit* MaskEdit2; // upper customer number
    QPushButton* Ex0;
    QPushButton* Ex1;
    QPushButton* Ex2;
    QPushButton* Ex3;
    QPushButton* Ex5; // "Func Manual"

    void Ex0Click();
    void Ex1Click();
    void Ex2Click();
    void Ex3Click();
    void Ex5Click();

private:
    // The bounds as typed now, with the window's look as the examples pass it on.
    ExampleInputs Inputs() const;

    // The window keeps its look as the system's values; the widgets show them converted.
    const TColor FormColor = clBtnFace;
    const TFont FormFont;
    const TFont Ex5Font;
};

} // namespace Demodeck
