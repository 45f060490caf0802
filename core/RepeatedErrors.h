#pragma once
// Errors of the steps a component runs every frame. A step that throws is logged the first time, with its
// owner and step; the same error again is only counted (reported at 10, 100, 1000 ... repeats and when the
// owner goes), and the owner's other steps of the frame still run.
#include <exception>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Log.h"

class RepeatedErrors {
public:
    explicit RepeatedErrors(std::string owner) : owner_(std::move(owner)) {}
    ~RepeatedErrors() {
        for (const auto& [what, count] : counts_)
            if (count > 1) eng::LogError(owner_, ": ", what, " (", count, " times in all)");
    }
    RepeatedErrors(const RepeatedErrors&) = delete;
    RepeatedErrors& operator=(const RepeatedErrors&) = delete;

    /// Runs step; an exception from it is logged or counted, never passed on.
    template <class F>
    void Run(const char* step, F&& f) {
        try {
            std::forward<F>(f)();
        } catch (const std::exception& e) {
            note(std::string(step) + ": " + e.what());
        } catch (...) {
            note(std::string(step) + ": an unknown exception");
        }
    }

    /// How often that error ("step: message") happened so far.
    long Count(const std::string& what) const {
        auto it = counts_.find(what);
        return it == counts_.end() ? 0 : it->second;
    }

private:
    void note(const std::string& what) {
        long n = ++counts_[what];
        if (n == 1)
            eng::LogError(owner_, ": ", what, " (repeats are counted, not logged)");
        else if (isPowerOf10(n))
            eng::LogError(owner_, ": ", what, " (", n, " times so far)");
    }
    static bool isPowerOf10(long n) {
        while (n >= 10 && n % 10 == 0) n /= 10;
        return n == 1;
    }

    std::string owner_;
    std::map<std::string, long> counts_;
};
