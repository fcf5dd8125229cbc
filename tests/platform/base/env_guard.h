// An environment variable set for one scope.
#pragma once

#include <cstdlib>
#include <string>

// Sets (or, with nullptr, removes) a variable and puts the old state back at the end of the scope.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value)
        : m_name(name), m_had(getenv(name) != nullptr), m_old(m_had ? getenv(name) : "") {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    std::string m_name;
    bool m_had;
    std::string m_old;
};
