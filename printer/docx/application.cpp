/*
 * Saves a Document as a .docx file and hands the saved file to a viewer. Save builds the package
 * parts with BuildPackage and zips them in memory with ZipPackage. It then asks the sink factory
 * for a sink, writes the bytes in 64 KiB pieces and commits. AtomicFileSink passes this work on to
 * a cSostituzione. Failures in the zip library, the replacement or the factory all end as
 * WriteError, and Show only forwards to the opener, which the constructor makes non-null.
 */
#include "printer/docx/application.h"

#include "bank/errori.h"
#include "platform/piattaforma.h"
#include "printer/docx/sistema_docx.h"
#include "bank/sostituzione.h"

#include <zip.h>

namespace docx {

// ---------------------------------------------------------------- AtomicFileSink

AtomicFileSink::AtomicFileSink(std::filesystem::path path) {
    // A path must name a file: an empty path, or one ending in a separator such as "out/", has no
    // filename and is refused before any replacement object exists.
    if (path.empty() || !path.has_filename()) {
        throw WriteError("percorso del documento non valido: \"" + Piattaforma::Utf8DaPercorso(path) +
                         "\"");
    }
    // The replacement is prepared here, so a destination that cannot be replaced fails at
    // construction rather than at the first Write.
    m_sostituzione = std::make_unique<ModFile::cSostituzione>(std::move(path));
    if (!m_sostituzione->Ok()) {
        throw WriteError(m_sostituzione->Errore());
    }
}

AtomicFileSink::~AtomicFileSink() = default;

void AtomicFileSink::Write(std::string_view bytes) {
    // m_bChiuso is set by Commit, so any Write after a Commit, successful or not, throws.
    if (m_bChiuso) {
        throw WriteError("file già chiuso");
    }
    if (!m_sostituzione->Scrivi(bytes)) {
        throw WriteError(m_sostituzione->Errore());
    }
}

void AtomicFileSink::Commit() {
    if (m_bChiuso) {
        throw WriteError("file già chiuso");
    }
    // Marked closed before Conferma runs: after a failed commit the sink refuses both further
    // writes and a second Commit.
    m_bChiuso = true;
    if (!m_sostituzione->Conferma()) {
        throw WriteError(m_sostituzione->Errore());
    }
}

// ---------------------------------------------------------------- zip

std::string ZipPackage(const std::vector<Part>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    // Builds the message from errno for system errors or from the zip code otherwise, releases the
    // error and throws; it never returns, so callers need no code after it.
    auto fail = [](const char* what, zip_error_t* ze) {
        std::string msg = std::string(what) + ": " +
                          (zip_error_system_type(ze) == ZIP_ET_SYS
                               ? ModErrori::MotivoErrno(zip_error_code_system(ze))
                               : "errore interno n. " + std::to_string(zip_error_code_zip(ze)));
        zip_error_fini(ze);
        throw WriteError(msg);
    };

    // An empty memory source that the archive is written into and read back from after zip_close.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr) {
        fail("impossibile preparare l'archivio", &error);
    }
    // Kept past zip_close, which would otherwise free it with the archive.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        // With no archive to own it, the buffer is freed here.
        zip_source_free(buffer);
        fail("impossibile preparare l'archivio", &error);
    }
    // Copies the archive's own error into `error`, then discards the archive and frees the buffer
    // before throwing.
    auto failArchive = [&](const char* what) {
        zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)),
                      zip_error_code_system(zip_get_error(archive)));
        zip_discard(archive);
        zip_source_free(buffer);
        fail(what, &error);
    };
    for (const Part& part : parts) {
        // The source points at part.Data without copying, and zip_close reads it later, so `parts`
        // must stay alive and unchanged until this function returns.
        zip_source_t* src = zip_source_buffer(archive, part.Data.data(), part.Data.size(), 0);
        if (src == nullptr) {
            failArchive("impossibile aggiungere una parte al documento");
        }
        const zip_int64_t index = zip_file_add(archive, part.Name.c_str(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A failed zip_file_add leaves the source with the caller, so it is freed here.
            zip_source_free(src);
            failArchive("impossibile aggiungere una parte al documento");
        }
        const auto entry = static_cast<zip_uint64_t>(index);
        // Level 6 deflate for every entry; the date word (1 << 5) | 1 puts 1 in the month and day
        // bit fields with year offset 0, and time 0 is midnight.
        if (zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, 6) != 0 ||
            // A fixed time (1 January 1980) keeps equal documents equal byte for byte.
            zip_file_set_dostime(archive, entry, 0, (1 << 5) | 1, 0) != 0) {
            failArchive("impossibile aggiungere una parte al documento");
        }
    }
    // zip_close writes every entry into the buffer, reading each part's data only now.
    if (zip_close(archive) != 0) {
        failArchive("impossibile comporre il documento");
    }

    std::string bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    // The buffer now holds the finished archive: its stat gives the byte count and opening it
    // reads from the first byte.
    if (zip_source_stat(buffer, &st) != 0 || zip_source_open(buffer) != 0) {
        zip_error_set(&error, ZIP_ER_READ, 0);
        zip_source_free(buffer);
        fail("impossibile leggere l'archivio composto", &error);
    }
    bytes.resize(static_cast<std::size_t>(st.size));
    // One read fills the whole string; a short or failed read is treated as an error below.
    const zip_int64_t n = zip_source_read(buffer, bytes.data(), st.size);
    zip_source_close(buffer);
    zip_source_free(buffer);
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) {
        zip_error_set(&error, ZIP_ER_READ, 0);
        fail("impossibile leggere l'archivio composto", &error);
    }
    zip_error_fini(&error);
    return bytes;
}

