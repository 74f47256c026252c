// Video files through libavformat, libavcodec, libswscale and libswresample.
#include "tools/capture/video_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "tools/capture/output_path.h"
#include "tools/capture/reserved_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Everything one output file needs: the reserved file at the bottom, the custom AVIO context over
// it, the container, the two encoders, and the scaler, resampler and FIFO that feed them.
// freeVideoFile releases each part that was made.
struct VideoFile {
    VideoFileSettings settings;
    std::string partialPath;
    ReservedFile out;
    AVIOContext* io = nullptr;
    AVFormatContext* container = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVAudioFifo* fifo = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    std::uint8_t** converted = nullptr;  // the resampler's output, in the encoder's format
    int convertedCapacity = 0;
    int soundFrameSize = 0;              // samples per sound frame the encoder takes
    // Pictures handed to the container; its value is also the pts of the next encoded picture.
    std::int64_t pictures = 0;
    std::int64_t soundMade = 0;   // samples at the sound rate from show time 0
    std::int64_t soundStart = 0;  // the file's first sample, counted the same way
    std::int64_t soundSent = 0;   // samples handed to the sound encoder
    // Packets written, each of which adds to the reserve kept for the container's index.
    std::int64_t packets = 0;
    // The reserve before any index, from baseReserve().
    std::int64_t baseReserve = 0;
    int musicRate = 0;  // sample rate of the sound handed in
};

namespace {

constexpr int kIoBufferBytes = 1 << 20;
constexpr int kClusterBytes = 1 << 20;  // Matroska holds a cluster back until it ends
constexpr std::int64_t kIndexBytesPerPacket = 64;  // container index, moved once for fast start

// The default two-channel layout, used on both sides of the resampler and in the sound encoder.
AVChannelLayout stereo() {
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, 2);
    return layout;
}

// Turns an FFmpeg error code into its text; an unknown code still yields a generic message.
std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// AVIO write callback with the ReservedFile as the opaque pointer; a -errno from writeReserved
// passes on as FFmpeg's AVERROR, which is the negated errno.
int writeToFile(void* opaque, std::uint8_t* data, int count) {
    return writeReserved(*static_cast<ReservedFile*>(opaque), data, count);
}

std::int64_t seekInFile(void* opaque, std::int64_t offset, int whence) {
    auto& file = *static_cast<ReservedFile*>(opaque);
    // AVSEEK_SIZE asks for the file's size rather than a move; AVSEEK_FORCE is masked off, because
    // seekReserved knows only the three whence values.
    if (whence & AVSEEK_SIZE) return file.size;
    return seekReserved(file, offset, whence & ~AVSEEK_FORCE);
}

// Encoder settings of each preset's picture encoder, measured on the whole show at
// 800x600: x264's "veryfast" at crf 16 takes two fifths of the time of "medium" at crf 18
// for the same quality (SSIM) in a file a fifth larger; lossless H.264 RGB at "ultrafast"
// a quarter of the time of FFV1, in a file a tenth larger.
void pictureOptions(const VideoFormat& format, AVDictionary** options) {
    // Encoders not named here keep FFmpeg's defaults.
    const std::string encoder = format.videoEncoder;
    if (encoder == "libx264") {
        av_dict_set(options, "preset", "veryfast", 0);
        av_dict_set(options, "profile", "high", 0);
        av_dict_set_int(options, "crf", format.crf, 0);
    } else if (encoder == "libx264rgb") {
        av_dict_set(options, "preset", "ultrafast", 0);
        av_dict_set_int(options, "qp", 0, 0);
    } else if (encoder == "ffv1") {
        av_dict_set_int(options, "level", 3, 0);  // in slices, encoded side by side
    } else if (encoder == "libvpx-vp9") {
        av_dict_set_int(options, "crf", format.crf, 0);
        av_dict_set(options, "deadline", "good", 0);
        av_dict_set(options, "cpu-used", "4", 0);
        av_dict_set(options, "row-mt", "1", 0);
    }
}

