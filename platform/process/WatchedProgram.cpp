#include "WatchedProgram.h"

#include "FileError.h"
#include "WindowsPath.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace {

namespace fs = std::filesystem;

void WaitForChild(pid_t child, int* status)
{
    while (::waitpid(child, status, 0) < 0 && errno == EINTR) {
    }
}

[[noreturn]] void NotStarted(const fs::path& program, int error)
{
    throw std::runtime_error("Cannot start " + FileNameText(program) + ": " + ErrorText(error));
}

} // namespace

void StartProgramRemovingFile(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& file)
{
    // Everything the children use is made before the first fork: a child of a process with threads may
    // only make calls that are safe in a signal handler.
    const std::string programName = program.string();
    const std::string fileName = file.string();
    const std::string folderName = file.parent_path().string();
    std::vector<char*> argv{const_cast<char*>(programName.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The program's start tells through this pipe: closed by its exec, or given the errno of a failure.
    int started[2];
    if (::pipe2(started, O_CLOEXEC) != 0)
        NotStarted(program, errno);
    const pid_t first = ::fork();
    if (first < 0) {
        const int error = errno;
        ::close(started[0]);
        ::close(started[1]);
        NotStarted(program, error);
    }
    if (first == 0) {
        // The first child leaves the watcher behind and ends, so nobody here waits for the watcher.
        ::close(started[0]);
        const pid_t watcher = ::fork();
        if (watcher != 0)
            ::_exit(watcher < 0 ? 1 : 0);
        // Away from the terminal's signals; with the signals a program expects.
        ::setsid();
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        ::sigaction(SIGCHLD, &plain, nullptr);
        ::sigaction(SIGPIPE, &plain, nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::execve(argv[0], argv.data(), environ);
            const int error = errno;
            [[maybe_unused]] const ssize_t told = ::write(started[1], &error, sizeof error);
            ::_exit(127);
        }
        if (child < 0) {
            const int error = errno;
            [[maybe_unused]] const ssize_t told = ::write(started[1], &error, sizeof error);
        }
        ::close(started[1]);
        if (child > 0)
            WaitForChild(child, nullptr);
        ::unlink(fileName.c_str());
        ::rmdir(folderName.c_str());
        ::_exit(0);
    }

    ::close(started[1]);
    int status = 0;
    WaitForChild(first, &status);
    int error = 0;
    ssize_t told = 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        while ((told = ::read(started[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
    } else {
        error = EAGAIN; // no watcher: nothing was started
        told = sizeof error;
    }
    ::close(started[0]);
    if (told > 0)
        NotStarted(program, error);
}
