/*
 * Keeps typed values under string keys in memory and stores them as one JSON file, putting keeping
 * the player's data ahead of saving. The constructor reads the file through readInto, which
 * repairs what it can, drops bad entries one by one and has the original moved or copied aside;
 * getters and setters then touch only memory, and nothing reaches the file until Save. known_
 * holds the text last read or written, so Save can notice a foreign change, while pendingAside_
 * marks a file that must be put aside before it is overwritten. damaged_ carries unreadable values
 * from the read to the next save.
 */
#include "engine/prefs/Prefs.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include <cerrno>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
// Floats as float, so the file holds the shortest text that reads back as the same float ("0.1", not
// "0.10000000149011612").
using Json =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;
using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value>;

// The file: {"format": 1, "int": {key: n}, "float": {key: x}, "string": {key: "text"}}. JSON has no NaN or
// infinities, so those floats are written as these texts.
constexpr int kFormat = 1;
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";

/// The key as a JSON string literal, safe to log whatever bytes it holds.
std::string quoted(const std::string& s) {
    // The replace handler puts U+FFFD for bad bytes where the default one would throw, so a log
    // line about a bad key cannot itself fail.
    return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Leans on the library's strict default: dump() throws type_error for a string that is not UTF-8,
// which is also what would make Save fail.
bool isUtf8(const std::string& s) {
    try {
        (void)Json(s).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

Json floatToJson(float v) {
    if (std::isnan(v)) return kNaN;
    if (std::isinf(v)) return v > 0 ? kInfinity : kMinusInfinity;
    return v;
}

std::optional<Value> floatFromJson(const Json& j) {
    // Integers count too, so 3 in the "float" section reads as 3.0. Texts other than the three
    // constants are refused.
    if (j.is_number()) return j.get<float>();
    if (!j.is_string()) return std::nullopt;
    const auto& s = j.get_ref<const std::string&>();
    if (s == kNaN) return std::numeric_limits<float>::quiet_NaN();
    if (s == kInfinity) return std::numeric_limits<float>::infinity();
    if (s == kMinusInfinity) return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

std::optional<Value> intFromJson(const Json& j) {
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // as well, so they must be handled first. Otherwise 18446744073709551615 would turn into -1
    // and pass the range test below.
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    // A number with a fraction or exponent, such as 3.0, is a float to the parser and is refused.
    // Of the rest, -2147483648 is still accepted and -2147483649 is not.
    if (!j.is_number_integer()) return std::nullopt;
    auto i = j.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
}

std::optional<Value> stringFromJson(const Json& j) {
    if (!j.is_string()) return std::nullopt;
    return j.get<std::string>();
}

// Bytes that are not UTF-8 become U+FFFD, so that the rest of the file still parses; the number replaced.
constexpr const char* kReplacement = "\xEF\xBF\xBD";
// Checks one sequence at a time and, at a bad one, replaces just its first byte before trying
// again at the next. For "a", 0xFF, "b" the result is "a", U+FFFD, "b" and the count is 1; a
// three-byte character cut after two bytes gives two replacements.
size_t repairUtf8(std::string& text) {
    std::string out;
    size_t replaced = 0;
    auto cont = [&](size_t i) {
        return i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    };
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The length follows from the lead byte. Stray continuation bytes, 0xC0 and 0xC1 (which
        // could only start overlong forms) and bytes from 0xF5 up get 0 and count as bad.
        size_t n = c < 0x80                   ? 1
                   : (c >= 0xC2 && c <= 0xDF) ? 2
                   : (c >= 0xE0 && c <= 0xEF) ? 3
                   : (c >= 0xF0 && c <= 0xF4) ? 4
                                              : 0;
        bool ok = n > 0;
        for (size_t k = 1; ok && k < n; ++k) ok = cont(i + k);
        if (ok && n >= 3) {  // no overlong forms, surrogates or code points above U+10FFFF
            // The second byte is known to exist, since cont() has checked it. E0 80 80 is an
            // overlong form, ED A0 80 the surrogate U+D800, and F4 90 starts a code point past the
            // limit.
            unsigned char d = static_cast<unsigned char>(text[i + 1]);
            if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d > 0x9F) || (c == 0xF0 && d < 0x90) ||
                (c == 0xF4 && d > 0x8F))
                ok = false;
        }
        if (!ok) {
            // Nothing is copied until the first bad byte; from there on out holds the good part so
            // far and the good sequences that follow are appended. Clean text is left untouched.
            if (replaced == 0) out.assign(text, 0, i);
            out += kReplacement;
            ++replaced;
            ++i;
            continue;
        }
        if (replaced > 0) out.append(text, i, n);
        i += n;
    }
    if (replaced > 0) text = std::move(out);
    return replaced;
}

// The DOM parser, stopping at the first error with its place instead of throwing. A value nested deeper
// than kMaxJsonDepth is read as null, so that only its key is lost and nothing walks the deep text.
struct ParseStop : nlohmann::detail::json_sax_dom_parser<Json> {
    using Dom = nlohmann::detail::json_sax_dom_parser<Json>;
    // The methods below hide the base's, which are not virtual. This works because sax_parse is a
    // template on the handler's type and so calls these directly.
    explicit ParseStop(Json& j) : json_sax_dom_parser(j, false) {}
    // Going past the limit returns true without telling the base, so the parser reads on while the
    // DOM gets nothing from the deep part. depth goes up in either case, which keeps it in step
    // with the closing calls.
    bool start_object(std::size_t n) { return ++depth > kMaxJsonDepth || Dom::start_object(n); }
    bool start_array(std::size_t n) { return ++depth > kMaxJsonDepth || Dom::start_array(n); }
    bool end_object() { return close() || Dom::end_object(); }
    bool end_array() { return close() || Dom::end_array(); }
    bool key(std::string& k) { return cut() || Dom::key(k); }
    bool null() { return cut() || Dom::null(); }
    bool boolean(bool v) { return cut() || Dom::boolean(v); }
    bool number_integer(std::int64_t v) { return cut() || Dom::number_integer(v); }
    bool number_unsigned(std::uint64_t v) { return cut() || Dom::number_unsigned(v); }
    bool number_float(float v, const std::string& s) { return cut() || Dom::number_float(v, s); }
    bool string(std::string& v) { return cut() || Dom::string(v); }
    bool binary(Json::binary_t& v) { return cut() || Dom::binary(v); }
    /// True inside a value that is cut.
    bool cut() const { return depth > kMaxJsonDepth; }
    /// Closes a level; true when it was cut (the outermost cut level leaves a null in its place).
    bool close() {
        if (!cut()) {
            --depth;
            return false;
        }
        // With the limit D, an inner level closing from D+2 to D+1 adds nothing. The one closing
        // from D+1 to D puts the null where the whole value belongs, since its key was passed on
        // before the cut.
        if (--depth == kMaxJsonDepth) {
            (void)Dom::null();
            anyCut = true;
        }
        return true;
    }
    int depth = 0;
    bool anyCut = false;  ///< a value was cut to null somewhere
    // Returning false stops the parser. The place, token and id are kept because parseJson needs
    // them to find and replace a number that overflowed.
    bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& e) {
        position = at;
        lastToken = token;
        id = e.id;
        message = e.what();
        return false;
    }
    std::size_t position = 0;
    std::string lastToken, message;
    int id = 0;
};

/// Parses text; a number too large for its type (which the parser cannot hold) becomes null, so that only
/// its key is lost; so does a value nested too deep (cut set). The reason it is not JSON otherwise ("" on
/// success).
std::string parseJson(std::string text, Json& doc, bool& cut) {
    constexpr int kNumberOverflow = 406;
    // A parse stops at the first number that overflows, so each round mends one and starts again.
    // The limit of 256 bounds this work; one more such number and the text is reported as not
    // JSON.
    for (int repairs = 0;; ++repairs) {
        // An aborted parse leaves a partly filled document, so each round starts with an empty
        // one.
        doc = Json();
        ParseStop sax(doc);
        if (Json::sax_parse(text, &sax)) {
            cut = sax.anyCut;
            return "";
        }
        const std::string& token = sax.lastToken;
        size_t at = sax.position;
        // The position counts the bytes read, so the token should end just there; the comparison
        // confirms it before anything is changed. In {"a":1e999} the position is 10 and the token
        // five bytes long, so bytes 5 to 9 become null and the text reads {"a":null}.
        if (sax.id != kNumberOverflow || repairs >= 256 || at < token.size() || at > text.size() ||
            text.compare(at - token.size(), token.size(), token) != 0)
            return sax.message;
        text.replace(at - token.size(), token.size(), "null");
    }
}

struct Parsed {
    /// Why the file is not the store's format at all ("" when it is).
    std::string notTheFormat;
    /// One line per dropped entry, naming its key.
    std::vector<std::string> dropped;
    /// Entries dropped for their value: (section, key) -> the value's JSON text.
    std::map<std::pair<std::string, std::string>, std::string> damaged;
};

/// Reads the store's values from text into out, dropping each bad entry.
Parsed parseFile(std::string text, Values& out) {
    Parsed r;
    const bool repaired = repairUtf8(text) > 0;
    // U+FFFD may also be genuine text in the file, so it counts as damage only when this read has
    // put in replacements.
    auto damaged = [&](const std::string& s) {
        return repaired && s.find(kReplacement) != std::string::npos;
    };
    Json doc;
    bool cut = false;
    if (std::string why = parseJson(std::move(text), doc, cut); !why.empty()) {
        r.notTheFormat = why;
        return r;
    }
    // From here on the tests go from the whole file to the section to the key. The first two
    // failures reject the file; later ones cost only the part they concern.
    if (!doc.is_object()) {
        r.notTheFormat = "not a JSON object";
        return r;
    }
    auto format = doc.find("format");
    // is_number_integer also turns down 1.0 and "1", so only a whole-number format is compared.
    if (format == doc.end() || !format->is_number_integer() || *format != kFormat) {
        r.notTheFormat = "missing or unknown \"format\" (expected 1)";
        return r;
    }
    for (const auto& [name, section] : doc.items()) {
        if (name == "format") continue;
        if (name != "int" && name != "float" && name != "string") {
            r.dropped.push_back("the unknown member " + quoted(name));
            continue;
        }
        if (!section.is_object()) {
            r.dropped.push_back("every " + name + " value (" + quoted(name) + " is not an object)");
            continue;
        }
        for (const auto& [key, j] : section.items()) {
            // The key's real bytes are gone after the repair, so the entry cannot be written back
            // under its own name. It is not added to r.damaged and survives only in the file put
            // aside.
            if (damaged(key)) {
                r.dropped.push_back("the key " + quoted(key) + ": not valid UTF-8");
                continue;
            }
            // In {"int": {"lives": "three"}} intFromJson finds a text and returns nothing, so
            // "lives" is dropped from the values and its JSON text is kept in r.damaged under
            // ("int", "lives"). A number that overflowed arrives as null and fails here too.
            auto v = name == "int" ? intFromJson(j) : name == "float" ? floatFromJson(j) : stringFromJson(j);
            if (!v) {
                r.dropped.push_back("the key " + quoted(key) + ": no valid " + name + " value (" +
                                    JsonExcerpt(j, 40) + ")");
                // Written back as it was; a value cut for its depth is not what was read (the copy kept
                // aside holds it).
                if (!cut) r.damaged[{name, key}] = j.dump(-1, ' ', false, Json::error_handler_t::replace);
                continue;
            }
            // Unlike a damaged key, a damaged text is still stored; the line in dropped is there
            // so that the original file gets copied.
            if (const auto* s = std::get_if<std::string>(&*v); s && damaged(*s))
                r.dropped.push_back("the bytes that are not UTF-8 in the text of the key " + quoted(key) +
                                    " (each read as U+FFFD; the rest of the text is kept)");
            // The sections share one map of values, so a key in both "int" and "float" clashes
            // here. Neither type can be preferred, so the value already stored is removed as well.
            if (!out.emplace(key, std::move(*v)).second) {
                out.erase(key);
                r.damaged.erase({"int", key});
                r.damaged.erase({"float", key});
                r.damaged.erase({"string", key});
                r.dropped.push_back("the key " + quoted(key) + ": stored twice with different types");
            }
        }
    }
    return r;
}

// Finds keys written twice in one object (the parser keeps the last value silently).
struct DuplicateKeys : nlohmann::json_sax<Json> {
    // A stack with one entry per open object or array. Objects hold the keys seen so far; arrays
    // need an entry too, so that each closing call pops the right one.
    std::vector<std::optional<std::set<std::string>>> open;  // nothing for an array
    std::vector<std::string> path;
    std::vector<std::string> found;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        open.emplace_back(std::set<std::string>());
        return true;
    }
    bool key(string_t& k) override {
        // A key can only come inside an object, so open.back() holds a set here. In {"int": {"a":
        // 1, "a": 2}} the second "a" fails to insert at depth 2 and is reported as int "a"; at
        // other depths the name has no section in front.
        if (!open.back()->insert(k).second)
            found.push_back((open.size() == 2 && !path.empty() ? path.front() + " " : std::string()) +
                            eng::quoted(k));
        // Remembers the latest top-level key, which names the section for the keys one level down.
        if (open.size() == 1) path.assign(1, k);
        return true;
    }
    bool end_object() override {
        open.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        open.emplace_back();
        return true;
    }
    bool end_array() override {
        open.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

/// "section key" of every key stored twice (the last value is the one read).
std::vector<std::string> duplicateKeys(const std::string& text) {
    DuplicateKeys sax;
    (void)Json::sax_parse(text, &sax);
    return sax.found;
}

// A static inside a function is built at the first call, so the store can be reached while other
// globals are still being set up.
std::unique_ptr<Prefs>& instance() {
    static std::unique_ptr<Prefs> p;
    return p;
}
}  // namespace

Prefs::Prefs(fs::path file) : file_(std::move(file)) {
    Device::RemoveStaleTemporaries(file_);
    // Remembered for Save: values that began empty because the file could not be read must not
    // replace what it holds.
    unreadAtStart_ = !readInto(values_);
}

// There are three outcomes: true with text for a file that was read, true without text when there
// is none, and false with a reason in why. Callers must tell the last two apart, since a missing
// file may be written and an unreadable one may not.
bool Prefs::readNow(std::optional<std::string>& text, std::string& why) const {
    text.reset();
    std::error_code ec;
    auto status = fs::status(file_, ec);
    // Tested before ec, because looking up a missing file can set an error code as well.
    if (status.type() == fs::file_type::not_found) return true;
    if (ec)
        why = ec.message();
    else if (!fs::is_regular_file(status))
        why = "it is not a regular file";
    else if (!(text = Device::ReadFile(file_)))
        why = std::generic_category().message(errno ? errno : EIO);
    return text.has_value();
}

// Returns false only when the file is there but cannot be read. A corrupt file gives true with no
// values, because once it is put aside saving may go on.
bool Prefs::readInto(Values& out) {
    out.clear();
    damaged_.clear();
    std::optional<std::string> text;
    std::string unreadable;
    if (!readNow(text, unreadable)) {
        // unread_ keeps a repeated failure from filling the log, while savingProblem_ is set
        // afresh each time.
        if (!unread_)
            LogError("the prefs file ", file_.string(), " cannot be read (", unreadable,
                     "); it is left as it is and nothing is saved over it");
        unread_ = true;
        savingProblem_ = "セーブできません: " + file_.string() + " を読めません (" + unreadable + ")";
        return false;
    }
    unread_ = false;
    savingProblem_.clear();
    known_ = text;
    if (!text) return true;  // a first run

    // The duplicate search needs repaired text, as the parser would stop at bad UTF-8. parseFile
    // gets the original because it must know for itself whether a repair took place.
    std::string repaired = *text;
    repairUtf8(repaired);
    std::vector<std::string> twice = duplicateKeys(repaired);
    Parsed parsed = parseFile(*text, out);
    // A duplicate counts as a dropped entry even though its last value is used, so the file with
    // both values is copied aside.
    if (parsed.notTheFormat.empty())
        for (const auto& key : twice)
            parsed.dropped.push_back("the first value of the key " + key + " (stored twice)");
    damaged_ = std::move(parsed.damaged);
    // A file that is not the store's format is moved away whole. One with some bad entries is
    // copied and stays in place, so its good values remain on disk until the next save.
    if (!parsed.notTheFormat.empty()) {
        out.clear();
        damaged_.clear();
        pendingAside_ = Aside::Move;
    } else if (!parsed.dropped.empty()) {
        pendingAside_ = Aside::Copy;
    } else {
        return true;
    }
    for (const auto& d : parsed.dropped) LogWarning("the prefs file ", file_.string(), ": dropped ", d);
    std::string outcome;
    // On failure pendingAside_ stays set; Save then tries again and writes nothing until it
    // succeeds.
    if (putAside(outcome)) {
        // After a move there is no file at this path, and known_ has to say so, or it would
        // describe a text that is no longer there.
        if (pendingAside_ == Aside::Move) known_.reset();
        pendingAside_ = Aside::None;
    }
    if (!parsed.notTheFormat.empty())
        LogError("the prefs file ", file_.string(), " is corrupt: ", parsed.notTheFormat, "; ", outcome,
                 "; the prefs start empty");
    else
        LogWarning("the prefs file ", file_.string(), " had ", parsed.dropped.size(),
                   " damaged entries; every other value is kept; ", outcome);
    return true;
}

// Looks for an earlier copy with the same bytes, returning an empty path when there is none.
// Without it, a file that stays damaged and unsaved would gain one more copy at every start.
fs::path Prefs::keptAlready() const {
    std::optional<std::string> now = Device::ReadFile(file_);
    if (!now) return {};
    const std::string prefix = file_.filename().string() + ".corrupt-";
    std::error_code ec;
    // A bare file name has an empty parent path, which cannot be listed, so the current folder is
    // named instead.
    fs::path folder = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind(prefix, 0) != 0 || !it->is_regular_file(ec)) continue;
        // The cheap size test comes first, so only files of equal length are read and compared.
        if (it->file_size(ec) != now->size()) continue;
        if (Device::ReadFile(it->path()) == now) return it->path();
    }
    return {};
}

