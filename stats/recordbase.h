#pragma once
// Per-question statistics: a headerless file of 20-byte records, record n at
// offset (n - 1) * 20, five little-endian signed 32-bit fields. Nothing is
// cached: every read and write is one positioned access, so two objects open
// on the same file see each other's writes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/piattaforma.h"

struct cRecordSpec {
    std::int32_t nVisualizzate = 0;
    std::int32_t nTralasciate = 0;
    std::int32_t nEsatte = 0;
    std::int32_t nSbagliate = 0;
    std::int32_t bnUltimoEsito = 0; // 0 never marked, 2 marked wrong, 1 unmarked

    bool operator==(const cRecordSpec&) const = default;
};

// Records 1 .. nCount of the statistics file at `percorso`, read without
// ever opening it for writing: a user who may only read it sees the same
// counts as its owner. Records beyond the end read as zeros. Empty with the
// reason in `errore` when the file is missing, not a regular file or cannot
// be read; `nGuasti`, when given, receives how many records hold counts no
// trainer writes (below zero), and whether the file ends in a cut record.
std::vector<cRecordSpec> LeggiStatistiche(const std::filesystem::path& percorso, std::int64_t nCount,
                                          std::error_code& errore, std::int64_t* nGuasti = nullptr);

class cRecordBase {
public:
    static constexpr int kRecordSize = 20;

    cRecordBase() = default;
    ~cRecordBase();
    cRecordBase(const cRecordBase&) = delete;
    cRecordBase& operator=(const cRecordBase&) = delete;

    // Creates and opens a file that does not exist yet; false (nothing
    // changed) when it exists. A file that cannot be made leaves the base
    // closed, like a failed open.
    bool CreateNew(const std::filesystem::path& path);
    // Opens an existing file; false (nothing changed) when it is missing.
    // A failed open after the existence check leaves the base closed.
    bool OpenExisting(const std::filesystem::path& path);
    void CloseRecordBase();

    const std::string& FileName() const { return m_fileName; }
    bool Initialized() const { return m_file.Aperto(); }

    // Record n >= 1. A record beyond the end reads as zeros; writing it
    // extends the file. Throws std::logic_error when closed,
    // std::out_of_range for n < 1 and std::runtime_error on an I/O failure.
    cRecordSpec ReadRecord(std::int64_t nPosition) const;
    // Records nFirst .. nFirst + nCount - 1 in one positioned read, for a
    // caller that needs many at once; each reads as ReadRecord would. Same
    // errors; nCount <= 0 gives none.
    std::vector<cRecordSpec> ReadRecords(std::int64_t nFirst, std::int64_t nCount) const;
    void WriteRecord(std::int64_t nPosition, const cRecordSpec& oRecord);
    void ClearRecord(std::int64_t nPosition);
    // Zeros `nCount` records from `nFirst` on, in large writes.
    void ClearRecords(std::int64_t nFirst, std::int64_t nCount);

private:
    bool Apri(const std::filesystem::path& path, bool bCrea);
    void Scrivi(std::int64_t offset, const void* data, std::size_t size);

    Piattaforma::cFileCasuale m_file;
    std::string m_fileName;
};
