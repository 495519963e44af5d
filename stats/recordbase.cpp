/*
 * Keeps a file of fixed-size statistics records addressed by number from 1. Each record holds five
 * 32-bit little-endian integers. LeggiStatistiche reads the first records of a file in one pass
 * and counts damaged ones, while cRecordBase keeps a random-access file open for single and ranged
 * reads and writes. Every address goes through Offset, and reads that stop short leave zeroed
 * records instead of failing.
 */
#include "stats/recordbase.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace {

constexpr const char* kLettura = "lettura statistiche";

std::int64_t Offset(std::int64_t nPosition) {
    // Record numbers start at 1; anything else would address bytes before
    // the file or overflow the offset.
    if (nPosition < 1 || nPosition > std::numeric_limits<std::int64_t>::max() / cRecordBase::kRecordSize)
        throw std::out_of_range("numero di record non valido: " + std::to_string(nPosition));
    // Record 1 starts at byte 0 and record n at (n-1)*kRecordSize; the upper check above keeps
    // that product within int64.
    return (nPosition - 1) * cRecordBase::kRecordSize;
}

// Offset of the first of `nCount` records from `nFirst` on, after checking
// that the last of them can be addressed too (without overflowing on the
// way there).
std::int64_t OffsetSerie(std::int64_t nFirst, std::int64_t nCount) {
    const std::int64_t offset = Offset(nFirst);
    // Compares the count with the room left above nFirst before adding them, so nFirst + nCount -
    // 1 cannot overflow.
    if (nCount - 1 > std::numeric_limits<std::int64_t>::max() - nFirst)
        throw std::out_of_range("troppi record da " + std::to_string(nFirst));
    // Called only for its check, which throws when the last record's offset would not fit; the
    // result is dropped.
    Offset(nFirst + nCount - 1);
    return offset;
}

// Stores v as four bytes, least significant first, whatever the host's byte order; -1 becomes four
// 0xFF bytes.
void Put(unsigned char* p, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    p[0] = static_cast<unsigned char>(u);
    p[1] = static_cast<unsigned char>(u >> 8);
    p[2] = static_cast<unsigned char>(u >> 16);
    p[3] = static_cast<unsigned char>(u >> 24);
}

// The inverse of Put: it rebuilds the unsigned value and converts it back, so the sign returns as
// written.
std::int32_t Get(const unsigned char* p) {
    const std::uint32_t u = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                            (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<std::int32_t>(u);
}

// The byte positions 0, 4, 8, 12 and 16 must match the Put calls in WriteRecord.
cRecordSpec Decodifica(const unsigned char* p) {
    cRecordSpec r;
    r.nVisualizzate = Get(p);
    r.nTralasciate = Get(p + 4);
    r.nEsatte = Get(p + 8);
    r.nSbagliate = Get(p + 12);
    r.bnUltimoEsito = Get(p + 16);
    return r;
}

} // namespace

// On an open failure it returns an empty vector with errore set. Otherwise it returns exactly
// nCount records, with a negative count taken as 0, and records past the file's end are zeroed.
std::vector<cRecordSpec> LeggiStatistiche(const std::filesystem::path& percorso, std::int64_t nCount,
                                          std::error_code& errore, std::int64_t* nGuasti) {
    if (nGuasti != nullptr)
        *nGuasti = 0;
    Piattaforma::cFileLettura file;
    if (!file.Apri(percorso, errore))
        return {};
    nCount = std::max<std::int64_t>(0, nCount);
    // A count of 0 is checked as 1, because OffsetSerie(1, 0) would test record 0 and throw.
    OffsetSerie(1, std::max<std::int64_t>(1, nCount));
    std::vector<unsigned char> buf(static_cast<std::size_t>(nCount) * cRecordBase::kRecordSize);
    std::size_t nLetti = 0;
    // Leggi may return fewer bytes than asked, so the loop goes on until the buffer is full or a
    // read returns 0. A read error discards everything.
    while (nLetti < buf.size()) {
        std::size_t n = 0;
        if (!file.Leggi(buf.data() + nLetti, buf.size() - nLetti, n, errore))
            return {};
        if (n == 0)
            break;
        nLetti += n;
    }
    std::vector<cRecordSpec> out(static_cast<std::size_t>(nCount));
    // Only whole records are decoded: with 2.5 records' worth of bytes read, 2 are decoded and the
    // rest stay zeroed.
    const std::size_t interi = nLetti / cRecordBase::kRecordSize;
    for (std::size_t i = 0; i < interi; ++i) {
        out[i] = Decodifica(buf.data() + i * cRecordBase::kRecordSize);
        // Any negative counter marks the record as damaged; bnUltimoEsito is not checked.
        if (nGuasti != nullptr && (out[i].nVisualizzate < 0 || out[i].nTralasciate < 0 ||
                                   out[i].nEsatte < 0 || out[i].nSbagliate < 0))
            ++*nGuasti;
    }
    // A file cut inside a record was not written by a trainer either.
    if (nGuasti != nullptr && file.Dimensione() % cRecordBase::kRecordSize != 0)
        ++*nGuasti;
    // Success reports no error, even when the file held fewer than nCount records.
    errore.clear();
    return out;
}

