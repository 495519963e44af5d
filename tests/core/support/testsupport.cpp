/*
 * Holds the test helpers that need no system-specific calls: a private temporary folder,
 * whole-file reads and writes, CR LF text, a seed override for the shared cRandom generator and a
 * watchdog thread. Each helper that changes shared state puts it back in its destructor, so its
 * effect lasts only for the object's scope.
 */
#include "tests/core/support/testsupport.h"

#include "bank/random.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

namespace zel7test {

TempDir::TempDir() {
    // A random name, taken only if nobody has it; owner-only where the
    // system has such permissions.
    const auto base = std::filesystem::temp_directory_path();
    std::random_device rd;
    // Up to 100 random names; create_directory fails on a name that exists, so two parallel tests
    // never share a folder, and the permissions error is ignored where there are none.
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        const auto path = base / ("zel7-test-" + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(path, ec)) {
            std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
            m_path = path;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder in " + base.string());
}

TempDir::~TempDir() {
    std::error_code ec;
    // Errors are ignored so that the destructor never throws.
    std::filesystem::remove_all(m_path, ec);
}

std::string LeggiFile(const std::filesystem::path& path) {
    // Binary mode keeps CR LF bytes unchanged in both directions.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ScriviFile(const std::filesystem::path& path, std::string_view data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string Crlf(std::initializer_list<std::string_view> righe) {
    std::string s;
    for (const auto r : righe) {
        s.append(r);
        s += "\r\n";
    }
    return s;
}

SemeFisso::SemeFisso(std::uint64_t seme, bool bAvanza) {
    // The counter is shared by every copy of the lambda, so advancing lasts across calls: seed 7
    // with bAvanza gives 7, 8, 9 on successive reseeds.
    auto prossimo = std::make_shared<std::uint64_t>(seme);
    cRandom::Shared().SetSeedSource([prossimo, bAvanza] {
        const std::uint64_t s = *prossimo;
        if (bAvanza)
            ++*prossimo;
        return s;
    });
}

SemeFisso::~SemeFisso() {
    // An empty function gives the clock back as seed source.
    cRandom::Shared().SetSeedSource({});
}

struct Sorvegliante::Stato {
    std::mutex mutex;
    std::condition_variable cv;
    bool bFinito = false;
};

Sorvegliante::Sorvegliante(int nSecondi, std::string sCosa) : m_stato(std::make_shared<Stato>()) {
    // The thread holds its own copy of m_stato, so the state outlives the Sorvegliante; detached,
    // it wakes and ends once bFinito is set.
    std::thread([stato = m_stato, nSecondi, sCosa = std::move(sCosa)] {
        std::unique_lock lock(stato->mutex);
        if (!stato->cv.wait_for(lock, std::chrono::seconds(nSecondi), [&] { return stato->bFinito; })) {
            std::fprintf(stderr, "FAILED: %s: still running after %d s\n", sCosa.c_str(), nSecondi);
            std::fflush(stderr);
            // _Exit ends the process at once with status 3, running no destructors, so the hanging
            // test cannot delay it.
            std::_Exit(3);
        }
    }).detach();
}

Sorvegliante::~Sorvegliante() {
    {
        std::lock_guard lock(m_stato->mutex);
        // Set under the mutex so the watching thread cannot miss it between its check and its
        // wait.
        m_stato->bFinito = true;
    }
    m_stato->cv.notify_all();
}

} // namespace zel7test
