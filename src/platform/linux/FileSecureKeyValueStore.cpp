#include "platform/linux/FileSecureKeyValueStore.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "foundation/text/Utf16.hpp"
#include "platform/DurableFiles.hpp"
#include "platform/LogLine.hpp"
#include "platform/SdkConfig.hpp"

namespace tarvo::platform::linux_impl {

namespace {

constexpr char kMagic[4] = {'T', 'V', 'S', '1'};
constexpr std::size_t kHeaderSize = sizeof kMagic + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kMaxFileSize = 64u << 20;
constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES + 1] = "tarvoKVS";
constexpr std::uint64_t kCipherKeyId = 1;
constexpr std::uint64_t kNameKeyId = 2;
constexpr std::string_view kKeyName = "key";
constexpr std::string_view kEntrySuffix = ".entry";
// What a file written aside carries after its target's name, before the writer's process id.
constexpr std::string_view kTempMark = ".tmp-";

using Bytes = std::vector<unsigned char>;

// Closes a descriptor when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Service and key, each preceded by its length, so no two pairs give the same bytes.
Bytes identity(std::string_view service, std::string_view key) {
    Bytes out;
    for (std::string_view part : {service, key}) {
        std::uint64_t size = part.size();
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(size >> (8 * i)));
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// The file's bytes; `mode`, when given, receives its permission bits.
std::optional<Bytes> readFile(const std::filesystem::path& path, mode_t* mode = nullptr) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) > kMaxFileSize) {
        return std::nullopt;
    }
    if (mode) *mode = info.st_mode & 07777;
    Bytes data(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t got = ::read(fd.get(), data.data() + done, data.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        done += static_cast<std::size_t>(got);
    }
    return data;
}

// The name a file written aside for `target` gets: the process id only makes it readable.
std::filesystem::path tempNameFor(const std::filesystem::path& target) {
    unsigned char tag[8];
    randombytes_buf(tag, sizeof tag);
    char hex[sizeof tag * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, tag, sizeof tag);
    std::filesystem::path temp = target;
    temp += std::string(kTempMark) + std::to_string(::getpid()) + "-" + hex;
    return temp;
}

// Writes `data` to `temp`, a new 0600 file held until it goes out of scope, and flushes it; on
// failure removes it and answers false. The caller renames or links it into place while it
// still holds it, so that no sweep removes it first.
bool writeTemp(const HeldNewFile& temp, const Bytes& data) {
    if (temp.fd() < 0) return false;
    if (!writeAll(temp.fd(), data.data(), data.size()) || ::fsync(temp.fd()) != 0) {
        ::unlink(temp.path().c_str());
        return false;
    }
    return true;
}

// Whether `name` is one the store gives a file: the key, or an entry (a hash in hex).
bool isStoreFileName(std::string_view name) {
    if (name == kKeyName) return true;
    if (!name.ends_with(kEntrySuffix)) return false;
    name.remove_suffix(kEntrySuffix.size());
    return name.size() == crypto_generichash_BYTES * 2 &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Removes what writers that have ended were writing aside for `target` (a running writer's file
// stays: it may yet rename it into place).
void removeAbandonedTemps(const std::filesystem::path& target) {
    removeAbandonedFiles(target.parent_path(), target.filename().string() + std::string(kTempMark));
}

// Creates the directory (0700) and its parents when missing; a directory that others could
// enter is narrowed, and said once.
bool ensureDirectory(const std::filesystem::path& directory) {
    switch (ensurePrivateDirectory(directory).state) {
        case PrivateDirectory::ready:
            return true;
        case PrivateDirectory::narrowed:
            // The host's directory may name a person (a home directory): its length only.
            printLine("FileSecureKeyValueStore: {} could be read by other users; it is now its "
                      "owner's alone (0700)",
                      directory.string());
            return true;
        case PrivateDirectory::failed:
            break;
    }
    return false;
}

}  // namespace

FileSecureKeyValueStore::FileSecureKeyValueStore(std::filesystem::path directory)
    : directory_(std::move(directory)) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot be initialised");
    // A writer killed between writing a file aside and renaming it left a sealed copy of an
    // entry (or a key) that nothing else would ever remove.
    removeAbandonedFiles(directory_, kTempMark, isStoreFileName);
}

FileSecureKeyValueStore::FileSecureKeyValueStore(std::filesystem::path directory,
                                                 const Key& masterKey)
    : FileSecureKeyValueStore(std::move(directory)) {
    suppliedKey_ = masterKey;
}

FileSecureKeyValueStore::~FileSecureKeyValueStore() {
    if (suppliedKey_) sodium_memzero(suppliedKey_->data(), suppliedKey_->size());
    if (keys_) sodium_memzero(&*keys_, sizeof *keys_);
}

std::filesystem::path FileSecureKeyValueStore::defaultDirectory() {
    return SdkConfig::defaultDataDirectory() / "secure";
}

