/*
 * Provides file and desktop services on a POSIX system: folders, whole-file reads, atomic
 * replacement of files and opening web addresses. The folders, the last URL and the switches live
 * in file-scope state without a lock. WriteFileAtomic names its temporary files by process id and
 * serial number, and RemoveStaleTemporaries parses those names to find leftovers, so both must
 * keep to one format.
 */
#include "engine/device/Device.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

extern char** environ;

namespace eng {
namespace fs = std::filesystem;

namespace {
// A static inside a function is built on first use, so the path can be used while other files'
// globals are still being initialised.
fs::path& dataFolder() {
    static fs::path p;
    return p;
}
fs::path& assetsFolder() {
    static fs::path p;
    return p;
}
bool g_openUrl = true;
std::string g_lastUrl;
NetworkReachability g_reach = NetworkReachability::ViaLocalArea;

fs::path defaultDataFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "zombie";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/zombie";
    return fs::current_path() / "zombie-data";
}
}  // namespace

const fs::path& Device::DataFolder() {
    // The default folder is created on first use, so calling SetDataFolder earlier avoids creating
    // it.
    if (dataFolder().empty()) SetDataFolder(defaultDataFolder());
    return dataFolder();
}

void Device::SetDataFolder(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) LogError("cannot create the data folder ", dir.string(), ": ", ec.message());
    // The path is kept even when creating the folder failed.
    dataFolder() = dir;
}

const fs::path& Device::AssetsFolder() { return assetsFolder(); }
void Device::SetAssetsFolder(const fs::path& dir) { assetsFolder() = dir; }

bool Device::FileExists(const fs::path& path) {
    std::error_code ec;
    // With the error code overload, a missing path gives false instead of an exception; so does a
    // directory.
    return fs::is_regular_file(path, ec);
}

std::optional<int64_t> Device::LastWriteTimeMs(const fs::path& path) {
    std::error_code ec;
    auto t = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    // file_clock may count from another epoch, so the time is converted before it is counted from
    // the Unix epoch.
    auto sys = std::chrono::file_clock::to_sys(t);
    return std::chrono::duration_cast<std::chrono::milliseconds>(sys.time_since_epoch()).count();
}

std::optional<std::string> Device::ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    // An empty file sets failbit on s and not badbit on in, so it returns an empty string and not
    // nullopt.
    if (in.bad()) return std::nullopt;
    return s.str();
}

void Device::RemoveStaleTemporaries(const fs::path& path) {
    std::error_code ec;
    const std::string prefix = path.filename().string() + ".tmp-";
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0 || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        // For a.json.tmp-812-3, with a.json as the target, rest is "812-3" and the process id is
        // 812. Names of another shape are left alone.
        std::string rest = name.substr(prefix.size());
        size_t dash = rest.find('-');
        if (dash == std::string::npos || dash == 0 ||
            rest.find_first_not_of("0123456789-") != std::string::npos)
            continue;
        long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
        // Signal 0 delivers nothing; success means that another process with this id exists, and
        // its file is kept. Our own id is not spared, so this must not run while this process is
        // writing the same path.
        if (pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) == 0) continue;
        std::error_code rm;
        if (fs::remove(it->path(), rm))
            LogInfo("removed ", it->path().string(), ", left by a write that was stopped");
        else if (rm)
            LogWarning("cannot remove ", it->path().string(), ": ", rm.message());
    }
}

bool Device::WriteFileAtomic(const fs::path& path, const std::string& bytes, std::string* error) {
    // errno is taken where the call failed: the clean-up after it may change it.
    auto fail = [&](const std::string& what, int err) {
        std::string msg = what + " " + path.string() + ": " + std::generic_category().message(err);
        if (error) *error = msg;
        LogError(msg);
        return false;
    };
    // A temporary file of its own for each write: with one shared name, two writers of the same file (two
    // threads, or two copies of the game on one data folder) write into one temporary file, and the first
    // rename publishes what the other is still writing.
    static std::atomic<unsigned> serial{0};
    fs::path tmp;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        tmp = path;
        tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        // O_EXCL makes open fail when the name is taken, and the loop then tries the next serial
        // number. Other errors end it at once.
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail("cannot create a temporary file for", errno);
    auto abandon = [&](const char* what) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(what, err);
    };
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so done advances by what was accepted and the
        // loop sends the rest. An interrupted call is repeated.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write");
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file.
    if (::fsync(fd) != 0) return abandon("cannot flush");
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail("cannot write", err);
    }
    // The temporary file sits in the target's folder, so the rename replaces the target in one
    // step and readers see either the old content or the new.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail("cannot replace", err);
    }
    // Make the rename itself durable.
    int dfd = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    // A failure from here on is not reported, since the new file is already in place.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool Device::OpenURL(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        LogWarning("refusing to open a URL that is not http(s): ", url);
        return false;
    }
    // Stored before the launch, so LastOpenedURL returns it even when the launch fails; a refused
    // URL is not stored.
    g_lastUrl = url;
    if (!g_openUrl) {
        LogInfo("open URL (recorded): ", url);
        return true;
    }
    pid_t pid;
    // The URL is passed as an argument of its own, so no shell command line is built from it here.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    // posix_spawnp returns the error number itself, which is why rc and not errno goes to
    // strerror.
    if (rc != 0) {
        LogWarning("cannot start xdg-open for ", url, ": ", std::strerror(rc));
        return false;
    }
    // xdg-open hands the address to the browser and returns quickly; when it finds none it fails just as
    // quickly. Waiting a moment tells the two apart (one still running has found its browser).
    for (int i = 0; i < 20; ++i) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child is still running.
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
            LogWarning("no browser opened ", url, " (xdg-open ended with status ",
                       WIFEXITED(status) ? WEXITSTATUS(status) : -1, ")");
            return false;
        }
        // The exit status cannot be had, for instance because the child was already reaped, so the
        // launch counts as a success.
        if (done < 0) return true;
        usleep(20000);
    }
    return true;
}

void Device::SetOpenUrlEnabled(bool enabled) { g_openUrl = enabled; }
const std::string& Device::LastOpenedURL() { return g_lastUrl; }

NetworkReachability Device::internetReachability() { return g_reach; }
void Device::SetInternetReachability(NetworkReachability r) { g_reach = r; }

}  // namespace eng
