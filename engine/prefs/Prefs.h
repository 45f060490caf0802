#pragma once
// The player's persistent key-value store: int, float and text values by key, kept in one JSON file.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace eng {

/// Values live in memory; only Save writes them to the file. Changes made after the last Save are lost when
/// the game stops without saving (a crash, a kill, a power cut). Any string is a key, the empty one included.
/// A key holds one value of one type: setting another type replaces it, and reading it as another type gives
/// the fallback. Main thread only.
class Prefs {
public:
    /// Loads the file at once. A missing file gives an empty store. A damaged value (a wrong type, a number
    /// out of range, a key that is not UTF-8) drops only its key, with a warning naming it, and stays in the
    /// file as it was until the key is set or deleted; bytes that are not UTF-8 inside a text become U+FFFD
    /// and the rest of the text is kept; a key stored twice keeps its last value, with a warning. The
    /// untouched file is then copied to "<file>.corrupt-YYYYMMDD-HHMMSS" (local time). A file that is not the
    /// store's format at all is renamed to that name and the store starts empty. A file that cannot be read
    /// (permissions, a folder in its place) is left alone: the store starts empty, SavingProblem says why,
    /// and this run never saves over it, even once it reads again (this run's values rest on an empty store,
    /// not on what the file holds); it saves again only when the file is gone. Temporary files left by a
    /// save that was stopped midway are removed.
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
    /// A file that changed since this store last read or wrote it (replaced by hand, say) is copied aside
    /// first. False, with a logged error, when the file cannot be written, cannot be read first, or was
    /// unreadable when the store opened; the values stay in memory.
    bool Save();

    /// Whether the file held a value for key that could not be read (dropped at load, kept in the file as it
    /// was until the key is set or deleted).
    bool IsDamaged(const std::string& key) const;
    /// Asks for the file as it is now to be copied aside before the next Save replaces it (a value read
    /// back by the game turned out to be damaged); why names the key for the log.
    void KeepAsideBeforeSaving(const std::string& why);

    const std::filesystem::path& file() const { return file_; }

    /// Why the values are not being kept ("" while the file reads and the last Save worked): one sentence
    /// naming the file, for the player. Changes while the Save fails stay in memory for the next Save.
    const std::string& SavingProblem() const { return savingProblem_; }
    /// False when nothing more is saved this run whatever the player does (the file did not read at start
    /// and reads now: restarting the game picks it up).
    bool SavesWhenPossible() const { return !refusedForTheRun_; }

    /// The process-wide store used by game code. The engine sets it at start; when nothing was set, the first
    /// call opens Device::DataFolder()/"prefs.json".
    static Prefs& Instance();
    /// Replaces the process-wide store (null: the next Instance() opens the default file again).
    static void SetInstance(std::unique_ptr<Prefs> prefs);

private:
    using Value = std::variant<int, float, std::string>;

    /// What to do with the original file before it may be replaced.
    enum class Aside { None, Move, Copy };

    /// Reads the file into out; false when it cannot be read (out is then empty).
    bool readInto(std::map<std::string, Value>& out);
    /// The file's text now: nothing when it is absent; false (why set) when it cannot be read.
    bool readNow(std::optional<std::string>& text, std::string& why) const;
    void set(const std::string& key, Value v);
    void forgetDamaged(const std::string& key);
    template <class T>
    const T* find(const std::string& key) const;
    /// Moves or copies the bad file aside as pendingAside_ asks; false when that failed. outcome says
    /// what happened.
    bool putAside(std::string& outcome);
    /// An aside copy holding exactly the file's text now (empty when none).
    std::filesystem::path keptAlready() const;

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    /// Entries dropped at load, (section, key) -> their JSON text, written back as they were.
    std::map<std::pair<std::string, std::string>, std::string> damaged_;
    /// The bad file still to be moved or copied aside: Save retries and refuses to replace it otherwise.
    Aside pendingAside_ = Aside::None;
    /// The file's text as this store last read or wrote it (nothing: there was no file).
    std::optional<std::string> known_;
    /// The file could not be read when the store opened: nothing is saved over it this run.
    bool unreadAtStart_ = false;
    bool unread_ = false;
    bool refusedForTheRun_ = false;
    std::string savingProblem_;
};

}  // namespace eng
