/*
 * Reads the text list of sounds into entries and refuses it at the first bad line. A line loses
 * its comment, is split at whitespace and is then checked field by field, with the file and line
 * put in front of the fault. Options stay as text in the entry; the numeric ones are parsed once
 * here as a check and again when Number is called during synthesis. A wave name is not checked
 * here.
 */
#include "tools/soundgen/SoundManifest.h"

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace soundgen {

namespace {

// Each kind needs its branch in Synthesise, or the sound comes out silent. An option the
// generators read has to be in kOptions, or no manifest can set it.
const std::set<std::string> kKinds = {"tone", "sweep", "noise", "hit", "chime", "loop", "music"};
const std::set<std::string> kOptions = {"freq", "to", "wave", "volume", "seed", "tempo", "root", "noise"};

// Accepts relative paths of plain characters: "Sounds/SE/Hammer" passes, "a//b" and "a/../b" do
// not. The trailing slash needs its own test because getline yields no empty last part for it.
bool safePath(const std::string& p) {
    if (p.empty() || p.front() == '/' || p.back() == '/') return false;
    for (char c : p)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' || c == '.'))
            return false;
    std::istringstream parts(p);
    for (std::string part; std::getline(parts, part, '/');)
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

// std::stod stops at the first character it can't use, so the count it consumed is compared with
// the length to refuse "12px". Text without a number, or out of range, makes it throw, which also
// becomes false.
bool parseNumber(const std::string& s, double& out) {
    try {
        size_t n = 0;
        out = std::stod(s, &n);
        return n == s.size();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// The fallback stands in only for an absent option; a malformed one throws.
double SoundEntry::Number(const std::string& name, double fallback) const {
    auto it = options.find(name);
    if (it == options.end()) return fallback;
    double v = 0;
    if (!parseNumber(it->second, v))
        throw ManifestError("line " + std::to_string(line) + ": option " + name +
                            " is not a number: " + it->second);
    return v;
}

// An option written with nothing after the '=' counts as present and gives "", not the fallback.
std::string SoundEntry::Text(const std::string& name, const std::string& fallback) const {
    auto it = options.find(name);
    return it == options.end() ? fallback : it->second;
}

std::vector<SoundEntry> ReadManifest(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw ManifestError(file + ": cannot be opened");
    std::vector<SoundEntry> out;
    std::set<std::string> seen;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        // Always throws, so the code after a check may rely on it having passed.
        auto fail = [&](const std::string& what) {
            throw ManifestError(file + ":" + std::to_string(line) + ": " + what);
        };
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        SoundEntry s;
        s.line = line;
        std::string seconds;
        // Blank and comment-only lines are skipped but still counted, which keeps the reported
        // numbers right.
        if (!(words >> s.path)) continue;
        if (!(words >> s.kind >> seconds)) fail("expected: path kind seconds [name=value ...]");
        if (!safePath(s.path)) fail("unsafe or malformed path '" + s.path + "'");
        if (!seen.insert(s.path).second) fail("'" + s.path + "' is listed twice");
        if (!kKinds.count(s.kind))
            fail("unknown kind '" + s.kind + "' (tone, sweep, noise, hit, chime, loop, music)");
        if (!parseNumber(seconds, s.seconds) || s.seconds <= 0 || s.seconds > 60)
            fail("seconds must be a number above 0 and at most 60, got '" + seconds + "'");
        for (std::string opt; words >> opt;) {
            auto eq = opt.find('=');
            // Splits at the first '=', so the value may hold more of them. A repeated option
            // overwrites the earlier one.
            if (eq == std::string::npos || eq == 0) fail("expected name=value, got '" + opt + "'");
            std::string name = opt.substr(0, eq);
            if (!kOptions.count(name)) fail("unknown option '" + name + "'");
            s.options[name] = opt.substr(eq + 1);
        }
        try {
            // Check the numeric options now, so that the error names the line.
            for (const char* n : {"freq", "to", "volume", "seed", "tempo", "root", "noise"}) s.Number(n, 0);
        } catch (const ManifestError& e) {
            fail(e.what());
        }
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace soundgen
