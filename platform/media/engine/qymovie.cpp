// The movie engine plugin: FFmpeg's demuxers and decoders behind the plain C table of movie_engine_abi.h.
// It reads local QuickTime-family files only, decodes one video stream on the caller's thread and hands
// out frames as 32-bit pixels. Movie time comes from the caller, so the program's clock rules it.

#include <algorithm>
#include <memory>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/media/movie_engine_abi.h"

namespace {

// A damaged time stamp must not hold the movie for ever (nor jump it backwards).
constexpr int64_t kMaxFrameGapMs = 5000;
constexpr int64_t kDefaultFrameMs = 100;

void Fail(char* error, size_t size, const char* what, int code = 0) {
    if (!error || size == 0) return;
    char reason[128] = "";
    if (code < 0) av_strerror(code, reason, sizeof reason);
    std::snprintf(error, size, "%s%s%s", what, reason[0] ? ": " : "", reason);
}

}  // namespace

struct QyMovie {
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* pending = nullptr;  // decoded, not yet due
    AVFrame* due = nullptr;      // the last frame that came due, still to convert
    SwsContext* scaler = nullptr;
    int stream = -1;
    AVRational timeBase{1, 1000};
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> scratch;  // aligned rows for the scaler
    int scratchStride = 0;
    bool havePending = false;
    bool drained = false;    // the decoder was told the file ended
    bool exhausted = false;  // no frame will come any more
    bool ended = false;
    bool haveOrigin = false;
    int64_t origin = 0;      // time stamp of the first frame, in stream units
    int64_t pendingMs = 0;
    int64_t shownMs = 0;
    int64_t frameMs = kDefaultFrameMs;

    ~QyMovie() {
        sws_freeContext(scaler);
        av_frame_free(&pending);
        av_frame_free(&due);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }
};

namespace {

// The next decoded frame into movie->pending; false at the end of what can be decoded.
bool DecodeNext(QyMovie* m) {
    for (;;) {
        int r = avcodec_receive_frame(m->decoder, m->pending);
        if (r == 0) return true;
        if (r != AVERROR(EAGAIN) || m->drained) return false;
        r = av_read_frame(m->format, m->packet);
        if (r < 0) {
            avcodec_send_packet(m->decoder, nullptr);
            m->drained = true;
            continue;
        }
        // A packet the decoder refuses is skipped; the next one may decode.
        if (m->packet->stream_index == m->stream) avcodec_send_packet(m->decoder, m->packet);
        av_packet_unref(m->packet);
    }
}

int64_t PendingTimeMs(QyMovie* m, int64_t previousMs) {
    int64_t stamp = m->pending->best_effort_timestamp;
    if (stamp == AV_NOPTS_VALUE) return previousMs + m->frameMs;
    if (!m->haveOrigin) {
        m->origin = stamp;
        m->haveOrigin = true;
    }
    int64_t ms = av_rescale_q(stamp - m->origin, m->timeBase, AVRational{1, 1000});
    return std::clamp(ms, previousMs, previousMs + kMaxFrameGapMs);
}

// Decodes ahead by one frame, so the caller knows when the next one is due.
void FetchPending(QyMovie* m) {
    if (m->havePending || m->exhausted) return;
    if (DecodeNext(m)) {
        m->pendingMs = PendingTimeMs(m, m->shownMs);
        m->havePending = true;
    } else {
        m->exhausted = true;
    }
}

bool Convert(QyMovie* m, const AVFrame* f) {
    if (f->width <= 0 || f->height <= 0 || f->format < 0) return false;
    m->scaler = sws_getCachedContext(m->scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format),
                                     m->width, m->height, AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr,
                                     nullptr);
    if (!m->scaler) return false;
    uint8_t* planes[4] = {m->scratch.data(), nullptr, nullptr, nullptr};
    int strides[4] = {m->scratchStride, 0, 0, 0};
    if (sws_scale(m->scaler, f->data, f->linesize, 0, f->height, planes, strides) != m->height) return false;
    // BGR0 bytes read as little-endian words are 0xXXRRGGBB; the top byte is not ours to keep.
    for (int y = 0; y < m->height; ++y) {
        const uint8_t* row = m->scratch.data() + static_cast<size_t>(y) * m->scratchStride;
        uint32_t* out = m->pixels.data() + static_cast<size_t>(y) * m->width;
        for (int x = 0; x < m->width; ++x)
            out[x] = row[4 * x] | (row[4 * x + 1] << 8) | (static_cast<uint32_t>(row[4 * x + 2]) << 16);
    }
    return true;
}

