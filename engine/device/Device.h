#pragma once
// Device services: the player's data folder, files within it, opening URLs, reachability.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

enum class NetworkReachability { NotReachable = 0, ViaCarrier = 1, ViaLocalArea = 2 };

class Device {
public:
    /// The writable data folder: --data-dir, else $XDG_DATA_HOME/zombie, else ~/.local/share/zombie.
    /// Created when missing.
    static const std::filesystem::path& DataFolder();
    static void SetDataFolder(const std::filesystem::path& dir);
    /// The read-only assets folder (beside the program, or --assets).
    static const std::filesystem::path& AssetsFolder();
    static void SetAssetsFolder(const std::filesystem::path& dir);

    static bool FileExists(const std::filesystem::path& path);
    /// Last write time in ms since the epoch; nullopt when the file does not exist.
    static std::optional<int64_t> LastWriteTimeMs(const std::filesystem::path& path);
    /// Whole file as bytes; nullopt when it cannot be read.
    static std::optional<std::string> ReadFile(const std::filesystem::path& path);
    /// Writes through a temporary file, fsync and rename, so readers see the old or the new file whole.
    static bool WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes,
                                std::string* error = nullptr);
    /// Removes the temporary files WriteFileAtomic left beside path when a write was stopped midway (a
    /// kill, a power cut): "<name>.tmp-<pid>-<n>" of processes no longer running (another copy of the game
    /// may be writing right now). Each removal is logged.
    static void RemoveStaleTemporaries(const std::filesystem::path& path);

    /// Opens a URL with xdg-open (argument vector, no shell). Only http(s) URLs are opened. False when it
    /// could not be (not http(s), no xdg-open, or xdg-open found no browser within a moment).
    static bool OpenURL(const std::string& url);
    /// Headless runs record the URL instead of opening it.
    static void SetOpenUrlEnabled(bool enabled);
    static const std::string& LastOpenedURL();

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);
};

}  // namespace eng
