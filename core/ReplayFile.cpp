// ReplayFile -- recordings of play: writing as it goes, reading with care.
#include "core/ReplayFile.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Every file starts with these eight bytes; ParseReplay rejects any other start.
constexpr char kMagic[8] = {'Q', 'V', 'R', 'E', 'P', 'L', 'A', 'Y'};
// Written right after the magic; the reader refuses any other value and names both formats.
constexpr uint16_t kFormat = 2;
// Tags of the records in the inflated stream: a frame, a checkpoint mark, or the final mark.
constexpr uint8_t kFrameRecord = 'F';
constexpr uint8_t kCheckpointRecord = 'C';
constexpr uint8_t kEndRecord = 'E';
// Flag bits of a frame record: the first three say which fields follow because they differ from
// the previous frame; kBackground carries the value itself.
constexpr uint8_t kTimeChanged = 1;
constexpr uint8_t kCursorChanged = 2;
constexpr uint8_t kKeysChanged = 4;
constexpr uint8_t kBackground = 8; // a state, given in every frame
// Reading stops short of this much unpacked play, and of this many frames
// (over four hours at 60 frames a second).
constexpr size_t kUnpackedLimit = 32u << 20;
// Worked values: 32u << 20 is 33,554,432 unpacked bytes and 1u << 20 is 1,048,576 frames, about 4
// hours 51 minutes at 60 a second.
constexpr size_t kFrameLimit = 1u << 20;
// A cursor further off the window than this is no pointer position.
constexpr int32_t kCursorLimit = 1 << 20;

// Little-endian values into a byte vector.
class Out {
public:
    // Out appends to the caller's vector through a reference, so the vector must outlive it.
    explicit Out(std::vector<uint8_t>& to) : bytes(to) {}
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) { Raw(v, 2); }
    void U32(uint32_t v) { Raw(v, 4); }
    void U64(uint64_t v) { Raw(v, 8); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    // Floats are stored as their raw IEEE bit patterns, so the reader gets back exactly the bits
    // that were written.
    void F32(float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void F64(double v) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, 8);
        U64(bits);
    }

private:
    // Least significant byte first: U16(0x0102) pushes 0x02, then 0x01.
    void Raw(uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t>& bytes;
};

