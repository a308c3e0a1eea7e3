/*
 * Gives the 32-byte signing secret kept in a folder's file, creating it on first use and reading
 * it back afterwards, so that tokens signed before a restart still verify.
 */
#include "app/standin/signing_secret.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/rand.h>

#include <cerrno>
#include <stdexcept>

namespace tessary {

namespace {

constexpr std::size_t kSecretBytes = 32;

std::runtime_error unusable(const std::filesystem::path& file) {
    return std::runtime_error("The sign-in service's secret in " + file.string() +
                              " could not be read or made.");
}

std::string readSecret(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw unusable(file);
    std::string secret(kSecretBytes, '\0');
    const ssize_t n = ::read(fd, secret.data(), secret.size());
    ::close(fd);
    if (n != static_cast<ssize_t>(kSecretBytes)) throw unusable(file);
    return secret;
}

} // namespace

std::string loadOrCreateSigningSecret(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "signing-secret";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // O_EXCL lets a single caller create the file; one that finds it there gets EEXIST and reads
    // the stored secret instead of overwriting it.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return readSecret(file);
        throw unusable(file);
    }
    std::string secret(kSecretBytes, '\0');
    // fchmod sets 0600 exactly, whatever the umask took away, and fsync has the bytes stored
    // before the secret is used.
    const bool made = RAND_bytes(reinterpret_cast<unsigned char*>(secret.data()),
                                 static_cast<int>(secret.size())) == 1 &&
                      ::fchmod(fd, 0600) == 0 &&
                      ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size()) &&
                      ::fsync(fd) == 0;
    ::close(fd);
    // A partly written file left behind would make readSecret throw on later starts.
    if (!made) {
        std::filesystem::remove(file, ec);
        throw unusable(file);
    }
    return secret;
}

} // namespace tessary