// One tick per frame; for example, 25 fps gives 1/25.
AVRational pictureTimeBase(const VideoFileSettings& s) {
    return AVRational{static_cast<int>(s.rate.den), static_cast<int>(s.rate.num)};
}

const AVCodec* findEncoder(const char* name, const VideoFormat& format, std::string& error) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    // A missing encoder is reported with the preset that needs it, because presets pick the
    // encoder.
    if (!codec)
        error = std::string("this FFmpeg has no ") + name + " encoder, which --preset " +
                presetName(format.preset) + " needs";
    return codec;
}

bool openPictureEncoder(VideoFile& file, std::string& error) {
    const VideoFileSettings& s = file.settings;
    const AVCodec* codec = findEncoder(s.format.videoEncoder, s.format, error);
    if (!codec) return false;
    AVCodecContext* c = file.video = avcodec_alloc_context3(codec);
    if (!c) return false;
    c->width = s.width;
    c->height = s.height;
    c->time_base = pictureTimeBase(s);
    c->framerate = AVRational{static_cast<int>(s.rate.num), static_cast<int>(s.rate.den)};
    c->sample_aspect_ratio = AVRational{1, 1};
    c->thread_count = 0;  // as many as there are cores
    c->color_primaries = AVCOL_PRI_BT709;
    if (s.format.chroma420) {
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        c->color_range = AVCOL_RANGE_MPEG;
        c->colorspace = AVCOL_SPC_BT709;
        c->color_trc = AVCOL_TRC_BT709;
        c->chroma_sample_location = AVCHROMA_LOC_LEFT;
        // A key frame at least every two seconds; for example, 30000/1001 fps gives 60000/1001 =
        // 59 frames, and never fewer than 1.
        c->gop_size = static_cast<int>(std::max<std::int64_t>(1, 2 * s.rate.num / s.rate.den));
    } else {
        // RGB presets keep full-range RGB, with no chroma cut, tagged with the sRGB transfer.
        c->pix_fmt = AV_PIX_FMT_BGR0;
        c->color_range = AVCOL_RANGE_JPEG;
        c->colorspace = AVCOL_SPC_RGB;
        c->color_trc = AVCOL_TRC_IEC61966_2_1;
    }
    // For containers with global headers, the codec's headers go into the stream's extradata at
    // open.
    if (file.container->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    pictureOptions(s.format, &options);
    const int opened = avcodec_open2(c, codec, &options);
    av_dict_free(&options);
    if (opened < 0) {
        error = std::string("cannot start the ") + s.format.videoEncoder + " encoder at " +
                std::to_string(s.width) + "x" + std::to_string(s.height) + ": " + avError(opened);
        return false;
    }
    file.picture = av_frame_alloc();
    if (!file.picture) return false;
    file.picture->format = c->pix_fmt;
    file.picture->width = s.width;
    file.picture->height = s.height;
    if (av_frame_get_buffer(file.picture, 0) < 0) return false;
    // The same size in and out, so the scaler only converts BGRA to the encoder's pixel format.
    file.scaler = sws_getContext(s.width, s.height, AV_PIX_FMT_BGRA, s.width, s.height, c->pix_fmt,
                                 SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!file.scaler) return false;
    // RGB at full range becomes BT.709 YUV at video range, as the stream is tagged.
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    // The source is full range, and the destination is full range only on the RGB path; brightness
    // is 0, and contrast and saturation are 1.0 in 16.16 fixed point.
    sws_setColorspaceDetails(file.scaler, bt709, 1, bt709, c->color_range == AVCOL_RANGE_JPEG ? 1 : 0,
                             0, 1 << 16, 1 << 16);
    return true;
}

bool openSoundEncoder(VideoFile& file, std::string& error) {
    const VideoFileSettings& s = file.settings;
    const AVCodec* codec = findEncoder(s.format.audioEncoder, s.format, error);
    if (!codec) return false;
    AVCodecContext* c = file.audio = avcodec_alloc_context3(codec);
    if (!c) return false;
    c->sample_rate = s.soundRate;
    // The encoder's first listed sample format, or S16 when it lists none.
    c->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    c->ch_layout = stereo();
    c->time_base = AVRational{1, s.soundRate};
    c->bit_rate = s.format.audioBitRate;
    c->thread_count = 0;
    if (file.container->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(c, codec, nullptr);
    if (opened < 0) {
        error = std::string("cannot start the ") + s.format.audioEncoder + " encoder: " + avError(opened);
        return false;
    }
    // Encoders that take any frame size report 0; 1024 samples then becomes the size of every
    // frame handed in.
    file.soundFrameSize = c->frame_size > 0 ? c->frame_size : 1024;
    file.sound = av_frame_alloc();
    // Room for four frames at first; av_audio_fifo_write grows the FIFO as needed.
    file.fifo = av_audio_fifo_alloc(c->sample_fmt, 2, file.soundFrameSize * 4);
    if (!file.sound || !file.fifo) return false;
    return true;
}

AVStream* addStream(VideoFile& file, AVCodecContext* codec) {
    AVStream* stream = avformat_new_stream(file.container, nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, codec) < 0) return nullptr;
    // The stream's time base is only a request that avformat_write_header may change, which is why
    // writePacket rescales to stream->time_base.
    stream->time_base = codec->time_base;
    return stream;
}

bool checkContainerTakes(const VideoFile& file, const AVCodecContext* codec, std::string& error) {
    // Only a definite yes (1) passes; both 0 and a negative "unknown" refuse.
    if (avformat_query_codec(file.container->oformat, codec->codec_id, FF_COMPLIANCE_NORMAL) == 1)
        return true;
    error = std::string("a ") + file.settings.format.muxer + " file cannot hold " + codec->codec->name;
    return false;
}

// The disk space to keep in hand: the I/O buffer, a Matroska cluster, the encoders'
// delayed frames (at most 16 raw pictures' worth) and the container's index.
std::int64_t baseReserve(const VideoFileSettings& s) {
    // For example, at 1920x1080 this is 1 MiB + 1 MiB + 16 * 1920 * 1080 * 4 bytes, about 128.6
    // MiB in all.
    return kIoBufferBytes + kClusterBytes + 16 * std::int64_t(s.width) * s.height * 4;
}

void freeVideoFile(VideoFile* file) {
    // converted is an array of plane pointers over one buffer held at plane 0, so that buffer is
    // freed before the array.
    if (file->converted) av_freep(&file->converted[0]);
    av_freep(&file->converted);
    av_packet_free(&file->packet);
    av_frame_free(&file->picture);
    av_frame_free(&file->sound);
    if (file->fifo) av_audio_fifo_free(file->fifo);
    swr_free(&file->resampler);
    sws_freeContext(file->scaler);
    avcodec_free_context(&file->video);
    avcodec_free_context(&file->audio);
    avformat_free_context(file->container);
    // FFmpeg may replace the AVIO buffer, so it is freed through io->buffer.
    if (file->io) av_freep(&file->io->buffer);
    avio_context_free(&file->io);
    // Closing the reserved file gives back the claimed space beyond the data.
    closeReservedFile(file->out);
    delete file;
}

bool writePacket(VideoFile& file, AVRational timeBase, AVStream* stream, AVPacket* packet, std::string& error) {
    // Packets arrive in the encoder's or frame time base and are rescaled to whatever the
    // container settled on.
    av_packet_rescale_ts(packet, timeBase, stream->time_base);
    packet->stream_index = stream->index;
    int result = av_interleaved_write_frame(file.container, packet);
    // A failed write callback leaves its error in io->error, which is checked too.
    if (result >= 0 && file.io->error < 0) result = file.io->error;
    if (result < 0) {
        error = "cannot write " + file.settings.path + ": " + avError(result);
        return false;
    }
    ++file.packets;
    // The reserve grows with every packet for the index written at the end; for example, 10,000
    // packets add 640,000 bytes to the base.
    setReserve(file.out, file.baseReserve + file.packets * kIndexBytesPerPacket);
    return true;
}

// Hands every packet the encoder has ready to the container.
bool writePackets(VideoFile& file, AVCodecContext* codec, AVStream* stream, std::string& error) {
    for (;;) {
        const int result = avcodec_receive_packet(codec, file.packet);
        // EAGAIN means the encoder wants more input, and EOF that it has been flushed and is
        // empty; both end this round without error.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
        if (result < 0) {
            error = std::string("the ") + codec->codec->name + " encoder failed: " + avError(result);
            return false;
        }
        if (!writePacket(file, codec->time_base, stream, file.packet, error)) return false;
    }
}

bool encode(VideoFile& file, AVCodecContext* codec, AVStream* stream, const AVFrame* frame,
            std::string& error) {
    // A null frame starts the encoder's flush, after which only receiving is allowed.
    const int result = avcodec_send_frame(codec, frame);
    if (result < 0) {
        error = std::string("the ") + codec->codec->name + " encoder failed: " + avError(result);
        return false;
    }
    return writePackets(file, codec, stream, error);
}

// Encodes `count` samples from the FIFO (fewer if it holds fewer), a frame of the
// encoder's size at a time.
bool encodeSound(VideoFile& file, std::int64_t count, std::string& error) {
    // Stops when the FIFO is empty even with count left, so asking for more than it holds only
    // encodes what is there.
    while (count > 0 && av_audio_fifo_size(file.fifo) > 0) {
        const int size = static_cast<int>(std::min<std::int64_t>(
            {count, file.soundFrameSize, av_audio_fifo_size(file.fifo)}));
        AVFrame* frame = file.sound;
        // The shared frame is unreferenced so that av_frame_get_buffer gives it fresh buffers of
        // this size.
        av_frame_unref(frame);
        frame->format = file.audio->sample_fmt;
        frame->sample_rate = file.audio->sample_rate;
        frame->nb_samples = size;
        frame->ch_layout = stereo();
        if (av_frame_get_buffer(frame, 0) < 0) {
            error = "out of memory for the sound";
            return false;
        }
        av_audio_fifo_read(file.fifo, reinterpret_cast<void**>(frame->data), size);
        // Sound pts count samples sent from the file's first sample, in the encoder's 1/rate time
        // base.
        frame->pts = file.soundSent;
        file.soundSent += size;
        count -= size;
        if (!encode(file, file.audio, file.audioStream, frame, error)) return false;
    }
    return true;
}

// Adds the resampler's `got` new samples to the FIFO, without those before the file's start.
bool keepConverted(VideoFile& file, int got) {
    // Samples made before the file's start are dropped; for example, soundStart 48000, soundMade
    // 47000 and got 2048 drop 1000 and keep 1048, and once soundMade passes soundStart, before is
    // 0.
    const std::int64_t before = std::clamp<std::int64_t>(file.soundStart - file.soundMade, 0, got);
    file.soundMade += got;
    if (got == before) return true;
    void* planes[2];
    const int bytes = av_get_bytes_per_sample(file.audio->sample_fmt);
    const bool planar = av_sample_fmt_is_planar(file.audio->sample_fmt);
    for (int p = 0; p < (planar ? 2 : 1); ++p)
        planes[p] = file.converted[p] + before * bytes * (planar ? 1 : 2);
    return av_audio_fifo_write(file.fifo, planes, static_cast<int>(got - before)) == got - before;
}

bool convertSound(VideoFile& file, const std::int16_t* samples, int frames, std::string& error) {
    // Room for what swr may output for this input plus the samples it holds back; the buffer only
    // grows.
    const int room = swr_get_out_samples(file.resampler, frames);
    if (room > file.convertedCapacity) {
        if (file.converted) av_freep(&file.converted[0]);
        av_freep(&file.converted);
        if (av_samples_alloc_array_and_samples(&file.converted, nullptr, 2, room, file.audio->sample_fmt, 0) < 0) {
            error = "out of memory for the sound";
            return false;
        }
        file.convertedCapacity = room;
    }
    const std::uint8_t* in[1] = {reinterpret_cast<const std::uint8_t*>(samples)};
    // A null input with 0 frames drains the samples the resampler holds.
    const int got = swr_convert(file.resampler, file.converted, file.convertedCapacity,
                                samples ? in : nullptr, frames);
    if (got < 0 || !keepConverted(file, got)) {
        error = "cannot convert the sound";
        return false;
    }
    return true;
}

// Appends `count` samples of silence to the FIFO.
bool addSilence(VideoFile& file, int count, std::string& error) {
    std::uint8_t** silence = nullptr;
    if (av_samples_alloc_array_and_samples(&silence, nullptr, 2, count, file.audio->sample_fmt, 0) < 0) {
        error = "out of memory for the sound";
        return false;
    }
    av_samples_set_silence(silence, 0, count, 2, file.audio->sample_fmt);
    // The FIFO takes the planes as they were allocated for the encoder's format.
    const bool added = av_audio_fifo_write(file.fifo, reinterpret_cast<void**>(silence), count) == count;
    av_freep(&silence[0]);
    av_freep(&silence);
    if (!added) error = "out of memory for the sound";
    return added;
}

// The sound of exactly the pictures written: the resampler drained, then the FIFO cut or
// filled with silence to that length, encoded and drained.
bool endSound(VideoFile& file, std::string& error) {
    const VideoFileSettings& s = file.settings;
    // Draining is needed only when the rates differ, and it repeats until a call adds no new
    // samples.
    if (file.musicRate != s.soundRate) {
        for (;;) {
            const std::int64_t made = file.soundMade;
            if (!convertSound(file, nullptr, 0, error)) return false;
            if (file.soundMade == made) break;
        }
    }
    // The sound must last as long as the pictures: the samples from show time 0 to the end of the
    // last picture, minus those before the file's start.
    const std::int64_t wanted = samplesBefore(s.rate, s.firstFrame + file.pictures, s.soundRate) - file.soundStart;
    const std::int64_t held = file.soundSent + av_audio_fifo_size(file.fifo);
    // Short sound is padded with silence; sound in the FIFO beyond `wanted` is never encoded,
    // which cuts it.
    if (held < wanted && !addSilence(file, static_cast<int>(wanted - held), error)) return false;
    std::int64_t left = std::max<std::int64_t>(0, wanted - file.soundSent);
    const bool shortLastFrame = file.audio->codec->capabilities &
                                (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    // Encoders that need whole frames get the last one filled with silence; for example, with
    // frames of 1024 and 2500 samples left, 572 are added to make 3072.
    if (!shortLastFrame && left % file.soundFrameSize != 0) {  // filled to a whole frame
        const int pad = static_cast<int>(file.soundFrameSize - left % file.soundFrameSize);
        left += pad;
        if (!addSilence(file, pad, error)) return false;
    }
    while (left > 0 && av_audio_fifo_size(file.fifo) > 0) {
        const std::int64_t sent = file.soundSent;
        if (!encodeSound(file, std::min<std::int64_t>(left, file.soundFrameSize), error)) return false;
        left -= file.soundSent - sent;
    }
    // A null frame flushes the sound encoder and writes the packets it held.
    return encode(file, file.audio, file.audioStream, nullptr, error);
}

// The picture stream of a joined file: the spans' own parameters, timed in frames.
AVStream* addCopiedStream(VideoFile& file, const AVCodecParameters* picture) {
    // Copied pictures need no encoder; the stream takes the spans' codec parameters as they are.
    AVStream* stream = avformat_new_stream(file.container, nullptr);
    if (!stream || avcodec_parameters_copy(stream->codecpar, picture) < 0) return nullptr;
    stream->codecpar->codec_tag = 0;  // the container's own
    stream->time_base = pictureTimeBase(file.settings);
    return stream;
}

VideoFile* openFile(const VideoFileSettings& settings, const AVCodecParameters* picture, std::string& error) {
    if (!checkOutputPath(settings.path, error)) return nullptr;
    auto* file = new VideoFile;
    file->settings = settings;
    // The file is written under a .partial name and renamed into place only by finishVideoFile, so
    // an unfinished file never sits at the final path.
    file->partialPath = settings.path + ".partial";
    // The file's sound starts at its first frame's time, counted in samples from show time 0.
    file->soundStart = samplesBefore(settings.rate, settings.firstFrame, settings.soundRate);
    file->baseReserve = baseReserve(settings);
    av_log_set_level(AV_LOG_ERROR);

    bool ok = avformat_alloc_output_context2(&file->container, nullptr, settings.format.muxer,
                                             file->partialPath.c_str()) >= 0 &&
              (file->packet = av_packet_alloc()) != nullptr;
    // A joined file copies its pictures, so only the sound encoder is opened; otherwise both
    // encoders are opened, and each is checked against the container.
    if (picture)
        ok = ok && (file->videoStream = addCopiedStream(*file, picture)) != nullptr;
    else
        ok = ok && openPictureEncoder(*file, error) && checkContainerTakes(*file, file->video, error) &&
             (file->videoStream = addStream(*file, file->video)) != nullptr;
    ok = ok && openSoundEncoder(*file, error) && checkContainerTakes(*file, file->audio, error) &&
         (file->audioStream = addStream(*file, file->audio)) != nullptr;
    if (!ok) {
        // Steps that fail with no message of their own are allocation failures.
        if (error.empty()) error = "cannot set up the video encoding (out of memory?)";
        freeVideoFile(file);
        return nullptr;
    }
    file->videoStream->avg_frame_rate = AVRational{static_cast<int>(settings.rate.num), static_cast<int>(settings.rate.den)};
    av_dict_set(&file->container->metadata, "title", "Vantle", 0);

    // The disk file is made only after the encoders open, so a setup failure leaves no file
    // behind.
    if (!openReservedFile(file->out, file->partialPath, settings.path, file->baseReserve, error)) {
        freeVideoFile(file);
        return nullptr;
    }
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    // A writable context with the ReservedFile as its opaque pointer and no read callback.
    file->io = buffer ? avio_alloc_context(buffer, kIoBufferBytes, 1, &file->out, nullptr, writeToFile, seekInFile)
                      : nullptr;
    // Without an io, the header step below reports ENOMEM.
    if (!file->io) av_free(buffer);
    file->container->pb = file->io;
    // Custom I/O: avformat does not close pb itself, and freeVideoFile frees it.
    file->container->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = nullptr;
    if (settings.format.fastStart) av_dict_set(&options, "movflags", "+faststart", 0);
    // Clusters are capped at the size the reserve keeps for one.
    if (std::strcmp(settings.format.muxer, "matroska") == 0 || std::strcmp(settings.format.muxer, "webm") == 0)
        av_dict_set_int(&options, "cluster_size_limit", kClusterBytes, 0);
    // The edit lists that trim the sound encoder's delay count in this unit: in samples,
    // not ms, the sound keeps its exact length.
    if (std::strcmp(settings.format.muxer, "mp4") == 0 || std::strcmp(settings.format.muxer, "mov") == 0)
        av_dict_set_int(&options, "movie_timescale", settings.soundRate, 0);
    const int written = file->io ? avformat_write_header(file->container, &options) : AVERROR(ENOMEM);
    av_dict_free(&options);
    if (written < 0) {
        error = "cannot write " + settings.path + ": " + avError(written);
        // Discarding removes the partial file that was opened on disk.
        discardVideoFile(file);
        return nullptr;
    }
    return file;
}

}  // namespace

VideoFile* openVideoFile(const VideoFileSettings& settings, std::string& error) {
    return openFile(settings, nullptr, error);
}

VideoFile* openJoinedVideoFile(const VideoFileSettings& settings, const AVCodecParameters* picture,
                               std::string& error) {
    return openFile(settings, picture, error);
}

// Copied packets are counted like encoded pictures, so endSound sizes the sound by them too.
bool addEncodedPicture(VideoFile* file, AVPacket* packet, std::string& error) {
    ++file->pictures;
    return writePacket(*file, pictureTimeBase(file->settings), file->videoStream, packet, error);
}

bool addVideoPicture(VideoFile* file, const std::uint8_t* bgra, std::string& error) {
    const VideoFileSettings& s = file->settings;
    if (av_frame_make_writable(file->picture) < 0) {
        error = "out of memory for a picture";
        return false;
    }
    // Bottom row first: read from the last row up.
    const int stride = s.width * 4;
    const std::uint8_t* top[1] = {bgra + static_cast<std::size_t>(s.height - 1) * stride};
    // A negative stride walks the rows upward from the last one, flipping the picture without a
    // copy.
    const int strides[1] = {-stride};
    sws_scale(file->scaler, top, strides, 0, s.height, file->picture->data, file->picture->linesize);
    // pts counts pictures from 0 in the frame time base, so the file starts at time 0 whatever its
    // first frame is.
    file->picture->pts = file->pictures++;
    return encode(*file, file->video, file->videoStream, file->picture, error);
}

bool setVideoMusicRate(VideoFile* file, int musicRate, std::string& error) {
    file->musicRate = musicRate;
    // Any earlier resampler is replaced, so the rate can be set again; the FIFO and the sample
    // counts carry on.
    swr_free(&file->resampler);
    AVChannelLayout layout = stereo();
    if (swr_alloc_set_opts2(&file->resampler, &layout, file->audio->sample_fmt, file->settings.soundRate,
                            &layout, AV_SAMPLE_FMT_S16, musicRate, 0, nullptr) < 0 ||
        swr_init(file->resampler) < 0) {
        error = "cannot convert the sound from " + std::to_string(musicRate) + " to " +
                std::to_string(file->settings.soundRate) + " Hz";
        return false;
    }
    return true;
}

bool addVideoSound(VideoFile* file, const std::int16_t* samples, std::size_t frames, std::string& error) {
    if (frames == 0) return true;
    // Only whole encoder frames are encoded now, and the rest waits in the FIFO; for example, 3000
    // samples held with frames of 1024 encode 2048.
    return convertSound(*file, samples, static_cast<int>(frames), error) &&
           encodeSound(*file, av_audio_fifo_size(file->fifo) / file->soundFrameSize * file->soundFrameSize,
                       error);
}

// True once the reserve could not be kept, the signal to end the file.
bool videoFileFull(const VideoFile* file) { return file->out.full; }
std::int64_t videoFilePictures(const VideoFile* file) { return file->pictures; }
std::int64_t videoFileBytes(const VideoFile* file) { return file->out.size; }

bool finishVideoFile(VideoFile* file, std::string& error) {
    // A file with no pictures is removed, and that counts as success.
    if (file->pictures == 0) {
        discardVideoFile(file);
        return true;
    }
    // The sound is ended first, then the picture encoder is flushed when there is one; a joined
    // file has none.
    bool ok = endSound(*file, error) && (!file->video || encode(*file, file->video, file->videoStream, nullptr, error));
    // The trailer and flush run even after a failure, and the partial file is still renamed into
    // place below.
    const int ended = av_write_trailer(file->container);
    avio_flush(file->io);
    if (ok && (ended < 0 || file->io->error < 0)) {
        error = "cannot complete " + file->settings.path + ": " + avError(ended < 0 ? ended : file->io->error);
        ok = false;
    }
    // Copied before freeVideoFile deletes the struct.
    const std::string partial = file->partialPath, path = file->settings.path;
    freeVideoFile(file);
    if (!platform::replaceFile(partial, path)) {
        // A rename failure is reported only when no earlier error is already set.
        if (ok) error = "cannot rename " + partial + " to " + path + ": " + std::strerror(errno);
        return false;
    }
    return ok;
}

void discardVideoFile(VideoFile* file) {
    if (!file) return;
    const std::string partial = file->partialPath;
    // Only a file that was opened on disk is removed.
    const bool made = file->out.fd >= 0;
    freeVideoFile(file);
    if (made) platform::removeFile(partial);
}
