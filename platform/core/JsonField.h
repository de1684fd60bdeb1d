// Reads the fields of one JSON object into typed values, each with the range the game can use.
// - A missing field keeps the value it had (the built-in default) and says nothing.
// - A field of the wrong type or outside its range keeps the default too, and logs one error
//   line that names the file, the field, the value, the allowed range and the value used:
//     assets: level_scene.json: field 'obstacles[0].prewarm' must be an integer from 0 to 100,
//     not 2147483647; using 12
// - Values are shown only when they are numbers (or short lists of numbers): a text in the wrong
//   place may be a secret, so it is named by its type.
// Reads never throw, so the web build (no exceptions) uses the same code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace swell {

// Parses `text` as one JSON object. On failure returns false and sets `error` to "not valid
// JSON (error at byte N)" or "not a JSON object"; the text itself is never quoted.
bool ParseJsonObject(std::string_view text, nlohmann::json& out, std::string& error);

// Where `text` stops being JSON: the byte and the parser's own message ("parse error at line L,
// column C: ..."), which may quote the text near the error. Empty message when it is JSON.
struct JsonSyntaxError {
    size_t byte = 0;
    std::string message;
};
JsonSyntaxError FindJsonSyntaxError(std::string_view text);

class JsonFields {
public:
    // `origin` starts every error line ("assets: level_scene.json"); `where` is put before
    // each field's name ("obstacles[2].").
    JsonFields(const nlohmann::json& object, std::string origin, std::string where = {});
    // For readers that refuse a whole file on the first bad field: nothing is logged, and the
    // first error line (without the value used) is kept for FirstError().
    static JsonFields Refusing(const nlohmann::json& object, std::string origin, std::string where = {});

    // Each returns true when the field was there and taken.
    bool Read(std::string_view key, float& out, float min, float max);
    bool Read(std::string_view key, int& out, int min, int max);
    bool Read(std::string_view key, uint32_t& out, uint32_t min, uint32_t max);
    bool Read(std::string_view key, bool& out);
    bool Read(std::string_view key, std::string& out, size_t maxLength = 256);
    // A list of at most `maxCount` numbers, each from min to max.
    bool Read(std::string_view key, std::vector<float>& out, float min, float max, size_t maxCount);
    // Exactly three numbers, each from min to max (a position or a turn).
    bool Read(std::string_view key, float (&out)[3], float min, float max);

    // The field, for readers of nested values; null when it is missing.
    const nlohmann::json* Find(std::string_view key) const;
    // One error line about a field: "<origin>: field '<where><key>' <what>".
    void Complain(std::string_view key, std::string_view what);
    // The same, adding "; using <used>" unless the reader refuses the file.
    void Complain(std::string_view key, std::string_view what, std::string_view used);
    int Errors() const { return errors_; }
    const std::string& FirstError() const { return first_; }

private:
    const nlohmann::json& object_;
    std::string origin_;
    std::string where_;
    int errors_ = 0;
    bool refusing_ = false;
    std::string first_;
};

// How a value is shown in an error line: numbers as written, anything else by its type.
std::string DescribeJsonValue(const nlohmann::json& value);
std::string FormatNumber(double value);

}  // namespace swell
