/*
 * Implements byte streams over a file and over memory, and zlib adapters that deflate what is
 * written into another stream or inflate what is read from it. Each adapter moves data through its
 * own 64 KiB buffer, and before each read or write it puts the stream beneath back where it last
 * left it. A compression stream writes only full buffers and finishes the zlib data when it is
 * destroyed. TCompress copies whole files through the adapters.
 */
#include "preview/zlibstreams.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
const QString invalidOperation = QStringLiteral("Invalid stream operation");

// zlib takes its memory from the program's allocator.
voidpf zlibAlloc(voidpf, uInt items, uInt size) {
    // Gives zeroed memory, or null when none is left, which zlib reports as an error.
    return std::calloc(items, size);
}
void zlibFree(voidpf, voidpf address) {
    std::free(address);
}

// Only zlib's errors are negative, so Z_OK and Z_STREAM_END are handed back to the caller.
int compressCheck(int code) {
    if (code < 0)
        throw ECompressionError(QStringLiteral("error"));
    return code;
}
int decompressCheck(int code) {
    if (code < 0)
        throw EDecompressionError(QStringLiteral("error"));
    return code;
}
} // namespace

// Copies 4096 bytes at a time until the source reads nothing; a short write throws.
int64_t TStream::CopyFrom(TStream& source) {
    char buffer[4096];
    int64_t total = 0;
    for (;;) {
        const int64_t n = source.Read(buffer, sizeof buffer);
        if (n <= 0)
            return total;
        if (Write(buffer, n) != n)
            throw EInOutError(QStringLiteral("Stream write error"));
        total += n;
    }
}

TFileStream::TFileStream(const QString& fileName, Mode mode) : file_(fileName) {
    const bool ok = mode == fmCreate ? file_.open(QIODevice::WriteOnly | QIODevice::Truncate)
                                     : file_.open(QIODevice::ReadOnly);
    if (!ok)
        throw EFOpenError(fileName);
}

int64_t TFileStream::Read(char* buffer, int64_t count) {
    const qint64 n = file_.read(buffer, count);
    if (n < 0)
        throw EInOutError(QStringLiteral("Stream read error"));
    return n;
}

int64_t TFileStream::Write(const char* buffer, int64_t count) {
    const qint64 n = file_.write(buffer, count);
    if (n != count)
        throw EInOutError(QStringLiteral("Stream write error"));
    return n;
}

// Moves only when the target differs from the current position, so Position() leaves the file
// alone; the result is where the file really stands.
int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t target = offset;
    if (origin == TSeekOrigin::soCurrent)
        target = file_.pos() + offset;
    else if (origin == TSeekOrigin::soEnd)
        target = file_.size() + offset;
    if (target != file_.pos())
        file_.seek(target);
    return file_.pos();
}

int64_t TMemoryStream::Read(char* buffer, int64_t count) {
    // Clamping covers a position at the end: with 10 bytes, position 7 and count 5, three bytes
    // are copied.
    const int64_t n = std::clamp<int64_t>(bytes_.size() - position_, 0, count);
    std::memcpy(buffer, bytes_.constData() + position_, size_t(n));
    position_ += n;
    return n;
}

int64_t TMemoryStream::Write(const char* buffer, int64_t count) {
    // Seek keeps the position within the bytes, so growing never leaves a gap: writing 4 bytes at
    // position 8 of 10 grows the array to 12.
    if (position_ + count > bytes_.size())
        bytes_.resize(position_ + count);
    std::memcpy(bytes_.data() + position_, buffer, size_t(count));
    position_ += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? position_ : bytes_.size();
    // With 10 bytes, Seek(4, soEnd) gives 10 and Seek(-3, soBeginning) gives 0.
    position_ = std::clamp<int64_t>(base + offset, 0, bytes_.size());
    return position_;
}

