#pragma once
#include <cstdlib>
#include <ctime>
#include <string>

namespace testing_support {

// Runs a case in a fixed time zone (a POSIX TZ text such as "CST-8") and puts the process's zone back
// when it goes, so that server dates read the same on every machine.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) saved_ = old, had_ = true;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (had_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::string saved_;
    bool had_ = false;
};

}  // namespace testing_support
