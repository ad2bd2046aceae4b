#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <thread>

#include "platform/ChildProcesses.hpp"
#include "platform/DurableFiles.hpp"
#include "platform/TempDirectory.hpp"
#include "platform/WriterReports.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/InMemorySecureKeyValueStore.hpp"
#include "platform/linux/FileSecureKeyValueStore.hpp"

namespace tarvo::platform {
namespace {

namespace fs = std::filesystem;
using linux_impl::FileSecureKeyValueStore;

// The contract both implementations keep.
class SecureStoreContract
    : public ::testing::TestWithParam<
          std::function<std::unique_ptr<SecureKeyValueStore>(const fs::path&)>> {
  protected:
    testing::TempDirectory dir_;
    std::unique_ptr<SecureKeyValueStore> store_ = GetParam()(dir_.path() / "secure");
};

TEST_P(SecureStoreContract, KeepsTextsPerServiceAndKey) {
    auto& store = *store_;
    EXPECT_EQ(store.get("svc", "never", "dflt"), "dflt");
    EXPECT_TRUE(store.put("svc", "tokenActual", "t1"));
    EXPECT_TRUE(store.put("svc", "tokenActual", "t2 ñ \xF0\x9F\x98\x80"));
    EXPECT_EQ(store.get("svc", "tokenActual", ""), "t2 ñ \xF0\x9F\x98\x80");
    EXPECT_EQ(store.get("other", "tokenActual", "none"), "none");
    EXPECT_EQ(store.get("svc", "tokenactual", "none"), "none");  // exact key match

    // Length-prefixed identities: ("ab", "c") and ("a", "bc") are different entries.
    EXPECT_TRUE(store.put("ab", "c", "1"));
    EXPECT_TRUE(store.put("a", "bc", "2"));
    EXPECT_EQ(store.get("ab", "c", ""), "1");

    // An empty value reads as absent.
    EXPECT_TRUE(store.put("svc", "foo", ""));
    EXPECT_EQ(store.get("svc", "foo", "dflt"), "dflt");

    auto bound = store.open("svc");
    EXPECT_EQ(bound.get("tokenActual", ""), "t2 ñ \xF0\x9F\x98\x80");
    EXPECT_TRUE(bound.put("x", "y"));
    EXPECT_EQ(store.get("svc", "x", ""), "y");
}

INSTANTIATE_TEST_SUITE_P(Implementations, SecureStoreContract,
                         ::testing::Values(
                             [](const fs::path&) -> std::unique_ptr<SecureKeyValueStore> {
                                 return std::make_unique<headless::InMemorySecureKeyValueStore>();
                             },
                             [](const fs::path& dir) -> std::unique_ptr<SecureKeyValueStore> {
                                 return std::make_unique<FileSecureKeyValueStore>(dir);
                             }));

TEST(InMemorySecureKeyValueStore, RefusedWriteKeepsTheOldValue) {
    headless::InMemorySecureKeyValueStore store;
    ASSERT_TRUE(store.put("s", "k", "old"));
    store.setRefuseWrites(true);
    EXPECT_FALSE(store.put("s", "k", "new"));
    EXPECT_EQ(store.get("s", "k", ""), "old");
}

class FileSecureStore : public ::testing::Test {
  protected:
    fs::path dir() const { return temp_.path() / "secure"; }

    std::vector<fs::path> entries() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir())) {
            if (e.path().extension() == ".entry") out.push_back(e.path());
        }
        return out;
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void write(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }
    static unsigned mode(const fs::path& p) {
        struct stat info {};
        ::stat(p.c_str(), &info);
        return info.st_mode & 0777;
    }

    testing::TempDirectory temp_;
};

TEST_F(FileSecureStore, FilesArePrivateSealedAndNamedWithoutIds) {
    {
        FileSecureKeyValueStore store(dir());
        ASSERT_TRUE(store.put("appsEncrypted", "tokenActual", "secret-token-value"));
    }
    EXPECT_EQ(mode(dir()), 0700u);
    EXPECT_EQ(mode(dir() / "key"), 0600u);
    EXPECT_EQ(fs::file_size(dir() / "key"), 32u);
    auto files = entries();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(mode(files[0]), 0600u);
    std::string name = files[0].filename().string();
    EXPECT_EQ(name.find("tokenActual"), std::string::npos);
    EXPECT_EQ(name.find("appsEncrypted"), std::string::npos);
    std::string sealed = read(files[0]);
    EXPECT_EQ(sealed.find("secret-token-value"), std::string::npos);
    EXPECT_EQ(sealed.size(), 4 + 24 + std::string("secret-token-value").size() + 16);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir()), fs::directory_iterator()), 2);

    // A new instance (a restart) reads it back with the key file.
    FileSecureKeyValueStore again(dir());
    EXPECT_EQ(again.get("appsEncrypted", "tokenActual", ""), "secret-token-value");
    EXPECT_EQ(again.entryPath("appsEncrypted", "tokenActual"), files[0]);
}

