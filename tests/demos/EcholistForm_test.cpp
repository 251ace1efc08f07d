#include "EcholistForm.h"

#include <QApplication>
#include <QListWidget>
#include <QProcess>

#include <gtest/gtest.h>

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

// Qt takes "-platform" for its own option: the program must not hand the cells to it.
TEST(EcholistProgram, CellsThatLookLikeQtOptionsDoNotStopIt)
{
    EnsureApplication();
    QProcess echolist;
    echolist.start(ECHOLIST_PROGRAM, { "-platform", "no-such-platform" });
    ASSERT_TRUE(echolist.waitForStarted());
    EXPECT_FALSE(echolist.waitForFinished(1500)) << echolist.readAllStandardError().toStdString();
    echolist.kill();
    echolist.waitForFinished();
}

} // namespace