cRecordBase::~cRecordBase() { CloseRecordBase(); }

// Refuses to overwrite: a path that exists, or whose existence cannot be checked, gives false.
bool cRecordBase::CreateNew(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec) || ec)
        return false;
    return Apri(path, true);
}

// A failed existence check counts as missing and gives false.
bool cRecordBase::OpenExisting(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return false;
    return Apri(path, false);
}

bool cRecordBase::Apri(const std::filesystem::path& path, bool bCrea) {
    // Any open file is closed first, so a failed open leaves the object closed with an empty name.
    CloseRecordBase();
    std::error_code ec;
    if (!m_file.Apri(path, bCrea ? Piattaforma::cFileCasuale::Modo::Nuovo : Piattaforma::cFileCasuale::Modo::Esistente,
                     ec))
        return false;
    m_fileName = Piattaforma::Utf8DaPercorso(path);
    return true;
}

void cRecordBase::CloseRecordBase() {
    m_file.Chiudi();
    m_fileName.clear();
}

cRecordSpec cRecordBase::ReadRecord(std::int64_t nPosition) const {
    if (!Initialized())
        throw std::logic_error("archivio statistiche non aperto");
    unsigned char buf[kRecordSize] = {};
    // A record that lies even partly beyond the end means "no statistics".
    if (m_file.LeggiA(Offset(nPosition), buf, sizeof buf, kLettura) < sizeof buf)
        return {};
    return Decodifica(buf);
}

std::vector<cRecordSpec> cRecordBase::ReadRecords(std::int64_t nFirst, std::int64_t nCount) const {
    if (!Initialized())
        throw std::logic_error("archivio statistiche non aperto");
    // A non-positive count reads nothing but still validates nFirst, so a bad start throws just as
    // it would with records to read.
    if (nCount <= 0) {
        Offset(nFirst);
        return {};
    }
    const std::int64_t offset = OffsetSerie(nFirst, nCount);
    std::vector<unsigned char> buf(static_cast<std::size_t>(nCount) * kRecordSize);
    // Records past what LeggiA returned stay default-constructed, and a trailing partial record is
    // not decoded.
    const std::size_t interi = m_file.LeggiA(offset, buf.data(), buf.size(), kLettura) / kRecordSize;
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
    // Offset runs before Scrivi, so a bad number throws out_of_range even when no file is open.
    Scrivi(Offset(nPosition), buf, sizeof buf);
}

void cRecordBase::ClearRecord(std::int64_t nPosition) { WriteRecord(nPosition, cRecordSpec{}); }

void cRecordBase::ClearRecords(std::int64_t nFirst, std::int64_t nCount) {
    if (nCount <= 0)
        return;
    const std::int64_t offset = OffsetSerie(nFirst, nCount);
    constexpr std::int64_t kBlocco = 3276; // records per write, about 64 KiB
    const std::vector<unsigned char> zeri(static_cast<std::size_t>(kBlocco * kRecordSize), 0);
    // Writes the zero buffer in chunks with a shorter last one: nCount 7000 gives writes of 3276,
    // 3276 and 448 records.
    for (std::int64_t fatto = 0; fatto < nCount; fatto += kBlocco) {
        const std::int64_t n = std::min(kBlocco, nCount - fatto);
        Scrivi(offset + fatto * kRecordSize, zeri.data(), static_cast<std::size_t>(n * kRecordSize));
    }
}

// Every write goes through here: it checks that a file is open, then writes at the byte offset,
// and the text argument names the operation.
void cRecordBase::Scrivi(std::int64_t offset, const void* data, std::size_t size) {
    if (!Initialized())
        throw std::logic_error("archivio statistiche non aperto");
    m_file.ScriviA(offset, data, size, "scrittura statistiche");
}