// ---------------------------------------------------------------- opening

void DesktopOpener::Open(const std::filesystem::path& file) {
    sistema::ApriConApplicazionePredefinita(file);
}

// ---------------------------------------------------------------- application

FileApplication::FileApplication(ByteSinkFactory sinks, std::unique_ptr<IOpener> opener)
    : m_sinks(std::move(sinks)), m_opener(std::move(opener)) {
    // A null factory falls back to a new AtomicFileSink for each saved path.
    if (!m_sinks) {
        m_sinks = [](const std::filesystem::path& p) {
            return std::make_unique<AtomicFileSink>(p);
        };
    }
    // A null opener becomes NullOpener, so Show never dereferences null.
    if (!m_opener) {
        m_opener = std::make_unique<NullOpener>();
    }
}

void FileApplication::Save(const Document& doc, const std::filesystem::path& path) {
    // The package is built and zipped before any sink exists, so a failure there leaves the path
    // untouched.
    const std::string bytes = ZipPackage(BuildPackage(doc));
    std::unique_ptr<IByteSink> sink = m_sinks(path);
    // A custom factory may return null; that counts as a failed creation.
    if (!sink) {
        throw WriteError("impossibile creare \"" + path.string() + "\"");
    }
    // Written in pieces so that a short write shows up where it happens.
    constexpr std::size_t kChunk = 64 * 1024;
    // substr clamps the last piece: 150000 bytes go out as 65536, 65536 and 18464. An empty result
    // writes nothing and still commits.
    for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
        sink->Write(std::string_view(bytes).substr(at, kChunk));
    }
    // Reached only when every Write succeeded; if one throws, the sink is destroyed without
    // Commit.
    sink->Commit();
}

void FileApplication::Show(const std::filesystem::path& path) {
    m_opener->Open(path);
}

std::unique_ptr<IApplication> MakeDesktopApplication(std::unique_ptr<IOpener> opener) {
    if (!opener) {
        opener = std::make_unique<DesktopOpener>();
    }
    return std::make_unique<FileApplication>(nullptr, std::move(opener));
}

} // namespace docx
