// Reads a video file back through libavformat and libavcodec, as a player would: its
// container and streams, every picture and sound sample decoded, the first picture as
// RGB and, when asked, a hash of every picture and the whole sound as interleaved 16-bit
// samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

struct VideoProbe {
    bool opened = false;
    std::string container;      // libavformat's name of the format read
    std::string videoCodec;
    std::string audioCodec;
    std::string pixelFormat;
    int width = 0, height = 0;
    AVRational frameRate{0, 1};
    int videoStreams = 0, audioStreams = 0;
    int sampleRate = 0, channels = 0;
    std::int64_t pictures = 0;  // decoded
    std::int64_t samples = 0;   // decoded per channel, without the encoder's padding
    std::vector<std::uint8_t> firstPicture;  // RGB, top row first
    std::vector<std::uint64_t> pictureHashes;  // of each picture's RGB, when asked for
    std::vector<std::int16_t> sound;         // interleaved stereo, when asked for
};

namespace video_probe_detail {

struct Decoder {
    AVCodecContext* codec = nullptr;
    int stream = -1;
    ~Decoder() { avcodec_free_context(&codec); }
};

inline bool openDecoder(AVFormatContext* input, AVMediaType type, Decoder& decoder) {
    decoder.stream = av_find_best_stream(input, type, -1, -1, nullptr, 0);
    if (decoder.stream < 0) return false;
    const AVCodecParameters* parameters = input->streams[decoder.stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    decoder.codec = codec ? avcodec_alloc_context3(codec) : nullptr;
    return decoder.codec && avcodec_parameters_to_context(decoder.codec, parameters) >= 0 &&
           avcodec_open2(decoder.codec, codec, nullptr) >= 0;
}

inline std::vector<std::uint8_t> pictureRgb(const AVFrame* frame) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(frame->width) * frame->height * 3, 0);
    SwsContext* scaler = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                        frame->width, frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr,
                                        nullptr, nullptr);
    std::uint8_t* out[1] = {rgb.data()};
    const int stride[1] = {frame->width * 3};
    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, out, stride);
    sws_freeContext(scaler);
    return rgb;
}

// FNV-1a over the bytes: equal pictures, equal hashes.
inline std::uint64_t hashBytes(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

inline void keepSound(const AVFrame* frame, VideoProbe& probe) {
    SwrContext* converter = nullptr;
    AVChannelLayout stereo{}, layout = frame->ch_layout;
    av_channel_layout_default(&stereo, 2);
    swr_alloc_set_opts2(&converter, &stereo, AV_SAMPLE_FMT_S16, frame->sample_rate, &layout,
                        static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
    swr_init(converter);
    const std::size_t at = probe.sound.size();
    probe.sound.resize(at + 2 * static_cast<std::size_t>(frame->nb_samples));
    std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(probe.sound.data() + at)};
    swr_convert(converter, out, frame->nb_samples, const_cast<const std::uint8_t**>(frame->extended_data),
                frame->nb_samples);
    swr_free(&converter);
}

// Takes every frame the decoder has ready.
inline void drain(Decoder& decoder, AVFrame* frame, VideoProbe& probe, bool keepAudio, bool hashPictures) {
    while (avcodec_receive_frame(decoder.codec, frame) >= 0) {
        if (decoder.codec->codec_type == AVMEDIA_TYPE_VIDEO) {
            if (probe.pictures++ == 0) probe.firstPicture = pictureRgb(frame);
            if (hashPictures) probe.pictureHashes.push_back(hashBytes(pictureRgb(frame)));
        } else {
            probe.samples += frame->nb_samples;
            if (keepAudio) keepSound(frame, probe);
        }
        av_frame_unref(frame);
    }
}

}  // namespace video_probe_detail

// Decodes the whole file. Sound is counted as a player plays it: the encoder's delay at
// the start is skipped where the container says so (the decoder does that), and where
// the container times the sound in samples, nothing past the end of its last packet.
inline VideoProbe probeVideo(const std::string& path, bool keepAudio = false, bool hashPictures = false) {
    using namespace video_probe_detail;
    VideoProbe probe;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0) return probe;
    if (avformat_find_stream_info(input, nullptr) < 0) {
        avformat_close_input(&input);
        return probe;
    }
    probe.opened = true;
    probe.container = input->iformat->name;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVMediaType type = input->streams[i]->codecpar->codec_type;
        probe.videoStreams += type == AVMEDIA_TYPE_VIDEO;
        probe.audioStreams += type == AVMEDIA_TYPE_AUDIO;
    }
    Decoder video, audio;
    if (openDecoder(input, AVMEDIA_TYPE_VIDEO, video)) {
        probe.videoCodec = video.codec->codec->name;
        probe.width = video.codec->width;
        probe.height = video.codec->height;
        const char* name = av_get_pix_fmt_name(video.codec->pix_fmt);
        probe.pixelFormat = name ? name : "";
        probe.frameRate = input->streams[video.stream]->avg_frame_rate;
    }
    AVRational soundBase{0, 1};
    if (openDecoder(input, AVMEDIA_TYPE_AUDIO, audio)) {
        probe.audioCodec = audio.codec->codec->name;
        probe.sampleRate = audio.codec->sample_rate;
        probe.channels = audio.codec->ch_layout.nb_channels;
        soundBase = input->streams[audio.stream]->time_base;
    }
    const bool timedInSamples = soundBase.num == 1 && soundBase.den == probe.sampleRate;
    std::int64_t soundEnd = 0, soundStart = INT64_MAX;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    while (av_read_frame(input, packet) >= 0) {
        Decoder* decoder = packet->stream_index == video.stream   ? &video
                           : packet->stream_index == audio.stream ? &audio
                                                                  : nullptr;
        if (decoder == &audio && packet->pts != AV_NOPTS_VALUE) {
            soundEnd = std::max(soundEnd, packet->pts + packet->duration);
            soundStart = std::min(soundStart, std::max<std::int64_t>(packet->pts, 0));
        }
        if (decoder && decoder->codec && avcodec_send_packet(decoder->codec, packet) >= 0)
            drain(*decoder, frame, probe, keepAudio, hashPictures);
        av_packet_unref(packet);
    }
    for (Decoder* decoder : {&video, &audio})
        if (decoder->codec && avcodec_send_packet(decoder->codec, nullptr) >= 0)
            drain(*decoder, frame, probe, keepAudio, hashPictures);
    if (timedInSamples && soundEnd > 0 && probe.samples > soundEnd - soundStart) {
        probe.samples = soundEnd - soundStart;
        probe.sound.resize(static_cast<std::size_t>(2 * probe.samples));
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&input);
    return probe;
}