int Startup() {
    av_log_set_level(AV_LOG_QUIET);
    return avcodec_find_decoder(AV_CODEC_ID_MPEG4) ? 0 : -1;
}

QyMovie* Open(const char* path, char* error, size_t errorSize) {
    if (error && errorSize) error[0] = '\0';
    if (!path || !*path) {
        Fail(error, errorSize, "no movie file named");
        return nullptr;
    }
    auto m = std::make_unique<QyMovie>();
    // Local files of the QuickTime family only: a name is never a network address, and no playlist
    // format can send the reader to other files.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", "mov,mp4,m4a,3gp,3g2,mj2", 0);
    std::string url = std::string("file:") + path;
    int r = avformat_open_input(&m->format, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (r < 0) {
        Fail(error, errorSize, "the movie file cannot be opened", r);
        return nullptr;
    }
    if ((r = avformat_find_stream_info(m->format, nullptr)) < 0) {
        Fail(error, errorSize, "the movie file cannot be read", r);
        return nullptr;
    }
    m->stream = av_find_best_stream(m->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m->stream < 0) {
        Fail(error, errorSize, "the file holds no picture track");
        return nullptr;
    }
    AVStream* st = m->format->streams[m->stream];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec) {
        Fail(error, errorSize, "the movie's picture format is not known");
        return nullptr;
    }
    m->decoder = avcodec_alloc_context3(codec);
    m->packet = av_packet_alloc();
    m->pending = av_frame_alloc();
    m->due = av_frame_alloc();
    if (!m->decoder || !m->packet || !m->pending || !m->due) {
        Fail(error, errorSize, "out of memory");
        return nullptr;
    }
    m->decoder->thread_count = 1;
    if ((r = avcodec_parameters_to_context(m->decoder, st->codecpar)) < 0 ||
        (r = avcodec_open2(m->decoder, codec, nullptr)) < 0) {
        Fail(error, errorSize, "the movie's pictures cannot be decoded", r);
        return nullptr;
    }
    m->width = m->decoder->width;
    m->height = m->decoder->height;
    if (m->width <= 0 || m->height <= 0 || m->width > QY_MOVIE_MAX_SIDE || m->height > QY_MOVIE_MAX_SIDE) {
        Fail(error, errorSize, "the movie's picture size is out of range");
        return nullptr;
    }
    m->timeBase = st->time_base.num > 0 && st->time_base.den > 0 ? st->time_base : AVRational{1, 1000};
    AVRational rate = av_guess_frame_rate(m->format, st, nullptr);
    if (rate.num > 0 && rate.den > 0)
        m->frameMs = std::clamp<int64_t>(av_rescale(1000, rate.den, rate.num), 1, kMaxFrameGapMs);
    m->pixels.assign(static_cast<size_t>(m->width) * m->height, 0);
    m->scratchStride = (m->width * 4 + 63) & ~63;
    m->scratch.assign(static_cast<size_t>(m->scratchStride) * m->height + 64, 0);

    // The first frame shows as soon as the movie is open; without one the file is no movie.
    FetchPending(m.get());
    if (!m->havePending || !Convert(m.get(), m->pending)) {
        Fail(error, errorSize, "the movie's first picture cannot be decoded");
        return nullptr;
    }
    m->shownMs = m->pendingMs;
    m->havePending = false;
    return m.release();
}

void Close(QyMovie* m) { delete m; }

void Size(const QyMovie* m, int32_t* width, int32_t* height) {
    if (width) *width = m->width;
    if (height) *height = m->height;
}

int Advance(QyMovie* m, uint32_t ms) {
    if (m->ended) return QY_MOVIE_ENDED;
    bool haveDue = false;
    for (;;) {
        FetchPending(m);
        if (!m->havePending || m->pendingMs > ms) break;
        av_frame_unref(m->due);
        av_frame_move_ref(m->due, m->pending);
        m->shownMs = m->pendingMs;
        m->havePending = false;
        haveDue = true;
    }
    if (m->exhausted && ms >= m->shownMs + m->frameMs) {
        m->ended = true;
        return QY_MOVIE_ENDED;
    }
    return haveDue && Convert(m, m->due) ? QY_MOVIE_NEW_FRAME : QY_MOVIE_SAME_FRAME;
}

const uint32_t* Frame(const QyMovie* m) { return m->pixels.data(); }

const QyMovieEngineApi kApi = {QY_MOVIE_ENGINE_VERSION, Startup, Open, Close, Size, Advance, Frame};

}  // namespace

extern "C" __attribute__((visibility("default"))) const QyMovieEngineApi* qy_movie_engine(uint32_t version) {
    return version == QY_MOVIE_ENGINE_VERSION ? &kApi : nullptr;
}