TCustomZlibStream::TCustomZlibStream(TStream& strm) : FStrm(strm), FStrmPos(strm.Position()) {
    FZRec.zalloc = zlibAlloc;
    FZRec.zfree = zlibFree;
    FZRec.opaque = nullptr;
}

TCompressionStream::TCompressionStream(TCompressionLevel level, TStream& dest) : TCustomZlibStream(dest) {
    static const int levels[] = {Z_NO_COMPRESSION, Z_BEST_SPEED, Z_DEFAULT_COMPRESSION, Z_BEST_COMPRESSION};
    FZRec.next_out = reinterpret_cast<Bytef*>(FBuffer);
    FZRec.avail_out = BufferSize;
    // Window bits 15 and memory level 8 give the zlib header that inflateInit in
    // TDecompressionStream expects.
    compressCheck(deflateInit2(&FZRec, levels[level], Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY));
}

TCompressionStream::~TCompressionStream() {
    // A destructor cannot report: a failing destination leaves a cut-off file,
    // which the reader then reports as "error".
    FZRec.next_in = nullptr;
    FZRec.avail_in = 0;
    try {
        if (FStrm.Position() != FStrmPos)
            FStrm.SetPosition(FStrmPos);
        int code;
        // A pass that fills the whole buffer writes it and goes on; the loop ends when zlib
        // reports the end or leaves room in the buffer.
        while ((code = compressCheck(deflate(&FZRec, Z_FINISH))) != Z_STREAM_END && FZRec.avail_out == 0) {
            FStrm.Write(FBuffer, BufferSize);
            FZRec.next_out = reinterpret_cast<Bytef*>(FBuffer);
            FZRec.avail_out = BufferSize;
        }
        if (FZRec.avail_out < uInt(BufferSize))
            FStrm.Write(FBuffer, BufferSize - FZRec.avail_out);
    } catch (const Exception&) {
    }
    deflateEnd(&FZRec);
}

int64_t TCompressionStream::Read(char*, int64_t) {
    throw ECompressionError(invalidOperation);
}

// Output collects in FBuffer and reaches the stream beneath only a full buffer at a time, so the
// destination lags behind until the destructor runs; all input is consumed, so count is returned.
int64_t TCompressionStream::Write(const char* buffer, int64_t count) {
    FZRec.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(buffer));
    FZRec.avail_in = uInt(count);
    if (FStrm.Position() != FStrmPos)
        FStrm.SetPosition(FStrmPos);
    while (FZRec.avail_in != 0) {
        compressCheck(deflate(&FZRec, Z_NO_FLUSH));
        if (FZRec.avail_out == 0) {
            FStrm.Write(FBuffer, BufferSize);
            FZRec.next_out = reinterpret_cast<Bytef*>(FBuffer);
            FZRec.avail_out = BufferSize;
            FStrmPos = FStrm.Position();
            Progress();
        }
    }
    return count;
}

int64_t TCompressionStream::Seek(int64_t offset, TSeekOrigin origin) {
    // Only a position query works, and it gives the uncompressed bytes taken in so far, so
    // SetPosition throws.
    if (offset == 0 && origin == TSeekOrigin::soCurrent)
        return int64_t(FZRec.total_in);
    throw ECompressionError(invalidOperation);
}

double TCompressionStream::CompressionRate() const {
    // Gives the share saved, in percent: 1000 bytes in and 250 out give 75; total_out counts
    // output still held in FBuffer, and no input gives 0.
    return FZRec.total_in == 0 ? 0.0 : (1.0 - double(FZRec.total_out) / double(FZRec.total_in)) * 100.0;
}

TDecompressionStream::TDecompressionStream(TStream& source) : TCustomZlibStream(source) {
    FZRec.next_in = reinterpret_cast<Bytef*>(FBuffer);
    FZRec.avail_in = 0;
    decompressCheck(inflateInit(&FZRec));
}

TDecompressionStream::~TDecompressionStream() {
    inflateEnd(&FZRec);
}

