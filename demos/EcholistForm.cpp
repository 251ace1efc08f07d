/*
 * Shows the start-up arguments in a list, filled once at construction.
 */
#include "EcholistForm.h"

#include <QListWidget>

namespace Echolist {

TForm1::TForm1(const QStringList& Arguments, QWidget* Parent)
    : QWidget(Parent)
    , ListBox1(new QListWidget(this))
{
    setWindowTitle("Form1");
    resize(316, 272);
    ListBox1->setGeometry(8, 8, 281, 217);
    FormCreate(Arguments);
}

void TForm1::FormCreate(const QStringList& Arguments)
{
    ListBox1->clear();
    // mid(1) skips the program's own path; only the passed cells show.
    ListBox1->addItems(Arguments.mid(1));
}

} // namespace Echolist