// Little-endian values out of a byte range; once past the end every read
// gives 0 and `ok` turns false.
class In {
public:
    In(const uint8_t* d, size_t n) : data(d), size(n) {}
    uint8_t U8() { return static_cast<uint8_t>(Raw(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Raw(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Raw(4)); }
    uint64_t U64() { return Raw(8); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() {
        const uint32_t bits = U32();
        float v = 0.0f;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    double F64() {
        const uint64_t bits = U64();
        double v = 0.0;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    bool Bytes(void* to, size_t n) {
        // Testing `size - at < n` rather than `at + n > size` cannot overflow for a huge n; once
        // ok is false every later read fails as well, so a caller may read a run of fields and
        // check ok once.
        if (!ok || size - at < n) {
            ok = false;
            return false;
        }
        std::memcpy(to, data + at, n);
        at += n;
        return true;
    }
    size_t Left() const { return size - at; }
    size_t at = 0;
    bool ok = true;

private:
    uint64_t Raw(int n) {
        if (!ok || size - at < static_cast<size_t>(n)) {
            ok = false;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(data[at + static_cast<size_t>(i)]) << (8 * i);
        at += static_cast<size_t>(n);
        return v;
    }
    const uint8_t* data;
    size_t size;
};

// zlib's crc32 takes a uInt length, so the data is fed in pieces of at most 2^30 bytes; passing
// the running crc back in continues the checksum, which is how AddFrame builds a section's CRC
// frame by frame.
uint32_t Crc(uint32_t crc, const uint8_t* data, size_t size) {
    while (size > 0) {
        const uInt n = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
        crc = static_cast<uint32_t>(crc32(crc, data, n));
        data += n;
        size -= n;
    }
    return crc;
}

// Each frame is stored as the change from `last`; a frame with only the cursor changed costs 1 tag
// + 1 flags + 8 cursor bytes = 10 bytes.
void EncodeFrame(std::vector<uint8_t>& to, const ReplayFrame& frame, const ReplayFrame& last) {
    Out out(to);
    uint8_t flags = 0;
    // Bit patterns are compared instead of using ==, so 0.0 against -0.0 counts as a change.
    if (std::memcmp(&frame.frameTime, &last.frameTime, sizeof(double)) != 0)
        flags |= kTimeChanged;
    if (frame.cursorX != last.cursorX || frame.cursorY != last.cursorY)
        flags |= kCursorChanged;
    if (frame.keys != last.keys)
        flags |= kKeysChanged;
    if (frame.background)
        flags |= kBackground;
    out.U8(kFrameRecord);
    out.U8(flags);
    if (flags & kTimeChanged)
        out.F64(frame.frameTime);
    if (flags & kCursorChanged) {
        out.I32(frame.cursorX);
        out.I32(frame.cursorY);
    }
    // Keys are written as a count followed by the codes of the keys down, ascending: keys 65 and
    // 87 down gives 02 41 57.
    if (flags & kKeysChanged) {
        std::vector<uint8_t> down;
        for (int key = 1; key < 256; ++key) {
            if (frame.KeyDown(static_cast<uint8_t>(key)))
                down.push_back(static_cast<uint8_t>(key));
        }
        out.U8(static_cast<uint8_t>(down.size())); // key 0 is no key: at most 255
        to.insert(to.end(), down.begin(), down.end());
    }
}

// Inflates as much of the stream as there is. `cut` is set when the data
// ends before the stream does; false for a stream that is not zlib's.
bool Inflate(const uint8_t* data, size_t size, std::vector<uint8_t>& out, bool& cut) {
    // Output is gathered in 16 KiB chunks until inflate stops returning Z_OK.
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
    uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // Passing kUnpackedLimit turns rc into Z_MEM_ERROR, which ends the loop and makes the
        // result false.
        if (out.size() > kUnpackedLimit)
            rc = Z_MEM_ERROR;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) {
            cut = true; // the file ends mid-stream: a recording cut short
            rc = Z_STREAM_END;
            break;
        }
    }
    inflateEnd(&zs);
    if (rc == Z_STREAM_END && zs.avail_in != 0)
        return false; // bytes after the stream's end
    // Any other ending (bad data, memory, the limit) gives false.
    return rc == Z_STREAM_END;
}

} // namespace

// key >> 3 picks the byte and key & 7 the bit within it: key 69 is byte 8, bit 5.
void ReplayFrame::SetKey(uint8_t key, bool down) {
    const uint8_t bit = static_cast<uint8_t>(1u << (key & 7));
    if (down)
        keys[key >> 3] |= bit;
    else
        keys[key >> 3] &= static_cast<uint8_t>(~bit);
}

// The field order here must match ParseReplay field for field; the build string is cut to 255
// bytes so its length fits one byte, and the CRC, appended last, covers every byte before it, the
// magic included.
std::vector<uint8_t> EncodeReplayHead(const ReplayStart& start) {
    std::vector<uint8_t> bytes(kMagic, kMagic + sizeof kMagic);
    Out out(bytes);
    out.U16(kFormat);
    const size_t buildLength = std::min<size_t>(start.build.size(), 255);
    out.U8(static_cast<uint8_t>(buildLength));
    bytes.insert(bytes.end(), start.build.begin(),
                 start.build.begin() + static_cast<std::ptrdiff_t>(buildLength));
    out.U32(start.chanceSeed);
    out.I32(start.level);
    out.U8(start.endless ? 1 : 0);
    out.U32(start.layoutSeed);
    out.I32(start.windowWidth);
    out.I32(start.windowHeight);
    // Bit 0 holds hitStops and bit 1 holds pixelPerfect; the assists byte below packs three flags
    // the same way.
    out.U8((start.hitStops ? 1 : 0) | (start.pixelPerfect ? 2 : 0));
    for (const Binding& binding : start.controls) {
        out.U8(binding.key);
        out.U16(binding.pad);
    }
    out.F32(start.health);
    out.F32(start.special);
    const Assists& a = start.assists;
    out.F32(a.damageTaken);
    out.F32(a.gameSpeed);
    out.U8((a.invincible ? 1 : 0) | (a.freeSlowMotion ? 2 : 0) | (a.aimToggle ? 4 : 0));
    // The reader clamps this byte to 2 for the cast and still rejects any value above 2.
    out.U8(static_cast<uint8_t>(start.shake));
    out.F32(start.textSize);
    out.U32(Crc(0, bytes.data(), bytes.size()));
    return bytes;
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------
ReplayWriter::~ReplayWriter() {
    Close();
}

// Every field is reset first, so one writer can record again after Close; the head is written
// uncompressed and flushed before any frame is added.
bool ReplayWriter::Open(const std::string& path, const ReplayStart& start) {
    Close();
    error.clear();
    frames = 0;
    written = 0;
    sectionCrc = 0;
    last = ReplayFrame();
    pending.clear();
    file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot create " + path;
        return false;
    }
    // Level 6; zsOpen lets Close end only a stream that was initialised.
    if (deflateInit(&zs, 6) != Z_OK) {
        Fail("no compressor");
        return false;
    }
    zsOpen = true;
    const std::vector<uint8_t> head = EncodeReplayHead(start);
    if (std::fwrite(head.data(), 1, head.size(), file) != head.size() || std::fflush(file) != 0) {
        Fail("cannot write " + path);
        return false;
    }
    written = head.size();
    return true;
}

// A frame is only appended to `pending` and folded into the section CRC; nothing is compressed or
// written until the next checkpoint or Finish.
void ReplayWriter::AddFrame(const ReplayFrame& frame) {
    if (!file)
        return;
    const size_t from = pending.size();
    EncodeFrame(pending, frame, last);
    sectionCrc = Crc(sectionCrc, pending.data() + from, pending.size() - from);
    last = frame;
    ++frames;
}

void ReplayWriter::AddCheckpoint(uint64_t digest) {
    PutMark(kCheckpointRecord, digest);
}

void ReplayWriter::Finish(uint64_t digest) {
    PutMark(kEndRecord, digest);
    Close();
}

// A mark holds the tag, the total frame count so far, the digest and the CRC of the frame bytes
// since the previous mark, 17 bytes in all; resetting sectionCrc leaves the mark's own bytes out,
// as the reader expects. Z_SYNC_FLUSH brings the output to a byte boundary, so a file cut after
// this point still inflates through this mark; Z_FINISH ends the stream.
void ReplayWriter::PutMark(uint8_t tag, uint64_t digest) {
    if (!file)
        return;
    Out out(pending);
    out.U8(tag);
    out.U32(frames);
    out.U64(digest);
    out.U32(sectionCrc);
    sectionCrc = 0;
    Flush(tag == kEndRecord ? Z_FINISH : Z_SYNC_FLUSH);
}

void ReplayWriter::Flush(int mode) {
    zs.next_in = pending.data();
    zs.avail_in = static_cast<uInt>(pending.size());
    uint8_t chunk[16384];
    int rc = Z_OK;
    do {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = deflate(&zs, mode);
        const size_t n = sizeof chunk - zs.avail_out;
        if (n > 0 && std::fwrite(chunk, 1, n, file) != n) {
            Fail("the disk refused the recording");
            return;
        }
        written += n;
    } while (zs.avail_out == 0 || (mode == Z_FINISH && rc == Z_OK));
    pending.clear();
    if (std::fflush(file) != 0)
        Fail("the disk refused the recording");
}

// Only the first error is kept; closing turns later AddFrame and PutMark calls into no-ops through
// their `!file` checks.
void ReplayWriter::Fail(const std::string& why) {
    if (error.empty())
        error = why;
    Close();
}

// Can be called again at any time: both the stream flag and the file pointer are cleared.
void ReplayWriter::Close() {
    if (zsOpen)
        deflateEnd(&zs);
    zsOpen = false;
    if (file)
        std::fclose(file);
    file = nullptr;
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------
bool ParseReplay(const uint8_t* data, size_t size, Replay& out, std::string& error) {
    // Short reads in the head give zeros and clear in.ok; one check after the CRC catches them
    // all.
    out = Replay();
    In in(data, size);
    char magic[sizeof kMagic] = {};
    if (!in.Bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0) {
        error = "not a recording of this game";
        return false;
    }
    const uint16_t format = in.U16();
    // The in.ok test keeps a file that ends inside the format field from being reported as a wrong
    // format; it fails later as a head that ends early.
    if (in.ok && format != kFormat) {
        error = "a recording of format " + std::to_string(format) + "; this game reads format " +
                std::to_string(kFormat);
        return false;
    }
    ReplayStart& start = out.start;
    const uint8_t buildLength = in.U8();
    start.build.assign(buildLength, '\0');
    in.Bytes(start.build.data(), buildLength);
    start.chanceSeed = in.U32();
    start.level = in.I32();
    start.endless = in.U8() != 0;
    start.layoutSeed = in.U32();
    start.windowWidth = in.I32();
    start.windowHeight = in.I32();
    const uint8_t options = in.U8();
    start.hitStops = (options & 1) != 0;
    start.pixelPerfect = (options & 2) != 0;
    for (Binding& binding : start.controls) {
        binding.key = in.U8();
        binding.pad = in.U16();
    }
    start.health = in.F32();
    start.special = in.F32();
    Assists& a = start.assists;
    a.damageTaken = in.F32();
    a.gameSpeed = in.F32();
    const uint8_t assists = in.U8();
    a.invincible = (assists & 1) != 0;
    a.freeSlowMotion = (assists & 2) != 0;
    a.aimToggle = (assists & 4) != 0;
    const uint8_t shake = in.U8();
    // Clamped so the cast gives a valid ShakeLevel; the raw value is still checked below.
    start.shake = static_cast<ShakeLevel>(std::min<uint8_t>(shake, 2));
    start.textSize = in.F32();
    // headSize counts every byte before the CRC, matching what EncodeReplayHead checksummed.
    const size_t headSize = in.at;
    const uint32_t crc = in.U32();
    if (!in.ok) {
        error = "the recording ends inside its head";
        return false;
    }
    if (crc != Crc(0, data, headSize)) {
        error = "the recording's head is damaged";
        return false;
    }
    if (start.build != kReplayBuild) {
        error = "recorded by \"" + start.build + "\"; this game is \"" + kReplayBuild +
                "\" and plays differently";
        return false;
    }
    // Float ranges are written as !(x >= lo && x <= hi) so that a NaN fails them.
    if (start.level < 0 || start.level > 9999 || start.windowWidth < 1 ||
        start.windowWidth > 16384 || start.windowHeight < 1 || start.windowHeight > 16384 ||
        !(start.health >= 0.0f && start.health <= 1.0f) ||
        !(start.special >= 0.0f && start.special <= 1.0f) || shake > 2 ||
        !(a.damageTaken >= kDamageTakenMin && a.damageTaken <= kDamageTakenMax) ||
        !(a.gameSpeed >= kGameSpeedMin && a.gameSpeed <= kGameSpeedMax) ||
        !(start.textSize >= kTextSizeMin && start.textSize <= kTextSizeMax)) {
        error = "the recording's start is not one the game can make";
        return false;
    }

    std::vector<uint8_t> stream;
    bool cut = false;
    // The compressed stream starts right after the head's CRC.
    if (!Inflate(data + in.at, in.Left(), stream, cut)) {
        error = "the recording's frames are damaged";
        return false;
    }
    In records(stream.data(), stream.size());
    ReplayFrame frame;
    size_t kept = 0; // frames up to the last checkpoint
    size_t sectionStart = 0;
    while (records.Left() > 0) {
        const size_t recordStart = records.at;
        const uint8_t tag = records.U8();
        if (tag == kFrameRecord) {
            const uint8_t flags = records.U8();
            // An unknown flag bit stops reading; the recording is then kept up to its last
            // checkpoint if the data was cut, and reported as damaged otherwise.
            if (flags & ~(kTimeChanged | kCursorChanged | kKeysChanged | kBackground))
                break;
            frame.background = (flags & kBackground) != 0;
            if (flags & kTimeChanged)
                frame.frameTime = records.F64();
            if (flags & kCursorChanged) {
                frame.cursorX = records.I32();
                frame.cursorY = records.I32();
            }
            if (flags & kKeysChanged) {
                frame.keys.fill(0);
                const uint8_t count = records.U8();
                for (uint8_t i = 0; i < count && records.ok; ++i)
                    frame.SetKey(records.U8(), true);
            }
            // A record that runs past the stream's end is dropped, as at a cut.
            if (!records.ok)
                break;
            if (!(frame.frameTime >= 0.0 && frame.frameTime <= 1.0) ||
                std::abs(frame.cursorX) > kCursorLimit || std::abs(frame.cursorY) > kCursorLimit) {
                error = "the recording is damaged at frame " + std::to_string(out.frames.size());
                return false;
            }
            if (out.frames.size() >= kFrameLimit) {
                error = "the recording is longer than the game plays back";
                return false;
            }
            out.frames.push_back(frame);
        } else if (tag == kCheckpointRecord || tag == kEndRecord) {
            ReplayCheckpoint checkpoint;
            checkpoint.frames = records.U32();
            checkpoint.digest = records.U64();
            const uint32_t sectionCrc = records.U32();
            if (!records.ok)
                break;
            // The CRC spans from just after the previous mark up to this mark's tag, mirroring the
            // writer, and the count must equal every frame read so far.
            if (sectionCrc != Crc(0, stream.data() + sectionStart, recordStart - sectionStart) ||
                checkpoint.frames != out.frames.size()) {
                error = "the recording is damaged after frame " + std::to_string(kept);
                return false;
            }
            out.checkpoints.push_back(checkpoint);
            kept = out.frames.size();
            sectionStart = records.at;
            if (tag == kEndRecord) {
                out.complete = true;
                break;
            }
        } else {
            error = "the recording is damaged after frame " + std::to_string(kept);
            return false;
        }
    }
    // Reading stopped without an end mark in a stream that was not cut, e.g. on an unknown flag
    // bit.
    if (!out.complete && !cut) {
        error = "the recording is damaged after frame " + std::to_string(kept);
        return false;
    }
    // An end mark must be the last byte of a stream that ends properly.
    if (out.complete && (records.Left() > 0 || cut)) {
        error = "the recording has bytes after its end";
        return false;
    }
    out.frames.resize(kept); // a cut-short recording keeps its whole seconds
    // A recording cut before its first checkpoint keeps nothing and is refused.
    if (out.checkpoints.empty()) {
        error = "the recording holds no whole second of play";
        return false;
    }
    return true;
}

// The file is read in 64 KiB chunks; gcount covers the short final read, and reading stops with an
// error as soon as the total passes kReplayFileLimit.
bool ReadReplay(const std::string& path, Replay& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<uint8_t> bytes;
    char chunk[65536];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + file.gcount());
        if (bytes.size() > kReplayFileLimit) {
            error = path + " is too large for a recording";
            return false;
        }
    }
    return ParseReplay(bytes.data(), bytes.size(), out, error);
}
