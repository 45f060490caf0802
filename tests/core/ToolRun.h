#pragma once
// Runs one of the build-time tools beside the test binaries and keeps what it printed.
#include <cstdio>
#include <string>

namespace tool_test {

struct ToolRun {
    int status;          ///< as pclose returns it; -1 when the tool could not be started
    std::string output;  ///< standard output and error together
};

inline ToolRun RunTool(const std::string& tool, const std::string& args) {
    std::string command = std::string(ZOMBIE_BINARY_DIR) + "/" + tool + " " + args + " 2>&1";
    ToolRun r{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) r.output += buffer;
    r.status = pclose(pipe);
    return r;
}

}  // namespace tool_test
