// A video file with sound, written through FFmpeg's libraries: pictures read back from
// the show (BGRA, bottom row first) are converted and encoded in order, and the show's
// sound is handed in from show time 0 and cut to the part the file holds. The file is
// written under a temporary name beside the final one and renamed when it is complete,
// so a file that existed before stays until the new one can take its place, and a run
// that fails before its first frame leaves nothing behind.
#pragma once

#include <cstdint>
#include <string>

#include "shell/frame_rate.h"
#include "tools/capture/video_format.h"

struct VideoFileSettings {
    std::string path;
    VideoFormat format;
    int width = 0;
    int height = 0;
    FrameRate rate;
    std::int64_t firstFrame = 0;  // the show's frame that becomes the file's first
    int soundRate = 48000;        // sample rate of the file's sound
};

struct VideoFile;
struct AVCodecParameters;
struct AVPacket;

// Checks the encoders, makes the file and writes its header; null with a message when
// anything is missing or cannot be written (and then no file is left).
VideoFile* openVideoFile(const VideoFileSettings& settings, std::string& error);
// A file whose pictures come already encoded, in the stream `picture` describes (the
// spans of a video rendered by several processes); its sound is encoded as in any file.
VideoFile* openJoinedVideoFile(const VideoFileSettings& settings, const AVCodecParameters* picture,
                               std::string& error);
// The next encoded picture of a joined file, in decoding order; its pts and dts counted in
// frames from the file's first.
bool addEncodedPicture(VideoFile* file, AVPacket* packet, std::string& error);
// The next picture: width × height × 4 bytes, B G R A, bottom row first (as GL reads it).
bool addVideoPicture(VideoFile* file, const std::uint8_t* bgra, std::string& error);
// The sample rate of the sound handed in (resampled where it differs from the file's),
// known once the show has read its script; before the first sound.
bool setVideoMusicRate(VideoFile* file, int musicRate, std::string& error);
// The next `frames` stereo samples of the show's sound at the music rate, from show time
// 0 on; what comes before the file's first frame is dropped.
bool addVideoSound(VideoFile* file, const std::int16_t* samples, std::size_t frames,
                   std::string& error);
// The disk (or the file-size limit) has no room for more than the file's end.
bool videoFileFull(const VideoFile* file);
std::int64_t videoFilePictures(const VideoFile* file);
std::int64_t videoFileBytes(const VideoFile* file);

// Ends the file: the sound cut or filled to exactly the pictures' length, the encoders
// drained, the container's index written, the file renamed into place. A file without
// pictures is removed instead. Frees `file`; false with a message when the end could not
// be written (what could be is still renamed into place).
bool finishVideoFile(VideoFile* file, std::string& error);
// Removes the file unfinished and frees `file` (null is fine).
void discardVideoFile(VideoFile* file);
