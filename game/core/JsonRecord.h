// Records as JSON, by member name, with the "replace" rule.
//
// A record lists its members once, with GB_JSON_RECORD(Type, Member, ...), right after
// its declaration in the same namespace. That single list drives both directions:
//
//  Reading (ParseRecord / from_json) starts from a value-initialised record, so every
//  member holds its default member initialiser, then for each listed member whose name
//  is a key of the object:
//   - a scalar replaces the default;
//   - a nested record is read into a fresh record of its own type (its own defaults),
//     which then replaces the member as a whole: members the text leaves out inside
//     the nested object get the nested type's defaults, not the outer default value;
//   - a list is read into a fresh list that replaces the default as a whole (never
//     appended to);
//   - an optional member (a nested record that may be absent) becomes absent on JSON
//     null and present otherwise.
//  Keys that match no listed member are ignored; members the text leaves out keep
//  their defaults.
//
//  Value forms are strict, because a silently coerced value is a tuning bug nobody
//  sees: bool only from true/false, integers only from JSON integers that fit the
//  member, floats from any JSON number, strings only from strings, enumerations from
//  integers (their stored numbers; a number the enumeration does not list is kept, so
//  content made for a newer build still loads), records from objects, lists from arrays.
//
//  Every number is range-checked into the member's type: an integer the member cannot
//  hold, and a float beyond the float's range (1e39 into a float), throw RangeError;
//  nothing is ever wrapped, clamped or turned into infinity.
//
//  Untrusted text (content, stored overrides, cached and fetched configuration,
//  settings) is parsed by ParseText only. It refuses text nested deeper than
//  kMaxDepth arrays/objects before the parser sees it, so no later walk over the value
//  (reading, dumping, comparing, destroying) can run out of stack, and it turns every
//  parser failure, a number beyond a double (1e400) included, into a RecordError.
//
//  Any mismatch throws RecordError naming the member path ("offerInfo.sessions[1]").
//  The record being read is never handed out half-filled: callers get either the
//  whole new record or the error, and decide the fallback (the loaders use the code
//  defaults for that whole record and log the file name with the error).
//
//  Writing (ToJson / to_json) emits every listed member under its name, in list
//  order; absent optionals are left out, so text written here reads back to an equal
//  record. A float or double that is not finite has no JSON form (it would come out as
//  null and never read back): writing one throws RangeError naming the member, and the
//  caller keeps what it had stored before.
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Compat.h"
#include "engine/core/Log.h"

namespace gb::json {

/// Bad record text: either the text is not JSON (then `Path()` is empty and the message
/// carries the parser's line and column) or a member holds a value of the wrong form
/// (then `Path()` is the member path, e.g. "hero_datas.heroes[2].hp").
class RecordError : public std::runtime_error {
public:
    RecordError(std::string path, const std::string& message)
        : std::runtime_error(path.empty() ? message : "member '" + path + "': " + message), path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

/// A number that does not fit the member's type (an integer out of its range, a float
/// beyond the float's range, a number beyond a double in the text, a non-finite value
/// on the way out).
class RangeError : public RecordError {
public:
    using RecordError::RecordError;
};

/// Deepest nesting of arrays and objects ParseText accepts. Our own records nest five
/// levels at most; 64 leaves room for growth and keeps any recursive walk over a parsed
/// value a few kilobytes of stack.
inline constexpr std::size_t kMaxDepth = 64;

/// True when `text` nests arrays and objects no deeper than `limit`. A single pass
/// without recursion that skips strings (escapes included); text that is not JSON is
/// left for the parser to refuse.
inline bool WithinDepth(std::string_view text, std::size_t limit = kMaxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

/// Parses untrusted JSON text into `Json` (nlohmann::json or ordered_json). Throws
/// RecordError for text nested deeper than kMaxDepth or that does not parse (with the
/// parser's line and column), RangeError for a number beyond a double.
template <class Json = nlohmann::json>
Json ParseText(std::string_view text) {
    if (!WithinDepth(text)) throw RecordError({}, "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels");
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::out_of_range& e) {
        throw RangeError({}, std::string("number out of range (beyond a double): ") + e.what());
    } catch (const nlohmann::json::exception& e) {
        throw RecordError({}, e.what());
    }
}

/// One listed member: its JSON key and its pointer-to-member.
template <class M>
struct Field {
    const char* name;
    M member;
};

/// A type is a record when GB_JSON_RECORD listed its members (found by ADL).
template <class T>
concept Record = requires {
    RecordFields(static_cast<const T*>(nullptr));
};

/// A member whose unreadable value costs only itself: read as `T` is, but a value of the
/// wrong form is logged (warning, naming the member and the reason) and the member
/// keeps its default instead of failing the whole record. For members added to a stored
/// record after players already have it: a fault in the new member must not cost them
/// everything the record held before. Written exactly as `T`.
template <class T>
struct Lenient {
    T value{};
    bool operator==(const Lenient&) const = default;
};


namespace detail {

template <class T>
struct IsLenient : std::false_type {};
template <class T>
struct IsLenient<Lenient<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};

inline std::string Join(const std::string& path, const char* name) {
    return path.empty() ? std::string(name) : path + "." + name;
}

[[noreturn]] inline void Mismatch(const std::string& path, const char* expected, const nlohmann::json& j) {
    throw RecordError(path, std::string("expected ") + expected + ", got " + j.type_name());
}

template <class I>
I ReadInteger(const nlohmann::json& j, const std::string& path) {
    if (!j.is_number_integer()) Mismatch(path, "an integer", j);
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))
            throw RangeError(path, "integer " + j.dump() + " out of range");
        return static_cast<I>(v);
    }
    const auto v = j.get<std::int64_t>();
    if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
        v > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
        throw RangeError(path, "integer " + j.dump() + " out of range");
    return static_cast<I>(v);
}

