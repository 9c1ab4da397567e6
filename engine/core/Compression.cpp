/*
 * Packs bytes into one zlib stream in a single call, and unpacks a stream in chunks so the output
 * size is checked after each one. Failures come back as values: an empty string from packing, a
 * problem text without bytes from unpacking.
 */
#include "engine/core/Compression.h"

#include <zlib.h>

#include <algorithm>

namespace eng {

std::string Deflate(std::string_view bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                             static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION);
    if (rc != Z_OK) return {};  // only Z_MEM_ERROR is possible with a bound-sized buffer
    // compress2 has replaced the bound in size with the length really written.
    out.resize(size);
    return out;
}

Inflated InflateBounded(std::string_view compressed, std::size_t maxBytes) {
    Inflated out;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        out.problem = "the decompressor could not start";
        return out;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    z.avail_in = static_cast<uInt>(compressed.size());
    constexpr std::size_t kChunk = 16 * 1024;
    int rc = Z_OK;
    while (rc == Z_OK) {
        // One byte of room past the bound: a stream that fills it is too large.
        const std::size_t room = std::min(kChunk, maxBytes + 1 - out.bytes.size());
        // With maxBytes 20000 the rooms are 16384, then 3617; filling both gives 20001 bytes,
        // which is refused. Room never reaches 0, since that size ends the loop.
        const std::size_t before = out.bytes.size();
        out.bytes.resize(before + room);
        z.next_out = reinterpret_cast<Bytef*>(out.bytes.data() + before);
        z.avail_out = static_cast<uInt>(room);
        rc = inflate(&z, Z_NO_FLUSH);
        // avail_out is the room left unused, so this trims the string to real output.
        out.bytes.resize(before + room - z.avail_out);
        if (out.bytes.size() > maxBytes) {
            out.problem = "the compressed data holds more than " + std::to_string(maxBytes) + " bytes";
            break;
        }
        // Input that runs out early still returns Z_OK while progress is made; the next call,
        // making none, gives Z_BUF_ERROR.
        if (rc == Z_BUF_ERROR && z.avail_in == 0) {
            out.problem = "the compressed data is truncated";
            break;
        }
    }
    if (out.problem.empty() && rc != Z_STREAM_END)
        out.problem = std::string("the compressed data is damaged (") + (z.msg ? z.msg : "bad stream") + ")";
    if (out.problem.empty() && z.avail_in != 0) out.problem = "bytes follow the end of the compressed data";
    inflateEnd(&z);
    if (!out.problem.empty()) out.bytes.clear();
    return out;
}

}  // namespace eng
