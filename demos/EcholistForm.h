#pragma once
// The demonstration callee's window: lists the arguments the program was started with, one a line.
#include <QStringList>
#include <QWidget>

class QListWidget;

namespace Echolist {

class TForm1 : public QWidget {
public:
    // Arguments as the process got them, its own path first.
    explicit TForm1(const QStringList& Arguments, QWidget* Parent = nullptr);

    QListWidget* ListBox1;

private:
    void FormCreate(const QStringList& Arguments);
};

} // namespace Echolist
