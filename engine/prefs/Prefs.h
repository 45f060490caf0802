#pragma once
// The player's persistent key-value store: int, float and text values by key, kept in one JSON file.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace eng {

/// Values live in memory; only Save writes them to the file. Changes made after the last Save are lost when
/// the game stops without saving (a crash, a kill, a power cut). Any string is a key, the empty one included.
/// A key holds one value of one type: setting another type replaces it, and reading it as another type gives
/// the fallback. Main thread only.
class Prefs {
public:
    /// Loads the file at once. A missing file gives an empty store. A corrupt or unreadable file is logged
    /// with its path, renamed to "<file>.corrupt-YYYYMMDD-HHMMSS" (local time) and the store starts empty.
    explicit Prefs(std::filesystem::path file);
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;

    /// Keys and texts must be valid UTF-8; anything else is refused with a logged error (the key keeps its
    /// old value), since the file could not hold it.
    void SetInt(const std::string& key, int v);
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, const std::string& v);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    /// Writes every value to the file atomically: a crash at any moment leaves the old or the new file whole.
    /// False, with a logged error, when the file cannot be written; the values stay in memory.
    bool Save();

    const std::filesystem::path& file() const { return file_; }

    /// The process-wide store used by game code. The engine sets it at start; when nothing was set, the first
    /// call opens Device::DataFolder()/"prefs.json".
    static Prefs& Instance();
    /// Replaces the process-wide store (null: the next Instance() opens the default file again).
    static void SetInstance(std::unique_ptr<Prefs> prefs);

private:
    using Value = std::variant<int, float, std::string>;

    void load();
    void set(const std::string& key, Value v);
    template <class T>
    const T* find(const std::string& key) const;
    /// Renames the bad file out of the way; false when it is still in place. outcome says what happened.
    bool moveAside(std::string& outcome);

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    /// A bad file that could not be moved aside: Save retries the move and refuses to replace it otherwise.
    bool keepBadFile_ = false;
};

}  // namespace eng