std::optional<FileSecureKeyValueStore::Key> FileSecureKeyValueStore::loadOrCreateMasterKey() const {
    if (suppliedKey_) return suppliedKey_;
    auto keyPath = directory_ / kKeyName;
    Key key;
    mode_t mode = 0;
    if (auto stored = readFile(keyPath, &mode)) {
        // A key file of another size is not ours to replace: every entry depends on it.
        if (stored->size() != key.size()) return std::nullopt;
        // A key that others could read or replace protects nothing: it is not used, and
        // nothing is deleted, so that the owner can tighten the mode and read the entries again.
        if ((mode & (S_IRWXG | S_IRWXO)) != 0) {
            sodium_memzero(stored->data(), stored->size());
            if (!reportedOpenKey_) {
                reportedOpenKey_ = true;
                printError("FileSecureKeyValueStore: the key file {} can be read or written by other "
                           "users; the secure store is not used until it is made private (chmod 600)",
                           keyPath.string());
            }
            return std::nullopt;
        }
        std::copy(stored->begin(), stored->end(), key.begin());
        sodium_memzero(stored->data(), stored->size());
        return key;
    }
    if (errno != ENOENT || !ensureDirectory(directory_)) return std::nullopt;

    // Written aside and linked into place, so a reader never sees a partial key and a second
    // process that created one first wins.
    randombytes_buf(key.data(), key.size());
    const HeldNewFile temp(tempNameFor(keyPath));
    if (!writeTemp(temp, Bytes(key.begin(), key.end()))) return std::nullopt;
    const int linkError = publishNewFile(temp.path(), keyPath);
    if (linkError == 0) return key;
    if (linkError != EEXIST) return std::nullopt;
    auto winner = readFile(keyPath);
    if (!winner || winner->size() != key.size()) return std::nullopt;
    std::copy(winner->begin(), winner->end(), key.begin());
    return key;
}

void FileSecureKeyValueStore::deriveKeys(const Key& master) const {
    Keys keys;
    crypto_kdf_derive_from_key(keys.cipher.data(), keys.cipher.size(), kCipherKeyId, kKdfContext,
                               master.data());
    crypto_kdf_derive_from_key(keys.names.data(), keys.names.size(), kNameKeyId, kKdfContext,
                               master.data());
    keys_ = keys;
    sodium_memzero(&keys, sizeof keys);
}

const FileSecureKeyValueStore::Keys* FileSecureKeyValueStore::keys() const {
    std::lock_guard lock(mutex_);
    if (!keys_) {
        auto master = loadOrCreateMasterKey();
        if (!master) return nullptr;
        deriveKeys(*master);
        sodium_memzero(master->data(), master->size());
    }
    return &*keys_;
}

std::filesystem::path FileSecureKeyValueStore::entryPath(std::string_view service,
                                                         std::string_view key) const {
    const Keys* k = keys();
    if (k == nullptr) return {};
    Bytes id = identity(service, key);
    unsigned char hash[crypto_generichash_BYTES];
    crypto_generichash(hash, sizeof hash, id.data(), id.size(), k->names.data(), k->names.size());
    char hex[sizeof hash * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return directory_ / (std::string(hex) + std::string(kEntrySuffix));
}

std::string FileSecureKeyValueStore::get(std::string_view service, std::string_view key,
                                         std::string_view defaultValue) const {
    const Keys* k = keys();
    if (k == nullptr) return std::string(defaultValue);
    auto sealed = readFile(entryPath(service, key));
    if (!sealed || sealed->size() < kHeaderSize + crypto_aead_xchacha20poly1305_ietf_ABYTES ||
        !std::equal(std::begin(kMagic), std::end(kMagic), sealed->begin())) {
        return std::string(defaultValue);
    }
    Bytes ad = identity(service, key);
    const unsigned char* nonce = sealed->data() + sizeof kMagic;
    std::string value(sealed->size() - kHeaderSize - crypto_aead_xchacha20poly1305_ietf_ABYTES,
                      '\0');
    unsigned long long length = 0;
    int opened = crypto_aead_xchacha20poly1305_ietf_decrypt(
        reinterpret_cast<unsigned char*>(value.data()), &length, nullptr,
        sealed->data() + kHeaderSize, sealed->size() - kHeaderSize, ad.data(), ad.size(), nonce,
        k->cipher.data());
    if (opened != 0 || length == 0 || !foundation::text::isWellFormedUtf8(value)) {
        sodium_memzero(value.data(), value.size());
        return std::string(defaultValue);
    }
    return value;
}

bool FileSecureKeyValueStore::put(std::string_view service, std::string_view key,
                                  std::string_view value) {
    // An empty value reads as the default, as a missing entry does, so it is kept as no entry.
    // Without a key nothing can be read, so there is nothing to remove and no key to create.
    if (value.empty()) {
        {
            std::lock_guard lock(mutex_);
            struct stat info {};
            if (!suppliedKey_ && !keys_ && ::lstat((directory_ / kKeyName).c_str(), &info) != 0 &&
                errno == ENOENT) {
                return true;
            }
        }
        auto target = entryPath(service, key);
        if (target.empty()) return false;
        // A removed secret leaves no sealed copy behind (one a killed writer left aside).
        removeAbandonedTemps(target);
        if (::unlink(target.c_str()) != 0) return errno == ENOENT;
        syncDirectory(directory_);
        return true;
    }
    const Keys* k = keys();
    if (k == nullptr || !ensureDirectory(directory_)) return false;

    Bytes sealed(kHeaderSize + value.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES);
    std::copy(std::begin(kMagic), std::end(kMagic), sealed.begin());
    unsigned char* nonce = sealed.data() + sizeof kMagic;
    randombytes_buf(nonce, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    Bytes ad = identity(service, key);
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        sealed.data() + kHeaderSize, nullptr, reinterpret_cast<const unsigned char*>(value.data()),
        value.size(), ad.data(), ad.size(), nullptr, nonce, k->cipher.data());

    auto target = entryPath(service, key);
    const HeldNewFile temp(tempNameFor(target));
    if (!writeTemp(temp, sealed)) return false;
    if (::rename(temp.path().c_str(), target.c_str()) != 0) {
        ::unlink(temp.path().c_str());
        return false;
    }
    syncDirectory(directory_);
    return true;
}

}  // namespace tarvo::platform::linux_impl
