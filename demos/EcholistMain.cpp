// The demonstration callee: started by the browse window with the current row's cells as arguments.
#include "EcholistForm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Read the cells before Qt sees them: it would take a cell such as "-platform" or "-style" for one of
    // its own options and drop it, or fail on it. Qt gets the program's path alone.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);

    Echolist::TForm1 form(arguments);
    form.show();
    return application.exec();
}