// pendingAside_ must be Copy or Move when this is called, since anything but Copy renames the
// file. It is left for the caller to reset, and outcome is filled on success and failure alike for
// the log.
bool Prefs::putAside(std::string& outcome) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path base = file_;
    base += std::string(".corrupt-") + stamp;
    // Never replace an earlier bad file moved aside within the same second.
    fs::path aside = base;
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as a taken
    // name. The second file of the same second ends in -2, the next in -3.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        aside = base;
        aside += "-" + std::to_string(n);
    }
    if (pendingAside_ == Aside::Copy) {
        if (auto same = keptAlready(); !same.empty()) {  // a value still damaged, run after run
            outcome = "the original is kept as " + same.string() + " already";
            return true;
        }
        // With copy_options::none an existing target is an error and is not overwritten, should
        // the name be taken after the loop above.
        fs::copy_file(file_, aside, fs::copy_options::none, ec);
    } else {
        fs::rename(file_, aside, ec);
    }
    if (ec) {
        outcome =
            "it cannot be kept as " + aside.string() + " (" + ec.message() + ") and will not be saved over";
        return false;
    }
    outcome = (pendingAside_ == Aside::Copy ? "the original is kept as " : "it is kept as ") + aside.string();
    return true;
}

// Gives nullptr for a missing key and for a value of another type, so the getters treat both
// alike: after SetFloat("x", 1.5), GetInt("x", 7) returns 7. The pointer holds only until that
// entry is changed or erased.
template <class T>
const T* Prefs::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int Prefs::GetInt(const std::string& key, int fallback) const {
    const int* v = find<int>(key);
    return v ? *v : fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) const {
    const float* v = find<float>(key);
    return v ? *v : fallback;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
    const std::string* v = find<std::string>(key);
    return v ? *v : fallback;
}

