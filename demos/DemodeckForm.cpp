/*
 * Builds the demonstration window as one row of controls and turns each button click into one
 * example script handed to the browser library. Each click reads the bounds and the window's look
 * afresh through Inputs, so whatever is typed at the moment of the click goes into the script. The
 * call returns only when the browse window has closed, so one click shows one window at a time.
 */
#include "DemodeckForm.h"

#include "Codec.h"
#include "Ledgerlens.h"
#include "QtMapping.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Demodeck {

namespace {

// Hands the script to ZuBrowse02 as an array of C strings, with a count one less than the number
// of lines, e.g. 2 for the three lines of Ex0Script; the pointers point into Lines, which lives
// until the call returns.
void Browse(const std::vector<std::string>& Lines)
{
    std::vector<const char*> texts;
    texts.reserve(Lines.size());
    for (const std::string& line : Lines)
        texts.push_back(line.c_str());
    ZuBrowse02(texts.data(), static_cast<int>(texts.size()) - 1);
}

} // namespace

TForm1::TForm1(QWidget* Parent)
    : QWidget(Parent)
    , Panel1(new QLabel("Customer", this))
    , MaskEdit1(new QLineEdit("0000000", this))
    , MaskEdit2(new QLineEdit("9999999", this))
    , Ex0(new QPushButton("Ex.0", this))
    , Ex1(new QPushButton("Ex.1", this))
    , Ex2(new QPushButton("Ex.2", this))
    , Ex3(new QPushButton("Ex.3", this))
    , Ex5(new QPushButton("Func Manual", this))
    , FormFont { .Name = "MS Sans Serif", .Size = 8, .Color = clWindowText }
    , Ex5Font { .Name = GulimChe, .Size = 8, .Color = clWindowText }
{
    setWindowTitle("Form1");
    move(2, 1);
    resize(1020, 101);
    // Colour and fonts are set from the same TColor and TFont values that Inputs passes on, so the
    // scripts can give the browse window this window's look.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToQColor(FormColor));
    setPalette(colours);
    setFont(ToQFont(FormFont, logicalDpiY()));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Ex5->setFont(ToQFont(Ex5Font, logicalDpiY()));

    auto* row = new QHBoxLayout(this);
    for (QWidget* control : std::initializer_list<QWidget*> { Panel1, MaskEdit1, MaskEdit2, Ex0, Ex1, Ex2, Ex3, Ex5 })
        row->addWidget(control);
    row->addStretch();

    connect(Ex0, &QPushButton::clicked, this, &TForm1::Ex0Click);
    connect(Ex1, &QPushButton::clicked, this, &TForm1::Ex1Click);
    connect(Ex2, &QPushButton::clicked, this, &TForm1::Ex2Click);
    connect(Ex3, &QPushButton::clicked, this, &TForm1::Ex3Click);
    connect(Ex5, &QPushButton::clicked, this, &TForm1::Ex5Click);
}

void TForm1::Ex0Click() { Browse(Ex0Script(Inputs())); }
void TForm1::Ex1Click() { Browse(Ex1Script(Inputs())); }
void TForm1::Ex2Click() { Browse(Ex2Script(Inputs())); }
void TForm1::Ex3Click() { Browse(Ex3Script(Inputs())); }
void TForm1::Ex5Click() { Browse(ManualScript(Inputs())); }

// The caption is this window's title, which the examples put into their AUTOSIZE line so the
// browse window is placed under this window.
ExampleInputs TForm1::Inputs() const
{
    return { FromQString(MaskEdit1->text()), FromQString(MaskEdit2->text()), FromQString(windowTitle()), FormColor,
        FormFont, Ex5Font };
}

} // namespace Demodeck
