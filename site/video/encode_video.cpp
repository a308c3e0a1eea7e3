#include "site/video/encode_video.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "common/numbers.hpp"
#include "site/video/memory_output.hpp"

namespace tessary::site {

namespace {

constexpr AVRational kFrameTimeBase{1, kFramesPerSecond};
// The track's clock: 3000 ticks a frame, so frame i starts at exactly i / 30 s, which read in
// microseconds is round(i × 1,000,000 / 30). (On a microsecond clock the reordering offsets of
// B-frames round unevenly, and Chromium then never reports the end of the video.)
constexpr AVRational kTrackTimeBase{1, 90'000};

const char* const kEncodingFailed = "The video encoder failed while encoding; the video could not be made.";
const char* const kOutOfMemory = "There was not enough memory to make the video.";

struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FormatDeleter {
    void operator()(AVFormatContext* f) const { avformat_free_context(f); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScalerDeleter {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

// x264 at its superfast preset (Main profile, about a fifth less processor time than veryfast
// at a mean SSIM above 0.99 on the example), configured so every frame it holds back is
// accounted for: no scene-cut key frames, a short look-ahead, two frame threads; all together
// at most kMostFramesInEncoder frames wait.
std::unique_ptr<AVCodecContext, CodecDeleter> openEncoder(const VideoSettings& settings,
                                                          bool globalHeader) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) return nullptr;
    std::unique_ptr<AVCodecContext, CodecDeleter> encoder(avcodec_alloc_context3(codec));
    if (!encoder) throw VideoError(kOutOfMemory);
    AVCodecContext* c = encoder.get();
    c->width = settings.width;
    c->height = settings.height;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->time_base = kFrameTimeBase;
    c->framerate = AVRational{kFramesPerSecond, 1};
    c->bit_rate = settings.bitRate;
    c->rc_max_rate = settings.bitRate * 2;
    c->rc_buffer_size = static_cast<int>(settings.bitRate * 2);
    c->gop_size = kKeyFrameInterval;
    c->profile = FF_PROFILE_H264_MAIN;
    c->level = 40;
    c->thread_count = 2;
    c->sample_aspect_ratio = AVRational{1, 1};
    c->color_range = AVCOL_RANGE_MPEG;
    c->colorspace = AVCOL_SPC_BT709;
    c->color_primaries = AVCOL_PRI_BT709;
    c->color_trc = AVCOL_TRC_BT709;
    if (globalHeader) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", "superfast", 0);
    av_dict_set(&options, "forced-idr", "1", 0);
    av_dict_set(&options, "x264-params", "scenecut=0:rc-lookahead=4:sync-lookahead=0:bframes=2", 0);
    const int opened = avcodec_open2(c, codec, &options);
    av_dict_free(&options);
    if (opened < 0) return nullptr;
    return encoder;
}

class Mp4Writer {
public:
    Mp4Writer() {
        AVFormatContext* format = nullptr;
        if (avformat_alloc_output_context2(&format, nullptr, "mp4", nullptr) < 0 || !format)
            throw VideoError(kOutOfMemory);
        format_.reset(format);
        if (!output_.attach(format)) throw VideoError(kOutOfMemory);
        stream_ = avformat_new_stream(format, nullptr);
        if (!stream_) throw VideoError(kOutOfMemory);
        stream_->time_base = kTrackTimeBase;
    }

    bool needsGlobalHeader() const { return (format_->oformat->flags & AVFMT_GLOBALHEADER) != 0; }

    void start(const AVCodecContext* encoder) {
        if (avcodec_parameters_from_context(stream_->codecpar, encoder) < 0) throw VideoError(kOutOfMemory);
        stream_->avg_frame_rate = AVRational{kFramesPerSecond, 1};
        AVDictionary* options = nullptr;
        av_dict_set(&options, "movflags", "+faststart", 0);
        const int written = avformat_write_header(format_.get(), &options);
        av_dict_free(&options);
        if (written < 0) throw VideoError(kEncodingFailed);
    }

    // Takes a packet stamped in frame units and writes it stamped in the track's units.
    void write(AVPacket* packet) {
        packet->duration = 1;
        av_packet_rescale_ts(packet, kFrameTimeBase, stream_->time_base);
        packet->stream_index = stream_->index;
        if (av_write_frame(format_.get(), packet) < 0) throw VideoError(kEncodingFailed);
    }

    std::vector<std::uint8_t> finish() {
        if (av_write_trailer(format_.get()) < 0) throw VideoError(kEncodingFailed);
        return std::move(output_.bytes());
    }

private:
    MemoryOutput output_;  // outlives the format context, which points at it
    std::unique_ptr<AVFormatContext, FormatDeleter> format_;
    AVStream* stream_ = nullptr;
};

// Hands frames to the encoder and every packet it returns to the writer.
class FrameEncoder {
public:
    FrameEncoder(AVCodecContext* encoder, Mp4Writer& writer) : encoder_(encoder), writer_(writer) {
        packet_.reset(av_packet_alloc());
        if (!packet_) throw VideoError(kOutOfMemory);
    }

    void send(const AVFrame* frame) {
        if (avcodec_send_frame(encoder_, frame) < 0) throw VideoError(kEncodingFailed);
        if (frame) ++waiting_;
        drain();
    }

    int waiting() const { return waiting_; }

private:
    void drain() {
        for (;;) {
            const int got = avcodec_receive_packet(encoder_, packet_.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
            if (got < 0) throw VideoError(kEncodingFailed);
            --waiting_;
            writer_.write(packet_.get());
            av_packet_unref(packet_.get());
        }
    }

    AVCodecContext* encoder_;
    Mp4Writer& writer_;
    std::unique_ptr<AVPacket, PacketDeleter> packet_;
    int waiting_ = 0;
};

// The libraries' own messages stay off the terminal: the product prints only its own.
void silenceLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// The surface's Y, U and V planes into the frame's, row by row.
void copyPlanes(const SurfacePixels& surface, AVFrame& frame) {
    const std::uint8_t* planes[4] = {surface.data, nullptr, nullptr, nullptr};
    planes[1] = planes[0] + static_cast<std::size_t>(surface.stride) * surface.height;
    planes[2] = planes[1] + static_cast<std::size_t>(surface.stride / 2) * (surface.height / 2);
    const int strides[4] = {surface.stride, surface.stride / 2, surface.stride / 2, 0};
    av_image_copy(frame.data, frame.linesize, planes, strides, AV_PIX_FMT_YUV420P, surface.width,
                  surface.height);
}

std::string progressText(const VideoSettings& settings, int frame) {
    const double percent = roundHalfUp(static_cast<double>(frame) / settings.frameCount * 100);
    return settings.progressLabel + " — " + std::to_string(static_cast<int>(percent)) + "%";
}

} // namespace

std::size_t framePixelBytes(int width, int height, PixelLayout layout) {
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    return layout == PixelLayout::I420 ? pixels + 2 * (pixels / 4) : pixels * 4;
}

std::int64_t frameTimeMicros(int frame) {
    return static_cast<std::int64_t>(roundHalfUp(frame * 1'000'000.0 / kFramesPerSecond));
}

std::vector<std::uint8_t> encodeVideo(const SurfacePixels& surface, const VideoSettings& settings,
                                      const DrawFrame& draw, const VideoProgress& progress) {
    // The frame size is the encoder's to judge (it refuses odd sizes, for one).
    const bool i420 = surface.layout == PixelLayout::I420;
    if (settings.frameCount <= 0 || settings.progressInterval <= 0 ||
        surface.width != settings.width || surface.height != settings.height || !surface.data ||
        surface.stride < surface.width * (i420 ? 1 : 4) ||
        (i420 && (surface.width % 2 != 0 || surface.height % 2 != 0 || surface.stride % 2 != 0)))
        throw std::invalid_argument("encodeVideo: the surface does not match the settings");

    silenceLibraryLog();
    Mp4Writer writer;
    auto encoder = openEncoder(settings, writer.needsGlobalHeader());
    if (!encoder) throw VideoError(settings.unsupportedMessage);
    writer.start(encoder.get());

    std::unique_ptr<SwsContext, ScalerDeleter> scaler(
        sws_getContext(settings.width, settings.height, AV_PIX_FMT_BGRA, settings.width,
                       settings.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    if (!scaler || !frame) throw VideoError(kOutOfMemory);
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = settings.width;
    frame->height = settings.height;
    frame->color_range = AVCOL_RANGE_MPEG;
    frame->colorspace = AVCOL_SPC_BT709;
    if (av_frame_get_buffer(frame.get(), 0) < 0) throw VideoError(kOutOfMemory);
    // BGRA from the surface to limited-range BT.709 YUV, as the stream is tagged.
    sws_setColorspaceDetails(scaler.get(), sws_getCoefficients(SWS_CS_DEFAULT), 1,
                             sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);

    FrameEncoder frames(encoder.get(), writer);
    for (int i = 0; i < settings.frameCount; ++i) {
        draw(i);
        if (av_frame_make_writable(frame.get()) < 0) throw VideoError(kOutOfMemory);
        if (i420) {
            copyPlanes(surface, *frame);
        } else {
            const std::uint8_t* source[1] = {surface.data};
            const int sourceStride[1] = {surface.stride};
            sws_scale(scaler.get(), source, sourceStride, 0, settings.height, frame->data,
                      frame->linesize);
        }
        frame->pts = i;
        frame->pict_type = i % kKeyFrameInterval == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        frames.send(frame.get());
        if (frames.waiting() > kMostFramesInEncoder) throw VideoError(kEncodingFailed);
        if (progress && i % settings.progressInterval == 0)
            progress(i, settings.frameCount, progressText(settings, i));
    }
    frames.send(nullptr);
    return writer.finish();
}

} // namespace tessary::site