// An empty value reads as the default, so it is kept as no entry: nothing is written or made
// for it (a start-up writes one before any secret exists), and it removes an earlier value.
TEST_F(FileSecureStore, AnEmptyValueIsKeptAsNoEntry) {
    {
        FileSecureKeyValueStore store(dir());
        EXPECT_TRUE(store.put("s", "k", ""));
        EXPECT_FALSE(fs::exists(dir()));  // no key file, no directory
        EXPECT_EQ(store.get("s", "k", "dflt"), "dflt");

        ASSERT_TRUE(store.put("s", "k", "old"));
        ASSERT_TRUE(store.put("s", "other", "kept"));
        ASSERT_EQ(entries().size(), 2u);
        EXPECT_TRUE(store.put("s", "k", ""));
        EXPECT_EQ(store.get("s", "k", "dflt"), "dflt");
        EXPECT_EQ(entries(), std::vector<fs::path>{store.entryPath("s", "other")});
        EXPECT_TRUE(store.put("s", "k", ""));  // already absent
    }
    // A restart reads the same.
    FileSecureKeyValueStore again(dir());
    EXPECT_EQ(again.get("s", "k", "dflt"), "dflt");
    EXPECT_EQ(again.get("s", "other", ""), "kept");

    // What cannot be removed answers false, as a write that cannot land does.
    fs::create_directory(again.entryPath("s", "blocked"));
    EXPECT_FALSE(again.put("s", "blocked", ""));

    // With a key the host supplies there is no key file, yet an entry may be there.
    FileSecureKeyValueStore::Key supplied{};
    supplied.fill(7);
    FileSecureKeyValueStore hosted(temp_.path() / "hosted", supplied);
    ASSERT_TRUE(hosted.put("s", "k", "v"));
    EXPECT_TRUE(hosted.put("s", "k", ""));
    EXPECT_EQ(FileSecureKeyValueStore(temp_.path() / "hosted", supplied).get("s", "k", "dflt"),
              "dflt");
}

TEST_F(FileSecureStore, AnyFlippedByteReadsAsTheDefault) {
    FileSecureKeyValueStore store(dir());
    ASSERT_TRUE(store.put("s", "k", "value"));
    fs::path file = store.entryPath("s", "k");
    const std::string good = read(file);
    // Magic, nonce, ciphertext and tag.
    for (std::size_t at : {std::size_t{0}, std::size_t{10}, std::size_t{28}, good.size() - 1}) {
        std::string bad = good;
        bad[at] = static_cast<char>(bad[at] ^ 0x01);
        write(file, bad);
        EXPECT_EQ(store.get("s", "k", "dflt"), "dflt") << "byte " << at;
    }
    write(file, good.substr(0, good.size() - 1));
    EXPECT_EQ(store.get("s", "k", "dflt"), "dflt");
    write(file, "");
    EXPECT_EQ(store.get("s", "k", "dflt"), "dflt");
    write(file, good);
    EXPECT_EQ(store.get("s", "k", "dflt"), "value");
}

