/*
 * Encodes a sample buffer through libvorbis and writes the resulting Ogg pages to disk. WriteOgg
 * sets up the encoder, writes the three header packets, then feeds samples in chunks and drains
 * finished packets after each one. An empty chunk closes the stream. Encoder owns the library
 * state, so each early return releases it.
 */
#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace tarvex::soundgen {

namespace {

// The libvorbis encoder's state, released in any case.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Set once dsp, block and stream are initialised. Until then the destructor must leave them
    // alone, as when the quality setup fails.
    bool analysing = false;
    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (analysing) {
            // Cleared in reverse order of setup: the block refers to the dsp state, and that
            // refers to info.
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // A copy would share the library's memory and free it a second time.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

void WritePage(std::ofstream& file, const ogg_page& page) {
    file.write(reinterpret_cast<const char*>(page.header), page.header_len);
    file.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

}  // namespace

std::string WriteOgg(const std::filesystem::path& path, const SampleBuffer& buffer) {
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, 1, sampleRate, oggQuality) != 0)
        return "cannot set up the Vorbis encoder for " + path.string();
    vorbis_comment_add_tag(&e.comment, "ENCODER", "tarvex_sound_gen");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, 0x54727678);  // fixed serial: the same sound gives the same file
    e.analysing = true;

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return "cannot open " + path.string() + " for writing";
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &commentHeader);
    ogg_stream_packetin(&e.stream, &codeHeader);
    // Flushing here ends the page after the headers, since Vorbis in Ogg requires audio to begin
    // on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page) != 0) WritePage(file, page);

    const std::vector<float>& samples = buffer.Samples();
    constexpr size_t kChunk = 4096;  // samples handed to the encoder at a time
    bool ended = false;
    // There is no end condition because one more pass with n at 0 is needed. 10000 samples go in
    // as 4096, 4096, 1808 and then 0.
    for (size_t at = 0;; at += kChunk) {
        const size_t n = at < samples.size() ? std::min(kChunk, samples.size() - at) : 0;
        if (n > 0) {
            float** in = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) in[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
        }
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));  // 0 marks the end of the stream
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
                ogg_stream_packetin(&e.stream, &packet);
                // Gives out pages only as they fill up, or when the last packet is in; the rest
                // waits in the stream.
                while (ogg_stream_pageout(&e.stream, &page) != 0) {
                    WritePage(file, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // Must come after the drain above, which collects the packets released by the end mark.
        if (n == 0) break;
    }
    while (!ended && ogg_stream_flush(&e.stream, &page) != 0) WritePage(file, page);
    if (!file) return "failed writing " + path.string();
    return {};
}

}  // namespace tarvex::soundgen