// Bad UTF-8 is refused here, with the old value kept, because in Save a single such text would
// make the whole document fail to be written.
void Prefs::set(const std::string& key, Value v) {
    if (!isUtf8(key)) {
        LogError("prefs: refused the key ", quoted(key), ": not valid UTF-8");
        return;
    }
    if (const auto* s = std::get_if<std::string>(&v); s && !isUtf8(*s)) {
        LogError("prefs: refused the text for the key ", quoted(key), ": not valid UTF-8");
        return;
    }
    // Otherwise Save would write the old damaged text beside the new value when the two belong to
    // different sections.
    forgetDamaged(key);
    // Replaces the value whatever its type was, so a key has one type at a time.
    values_.insert_or_assign(key, std::move(v));
}

void Prefs::SetInt(const std::string& key, int v) { set(key, v); }
void Prefs::SetFloat(const std::string& key, float v) { set(key, v); }
void Prefs::SetString(const std::string& key, const std::string& v) { set(key, v); }

// True for a value of any type, but false for a key that is present only in damaged_; IsDamaged
// answers for those.
bool Prefs::HasKey(const std::string& key) const { return values_.count(key) != 0; }
void Prefs::DeleteKey(const std::string& key) {
    // Without this the next Save would write the damaged text back and the deleted key would
    // return to the file.
    forgetDamaged(key);
    values_.erase(key);
}
void Prefs::DeleteAll() {
    damaged_.clear();
    values_.clear();
}