TEST_F(FileSecureStore, AFileMovedToAnotherEntryDoesNotOpen) {
    FileSecureKeyValueStore store(dir());
    ASSERT_TRUE(store.put("s", "admin", "yes"));
    ASSERT_TRUE(store.put("s", "guest", "no"));
    fs::copy_file(store.entryPath("s", "admin"), store.entryPath("s", "guest"),
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(store.get("s", "guest", "dflt"), "dflt");
}

TEST_F(FileSecureStore, StoresWithDifferentKeysCannotReadEachOther) {
    FileSecureKeyValueStore::Key k1{}, k2{};
    k1.fill(1);
    k2.fill(2);
    FileSecureKeyValueStore a(dir(), k1);
    FileSecureKeyValueStore b(dir(), k2);
    ASSERT_TRUE(a.put("s", "k", "from-a"));
    EXPECT_FALSE(fs::exists(dir() / "key"));  // a supplied key is never written
    EXPECT_NE(a.entryPath("s", "k"), b.entryPath("s", "k"));
    EXPECT_EQ(b.get("s", "k", "dflt"), "dflt");
    fs::copy_file(a.entryPath("s", "k"), b.entryPath("s", "k"));
    EXPECT_EQ(b.get("s", "k", "dflt"), "dflt");
    EXPECT_EQ(FileSecureKeyValueStore(dir(), k1).get("s", "k", ""), "from-a");

    // The same for generated keys in two directories.
    FileSecureKeyValueStore c(temp_.path() / "c");
    FileSecureKeyValueStore d(temp_.path() / "d");
    ASSERT_TRUE(c.put("s", "k", "from-c"));
    ASSERT_TRUE(d.put("s", "k", "from-d"));
    fs::copy_file(c.entryPath("s", "k"), d.entryPath("s", "k"),
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(d.get("s", "k", "dflt"), "dflt");
}

TEST_F(FileSecureStore, ABrokenKeyFileIsNeitherUsedNorReplaced) {
    fs::create_directories(dir());
    write(dir() / "key", "short");
    FileSecureKeyValueStore store(dir());
    EXPECT_FALSE(store.put("s", "k", "v"));
    EXPECT_EQ(store.get("s", "k", "dflt"), "dflt");
    EXPECT_EQ(read(dir() / "key"), "short");
}

TEST_F(FileSecureStore, AKeyFileOthersMayReadOrWriteIsRefusedWithOneErrorLine) {
    {
        FileSecureKeyValueStore store(dir());
        ASSERT_TRUE(store.put("s", "k", "v"));
    }
    const auto entry = entries().at(0);
    for (unsigned open : {0644u, 0620u, 0604u, 0602u}) {
        ::chmod((dir() / "key").c_str(), open);
        headless::ScopedLogCapture log;
        FileSecureKeyValueStore store(dir());
        EXPECT_EQ(store.get("s", "k", "dflt"), "dflt") << std::oct << open;
        EXPECT_FALSE(store.put("s", "k2", "v2")) << std::oct << open;
        EXPECT_EQ(store.get("s", "k", "dflt"), "dflt") << std::oct << open;
        ASSERT_EQ(log->lines().size(), 1u) << std::oct << open;
        EXPECT_NE(log->lines()[0].find("chmod 600"), std::string::npos);
    }
    // Nothing was deleted: a private key file opens the entry again.
    EXPECT_TRUE(fs::exists(entry));
    ::chmod((dir() / "key").c_str(), 0600);
    EXPECT_EQ(FileSecureKeyValueStore(dir()).get("s", "k", "dflt"), "v");
}

TEST_F(FileSecureStore, AWriteThatCannotLandAnswersFalse) {
    FileSecureKeyValueStore store(dir());
    ASSERT_TRUE(store.put("s", "other", "v"));
    fs::create_directory(store.entryPath("s", "k"));  // the rename cannot replace a directory
    EXPECT_FALSE(store.put("s", "k", "new"));
    EXPECT_EQ(store.get("s", "k", "dflt"), "dflt");
    // key, the other entry and the directory: no temp file left behind
    EXPECT_EQ(std::distance(fs::directory_iterator(dir()), fs::directory_iterator()), 3);
}

TEST_F(FileSecureStore, TornWriteLeavesTheOldValue) {
    FileSecureKeyValueStore store(dir());
    ASSERT_TRUE(store.put("s", "k", "old"));
    // What a crash between writing and renaming leaves behind.
    fs::path target = store.entryPath("s", "k");
    write(fs::path(target.string() + ".tmp-1-00"), read(target).substr(0, 7));
    EXPECT_EQ(store.get("s", "k", ""), "old");
    EXPECT_TRUE(store.put("s", "k", "new"));
    EXPECT_EQ(store.get("s", "k", ""), "new");
}

// What processes write aside in the directory: every name with the temp mark.
std::set<std::string> writtenAside(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& file : fs::directory_iterator(directory)) {
        const std::string name = file.path().filename().string();
        if (name.find(".tmp-") != std::string::npos) names.insert(name);
    }
    return names;
}

// Whether any file of the directory but the key, put in the place of `service`/`key`'s entry,
// opens as a value. The entry's own file is checked first and is gone afterwards.
bool anyFileOpensAs(FileSecureKeyValueStore& store, const fs::path& directory,
                    std::string_view service, std::string_view key) {
    const fs::path entry = store.entryPath(service, key);
    std::vector<fs::path> files;
    for (const auto& file : fs::directory_iterator(directory)) {
        if (file.path().filename() != "key" && file.path() != entry) files.push_back(file.path());
    }
    bool opens = store.get(service, key, "") != "";
    for (const fs::path& file : files) {
        fs::copy_file(file, entry, fs::copy_options::overwrite_existing);
        opens = opens || store.get(service, key, "") != "";
        fs::remove(entry);
    }
    return opens;
}

// A writer killed after it wrote the key or the token aside and before it linked or renamed it
// into place leaves a sealed copy. The writer runs as pid 1 of its own pid namespace, as a host
// in a container does, so the copy's name carries a pid that always runs (where namespaces are
// refused, the copy is renamed to carry this process's pid). While the writer lives an open and
// removing the entry keep its copy (it may yet land); once it is killed, the next open removes
// it, and so does removing the entry (signing out) from a store opened before the kill.
TEST_F(FileSecureStore, WhatAKilledWriterLeftAsideGoesWhateverItsPid) {
    struct Case {
        const char* what;
        bool entry;             // the token written aside; else the key
        bool removedAfterKill;  // removing the entry, not the next open, is to remove the copy
    };
    for (const Case& c :
         {Case{"the key, next open", false, false}, Case{"the token, next open", true, false},
          Case{"the token, sign-out", true, true}}) {
        SCOPED_TRACE(c.what);
        testing::TempDirectory temp;
        const fs::path directory = temp.path() / "secure";
        auto signingOut = std::make_unique<FileSecureKeyValueStore>(directory);
        std::string target = "key";
        if (c.entry) {
            ASSERT_TRUE(signingOut->put("appsEncrypted", "tokenActual", "old"));
            target = signingOut->entryPath("appsEncrypted", "tokenActual").filename().string();
        }

        const auto write = [&] {
            FileSecureKeyValueStore(directory).put("appsEncrypted", "tokenActual", "new");
        };
        auto writer = std::make_unique<testing::HeldChild>(write, testing::namingCalls(), true);
        const bool asInit = writer->held();
        if (!asInit) writer = std::make_unique<testing::HeldChild>(write, testing::namingCalls());
        ASSERT_TRUE(writer->held());
        const auto left = writtenAside(directory);
        ASSERT_EQ(left.size(), 1u);
        if (asInit) {
            EXPECT_EQ(left.begin()->rfind(target + ".tmp-1-", 0), 0u) << *left.begin();
        }

        FileSecureKeyValueStore whileItLives(directory);
        if (c.entry) {
            EXPECT_TRUE(whileItLives.put("appsEncrypted", "tokenActual", ""));
        }
        EXPECT_EQ(writtenAside(directory), left);

        writer->kill();
        if (!asInit) {
            const std::string tag = left.begin()->substr(left.begin()->rfind('-'));
            fs::rename(directory / *left.begin(),
                       directory / (target + ".tmp-" + std::to_string(::getpid()) + tag));
        }
        if (c.removedAfterKill) {
            EXPECT_TRUE(signingOut->put("appsEncrypted", "tokenActual", ""));
        } else {
            signingOut = std::make_unique<FileSecureKeyValueStore>(directory);
        }
        EXPECT_EQ(writtenAside(directory), std::set<std::string>{});
        EXPECT_FALSE(anyFileOpensAs(*signingOut, directory, "appsEncrypted", "tokenActual"));
    }
}

// An open removes the store's own names that no writer holds, whatever pid they carry: an ended
// process's, pid 1 (always running) and this process's. A name a writer of this process holds
// stays, as do names of other forms.
TEST_F(FileSecureStore, AnOpenRemovesItsOwnNamesNoWriterHolds) {
    const std::string ended = std::to_string(testing::endedProcess());
    const std::string self = std::to_string(::getpid());
    const std::string entry(64, 'a');
    const std::set<std::string> removed{
        "key.tmp-" + ended + "-00",
        entry + ".entry.tmp-" + ended + "-0f",
        entry + ".entry.tmp-" + self + "-0f",
        entry + ".entry.tmp-1-0f",
    };
    const std::set<std::string> kept{
        entry + ".entry.tmp-" + ended + "-1f",  // held below
        entry.substr(1) + ".entry.tmp-" + ended + "-0f",
        "notes.tmp-" + ended + "-00",
        "key.tmp-" + ended,
    };
    fs::create_directories(dir());
    const HeldNewFile held(dir() / (entry + ".entry.tmp-" + ended + "-1f"));
    ASSERT_GE(held.fd(), 0);
    for (const auto* names : {&removed, &kept}) {
        for (const auto& name : *names) {
            if (name != held.path().filename()) write(dir() / name, "x");
        }
    }
    FileSecureKeyValueStore store(dir());
    EXPECT_EQ(writtenAside(dir()), kept);
}

// Removing an entry removes the copies left aside for it that no writer holds: no sealed copy of
// a removed secret stays under another name. A held copy stays (it may yet land), and so do
// another entry's.
TEST_F(FileSecureStore, RemovingAnEntryRemovesItsCopiesLeftAside) {
    FileSecureKeyValueStore store(dir());
    ASSERT_TRUE(store.put("s", "k", "secret"));
    ASSERT_TRUE(store.put("s", "other", "kept"));
    const std::string entry = store.entryPath("s", "k").filename().string();
    const std::string other = store.entryPath("s", "other").filename().string();
    const std::string ended = std::to_string(testing::endedProcess());
    const std::set<std::string> strayCopies{entry + ".tmp-" + ended + "-0a", entry + ".tmp-1-0a"};
    const HeldNewFile held(dir() / (entry + ".tmp-" + ended + "-0b"));
    ASSERT_GE(held.fd(), 0);
    const std::set<std::string> kept{held.path().filename().string(),
                                     other + ".tmp-" + ended + "-0a"};
    for (const auto* names : {&strayCopies, &kept}) {
        for (const auto& name : *names) {
            if (name != held.path().filename())
                fs::copy_file(store.entryPath("s", "k"), dir() / name);
        }
    }

    EXPECT_TRUE(store.put("s", "k", ""));
    EXPECT_EQ(writtenAside(dir()), kept);
    EXPECT_EQ(store.get("s", "other", ""), "kept");
}

// Opens sweep while a writer of the same process writes: none takes a file still being
// written, so every write lands, and none is left aside at the end.
TEST_F(FileSecureStore, OpensWhileWritingTakeNoWritersFile) {
    FileSecureKeyValueStore store(dir());
    ASSERT_TRUE(store.put("s", "k", "v0"));
    std::atomic<bool> writing{true};
    std::thread sweeper([&] {
        while (writing.load()) FileSecureKeyValueStore sweeping(dir());
    });
    int failed = 0;
    for (int i = 1; i <= 100; ++i) {
        if (!store.put("s", "k", "v" + std::to_string(i))) ++failed;
    }
    writing.store(false);
    sweeper.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(store.get("s", "k", ""), "v100");
    EXPECT_EQ(writtenAside(dir()), std::set<std::string>{});
}

// A child rewrites one entry in a loop and is killed at a random moment: the entry then holds
// the last value the child saw committed or the one after it, never garbage.
TEST_F(FileSecureStore, KilledWriterLeavesOldOrNewValue) {
    FileSecureKeyValueStore store(dir());
    ASSERT_TRUE(store.put("s", "k", "value-0"));
    std::mt19937 random(std::random_device{}());
    int current = 0;  // the number the entry holds
    for (int round = 0; round < 20; ++round) {
        int next = current + 1;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            FileSecureKeyValueStore writer(dir());
            for (int i = next;; ++i) {
                if (!writer.put("s", "k", "value-" + std::to_string(i))) ::_exit(3);
                std::string line = std::to_string(i) + "\n";
                if (::write(fds[1], line.data(), line.size()) < 0) ::_exit(4);
            }
        }
        ::close(fds[1]);
        // The random delay starts once the writer is under way (see the store's crash test).
        std::string reported = testing::firstReport(fds[0]);
        if (reported.find('\n') != std::string::npos)
            ::usleep(std::uniform_int_distribution<useconds_t>(500, 20000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer failed with " << WEXITSTATUS(status);
        ASSERT_NE(reported.find('\n'), std::string::npos)
            << "round " << round << ": the writer reported no write within the bound";
        int committed = testing::lastReported(fds[0], std::move(reported), current);
        ::close(fds[0]);
        std::string value = store.get("s", "k", "garbage");
        EXPECT_TRUE(value == "value-" + std::to_string(committed) ||
                    value == "value-" + std::to_string(committed + 1))
            << "round " << round << ": " << value << " after " << committed;
        ASSERT_EQ(value.rfind("value-", 0), 0u);
        current = std::stoi(value.substr(6));
    }
}

}  // namespace
}  // namespace tarvo::platform
