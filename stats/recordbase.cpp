#include "recordbase.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::int64_t Offset(std::int64_t nPosition) {
    // Record numbers start at 1; anything else would address bytes before
    // the file or overflow the offset.
    if (nPosition < 1 || nPosition > std::numeric_limits<std::int64_t>::max() / cRecordBase::kRecordSize)
        throw std::out_of_range("numero di record non valido: " + std::to_string(nPosition));
    return (nPosition - 1) * cRecordBase::kRecordSize;
}

// Offset of the first of `nCount` records from `nFirst` on, after checking
// that the last of them can be addressed too (without overflowing on the
// way there).
std::int64_t OffsetSerie(std::int64_t nFirst, std::int64_t nCount) {
    const std::int64_t offset = Offset(nFirst);
    if (nCount - 1 > std::numeric_limits<std::int64_t>::max() - nFirst)
        throw std::out_of_range("troppi record da " + std::to_string(nFirst));
    Offset(nFirst + nCount - 1);
    return offset;
}

void Put(unsigned char* p, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    p[0] = static_cast<unsigned char>(u);
    p[1] = static_cast<unsigned char>(u >> 8);
    p[2] = static_cast<unsigned char>(u >> 16);
    p[3] = static_cast<unsigned char>(u >> 24);
}

std::int32_t Get(const unsigned char* p) {
    const std::uint32_t u = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                            (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<std::int32_t>(u);
}

cRecordSpec Decodifica(const unsigned char* p) {
    cRecordSpec r;
    r.nVisualizzate = Get(p);
    r.nTralasciate = Get(p + 4);
    r.nEsatte = Get(p + 8);
    r.nSbagliate = Get(p + 12);
    r.bnUltimoEsito = Get(p + 16);
    return r;
}

// Reads up to `size` bytes at `offset`; fewer only where the file ends.
std::size_t Leggi(int fd, std::int64_t offset, unsigned char* p, std::size_t size) {
    std::size_t fatto = 0;
    while (fatto < size) {
        const ssize_t letti = ::pread(fd, p + fatto, size - fatto, offset + static_cast<std::int64_t>(fatto));
        if (letti < 0) {
            if (errno == EINTR)
                continue;
            // The code travels with the error: the windows word it in Italian.
            throw std::system_error(errno, std::generic_category(), "lettura statistiche");
        }
        if (letti == 0)
            break;
        fatto += static_cast<std::size_t>(letti);
    }
    return fatto;
}

} // namespace

cRecordBase::~cRecordBase() { CloseRecordBase(); }

bool cRecordBase::CreateNew(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec) || ec)
        return false;
    return Apri(path, true);
}

bool cRecordBase::OpenExisting(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return false;
    return Apri(path, false);
}

bool cRecordBase::Apri(const std::filesystem::path& path, bool bCrea) {
    CloseRecordBase();
    const int flags = O_RDWR | O_CLOEXEC | (bCrea ? O_CREAT | O_EXCL : 0);
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0)
        return false;
    m_fd = fd;
    m_fileName = path.string();
    return true;
}

void cRecordBase::CloseRecordBase() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_fileName.clear();
}

cRecordSpec cRecordBase::ReadRecord(std::int64_t nPosition) const {
    if (m_fd < 0)
        throw std::logic_error("archivio statistiche non aperto");
    unsigned char buf[kRecordSize] = {};
    // A record that lies even partly beyond the end means "no statistics".
    if (Leggi(m_fd, Offset(nPosition), buf, sizeof buf) < sizeof buf)
        return {};
    return Decodifica(buf);
}

std::vector<cRecordSpec> cRecordBase::ReadRecords(std::int64_t nFirst, std::int64_t nCount) const {
    if (m_fd < 0)
        throw std::logic_error("archivio statistiche non aperto");
    if (nCount <= 0) {
        Offset(nFirst);
        return {};
    }
    const std::int64_t offset = OffsetSerie(nFirst, nCount);
    std::vector<unsigned char> buf(static_cast<std::size_t>(nCount) * kRecordSize);
    const std::size_t interi = Leggi(m_fd, offset, buf.data(), buf.size()) / kRecordSize;
    std::vector<cRecordSpec> out(static_cast<std::size_t>(nCount));
    for (std::size_t i = 0; i < interi; ++i)
        out[i] = Decodifica(buf.data() + i * kRecordSize);
    return out;
}

void cRecordBase::WriteRecord(std::int64_t nPosition, const cRecordSpec& oRecord) {
    unsigned char buf[kRecordSize];
    Put(buf, oRecord.nVisualizzate);
    Put(buf + 4, oRecord.nTralasciate);
    Put(buf + 8, oRecord.nEsatte);
    Put(buf + 12, oRecord.nSbagliate);
    Put(buf + 16, oRecord.bnUltimoEsito);
    Scrivi(Offset(nPosition), buf, sizeof buf);
}

void cRecordBase::ClearRecord(std::int64_t nPosition) { WriteRecord(nPosition, cRecordSpec{}); }

void cRecordBase::ClearRecords(std::int64_t nFirst, std::int64_t nCount) {
    if (nCount <= 0)
        return;
    const std::int64_t offset = OffsetSerie(nFirst, nCount);
    constexpr std::int64_t kBlocco = 3276; // records per write, about 64 KiB
    const std::vector<unsigned char> zeri(static_cast<std::size_t>(kBlocco * kRecordSize), 0);
    for (std::int64_t fatto = 0; fatto < nCount; fatto += kBlocco) {
        const std::int64_t n = std::min(kBlocco, nCount - fatto);
        Scrivi(offset + fatto * kRecordSize, zeri.data(), static_cast<std::size_t>(n * kRecordSize));
    }
}

void cRecordBase::Scrivi(std::int64_t offset, const void* data, std::size_t size) {
    if (m_fd < 0)
        throw std::logic_error("archivio statistiche non aperto");
    const auto* p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t scritti = ::pwrite(m_fd, p, size, offset);
        if (scritti < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "scrittura statistiche");
        }
        p += scritti;
        size -= static_cast<std::size_t>(scritti);
        offset += scritti;
    }
}
