// Counting and cutting UTF-8 text by characters instead of bytes, so a cut never
// leaves half a character behind (a Cyrillic or accented letter is two bytes, most
// CJK three, an emoji four). A "character" here is a code point: every byte that is
// not a continuation byte (10xxxxxx) starts one. Combining marks count on their own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

/// True for a byte that continues a multi-byte character.
constexpr bool IsUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

/// The number of characters in `text`.
inline size_t Utf8Length(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text) n += IsUtf8Continuation(c) ? 0 : 1;
    return n;
}

/// The first `count` characters of `text` (all of it when it is shorter).
inline std::string Utf8Prefix(std::string_view text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsUtf8Continuation(static_cast<unsigned char>(text[i]))) continue;
        if (seen++ == count) return std::string(text.substr(0, i));
    }
    return std::string(text);
}

}  // namespace eng
