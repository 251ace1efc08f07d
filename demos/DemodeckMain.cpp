// The demonstration client. Run it from its own folder: the examples name their data files and the
// callee relative to the current folder.
#include "DemodeckForm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    Demodeck::TForm1 form;
    form.show();
    return application.exec();
}
