// The view's table of the main frame's documents, fed the notices its pages send.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PageDocuments.hpp"

namespace tarvo::platform {
namespace {

TEST(PageDocuments, TheTableHoldsTheDocumentShownAndThoseTheCacheMayBringBack) {
    PageDocuments documents;
    EXPECT_EQ(documents.shownNumber(), 0u);
    const auto first = documents.shown("a");
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(documents.sender("a"), first);  // each message of the document shown
    // 10,000 documents that reload or rewrite without entering the cache leave the one shown
    // and the last few that stopped showing, and numbers are never given again.
    for (int i = 0; i < 10000; ++i) documents.shown("reload-" + std::to_string(i));
    EXPECT_EQ(documents.size(), 1 + PageDocuments::kLeftBound);
    EXPECT_EQ(documents.shownNumber(), 10001u);
    EXPECT_EQ(documents.identityOf(first), "");
    EXPECT_EQ(documents.shown("a"), 10002u);

    // Kept in the back-forward cache, a document comes back with its number, and the cache's
    // bound holds however many pages were left.
    documents.cached("a");
    documents.shown("b");
    EXPECT_EQ(documents.shown("a"), 10002u);
    // Left without entering the cache: gone once more than the few that wait have stopped.
    EXPECT_EQ(documents.identityOf(10003), "b");
    for (std::size_t i = 0; i < PageDocuments::kLeftBound; ++i) {
        documents.shown("left-" + std::to_string(i));
    }
    EXPECT_EQ(documents.identityOf(10003), "");
    documents.cached("b");
    EXPECT_EQ(documents.identityOf(10003), "");
    for (int i = 0; i < 10000; ++i) {
        const std::string page = "page-" + std::to_string(i);
        documents.shown(page);
        documents.cached(page);
    }
    EXPECT_EQ(documents.size(), PageDocuments::kCachedBound + PageDocuments::kLeftBound);
    // The newest cached pages come back with their numbers; the oldest were evicted.
    const auto last = documents.shownNumber();
    documents.shown("elsewhere");
    EXPECT_EQ(documents.shown("page-9999"), last);
    EXPECT_EQ(documents.identityOf(last - PageDocuments::kCachedBound), "");
    documents.cached("never heard of");
    EXPECT_LE(documents.size(), 1 + PageDocuments::kCachedBound + PageDocuments::kLeftBound);
}

// A trip from document A to B (another site: another process) and back. Each process sends
// its own notices in order, but nothing orders one process's against the other's: in every
// interleaving A comes back under its number, and so does B when it was cached.
TEST(PageDocuments, ADocumentKeepsItsNumberAcrossAProcessSwapWhateverOrderTheNoticesArriveIn) {
    struct Notice {
        const char* identity;
        bool cached;
    };
    const std::vector<Notice> a = {{"a", true}, {"a", false}};  // hidden, then shown again
    for (const bool bCached : {true, false}) {
        std::vector<Notice> b = {{"b", false}};
        if (bCached) b.push_back({"b", true});
        // Which process each notice comes from, in every interleaving.
        std::vector<int> from(a.size(), 0);
        from.insert(from.end(), b.size(), 1);
        int orders = 0;
        do {
            PageDocuments documents;
            const auto asked = documents.shown("a");
            std::string order;
            std::size_t next[2] = {0, 0};
            std::uint64_t bNumber = 0;
            for (const int process : from) {
                const Notice& notice = (process == 0 ? a : b)[next[process]++];
                order += std::string(notice.identity) + (notice.cached ? " cached, " : " shown, ");
                if (notice.cached) {
                    documents.cached(notice.identity);
                } else if (const auto number = documents.shown(notice.identity); process == 1) {
                    bNumber = number;
                }
            }
            SCOPED_TRACE(order);
            ++orders;
            // A message of A's, back: its number, and the answer held for it finds it.
            EXPECT_EQ(documents.sender("a"), asked);
            EXPECT_EQ(documents.identityOf(asked), "a");
            EXPECT_EQ(documents.identityOf(bNumber), "b");
            if (bCached) {
                EXPECT_EQ(documents.sender("b"), bNumber);
            }
        } while (std::next_permutation(from.begin(), from.end()));
        EXPECT_EQ(orders, bCached ? 6 : 3);
    }
}

// A page posts as it leaves (from `pagehide`), so its message may come after the next document,
// in another process, showed. A message names its sender and changes nothing of what shows: the
// document shown stays, and the one that posted keeps its place and its number.
TEST(PageDocuments, AMessageFromADocumentNotShownNeitherShowsItNorMovesTheShownOneOut) {
    PageDocuments documents;
    const auto a = documents.shown("a");
    documents.cached("a");
    const auto b = documents.shown("b");
    EXPECT_EQ(documents.sender("a"), a);
    EXPECT_EQ(documents.shownNumber(), b);
    // The next document reloads more often than documents wait: A, cached, is still held, and
    // every reload shows.
    for (std::size_t i = 0; i <= PageDocuments::kLeftBound; ++i) {
        const auto reloaded = documents.shown("b-" + std::to_string(i));
        EXPECT_EQ(documents.sender("a"), a);
        EXPECT_EQ(documents.shownNumber(), reloaded);
    }
    const auto departed = documents.shownNumber();
    EXPECT_EQ(documents.shown("a"), a);
    EXPECT_EQ(documents.identityOf(a), "a");
    // A late message of the document that left without the cache: still its own, not shown.
    EXPECT_EQ(documents.sender("b-" + std::to_string(PageDocuments::kLeftBound)), departed);
    EXPECT_EQ(documents.shownNumber(), a);

    // One never heard of (forgotten before its message came) waits as one that stopped showing:
    // should it show after all, it keeps its number, so its answer reaches it.
    const auto unheard = documents.sender("unheard");
    EXPECT_GT(unheard, departed);
    EXPECT_EQ(documents.shownNumber(), a);
    EXPECT_EQ(documents.shown("unheard"), unheard);
    // Not shown, it is forgotten as others that stopped showing are.
    const auto late = documents.sender("late");
    for (std::size_t i = 0; i < PageDocuments::kLeftBound; ++i) {
        documents.shown("after-" + std::to_string(i));
    }
    EXPECT_EQ(documents.identityOf(late), "");
    EXPECT_LE(documents.size(), 1 + PageDocuments::kCachedBound + PageDocuments::kLeftBound);
}

// A "cached" told later than the few documents that wait for it finds the document forgotten,
// and the table stays bounded whatever the notices.
TEST(PageDocuments, ALateNoticeKeepsOnlyADocumentStillWaitingAndTheTableStaysBounded) {
    PageDocuments documents;
    const auto waited = documents.shown("waited");
    documents.shown("next");
    documents.cached("waited");
    EXPECT_EQ(documents.shown("waited"), waited);

    const auto late = documents.shown("late");
    for (std::size_t i = 0; i <= PageDocuments::kLeftBound; ++i) {
        documents.shown("after-" + std::to_string(i));
    }
    documents.cached("late");
    EXPECT_EQ(documents.identityOf(late), "");
    EXPECT_NE(documents.shown("late"), late);

    // Pages left in every order, cached or not, told late or never.
    for (int i = 0; i < 10000; ++i) {
        const std::string page = "page-" + std::to_string(i);
        documents.shown(page);
        if (i % 3 == 0) documents.cached(page);
        if (i % 3 == 1 && i > 0) documents.cached("page-" + std::to_string(i - 1));
        EXPECT_LE(documents.size(), 1 + PageDocuments::kCachedBound + PageDocuments::kLeftBound);
    }
}

}  // namespace
}  // namespace tarvo::platform
