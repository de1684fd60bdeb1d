/*
 * Turns argv into a CommandLine through one table, which also yields the usage text.
 * ParseCommandLine walks the arguments left to right, looks each up by exact name, fetches a value
 * if the entry takes one and hands it to the entry's apply function, which checks the text and
 * stores it. The readers say only what is wrong with the value; the parser puts the flag's name in
 * front. Parsing stops at the first fault, and a value flag given twice keeps the later value.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <type_traits>

namespace swell {

namespace {

// A whole number in [lo, hi], digits only (a minus sign only where lo < 0): no spaces, no
// sign tricks, no wrap-around.
template <class T>
bool ReadWhole(std::string_view text, T lo, T hi, T& out, std::string& error) {
    using Wide = std::conditional_t<std::is_signed_v<T>, long long, unsigned long long>;
    const std::string range = "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    bool negative = false;
    // Where lo is 0 or more the minus stays in digits and fails the check below; strtoull would
    // otherwise accept "-1" and wrap it to the largest value.
    if constexpr (std::is_signed_v<T>) negative = !text.empty() && text[0] == '-' && lo < 0;
    const std::string_view digits = negative ? text.substr(1) : text;
    // Twenty digits are enough for the largest uint64_t, 18446744073709551615; an empty text or a
    // lone minus has no digits and fails here.
    bool ok = !digits.empty() && digits.size() <= 20;
    for (char c : digits) ok = ok && c >= '0' && c <= '9';
    Wide v = 0;
    if (ok) {
        const std::string s(text);
        errno = 0;
        char* end = nullptr;
        v = std::is_signed_v<T> ? Wide(std::strtoll(s.c_str(), &end, 10)) : Wide(std::strtoull(s.c_str(), &end, 10));
        // Compared in the wide type before narrowing: --frames 3000000000 is above 10000000 and
        // refused, not squeezed into an int first. errno catches what overflows even the wide
        // type.
        ok = errno == 0 && v >= Wide(lo) && v <= Wide(hi);
    }
    if (!ok) {
        error = "'" + std::string(text) + "' is not " + range;
        return false;
    }
    out = T(v);
    return true;
}

// A frame time in seconds. Below a millisecond the clock's float time stops moving on long
// runs; above 1/3 s the engine cuts frames to 1/3 s anyway.
constexpr double kMinFrameSeconds = 0.001, kMaxFrameSeconds = 1.0 / 3.0;

// Seconds from `lo` to `hi`; `what` names the range in the error ("a frame time").
bool ReadSecondsIn(std::string_view text, double lo, double hi, const char* what, float& out, std::string& error) {
    const std::string s(text);
    char* end = nullptr;
    errno = 0;
    // strtod skips leading spaces, so they are turned away first; NAN stands for unreadable text,
    // which also covers a typed "nan".
    const double v = s.empty() || std::isspace(static_cast<unsigned char>(s[0])) ? NAN : std::strtod(s.c_str(), &end);
    // *end is the first character strtod didn't use: "0.5s" stops at the s and is refused.
    if (std::isnan(v) || !end || *end) {
        error = "'" + s + "' is not a number of seconds";
        return false;
    }
    // An infinity, typed or from a number too large for a double, gets past the checks above and
    // is refused here.
    if (!(v >= lo && v <= hi)) {
        char range[96];
        // Three digits print the frame limit of 1/3 as 0.333, while the test uses the exact bound,
        // so 0.3333 is accepted.
        std::snprintf(range, sizeof range, "%s from %g to %.3g seconds", what, lo, hi);
        error = "'" + s + "' is out of range: " + range;
        return false;
    }
    out = float(v);
    return true;
}

bool ReadFrameSeconds(std::string_view text, float& out, std::string& error) {
    return ReadSecondsIn(text, kMinFrameSeconds, kMaxFrameSeconds, "a frame time", out, error);
}

bool ReadSeconds(std::string_view text, double lo, double hi, float& out, std::string& error) {
    return ReadSecondsIn(text, lo, hi, "a time", out, error);
}

bool ReadText(std::string_view text, std::string& out, std::string& error) {
    // An empty text field in CommandLine means the flag wasn't given, so --data "" is refused
    // rather than read as the default.
    if (text.empty()) {
        error = "the value is empty";
        return false;
    }
    out = std::string(text);
    return true;
}

bool SetMode(CommandLine& c, RunMode mode, std::string& error) {
    // Window doubles as "no mode chosen yet", so the first mode flag goes through, repeating it
    // passes, and a different second one fails.
    if (c.mode != RunMode::Window && c.mode != mode) {
        error = "only one of --headless, --screenshot and --has-window may be given";
        return false;
    }
    c.mode = mode;
    return true;
}

// One row of the table. With a null value the parser takes no further argument and apply gets an
// empty string. apply is a plain function pointer, so the lambdas in the table can't capture and
// reach the result only through c.
struct Flag {
    const char* name;
    const char* value;   // what it takes, for the usage text; null: takes none
    const char* help;
    bool (*apply)(CommandLine& c, std::string_view value, std::string& error);
};

// clang-format off
const Flag kFlags[] = {
    {"--headless",   nullptr,   "play without a window with the seeded bot, printing one line per level",
        [](CommandLine& c, std::string_view, std::string& e) { return SetMode(c, RunMode::Headless, e); }},
    {"--screenshot", "FILE",    "render the level offscreen and write a PNG",
        [](CommandLine& c, std::string_view v, std::string& e) { return SetMode(c, RunMode::Screenshot, e) && ReadText(v, c.screenshot, e); }},
    {"--has-window", nullptr,   "exit status 0 when this build can open a window",
        [](CommandLine& c, std::string_view, std::string& e) { return SetMode(c, RunMode::HasWindow, e); }},
    {"--levels",     "N",       "levels to play headless (default 5)",
        [](CommandLine& c, std::string_view v, std::string& e) { return ReadWhole(v, 0, 1000000, c.runner.levels, e); }},
    {"--seed",       "S",       "seed of the game's and the bot's random numbers (default 1)",
        [](CommandLine& c, std::string_view v, std::string& e) { return ReadWhole<uint64_t>(v, 0, UINT64_MAX, c.runner.seed, e); }},
    {"--dt",         "SECONDS", "frame time of a headless run, 0.001 to 0.333 (default 1/60)",
        [](CommandLine& c, std::string_view v, std::string& e) { return ReadFrameSeconds(v, c.runner.frameSeconds, e); }},
    {"--frames",     "N",       "frames to play: after the start tap for --screenshot, in all for the window",
        [](CommandLine& c, std::string_view v, std::string& e) { return ReadWhole(v, 0, 10000000, c.frames, e); }},
    {"--data",       "DIR",     "data folder (progress store, analytics); one game at a time per folder",
        [](CommandLine& c, std::string_view v, std::string& e) { return ReadText(v, c.dataDir, e); }},
    {"--assets",     "DIR",     "the game's asset folder (default: found next to the executable)",
        [](CommandLine& c, std::string_view v, std::string& e) { return ReadText(v, c.assetsDir, e); }},
    {"--tap",        "CONTROL", "with --screenshot: tap this control first (e.g. SettingsButton, PauseButton)",
        [](CommandLine& c, std::string_view v, std::string& e) { return ReadText(v, c.tap, e); }},
    {"--wait",       "SECONDS", "with --screenshot: more time on the screen before the tap, 0 to 60",
        [](CommandLine& c, std::string_view v, std::string& e) { return ReadSeconds(v, 0, 60, c.waitSeconds, e); }},
    {"--leave-consent", nullptr, "with --screenshot: leave the consent pop-up unanswered and picture it",
        [](CommandLine& c, std::string_view, std::string&) { return c.leaveConsent = true; }},
    {"--after-hit",  nullptr,   "with --screenshot: keep the frame just after the first obstacle hit",
        [](CommandLine& c, std::string_view, std::string&) { return c.afterHit = true; }},
    {"--audio-out",  "FILE.wav", "with --headless: render the run's sound into this WAV file",
        [](CommandLine& c, std::string_view v, std::string& e) { return ReadText(v, c.audioOut, e); }},
    {"--stats",      nullptr,   "show the draw-call overlay",
        [](CommandLine& c, std::string_view, std::string&) { return c.stats = true; }},
    {"--adaptive-quality", nullptr, "in the window: render scale and particle budget follow the frame time",
        [](CommandLine& c, std::string_view, std::string&) { return c.adaptiveQuality = true; }},
    {"--log-level",  "LEVEL",   "what the log prints: error, warning (default), info or debug",
        [](CommandLine& c, std::string_view v, std::string& e) {
            // ParseLogLevel returns only yes or no, so the message is written here; a new level
            // needs adding to this text and to the help above.
            if (ParseLogLevel(v, c.logLevel)) return true;
            e = "'" + std::string(v) + "' is not one of error, warning, info, debug";
            return false; }},
};
// clang-format on

const Flag* FindFlag(std::string_view name) {
    // Only the whole name matches: --seed=5 or a shortened --head finds nothing and is reported as
    // unknown.
    for (const Flag& f : kFlags)
        if (name == f.name) return &f;
    return nullptr;
}

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] ? argv[i] : "";
        const Flag* flag = FindFlag(arg);
        if (!flag) {
            error = arg.rfind("--", 0) == 0 ? "unknown flag '" + std::string(arg) + "'"
                                            : "unexpected argument '" + std::string(arg) + "' (flags begin with --)";
            return false;
        }
        std::string_view value;
        if (flag->value) {
            // A following argument that is itself a known flag counts as a missing value: --data
            // --seed 3 reports --data instead of using a folder called --seed. Other text starting
            // with a dash is taken, so --wait -1 reaches the range check.
            if (i + 1 >= argc || FindFlag(argv[i + 1] ? argv[i + 1] : "")) {
                error = std::string(flag->name) + " needs a value (" + flag->value + ")";
                return false;
            }
            value = argv[++i] ? argv[i] : "";
        }
        std::string why;
        if (!flag->apply(out, value, why)) {
            error = std::string(flag->name) + ": " + why;
            return false;
        }
    }
    return true;
}

std::string UsageText() {
    std::string s =
        "usage: swell [flags]                       the game in a window\n"
        "       swell --headless [flags]            the game without a window, played by a bot\n"
        "       swell --screenshot FILE [flags]     one frame of the level as a PNG\n"
        "flags:\n";
    for (const Flag& f : kFlags) {
        std::string left = std::string("  ") + f.name + (f.value ? std::string(" ") + f.value : std::string());
        // Help starts at column 24, or one space after a longer left part, so the two never run
        // together.
        left.resize(std::max<size_t>(left.size() + 1, 24), ' ');
        s += left + f.help + "\n";
    }
    return s;
}

}  // namespace swell
