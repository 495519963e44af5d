#pragma once
// The "application" side of the document layer: saving a Document as a
// .docx file and showing it to the user. Each step sits behind a small
// interface so that tests can make it fail and command-line use can leave
// the desktop alone.

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "printer/docx/package.h"

namespace ModFile {
class cSostituzione;
}

namespace docx {

// The .docx could not be written; any file already at the path is intact.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A saved document could not be shown.
class ShowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Destination of the bytes of one file. Write may be called many times;
// nothing counts as written until Commit. Both throw WriteError.
class IByteSink {
public:
    virtual ~IByteSink() = default;
    virtual void Write(std::string_view bytes) = 0;
    virtual void Commit() = 0;
};

// Replaces `path` through the core's safe file replacement: readers see the
// old file or the whole new one, never a part; a link keeps pointing at the
// new file and a read-only file is refused. Without Commit nothing changes.
class AtomicFileSink : public IByteSink {
public:
    explicit AtomicFileSink(std::filesystem::path path);
    ~AtomicFileSink() override;
    void Write(std::string_view bytes) override;
    void Commit() override;

private:
    std::unique_ptr<ModFile::cSostituzione> m_sostituzione;
    bool m_bChiuso = false;
};

using ByteSinkFactory = std::function<std::unique_ptr<IByteSink>(const std::filesystem::path&)>;

// The zip container of a package, in memory: deflated entries with sizes in
// their local headers, "[Content_Types].xml" first. Throws WriteError when
// the zip library fails.
std::string ZipPackage(const std::vector<Part>& parts);

// Shows a saved file with the desktop's default application for it.
class IOpener {
public:
    virtual ~IOpener() = default;
    // Throws ShowError when the file cannot be handed over.
    virtual void Open(const std::filesystem::path& file) = 0;
};

// Hands the file to the desktop's default application and does not wait
// for it; the viewer may run as long as the user likes. On POSIX it starts
// "xdg-open FILE" as an argument vector (no shell), on Windows the shell's
// "open" verb (sistema_docx.h).
class DesktopOpener : public IOpener {
public:
    void Open(const std::filesystem::path& file) override;
};

// Opens nothing: for command-line use and tests.
class NullOpener : public IOpener {
public:
    void Open(const std::filesystem::path&) override {}
};

class IApplication {
public:
    virtual ~IApplication() = default;
    // Writes `doc` as a .docx at `path`, replacing any file there. Throws
    // WriteError.
    virtual void Save(const Document& doc, const std::filesystem::path& path) = 0;
    // Shows the saved file to the user. Throws ShowError.
    virtual void Show(const std::filesystem::path& path) = 0;
};

// Saves through a byte sink made per file and shows through an opener.
class FileApplication : public IApplication {
public:
    // A null `sinks` writes with AtomicFileSink; a null `opener` opens nothing.
    FileApplication(ByteSinkFactory sinks, std::unique_ptr<IOpener> opener);
    void Save(const Document& doc, const std::filesystem::path& path) override;
    void Show(const std::filesystem::path& path) override;

private:
    ByteSinkFactory m_sinks;
    std::unique_ptr<IOpener> m_opener;
};

// The real layer: atomic file writing and `opener` (DesktopOpener when null).
std::unique_ptr<IApplication> MakeDesktopApplication(std::unique_ptr<IOpener> opener = nullptr);

} // namespace docx
