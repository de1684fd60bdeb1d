/*
 * Checks JSON text and copies the fields of one object into typed variables, each tested for type
 * and against its limits. A Read finds the field, checks the whole value and only then writes to
 * out, so a refused value leaves out untouched. Refusals go through Complain, which counts them
 * and either logs the line or, in a refusing reader, keeps the first. Parsing runs without
 * exceptions; text that fails is parsed a second time to find where.
 */
#include "platform/core/JsonField.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/Log.h"

namespace swell {
namespace {

using nlohmann::json;

// Keeps the first syntax error; the parser reports it without throwing.
class ErrorOnlySax final : public nlohmann::json_sax<json> {
public:
    JsonSyntaxError error;
    // Returning true here and in the other value callbacks tells the parser to go on; the values
    // are dropped, so this pass builds no document.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        error = {position, ex.what()};
        return false;
    }
};

std::string Article(const json& v) {
    switch (v.type()) {
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        case json::value_t::string: return "a string";
        case json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case json::value_t::null: return "null";
        default: return "a value of another kind";
    }
}

template <class Int>
bool ReadInteger(JsonFields& fields, const json* j, std::string_view key, Int& out, int64_t min, int64_t max) {
    if (!j) return false;
    bool ok = false;
    int64_t value = 0;
    // Unsigned must be tested first: is_number_integer is also true for unsigned values, and
    // 18446744073709551615 read as int64_t would turn into -1 and pass a range such as -5 to 5. A
    // float such as 3.0 enters neither branch and is refused.
    if (j->is_number_unsigned()) {
        const uint64_t u = j->get<uint64_t>();
        // A negative min cast to uint64_t would be huge (-5 becomes 18446744073709551611) and
        // would refuse 3, so the lower test is skipped when min is zero or below.
        ok = u <= uint64_t(max) && (min <= 0 || u >= uint64_t(min));
        value = ok ? int64_t(u) : 0;
    } else if (j->is_number_integer()) {
        value = j->get<int64_t>();
        ok = value >= min && value <= max;
    }
    if (!ok) {
        fields.Complain(key, "must be an integer from " + std::to_string(min) + " to " + std::to_string(max) + ", not " +
                                 DescribeJsonValue(*j), std::to_string(out));
        return false;
    }
    out = Int(value);
    return true;
}

// Compared as the float the game keeps: 0.1 in a file is the float 0.1, not below it.
bool InRange(const json& v, float min, float max) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // Negated so that NaN fails as well as anything too large for a float, such as 1e39;
    // converting that to float would be undefined.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
    // 0.1f is about 0.1000000015, so the double 0.1 would fall below a min of 0.1f if it were
    // compared before this conversion.
    const float f = float(d);
    return f >= min && f <= max;
}

std::string Range(float min, float max) { return "from " + FormatNumber(min) + " to " + FormatNumber(max); }

std::string List(const float* values, size_t n) {
    std::string s = "[";
    for (size_t i = 0; i < n; ++i) s += (i ? ", " : "") + FormatNumber(values[i]);
    return s + "]";
}

}  // namespace

std::string FormatNumber(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", value);   // as many digits as a float holds
    return buf;
}

std::string DescribeJsonValue(const json& value) {
    if (value.is_number()) return value.dump();
    // [1, 2] is shown as written, while [1, "x"], an empty list or one of nine numbers gives only
    // its size, such as "an array of 2".
    if (value.is_array() && !value.empty() && value.size() <= 8) {
        bool numbers = true;
        for (const json& v : value) numbers = numbers && v.is_number();
        if (numbers) return value.dump();
    }
    if (value.is_array()) return "an array of " + std::to_string(value.size());
    return Article(value);
}

JsonSyntaxError FindJsonSyntaxError(std::string_view text) {
    ErrorOnlySax sax;
    json::sax_parse(text.begin(), text.end(), &sax);
    return sax.error;
}

bool ParseJsonObject(std::string_view text, json& out, std::string& error) {
    out = json::parse(text.begin(), text.end(), nullptr, false);
    if (out.is_discarded()) {
        error = "not valid JSON (error at byte " + std::to_string(FindJsonSyntaxError(text).byte) + ")";
        out = json();
        return false;
    }
    if (!out.is_object()) {
        error = "not a JSON object";
        out = json();
        return false;
    }
    return true;
}

// The object is held by reference, not copied: it must outlive the reader and the pointers Find
// returns.
JsonFields::JsonFields(const json& object, std::string origin, std::string where)
    : object_(object), origin_(std::move(origin)), where_(std::move(where)) {}

