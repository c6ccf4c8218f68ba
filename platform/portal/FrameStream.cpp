#include "platform/portal/FrameStream.h"

#include <pipewire/pipewire.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace spw {

namespace {

// Room for a cursor bitmap of up to 512 x 512 in the cursor metadata; the program reads only the
// position, but the compositor sends the metadata only when the bitmap fits.
constexpr int cursorMetaSize(int width, int height) {
    return static_cast<int>(sizeof(spa_meta_cursor) + sizeof(spa_meta_bitmap)) + width * height * 4;
}

// A parameter object, as spa_pod_builder_add_object makes one, without that macro's statement
// expression: the properties are key and value pairs of the SPA_POD_* forms.
template <class... Properties>
const spa_pod* buildObject(spa_pod_builder& b, std::uint32_t type, std::uint32_t id,
                           Properties... properties) {
    spa_pod_frame frame{};
    spa_pod_builder_push_object(&b, &frame, type, id);
    spa_pod_builder_add(&b, properties..., 0);
    return static_cast<const spa_pod*>(spa_pod_builder_pop(&b, &frame));
}

// PipeWire is set up once per process and never torn down: pw_deinit while another stream of the
// process lives would pull the ground from under it.
void initPipeWire() {
    static std::once_flag once;
    std::call_once(once, [] { pw_init(nullptr, nullptr); });
}

class PipeWireFrameStream final : public FrameStream {
public:
    ~PipeWireFrameStream() override { close(); }

    bool start(int fd, std::uint32_t node, int maxFps, std::string& error) {
        initPipeWire();
        m_loop = pw_thread_loop_new("spinwright-frames", nullptr);
        if (m_loop == nullptr) {
            ::close(fd);
            error = "PipeWire: cannot make a thread loop";
            return false;
        }
        m_context = pw_context_new(pw_thread_loop_get_loop(m_loop), nullptr, 0);
        if (m_context == nullptr || pw_thread_loop_start(m_loop) < 0) {
            ::close(fd);
            error = "PipeWire: cannot start";
            return false;
        }
        pw_thread_loop_lock(m_loop);
        m_core = pw_context_connect_fd(m_context, fd, nullptr, 0);
        if (m_core == nullptr) {
            pw_thread_loop_unlock(m_loop);
            error = "PipeWire: the screen cast's remote does not answer";
            return false;
        }
        m_stream =
            pw_stream_new(m_core, "spinwright",
                          pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                            "Capture", PW_KEY_MEDIA_ROLE, "Screen", nullptr));
        if (m_stream == nullptr) {
            pw_thread_loop_unlock(m_loop);
            error = "PipeWire: cannot make a stream";
            return false;
        }
        static const pw_stream_events events = [] {
            pw_stream_events e{};
            e.version = PW_VERSION_STREAM_EVENTS;
            e.state_changed = &PipeWireFrameStream::onStateChanged;
            e.param_changed = &PipeWireFrameStream::onParamChanged;
            e.process = &PipeWireFrameStream::onProcess;
            return e;
        }();
        pw_stream_add_listener(m_stream, &m_listener, &events, this);
        std::uint8_t buffer[1024];
        spa_pod_builder b{};
        spa_pod_builder_init(&b, buffer, sizeof(buffer));
        const spa_pod* params[1] = {formatParam(b, maxFps)};
        const int result = pw_stream_connect(
            m_stream, PW_DIRECTION_INPUT, node,
            static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS),
            params, 1);
        pw_thread_loop_unlock(m_loop);
        if (result < 0) {
            error = "PipeWire: cannot connect to the screen cast's stream";
            return false;
        }
        return true;
    }

    bool copyNewest(const Rect& inclusive, Image& out) override {
        const int width = inclusive.right - inclusive.left + 1;
        const int height = inclusive.bottom - inclusive.top + 1;
        if (out.isPalette() || out.width() != width || out.height() != height)
            out = Image::trueColour(width, height);
        const std::lock_guard lock(m_frameMutex);
        if (m_frameWidth == 0) {
            std::fill_n(out.pixels(), static_cast<std::size_t>(width) * height, Pixel{0});
            return false;
        }
        for (int y = 0; y < height; ++y) {
            Pixel* row = out.row(y);
            const int sy = inclusive.top + y;
            if (sy < 0 || sy >= m_frameHeight) {
                std::fill_n(row, width, Pixel{0});
                continue;
            }
            const Pixel* source = m_frame.data() + static_cast<std::size_t>(sy) * m_frameWidth;
            for (int x = 0; x < width; ++x) {
                const int sx = inclusive.left + x;
                row[x] = sx >= 0 && sx < m_frameWidth ? source[sx] : Pixel{0};
            }
        }
        return true;
    }

    std::uint64_t frameSerial() const override { return m_serial.load(); }
    Size frameSize() const override {
        const std::lock_guard lock(m_frameMutex);
        return {m_frameWidth, m_frameHeight};
    }
    std::optional<Point> pointer() const override {
        const std::lock_guard lock(m_frameMutex);
        return m_pointer;
    }
    bool ended() const override { return m_ended.load(); }