// Fills the caller's buffer, refilling FBuffer from the source whenever zlib has used it up;
// returns the bytes produced, fewer when the source runs dry.
int64_t TDecompressionStream::Read(char* buffer, int64_t count) {
    FZRec.next_out = reinterpret_cast<Bytef*>(buffer);
    FZRec.avail_out = uInt(count);
    if (FStrm.Position() != FStrmPos)
        FStrm.SetPosition(FStrmPos);
    while (FZRec.avail_out > 0) {
        if (FZRec.avail_in == 0) {
            FZRec.avail_in = uInt(FStrm.Read(FBuffer, BufferSize));
            if (FZRec.avail_in == 0)
                return count - FZRec.avail_out;
            FZRec.next_in = reinterpret_cast<Bytef*>(FBuffer);
            FStrmPos = FStrm.Position();
            Progress();
        }
        const int code = compressCheck(inflate(&FZRec, Z_NO_FLUSH));
        // After the end of the data nothing more comes, whatever follows it.
        if (code == Z_STREAM_END)
            return count - FZRec.avail_out;
        if (code == Z_BUF_ERROR)
            break;
    }
    return count - FZRec.avail_out;
}

int64_t TDecompressionStream::Write(const char*, int64_t) {
    throw EDecompressionError(invalidOperation);
}

int64_t TDecompressionStream::Seek(int64_t offset, TSeekOrigin origin) {
    // Rewinding resets zlib, drops buffered input and moves the source to position 0.
    if (offset == 0 && origin == TSeekOrigin::soBeginning) {
        decompressCheck(inflateReset(&FZRec));
        FZRec.next_in = reinterpret_cast<Bytef*>(FBuffer);
        FZRec.avail_in = 0;
        FStrm.SetPosition(0);
        FStrmPos = 0;
    } else if ((offset >= 0 && origin == TSeekOrigin::soCurrent) ||
               (origin == TSeekOrigin::soBeginning && offset - int64_t(FZRec.total_out) > 0)) {
        // Forward seeks inflate and discard: with 100 bytes produced, Seek(300, soBeginning) skips
        // 200, and Seek(0, soCurrent) skips nothing.
        int64_t skip = origin == TSeekOrigin::soBeginning ? offset - int64_t(FZRec.total_out) : offset;
        char piece[4096];
        while (skip > 0) {
            const int64_t n = Read(piece, std::min<int64_t>(skip, sizeof piece));
            if (n <= 0)
                break;
            skip -= n;
        }
    } else {
        throw EDecompressionError(invalidOperation);
    }
    return int64_t(FZRec.total_out);
}

// ~TCompress frees the compression stream before the destination file, so its last bytes are
// written before that file closes.
void TCompress::CompressFile(const QString& source, const QString& dest) {
    TCompress c;
    c.Source = std::make_unique<TFileStream>(source, TFileStream::fmOpenRead);
    c.Dest = std::make_unique<TFileStream>(dest, TFileStream::fmCreate);
    c.Zlib = std::make_unique<TCompressionStream>(TCompressionStream::clFastest, *c.Dest);
    for (;;) {
        const int64_t n = c.Source->Read(c.Buffer, CopyBufferSize);
        if (n <= 0)
            break;
        c.Zlib->Write(c.Buffer, n);
    }
}

void TCompress::DecompressFile(const QString& source, const QString& dest) {
    TCompress c;
    c.Source = std::make_unique<TFileStream>(source, TFileStream::fmOpenRead);
    c.Dest = std::make_unique<TFileStream>(dest, TFileStream::fmCreate);
    c.Zlib = std::make_unique<TDecompressionStream>(*c.Source);
    for (;;) {
        const int64_t n = c.Zlib->Read(c.Buffer, CopyBufferSize);
        if (n <= 0)
            break;
        c.Dest->Write(c.Buffer, n);
    }
}