const json* JsonFields::Find(std::string_view key) const {
    // Anything but an object acts as one without fields, so each Read returns false and reports
    // nothing.
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(key);
    // A field present with the value null is still found, so a Read refuses it as a wrong type
    // instead of passing over it as missing.
    return it == object_.end() ? nullptr : &*it;
}

JsonFields JsonFields::Refusing(const json& object, std::string origin, std::string where) {
    JsonFields f(object, std::move(origin), std::move(where));
    f.refusing_ = true;
    return f;
}

void JsonFields::Complain(std::string_view key, std::string_view what) {
    // Counted in both modes, so Errors() shows a failure even when nothing is logged.
    ++errors_;
    const std::string line = origin_ + ": field '" + where_ + std::string(key) + "' " + std::string(what);
    if (!refusing_) Log::Error(line);
    else if (first_.empty()) first_ = line;
}

void JsonFields::Complain(std::string_view key, std::string_view what, std::string_view used) {
    Complain(key, refusing_ ? std::string(what) : std::string(what) + "; using " + std::string(used));
}

bool JsonFields::Read(std::string_view key, float& out, float min, float max) {
    const json* j = Find(key);
    if (!j) return false;
    if (!InRange(*j, min, max)) {
        Complain(key, "must be a number " + Range(min, max) + ", not " + DescribeJsonValue(*j), FormatNumber(out));
        return false;
    }
    // The same conversion that InRange tested, so what is stored lies within min and max.
    out = float(j->get<double>());
    return true;
}

bool JsonFields::Read(std::string_view key, int& out, int min, int max) {
    return ReadInteger(*this, Find(key), key, out, min, max);
}

bool JsonFields::Read(std::string_view key, uint32_t& out, uint32_t min, uint32_t max) {
    return ReadInteger(*this, Find(key), key, out, min, max);
}

bool JsonFields::Read(std::string_view key, bool& out) {
    const json* j = Find(key);
    if (!j) return false;
    if (!j->is_boolean()) {
        Complain(key, "must be true or false, not " + DescribeJsonValue(*j), out ? "true" : "false");
        return false;
    }
    out = j->get<bool>();
    return true;
}

bool JsonFields::Read(std::string_view key, std::string& out, size_t maxLength) {
    const json* j = Find(key);
    if (!j) return false;
    // The type is tested first because get_ref needs a string. size() counts bytes, so a UTF-8 é
    // uses up two of maxLength.
    if (!j->is_string() || j->get_ref<const std::string&>().size() > maxLength) {
        Complain(key, "must be a text of at most " + std::to_string(maxLength) + " characters, not " +
                          (j->is_string() ? "one of " + std::to_string(j->get_ref<const std::string&>().size()) + " characters"
                                          : DescribeJsonValue(*j)),
                 "\"" + out + "\"");
        return false;
    }
    out = j->get<std::string>();
    return true;
}

bool JsonFields::Read(std::string_view key, std::vector<float>& out, float min, float max, size_t maxCount) {
    const json* j = Find(key);
    if (!j) return false;
    bool ok = j->is_array() && j->size() <= maxCount;
    // One bad element refuses the whole list: [1, 2, "x"] leaves out as it was.
    for (size_t i = 0; ok && i < j->size(); ++i) ok = InRange((*j)[i], min, max);
    if (!ok) {
        Complain(key, "must be a list of at most " + std::to_string(maxCount) + " numbers " + Range(min, max) +
                          ", not " + DescribeJsonValue(*j), List(out.data(), out.size()));
        return false;
    }
    // Reached only when the whole list passed; an empty list passes too and empties out.
    out.clear();
    for (const json& v : *j) out.push_back(float(v.get<double>()));
    return true;
}

bool JsonFields::Read(std::string_view key, float (&out)[3], float min, float max) {
    const json* j = Find(key);
    if (!j) return false;
    bool ok = j->is_array() && j->size() == 3;
    for (size_t i = 0; ok && i < 3; ++i) ok = InRange((*j)[i], min, max);
    if (!ok) {
        Complain(key, "must be 3 numbers " + Range(min, max) + ", not " + DescribeJsonValue(*j), List(out, 3));
        return false;
    }
    // Written only after all three passed, so out never mixes new and old numbers.
    for (size_t i = 0; i < 3; ++i) out[i] = float((*j)[i].get<double>());
    return true;
}

}  // namespace swell
