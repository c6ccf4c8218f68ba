#pragma once

// The frames of one screen-cast stream, received over PipeWire on a thread of PipeWire's own: only
// the newest frame is kept, in the program's own pixel order, with the pointer position the stream
// reports beside it. Nothing here includes a PipeWire header.

#include "platform/Geometry.h"
#include "platform/Image.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace spw {

// Copies one frame as the stream delivers it (4 bytes a pixel, rows `stride` bytes apart, blue
// first or, with redFirst, red first; the fourth byte unused or alpha) into the program's pixels
// (rows without padding, the fourth byte zero).
void copyStreamFrame(const std::uint8_t* source, std::size_t stride, int width, int height,
                     bool redFirst, Pixel* out);

class FrameStream {
public:
    // Connects to the PipeWire remote behind the file descriptor (taken over, closed with the
    // stream) and asks for the node's frames at no more than maxFramesPerSecond. Null, with the
    // reason in `error`, when PipeWire refuses.
    static std::unique_ptr<FrameStream> open(int pipeWireFd, std::uint32_t node,
                                             int maxFramesPerSecond, std::string& error);
    virtual ~FrameStream() = default;

    // Copies the part of the newest frame inside the rectangle (right and bottom inclusive) into
    // the image, black where the frame does not reach; false when no frame has come yet.
    virtual bool copyNewest(const Rect& inclusive, Image& out) = 0;
    // Counts the frames that brought new pixels; unchanged while the screen stands still.
    virtual std::uint64_t frameSerial() const = 0;
    // The newest frame's size, 0 x 0 before the first.
    virtual Size frameSize() const = 0;
    // Where the stream last said the pointer is (stream pixels), when it says so at all.
    virtual std::optional<Point> pointer() const = 0;
    // Whether the stream ended or failed (the compositor stopped it, PipeWire went away).
    virtual bool ended() const = 0;
};

} // namespace spw
