#pragma once
// What the benchmarks share: keeping a measurement on one core, running a program of its own as a
// measurement (its time and its peak memory, as a whole program), and medians of rounds.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

// Keeps the measurement on the core the program starts on.
inline void StayOnOneCore()
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    CPU_SET(static_cast<unsigned>(::sched_getcpu()), &cpus);
    ::sched_setaffinity(0, sizeof cpus, &cpus);
}

// One run of a program: its time from start to exit, its processor time, its peak resident memory and
// what it wrote on its standard output.
struct ProgramRun {
    double Seconds = 0;
    double ProcessorSeconds = 0;
    double PeakMiB = 0;
    std::string Output;
};

// Runs Arguments[0] with Arguments, the environment with Settings added ("NAME=value"), in Folder (the
// current one when empty), and waits for it; a program that fails or outlives an hour is an error.
inline ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& settings = {},
                             const std::filesystem::path& folder = {})
{
    std::vector<std::string> environment(settings);
    for (char** setting = environ; *setting != nullptr; ++setting)
        environment.emplace_back(*setting);
    const auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> list;
        for (std::string& text : texts)
            list.push_back(text.data());
        list.push_back(nullptr);
        return list;
    };
    std::vector<std::string> argumentTexts(arguments);
    std::vector<char*> argv = pointers(argumentTexts);
    std::vector<char*> envp = pointers(environment);
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe");
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("cannot start " + arguments[0]);
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        if (!folder.empty() && ::chdir(folder.c_str()) != 0)
            ::_exit(127);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(output[1]);
    ProgramRun run;
    char buffer[4096];
    for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;)
        run.Output.append(buffer, static_cast<std::size_t>(got));
    ::close(output[0]);
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t ended = ::wait4(child, &status, WNOHANG, &usage);
        if (ended == child)
            break;
        if (std::chrono::steady_clock::now() - start > std::chrono::hours(1)) {
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            throw std::runtime_error(arguments[0] + " took longer than an hour");
        }
        ::usleep(1000);
    }
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    run.ProcessorSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.PeakMiB = static_cast<double>(usage.ru_maxrss) / 1024; // kilobytes on Linux
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " failed");
    return run;
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Figures of measurements taken in rounds, by name: their median and spread.
class Rounds {
public:
    void Add(const std::string& name, double value) { values_[name].push_back(value); }
    const std::vector<double>& Of(const std::string& name) const { return values_.at(name); }
    double MedianOf(const std::string& name) const { return Median(Of(name)); }
    // "median (lowest-highest)"
    std::string Spread(const std::string& name, const char* format = "%.2f") const
    {
        const auto [low, high] = std::ranges::minmax(Of(name));
        char text[128];
        const std::string pattern = std::string(format) + " (" + format + "-" + format + ")";
        std::snprintf(text, sizeof text, pattern.c_str(), MedianOf(name), low, high);
        return text;
    }

private:
    std::map<std::string, std::vector<double>> values_;
};
