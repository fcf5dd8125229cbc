// Makes the start-up movie: a few seconds of the program's name and simple shapes, drawn with QPainter
// and written as MPEG-4 pictures in a QuickTime file. The output is the same bytes on every build.
//
//   make_startup_movie OUTPUT.mov

#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cmath>
#include <cstdio>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

// Both sides must stay even: the encoder's 4:2:0 pictures store colour at half size, here 128 by
// 72.
constexpr int kWidth = 256;
constexpr int kHeight = 144;
constexpr int kRate = 15;
// Three seconds, 45 frames.
constexpr int kFrames = 3 * kRate;

// Paints frame n, from 0 to kFrames - 1, so the last frame has t exactly 1 and shows everything at
// rest. MakeMovie passes the same image each time, so the white fill must come first to wipe the
// previous frame.
void DrawFrame(QImage& image, int n) {
    const double t = static_cast<double>(n) / (kFrames - 1);  // 0 .. 1
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), Qt::white);

    // Three shapes roll in from the left and settle under the name.
    const QColor colours[3] = {QColor(0xE0, 0x40, 0x30), QColor(0x30, 0x90, 0xE0), QColor(0x40, 0xB0, 0x50)};
    for (int i = 0; i < 3; ++i) {
        // Later shapes have a head start and settle sooner: the circle at t 0.625, the square at
        // 0.55, the triangle at 0.475.
        double arrive = std::min(1.0, t * 1.6 + i * 0.12);
        // At rest the shapes stand at x 78, 128 and 178, centred on the picture's width.
        double x = -40 + arrive * (118 + i * 50);
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        // Without save and restore, each shape's shift and turn would add to the last one's and
        // carry over to the name.
        p.save();
        p.translate(x, 104);
        // The angle runs from -360 up to 0, a clockwise turn that suits rolling to the right and
        // ends upright.
        p.rotate((1.0 - arrive) * -360.0);
        if (i == 0) p.drawEllipse(QRectF(-14, -14, 28, 28));
        if (i == 1) p.drawRect(QRectF(-13, -13, 26, 26));
        if (i == 2) p.drawPolygon(QPolygonF({QPointF(0, -15), QPointF(15, 12), QPointF(-15, 12)}));
        p.restore();
    }

    // The name fades in over the first half.
    QFont font("DejaVu Sans", 26, QFont::Bold);
    // Replaces the point size given above, so the letters do not depend on the screen's
    // resolution.
    font.setPixelSize(34);
    p.setFont(font);
    p.setPen(QColor(0x20, 0x20, 0x60, static_cast<int>(255 * std::min(1.0, t * 2.0))));
    p.drawText(QRect(0, 16, kWidth, 56), Qt::AlignCenter, QStringLiteral("Quillory"));
}

// Always returns false, so it can end an || chain. Only a negative code is turned into libav's own
// text.
bool Fail(const char* what, int code = 0) {
    char reason[128] = "";
    if (code < 0) av_strerror(code, reason, sizeof reason);
    std::fprintf(stderr, "make_startup_movie: %s%s%s\n", what, reason[0] ? ": " : "", reason);
    return false;
}