/// A float as the shortest decimal that reads back to it, so 0.7f is written as 0.7
/// and not 0.699999988079071 (saved overrides stay readable for the developer).
inline double FloatForJson(float f) { return std::strtod(eng::ShortestFloatText(f).c_str(), nullptr); }

}  // namespace detail

template <class T>
void ReadValue(const nlohmann::json& j, T& out, const std::string& path);
/// `J` is nlohmann::json (members sorted by name) or nlohmann::ordered_json (members
/// in list order). `path` names the member in errors.
template <class J, class T>
void WriteValue(J& j, const T& value, const std::string& path = {});

/// Reads the listed members present in object `j` into `target`, each replacing the
/// member's current value; members `j` leaves out keep what `target` held. On a throw
/// `target` may be partly changed: callers read into a copy.
template <Record T>
void ReadMembers(const nlohmann::json& j, T& target, const std::string& path) {
    if (!j.is_object()) detail::Mismatch(path, "an object", j);
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    if (auto it = j.find(field.name); it != j.end())
                        ReadValue(*it, target.*(field.member), detail::Join(path, field.name));
                }(),
                ...);
        },
        RecordFields(static_cast<const T*>(nullptr)));
}

template <class T>
void ReadValue(const nlohmann::json& j, T& out, const std::string& path) {
    using detail::Mismatch;
    if constexpr (detail::IsLenient<T>::value) {
        try {
            decltype(out.value) v{};
            ReadValue(j, v, path);
            out.value = std::move(v);
        } catch (const RecordError& e) {
            // The refused text goes into the log line (cut short), so nothing is lost
            // past recovering by hand.
            std::string refused = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            if (refused.size() > 200) refused = refused.substr(0, 200) + "...";
            eng::log::Error(
                "Record member '{}' cannot be read ({}); it starts empty, the rest of the record is kept. "
                "Its text was: {}",
                path, e.what(), refused);
            out.value = {};
        }
    } else if constexpr (Record<T>) {
        T fresh{};
        ReadMembers(j, fresh, path);
        out = std::move(fresh);
    } else if constexpr (detail::IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            typename T::value_type v{};
            ReadValue(j, v, path);
            out = std::move(v);
        }
    } else if constexpr (detail::IsVector<T>::value) {
        if (!j.is_array()) Mismatch(path, "an array", j);
        T list;
        list.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            typename T::value_type e{};
            ReadValue(j[i], e, path + "[" + std::to_string(i) + "]");
            list.push_back(std::move(e));
        }
        out = std::move(list);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) Mismatch(path, "true or false", j);
        out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(detail::ReadInteger<std::underlying_type_t<T>>(j, path));
    } else if constexpr (std::is_integral_v<T>) {
        out = detail::ReadInteger<T>(j, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) Mismatch(path, "a number", j);
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            throw RangeError(path, "number " + j.dump() + " out of range");
        out = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) Mismatch(path, "a string", j);
        out = j.get<std::string>();
    } else {
        static_assert(sizeof(T) == 0, "member type has no JSON form; list it or give it one");
    }
}

template <class J, class T>
void WriteValue(J& j, const T& value, const std::string& path) {
    if constexpr (detail::IsLenient<T>::value) {
        WriteValue(j, value.value, path);
    } else if constexpr (Record<T>) {
        j = J::object();
        std::apply(
            [&](const auto&... field) {
                (
                    [&] {
                        const auto& member = value.*(field.member);
                        using M = std::remove_cvref_t<decltype(member)>;
                        if constexpr (detail::IsOptional<M>::value) {
                            if (!member) return;  // absent stays absent on the way back in
                        }
                        WriteValue(j[field.name], member, detail::Join(path, field.name));
                    }(),
                    ...);
            },
            RecordFields(static_cast<const T*>(nullptr)));
    } else if constexpr (detail::IsOptional<T>::value) {
        if (value) WriteValue(j, *value, path);
        else j = nullptr;
    } else if constexpr (detail::IsVector<T>::value) {
        j = J::array();
        for (std::size_t i = 0; i < value.size(); ++i) {
            J item;
            WriteValue(item, value[i], path + "[" + std::to_string(i) + "]");
            j.push_back(std::move(item));
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        j = value;
    } else if constexpr (std::is_enum_v<T>) {
        j = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) throw RangeError(path, "a number that is not finite has no JSON form");
        if constexpr (std::is_same_v<T, float>) j = detail::FloatForJson(value);
        else j = value;
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        j = value;
    } else {
        static_assert(sizeof(T) == 0, "member type has no JSON form; list it or give it one");
    }
}

