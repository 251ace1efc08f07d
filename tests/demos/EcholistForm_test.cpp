#include "EcholistForm.h"
#include "EventLoop.h"

#include <QApplication>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "EcholistForm_test";
    static char* argv[] = { name, nullptr };
    static QApplication application(argc, argv);
}

QStringList ListLines(const QStringList& arguments)
{
    Echolist::TForm1 form(arguments);
    QStringList lines;
    for (int i = 0; i < form.ListBox1->count(); ++i)
        lines << form.ListBox1->item(i)->text();
    return lines;
}

TEST(EcholistForm, ListsEachArgumentButTheProgramsPath)
{
    EnsureApplication();
    EXPECT_EQ(ListLines({ "/demo/Echolist" }), QStringList());
    // An empty cell arrives as one blank; a cell with blanks inside stays one line.
    const QStringList cells = { "A", " ", "B and C", QString::fromUtf8("가나"), "-platform", "x" };
    EXPECT_EQ(ListLines(QStringList { "/demo/Echolist" } + cells), cells);
}

// Whether the running process Pid has a library whose path holds Name mapped.
bool HasLibraryLoaded(qint64 pid, const std::string& name)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(name) != std::string::npos)
            return true;
    return false;
}

// Qt takes "-platform" for its own option: the program must not hand the cells to it. Had it done so,
// Qt would look for the cell's platform and end the program; given only its path, Qt loads the
// platform the environment names and the program runs on, showing its list.
TEST(EcholistProgram, CellsThatLookLikeQtOptionsDoNotStopIt)
{
    EnsureApplication();
    QProcess echolist;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    echolist.setProcessEnvironment(environment);
    echolist.start(ECHOLIST_PROGRAM, { "-platform", "no-such-platform" });
    ASSERT_TRUE(echolist.waitForStarted());
    const qint64 pid = echolist.processId();
    WaitFor([&] { return echolist.state() != QProcess::Running || HasLibraryLoaded(pid, "libqoffscreen"); }, 30000);
    EXPECT_EQ(echolist.state(), QProcess::Running) << echolist.readAllStandardError().toStdString();
    EXPECT_TRUE(HasLibraryLoaded(pid, "libqoffscreen"));
    echolist.kill();
    echolist.waitForFinished();
}

} // namespace
