#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <array>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/platform/SecureKeyValueStore.hpp"

namespace tarvo::platform::linux_impl {

// SecureKeyValueStore in files: one file per (service, key) in one directory, sealed with
// XChaCha20-Poly1305 (libsodium).
//
// - File names are a keyed BLAKE2b hash of service and key, so no id shows in a name.
// - A file holds "TVS1", a random 24-byte nonce and the ciphertext with its tag; service and
//   key are the associated data, so a file renamed to another entry does not open.
// - The 32-byte master key is supplied by the host or kept in "<directory>/key" (0600),
//   created with random bytes on first use. Cipher and file-name keys are derived from it.
//   A key file that others may read or write is refused: one error line, then every entry
//   reads as its default and writes fail until its mode is 0600 again (nothing is deleted).
// - A write goes to a temp file that is fsynced and renamed over the entry, so a crash leaves
//   the old or the new value. Files are 0600, a directory the store creates is 0700.
// - A temp file a killed process left (a sealed copy) is removed by the next open, and an
//   entry's by its removal, once its process has ended.
// - An empty value reads as the default, as a missing entry does, so it is kept as no entry:
//   its write removes the entry, and creates no key file where there is none yet.
// - A missing, unreadable or tampered entry reads as the default; no value is ever logged.
class SDKT_EXPORT FileSecureKeyValueStore final : public SecureKeyValueStore {
  public:
    using Key = std::array<unsigned char, 32>;

    explicit FileSecureKeyValueStore(std::filesystem::path directory);
    FileSecureKeyValueStore(std::filesystem::path directory, const Key& masterKey);
    ~FileSecureKeyValueStore() override;

    // "<data directory>/secure".
    static std::filesystem::path defaultDirectory();

    std::string get(std::string_view service, std::string_view key,
                    std::string_view defaultValue) const override;
    bool put(std::string_view service, std::string_view key, std::string_view value) override;

    // The file that holds (service, key); empty when the master key cannot be loaded.
    std::filesystem::path entryPath(std::string_view service, std::string_view key) const;

  private:
    struct Keys {
        Key cipher;
        Key names;
    };

    // The derived keys, loading or creating the key file on first use; absent on failure.
    const Keys* keys() const;
    std::optional<Key> loadOrCreateMasterKey() const;
    void deriveKeys(const Key& master) const;

    std::filesystem::path directory_;
    std::optional<Key> suppliedKey_;
    mutable std::mutex mutex_;
    mutable std::optional<Keys> keys_;
    mutable bool reportedOpenKey_ = false;
};

}  // namespace tarvo::platform::linux_impl