void Prefs::forgetDamaged(const std::string& key) {
    for (const char* section : {"int", "float", "string"}) damaged_.erase({section, key});
}

// Lets a caller tell a key that was never stored from one whose value could not be read. Keys
// dropped for having two types are not reported here.
bool Prefs::IsDamaged(const std::string& key) const {
    for (const char* section : {"int", "float", "string"})
        if (damaged_.count({section, key})) return true;
    return false;
}

void Prefs::KeepAsideBeforeSaving(const std::string& why) {
    // With no known file there is nothing to keep, and an aside already pending must not be
    // changed, as a Move would turn into a Copy.
    if (pendingAside_ != Aside::None || !known_) return;
    LogInfo("the prefs file ", file_.string(), ": ", why,
            "; the file is copied aside before it is saved over");
    pendingAside_ = Aside::Copy;
}

// The order matters: look at the file on disk, refuse if it must not be replaced, put it aside if
// it is pending or has changed, and only then build and write the new text. A return of false
// leaves the values in memory, so a later call can try again.
bool Prefs::Save() {
    std::optional<std::string> onDisk;
    std::string why;
    // Reads the file again at each save, since it may have changed or become unreadable since the
    // last look.
    if (!readNow(onDisk, why)) {
        if (!unread_)
            LogError("prefs not saved: the prefs file ", file_.string(), " cannot be read (", why,
                     "); it is not saved over unread");
        unread_ = true;
        savingProblem_ = "セーブできません: " + file_.string() + " を読めません (" + why + ")";
        return false;
    }
    unread_ = false;
    // If the file is gone by now there is nothing to lose, and the save goes on.
    if (unreadAtStart_ && onDisk) {
        // This run's values rest on an empty store, not on what the file holds: laying them over it would
        // lose the progress it keeps.
        if (!refusedForTheRun_)
            LogError("prefs not saved: the prefs file ", file_.string(),
                     " could not be read when the game started and reads now; it is kept as it is and "
                     "this run saves nothing over it (restart the game to go on from it)");
        // Limits the log to one line; each further Save in this state is still refused.
        refusedForTheRun_ = true;
        savingProblem_ = "セーブしません: 起動時に読めなかった " + file_.string() +
                         " が読めるようになりました。ゲームを再起動すると続きから遊べます";
        return false;
    }
    // Compares whole texts. Something else has written the file, so its content is copied before
    // it is replaced; a file that has vanished needs no copy.
    if (onDisk != known_ && onDisk && pendingAside_ == Aside::None) {
        LogWarning("the prefs file ", file_.string(), " changed since the game read it");
        pendingAside_ = Aside::Copy;
    }
    if (pendingAside_ != Aside::None) {
        std::string outcome;
        if (!putAside(outcome)) {
            LogError("prefs not saved: the bad prefs file ", file_.string(), " is in the way; ", outcome);
            savingProblem_ = "セーブできません: " + file_.string() + " を退避できません";
            return false;
        }
        LogWarning("the bad prefs file ", file_.string(), " was in the way of saving; ", outcome);
        pendingAside_ = Aside::None;
    }
    // Made as objects from the start, so that a section without values is written as {}. A null in
    // its place would be reported as damage at the next read.
    Json ints = Json::object(), floats = Json::object(), strings = Json::object();
    for (const auto& [key, v] : values_) {
        if (const int* i = std::get_if<int>(&v))
            ints[key] = *i;
        else if (const float* f = std::get_if<float>(&v))
            floats[key] = floatToJson(*f);
        else
            strings[key] = std::get<std::string>(v);
    }
    // Comes after the live values, so that a value set in the meantime wins. The "three" found
    // under "int" for "lives" goes back there unchanged, and a later run can still find it.
    for (const auto& [where, raw] : damaged_) {
        Json& section = where.first == "int" ? ints : where.first == "float" ? floats : strings;
        if (!section.contains(where.second)) section[where.second] = Json::parse(raw, nullptr, false);
    }
    Json doc = {{"format", kFormat},
                {"int", std::move(ints)},
                {"float", std::move(floats)},
                {"string", std::move(strings)}};
    std::string text;
    try {
        // Indents with one tab per level. The text is finished in memory first, so an error here
        // leaves the file untouched.
        text = doc.dump(1, '\t') + "\n";
    } catch (const Json::exception& e) {  // the setters refuse what could throw here
        LogError("prefs not saved to ", file_.string(), ": ", e.what());
        return false;
    }
    std::string error;
    // On failure known_ keeps the old text, so the next Save still compares the disk with what was
    // last read or written.
    if (!Device::WriteFileAtomic(file_, text, &error)) {
        savingProblem_ = "セーブできません: " + error;
        return false;
    }
    // Without this the next Save would take its own output for a foreign change and copy it aside.
    known_ = std::move(text);
    unreadAtStart_ = false;  // the file is this run's own now
    savingProblem_.clear();
    return true;
}

// Makes the store on first use unless SetInstance has already provided one.
Prefs& Prefs::Instance() {
    auto& p = instance();
    if (!p) p = std::make_unique<Prefs>(Device::DataFolder() / "prefs.json");
    return *p;
}

// Destroys the previous store without saving it, so references from Instance() must not be used
// afterwards. After a nullptr the next Instance() reads the default file anew.
void Prefs::SetInstance(std::unique_ptr<Prefs> prefs) { instance() = std::move(prefs); }

}  // namespace eng
