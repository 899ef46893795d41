// Streams of bytes and the zlib adapters over them: a compressing stream
// that deflates what is written into another stream, and a decompressing one
// that inflates what it reads from another. The page store copies its page
// files through them.
#pragma once

#include "platform/exceptions.h"

#include <QFile>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <zlib.h>

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// A stream of bytes: Read and Write return the number of bytes moved, Seek
// the new position.
class TStream {
public:
    virtual ~TStream() = default;
    virtual int64_t Read(char* buffer, int64_t count) = 0;
    virtual int64_t Write(const char* buffer, int64_t count) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
    // Copies everything from `source`'s current position to its end.
    int64_t CopyFrom(TStream& source);
};

// A file as a stream: opened for reading, or created (replacing an old one).
// EFOpenError when it cannot be opened or created; EInOutError on a failed write.
class TFileStream : public TStream {
public:
    enum Mode { fmOpenRead, fmCreate };
    TFileStream(const QString& fileName, Mode mode);
    int64_t Read(char* buffer, int64_t count) override;
    int64_t Write(const char* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

private:
    QFile file_;
};

// Bytes held in memory (tests and the fuzz target read page files from it).
class TMemoryStream : public TStream {
public:
    explicit TMemoryStream(QByteArray bytes = {}) : bytes_(std::move(bytes)) {}
    int64_t Read(char* buffer, int64_t count) override;
    int64_t Write(const char* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    const QByteArray& Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
    int64_t position_ = 0;
};

// What the compressing and decompressing streams share: the stream beneath,
// its position, a progress callback after each buffer transfer, zlib's
// state and the transfer buffer.
class TCustomZlibStream : public TStream {
public:
    static constexpr int BufferSize = 65536;
    std::function<void(TCustomZlibStream*)> OnProgress;

protected:
    explicit TCustomZlibStream(TStream& strm);
    void Progress() {
        if (OnProgress)
            OnProgress(this);
    }
    TStream& FStrm;
    int64_t FStrmPos;
    z_stream FZRec{};
    char FBuffer[BufferSize];
};

class TCompressionStream : public TCustomZlibStream {
public:
    enum TCompressionLevel { clNone, clFastest, clDefault, clMax };
    TCompressionStream(TCompressionLevel level, TStream& dest);
    // Finishes the zlib stream and writes what is left of it.
    ~TCompressionStream() override;
    int64_t Read(char* buffer, int64_t count) override;
    int64_t Write(const char* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    // Compressed size over uncompressed size so far, in percent.
    double CompressionRate() const;

private:
    bool finished_ = false;
};

class TDecompressionStream : public TCustomZlibStream {
public:
    explicit TDecompressionStream(TStream& source);
    ~TDecompressionStream() override;
    int64_t Read(char* buffer, int64_t count) override;
    int64_t Write(const char* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
};

// A short-lived holder for one copy through a zlib stream: source,
// destination, zlib stream and a copy buffer, freed zlib stream first.
struct TCompress {
    static constexpr int CopyBufferSize = 4096;
    std::unique_ptr<TStream> Source;
    std::unique_ptr<TStream> Dest;
    std::unique_ptr<TStream> Zlib;
    char Buffer[CopyBufferSize];
    ~TCompress() {
        Zlib.reset();
        Dest.reset();
        Source.reset();
    }
    // Deflates the source file (from its start) into the destination file, at the fastest level.
    static void CompressFile(const QString& source, const QString& dest);
    // Inflates a compressed file into a plain one.
    static void DecompressFile(const QString& source, const QString& dest);
};
