#include "platform/ShownLines.hpp"

#include <algorithm>
#include <array>
#include <mutex>

#include "platform/LogLine.hpp"
#include "platform/LogMask.hpp"

namespace tarvo::platform {

namespace {

std::string madeLine(std::string_view head, std::size_t size) {
    std::string line;
    if (size <= kMaxLineBytes) {
        line = LogMask::maskedLine(head.substr(0, size));
    } else {
        // A prefix that ends on a whole UTF-8 character, then the full length.
        if (head.size() <= kMaxLineBytes) head = {};  // a caller's mistake: no partial prefix
        std::size_t cut = head.empty() ? 0 : kMaxLineBytes;
        while (cut > 0 && (static_cast<unsigned char>(head[cut]) & 0xC0) == 0x80) --cut;
        std::string cutLine;
        cutLine.reserve(cut + 32);
        cutLine.append(head.substr(0, cut)).append("... (").append(std::to_string(size)).append(" bytes)");
        line = LogMask::maskedLine(cutLine);
    }
    if (LogMask::hasControlCharacters(line)) line = LogMask::oneLine(line);
    return line;
}

// The lines made last, newest first.
class KeptLines {
  public:
    std::shared_ptr<const std::string> lineOf(std::string_view head, std::size_t size) {
        // Only what a line is made of is compared: a head past the longest line is cut.
        head = head.substr(0, std::min(head.size(), kMaxLineBytes + 1));
        std::lock_guard lock(mutex_);
        auto kept = std::find_if(lines_.begin(), lines_.end(), [&](const Kept& k) {
            return k.line && k.size == size && k.head == head;
        });
        if (kept == lines_.end()) {
            kept = lines_.end() - 1;
            *kept = Kept{std::string(head), size,
                         std::make_shared<const std::string>(madeLine(head, size))};
        }
        std::rotate(lines_.begin(), kept, kept + 1);
        return lines_.front().line;
    }

  private:
    struct Kept {
        std::string head;
        std::size_t size = 0;
        std::shared_ptr<const std::string> line;
    };
    std::mutex mutex_;
    std::array<Kept, kKeptLines> lines_;
};

}  // namespace

std::shared_ptr<const std::string> shownLine(std::string_view head, std::size_t size) {
    static KeptLines* kept = new KeptLines();  // never destroyed: lines may come at exit
    return kept->lineOf(head, size);
}

}  // namespace tarvo::platform
