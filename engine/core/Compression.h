// Compressing bytes for files the game writes and reads back (recordings): zlib's
// deflate stream, and an inflate that never trusts what it is given.
//
// Inflate is bounded: the caller says how many bytes the result may hold, and a stream
// that would decompress to more is refused as soon as it passes the bound, before the
// memory is spent (a few kilobytes of zeros can claim gigabytes). A truncated or
// corrupt stream, or bytes after its end, are refused too. The problems are short
// phrases for a message ("the compressed data is damaged (invalid distance too far back)").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

/// `bytes` as one zlib stream at the strongest level.
std::string Deflate(std::string_view bytes);

struct Inflated {
    std::string bytes;    ///< the whole result when `problem` is empty
    std::string problem;  ///< why the stream was refused
};

/// The bytes of the zlib stream `compressed`, at most `maxBytes` of them.
Inflated InflateBounded(std::string_view compressed, std::size_t maxBytes);

}  // namespace eng