private:
    void close() {
        if (m_loop != nullptr)
            pw_thread_loop_stop(m_loop);
        if (m_stream != nullptr)
            pw_stream_destroy(m_stream);
        if (m_core != nullptr)
            pw_core_disconnect(m_core);
        if (m_context != nullptr)
            pw_context_destroy(m_context);
        if (m_loop != nullptr)
            pw_thread_loop_destroy(m_loop);
        m_stream = nullptr;
        m_core = nullptr;
        m_context = nullptr;
        m_loop = nullptr;
    }

    // Any size and the program's own pixel order first; the rate as a cap, since a fixed rate
    // (framerate n/1) makes the compositor send no frames at all.
    static const spa_pod* formatParam(spa_pod_builder& b, int maxFps) {
        spa_rectangle defaultSize{1280, 1024};
        spa_rectangle minSize{1, 1};
        spa_rectangle maxSize{Image::MaxSide, Image::MaxSide};
        spa_fraction anyRate{0, 1};
        spa_fraction cap{static_cast<std::uint32_t>(std::max(1, maxFps)), 1};
        spa_fraction minCap{1, 1};
        return buildObject(
            b, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
            SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
            SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
            SPA_POD_CHOICE_ENUM_Id(5, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx,
                                   SPA_VIDEO_FORMAT_BGRA, SPA_VIDEO_FORMAT_RGBx,
                                   SPA_VIDEO_FORMAT_RGBA),
            SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&defaultSize, &minSize, &maxSize),
            SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&anyRate), SPA_FORMAT_VIDEO_maxFramerate,
            SPA_POD_CHOICE_RANGE_Fraction(&cap, &minCap, &cap));
    }

    static void onStateChanged(void* data, pw_stream_state, pw_stream_state state, const char*) {
        auto* self = static_cast<PipeWireFrameStream*>(data);
        // A stream that streamed and pauses has lost the shared node: the compositor stopped the
        // screen cast (a still screen only sends no frames, the stream keeps streaming).
        if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED ||
            (state == PW_STREAM_STATE_PAUSED && self->m_streamed))
            self->m_ended = true;
        if (state == PW_STREAM_STATE_STREAMING)
            self->m_streamed = true;
    }

    static void onParamChanged(void* data, std::uint32_t id, const spa_pod* param) {
        auto* self = static_cast<PipeWireFrameStream*>(data);
        if (param == nullptr || id != SPA_PARAM_Format)
            return;
        std::uint32_t mediaType = 0;
        std::uint32_t mediaSubtype = 0;
        if (spa_format_parse(param, &mediaType, &mediaSubtype) < 0 ||
            mediaType != SPA_MEDIA_TYPE_video || mediaSubtype != SPA_MEDIA_SUBTYPE_raw)
            return;
        spa_video_info_raw info{};
        if (spa_format_video_raw_parse(param, &info) < 0)
            return;
        self->m_format = info.format;
        self->m_width = static_cast<int>(info.size.width);
        self->m_height = static_cast<int>(info.size.height);

        std::uint8_t buffer[1024];
        spa_pod_builder b{};
        spa_pod_builder_init(&b, buffer, sizeof(buffer));
        const spa_pod* params[2];
        // Frames in shared memory: the compositor then needs no GPU, and a frame is read in place.
        params[0] = buildObject(
            b, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_dataType,
            SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd)));
        params[1] =
            buildObject(b, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type,
                        SPA_POD_Id(SPA_META_Cursor), SPA_PARAM_META_size,
                        SPA_POD_CHOICE_RANGE_Int(cursorMetaSize(384, 384), cursorMetaSize(1, 1),
                                                 cursorMetaSize(512, 512)));
        pw_stream_update_params(self->m_stream, params, 2);
    }

    static void onProcess(void* data) {
        auto* self = static_cast<PipeWireFrameStream*>(data);
        // Only the newest buffer matters; older ones go straight back.
        pw_buffer* newest = nullptr;
        while (pw_buffer* next = pw_stream_dequeue_buffer(self->m_stream)) {
            if (newest != nullptr)
                pw_stream_queue_buffer(self->m_stream, newest);
            newest = next;
        }
        if (newest == nullptr)
            return;
        self->take(*newest->buffer);
        pw_stream_queue_buffer(self->m_stream, newest);
    }

    void take(const spa_buffer& buffer) {
        const std::lock_guard lock(m_frameMutex);
        const auto* cursor = static_cast<const spa_meta_cursor*>(
            spa_buffer_find_meta_data(&buffer, SPA_META_Cursor, sizeof(spa_meta_cursor)));
        if (cursor != nullptr && spa_meta_cursor_is_valid(cursor))
            m_pointer = Point{cursor->position.x, cursor->position.y};
        if (buffer.n_datas < 1)
            return;
        const spa_data& plane = buffer.datas[0];
        // A buffer without pixels (size 0, or marked corrupted) only moves the cursor.
        if (plane.data == nullptr || plane.chunk == nullptr || plane.chunk->size == 0 ||
            (plane.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED) != 0 || m_width <= 0 || m_height <= 0)
            return;
        const std::size_t stride = plane.chunk->stride > 0
                                       ? static_cast<std::size_t>(plane.chunk->stride)
                                       : static_cast<std::size_t>(m_width) * 4;
        const std::size_t offset = plane.chunk->offset;
        if (stride < static_cast<std::size_t>(m_width) * 4 ||
            offset + stride * static_cast<std::size_t>(m_height - 1) +
                    static_cast<std::size_t>(m_width) * 4 >
                plane.maxsize)
            return;
        m_frame.resize(static_cast<std::size_t>(m_width) * m_height);
        copyStreamFrame(
            static_cast<const std::uint8_t*>(plane.data) + offset, stride, m_width, m_height,
            m_format == SPA_VIDEO_FORMAT_RGBx || m_format == SPA_VIDEO_FORMAT_RGBA, m_frame.data());
        m_frameWidth = m_width;
        m_frameHeight = m_height;
        ++m_serial;
    }

    pw_thread_loop* m_loop = nullptr;
    pw_context* m_context = nullptr;
    pw_core* m_core = nullptr;
    pw_stream* m_stream = nullptr;
    spa_hook m_listener{};
    bool m_streamed = false;
    // The negotiated format, written and read on PipeWire's thread only.
    std::uint32_t m_format = SPA_VIDEO_FORMAT_BGRx;
    int m_width = 0;
    int m_height = 0;
    // The newest frame, shared with the program's thread.
    mutable std::mutex m_frameMutex;
    std::vector<Pixel> m_frame;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    std::optional<Point> m_pointer;
    std::atomic<std::uint64_t> m_serial{0};
    std::atomic<bool> m_ended{false};
};

} // namespace

void copyStreamFrame(const std::uint8_t* source, std::size_t stride, int width, int height,
                     bool redFirst, Pixel* out) {
    // One pass a row, each pixel read whole and masked (or swapped) on its way: the compiler
    // turns both loops into vector code.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = source + stride * static_cast<std::size_t>(y);
        Pixel* row = out + static_cast<std::size_t>(y) * width;
        if (redFirst) {
            for (int x = 0; x < width; ++x) {
                Pixel p;
                std::memcpy(&p, from + static_cast<std::size_t>(x) * 4, 4);
                row[x] = (p & 0x00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
            }
        } else {
            for (int x = 0; x < width; ++x) {
                Pixel p;
                std::memcpy(&p, from + static_cast<std::size_t>(x) * 4, 4);
                row[x] = p & 0x00FFFFFFu;
            }
        }
    }
}

std::unique_ptr<FrameStream> FrameStream::open(int pipeWireFd, std::uint32_t node,
                                               int maxFramesPerSecond, std::string& error) {
    auto stream = std::make_unique<PipeWireFrameStream>();
    if (!stream->start(pipeWireFd, node, maxFramesPerSecond, error))
        return nullptr;
    return stream;
}

} // namespace spw