// Takes out all packets the encoder has ready. EAGAIN, when it wants another frame, and EOF, after
// the flush, both count as success.
bool WritePackets(AVCodecContext* encoder, AVFormatContext* out, AVStream* stream, AVPacket* packet) {
    for (;;) {
        int r = avcodec_receive_packet(encoder, packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return Fail("encoding failed", r);
        // The encoder counts in fifteenths of a second, but writing the header may have given the
        // stream another unit.
        av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // This call takes over the packet's data and leaves the packet blank, ready for the next
        // round.
        if ((r = av_interleaved_write_frame(out, packet)) < 0) return Fail("writing failed", r);
    }
}

bool MakeMovie(const std::string& path) {
    AVFormatContext* out = nullptr;
    // The format is named because the path main passes ends in ".part", which tells libav nothing.
    int r = avformat_alloc_output_context2(&out, nullptr, "mov", path.c_str());
    if (r < 0) return Fail("no QuickTime writer", r);
    out->flags |= AVFMT_FLAG_BITEXACT;  // no version or date stamps: the file is the same every build
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = avformat_new_stream(out, nullptr);
    AVCodecContext* encoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    // Format_RGB32 lies in memory as B, G, R, X on a little-endian machine, hence BGRA. The size
    // is unchanged, so only the colours are converted.
    SwsContext* scaler = sws_getContext(kWidth, kHeight, AV_PIX_FMT_BGRA, kWidth, kHeight, AV_PIX_FMT_YUV420P,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr);
    bool ok = stream && encoder && frame && packet && scaler;
    if (!ok) Fail("no MPEG-4 encoder or out of memory");
    if (ok) {
        encoder->width = kWidth;
        encoder->height = kHeight;
        encoder->time_base = AVRational{1, kRate};
        encoder->framerate = AVRational{kRate, 1};
        encoder->pix_fmt = AV_PIX_FMT_YUV420P;
        encoder->gop_size = kRate;
        // Without B-frames, packets leave the encoder in display order.
        encoder->max_b_frames = 0;
        encoder->thread_count = 1;
        encoder->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
        // Together with the QSCALE flag this asks for a fixed quantiser of 4 instead of a bit
        // rate.
        encoder->global_quality = FF_QP2LAMBDA * 4;
        // QuickTime keeps the codec's setup data in the file header; the flag only works if set
        // before the encoder is opened.
        if (out->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = (r = avcodec_open2(encoder, codec, nullptr)) >= 0 || Fail("the encoder does not open", r);
    }
    if (ok) {
        stream->time_base = encoder->time_base;
        // The order matters: the parameters include setup data that exists only once the encoder
        // is open, and the header needs both them and an open file.
        ok = (r = avcodec_parameters_from_context(stream->codecpar, encoder)) >= 0 &&
             (r = avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE)) >= 0 &&
             (r = avformat_write_header(out, nullptr)) >= 0;
        if (!ok) Fail("the file cannot be started", r);
    }
    if (ok) {
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = kWidth;
        frame->height = kHeight;
        ok = (r = av_frame_get_buffer(frame, 0)) >= 0 || Fail("out of memory", r);
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int n = 0; ok && n < kFrames; ++n) {
        DrawFrame(image, n);
        const uint8_t* src[1] = {image.constBits()};
        const int srcStride[1] = {static_cast<int>(image.bytesPerLine())};
        // The encoder may still hold the previous frame's buffer; this gives the frame a new one
        // in that case, so the picture in use is not overwritten.
        ok = av_frame_make_writable(frame) >= 0;
        if (ok) sws_scale(scaler, src, srcStride, 0, kHeight, frame->data, frame->linesize);
        // Counted in the encoder's time base, so frame 15 is shown at one second.
        frame->pts = n;
        ok = ok && ((r = avcodec_send_frame(encoder, frame)) >= 0 || Fail("encoding failed", r)) &&
             WritePackets(encoder, out, stream, packet);
    }
    // A null frame tells the encoder that no more will come, and WritePackets then empties it. The
    // trailer must follow the last packet, as it holds the index of them all.
    ok = ok && avcodec_send_frame(encoder, nullptr) >= 0 && WritePackets(encoder, out, stream, packet) &&
         ((r = av_write_trailer(out)) >= 0 || Fail("the file cannot be finished", r));
    // Success and failure both end here. Freeing the format context does not close the file, so
    // that comes first; the other calls accept null for whatever was not made.
    if (out->pb) avio_closep(&out->pb);
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    avformat_free_context(out);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_startup_movie OUTPUT.mov\n");
        return 2;
    }
    // Build machines have no display; text needs the font system all the same.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Written beside the target and renamed, so a failed run never leaves half a movie behind.
    std::string target = argv[1];
    std::string part = target + ".part";
    if (!MakeMovie(part)) {
        std::remove(part.c_str());
        return 1;
    }
    // Part and target share a folder, so this is a plain rename, not a copy.
    if (std::rename(part.c_str(), target.c_str()) != 0) {
        std::perror("make_startup_movie");
        std::remove(part.c_str());
        return 1;
    }
    return 0;
}