/// Builds a record from JSON text with the replace rule. Throws RecordError on text
/// that does not parse (message with the parser's line/column) or on a value of the
/// wrong form (message with the member path). Never returns a half-read record.
template <Record T>
T ParseRecord(std::string_view text) {
    const nlohmann::json j = ParseText(text);
    T out{};
    ReadValue(j, out, {});
    return out;
}

/// Reads `text` over `base`: the top-level members the text holds replace those of
/// `base` (each with the rules above), the ones it leaves out keep `base`'s values.
/// Throws like ParseRecord; `base` itself is never changed.
template <Record T>
T ParseRecordOnto(std::string_view text, const T& base) {
    const nlohmann::json j = ParseText(text);
    T out = base;
    ReadMembers(j, out, {});
    return out;
}

/// The record as a JSON value (every listed member by name). Throws RangeError for a
/// member that is not finite.
template <Record T>
nlohmann::json ToJson(const T& record) {
    nlohmann::json j;
    WriteValue(j, record);
    return j;
}

/// The record as compact JSON text (members sorted by name at every level).
template <Record T>
std::string ToJsonText(const T& record) {
    return ToJson(record).dump();
}

/// The record as compact JSON text with the members in list order at every level
/// (for stored records whose text is read by people and other tools in that order).
template <Record T>
std::string ToOrderedJsonText(const T& record) {
    nlohmann::ordered_json j;
    WriteValue(j, record);
    // Text members may come from outside (a player's name); bytes that are no UTF-8
    // are written as U+FFFD instead of making the whole record unwritable.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace gb::json

// ---- member-list macro --------------------------------------------------------------
// A for-each over any number of arguments (up to a few hundred) with C++20 __VA_OPT__.
#define GB_JSON_PARENS ()
#define GB_JSON_EXPAND(...) GB_JSON_EXPAND4(GB_JSON_EXPAND4(GB_JSON_EXPAND4(GB_JSON_EXPAND4(__VA_ARGS__))))
#define GB_JSON_EXPAND4(...) GB_JSON_EXPAND3(GB_JSON_EXPAND3(GB_JSON_EXPAND3(GB_JSON_EXPAND3(__VA_ARGS__))))
#define GB_JSON_EXPAND3(...) GB_JSON_EXPAND2(GB_JSON_EXPAND2(GB_JSON_EXPAND2(GB_JSON_EXPAND2(__VA_ARGS__))))
#define GB_JSON_EXPAND2(...) GB_JSON_EXPAND1(GB_JSON_EXPAND1(GB_JSON_EXPAND1(GB_JSON_EXPAND1(__VA_ARGS__))))
#define GB_JSON_EXPAND1(...) __VA_ARGS__
#define GB_JSON_FOR_EACH(macro, ctx, ...) __VA_OPT__(GB_JSON_EXPAND(GB_JSON_FOR_EACH_HELPER(macro, ctx, __VA_ARGS__)))
#define GB_JSON_FOR_EACH_HELPER(macro, ctx, a1, ...) \
    macro(ctx, a1) __VA_OPT__(, GB_JSON_FOR_EACH_AGAIN GB_JSON_PARENS(macro, ctx, __VA_ARGS__))
#define GB_JSON_FOR_EACH_AGAIN() GB_JSON_FOR_EACH_HELPER
#define GB_JSON_FIELD(Type, m) \
    ::gb::json::Field<decltype(&Type::m)> { #m, &Type::m }

/// Lists the JSON members of `Type` (in declaration order) and gives it nlohmann's
/// to_json/from_json. Use in the record's namespace, after its declaration.
#define GB_JSON_RECORD(Type, ...)                                                           \
    inline auto RecordFields(const Type*) {                                                 \
        return std::make_tuple(GB_JSON_FOR_EACH(GB_JSON_FIELD, Type, __VA_ARGS__));         \
    }                                                                                       \
    inline void to_json(nlohmann::json& j, const Type& r) { ::gb::json::WriteValue(j, r); } \
    inline void from_json(const nlohmann::json& j, Type& r) { ::gb::json::ReadValue(j, r, {}); }
