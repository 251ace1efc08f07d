#pragma once
// One environment variable set (or unset) for the life of a test, and given back as it was afterwards.
#include <cstdlib>
#include <optional>
#include <string>

class EnvironmentInForce {
public:
    EnvironmentInForce(std::string name, const std::optional<std::string>& value) : name_(std::move(name))
    {
        if (const char* before = std::getenv(name_.c_str()))
            before_ = before;
        if (value)
            ::setenv(name_.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ~EnvironmentInForce()
    {
        if (before_)
            ::setenv(name_.c_str(), before_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    EnvironmentInForce(const EnvironmentInForce&) = delete;
    EnvironmentInForce& operator=(const EnvironmentInForce&) = delete;

private:
    std::string name_;
    std::optional<std::string> before_;
};
