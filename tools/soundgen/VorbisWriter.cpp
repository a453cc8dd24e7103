/*
 * Encodes a mono float buffer as an Ogg Vorbis file. WriteVorbis sets up the encoder first, then
 * writes the three header packets, then feeds the samples in chunks. Each chunk passes from
 * analysis blocks to packets to Ogg pages, and finished pages go straight to the file. Encoder
 * owns the library state, so every early return releases what was set up by then.
 */
#include "VorbisWriter.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace soundgen {

namespace {

// FNV-1a of the file name: a stable serial, unlike the random one encoders usually pick.
int Serial(const std::string& path) {
    uint32_t h = 2166136261u;
    for (char c : std::filesystem::path(path).filename().string())
        h = (h ^ uint8_t(c)) * 16777619u;
    // Clearing the top bit keeps the serial from going negative as an int.
    return int(h & 0x7fffffff);
}

// The encoder's state, released in reverse order whatever happens.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // Each flag is raised only after its part is initialised, so the destructor never clears a
    // part that was not set up.
    bool analysing = false;
    bool streaming = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (streaming) ogg_stream_clear(&stream);
        if (analysing) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // A copy would make two destructors free the same library memory.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

void WritePage(std::ofstream& out, const ogg_page& page) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

}  // namespace

bool WriteVorbis(const std::string& path, const Buffer& b, float quality) {
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, 1, kRate, quality) != 0) return false;
    if (vorbis_analysis_init(&e.dsp, &e.info) != 0) return false;
    vorbis_block_init(&e.dsp, &e.block);
    e.analysing = true;
    if (ogg_stream_init(&e.stream, Serial(path)) != 0) return false;
    e.streaming = true;

    // Opening truncates an existing file, so it waits until the encoder setup has succeeded.
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    // The headers end their own page, as a decoder expects the audio to start on a new one.
    while (ogg_stream_flush(&e.stream, &page) != 0)
        WritePage(out, page);

    constexpr size_t kChunk = 4096;
    bool ended = false;
    for (size_t at = 0; !ended;) {
        // 10000 samples give chunks of 4096, 4096 and 1808, then 0, which declares the end. An
        // empty buffer gets there on the first pass.
        const size_t n = std::min(kChunk, b.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&e.dsp, 0);  // the end of the stream
        } else {
            float** channels = vorbis_analysis_buffer(&e.dsp, int(n));
            for (size_t i = 0; i < n; ++i)
                channels[0][i] = std::clamp(b[at + i], -1.0f, 1.0f);
            vorbis_analysis_wrote(&e.dsp, int(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            // With no packet passed here, the result goes through the bitrate manager, which hands
            // out the packets below.
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
                ogg_stream_packetin(&e.stream, &packet);
                while (ogg_stream_pageout(&e.stream, &page) != 0) {
                    WritePage(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // Ends the loop even if no page carried the end-of-stream mark, after writing what the
        // stream still holds.
        if (n == 0 && !ended) {
            while (ogg_stream_flush(&e.stream, &page) != 0)
                WritePage(out, page);
            ended = true;
        }
    }
    // Flushing first lets a late write error show in the result.
    return static_cast<bool>(out.flush());
}

}  // namespace soundgen
