/*
 * Pushes mono float samples through the libvorbis and libogg pipeline: chunks enter the analysis
 * state, come out as blocks, then packets, then pages that go to disk. Each stage is drained
 * before more samples are submitted. A failed open or write clears `ok`, which stops the loops and
 * leads to one shared cleanup.
 */
#include "vorbis.h"

#include <vorbis/vorbisenc.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace tg {
namespace {

// FNV-1a of the file name: a fixed serial number per sound.
int serialFor(const std::string& path)
{
    uint32_t h = 2166136261u;
    // Only the file name is hashed, so the output directory doesn't change the bytes. The unsigned
    // char keeps non-ASCII bytes from sign-extending into the upper bits of the hash.
    for (unsigned char c : std::filesystem::path(path).filename().string()) h = (h ^ c) * 16777619u;
    return static_cast<int>(h & 0x7fffffff);
}

bool writePage(std::FILE* f, const ogg_page& page)
{
    return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f) == static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f) == static_cast<size_t>(page.body_len);
}

} // namespace

bool writeOgg(const std::string& path, const Sound& s, float quality)
{
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Rejected settings return before the file is opened, so an existing file at `path` is left
    // untouched.
    if (vorbis_encode_init_vbr(&vi, 1, s.rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "tallgrass_gen_sounds");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serialFor(path));

    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f != nullptr;
    ogg_page page;
    ogg_packet packet;
    if (ok) {
        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
        ogg_stream_packetin(&os, &header);
        ogg_stream_packetin(&os, &comments);
        ogg_stream_packetin(&os, &codebooks);
        // The three header packets end on a page of their own: decoders expect the audio
        // to start on a fresh page.
        while (ok && ogg_stream_flush(&os, &page) != 0) ok = writePage(f, page);
    }
    const size_t chunk = 4096;
    size_t at = 0;
    bool ended = false;
    while (ok && !ended) {
        // 10000 samples give passes of 4096, 4096, 1808 and then 0; the zero pass signals the end.
        // An empty sound starts with it.
        const size_t n = std::min(chunk, s.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(s.data[at + i], -1.0f, 1.0f);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        }
        while (ok && vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (ok && vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                // The page points into memory owned by `os`, so it must be written before the next
                // call on the stream.
                while (ok && ogg_stream_pageout(&os, &page) != 0) {
                    ok = writePage(f, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (n == 0 && !ended) {
            // Whatever is left after the last packet.
            while (ok && ogg_stream_flush(&os, &page) != 0) {
                ok = writePage(f, page);
                if (ogg_page_eos(&page)) ended = true;
            }
            // Guarantees the loop ends even if no page carried the end-of-stream flag.
            ended = true;
        }
    }

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Closing flushes buffered bytes, so a full disk may only show up here.
    if (f && std::fclose(f) != 0) ok = false;
    return ok;
}

} // namespace tg
