#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Camera.hpp"
#include "platform/MainQueue.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Image.hpp"

namespace tarvo::platform {

// The machine-readable codes the library reads. Nothing else is ever reported (no Codabar,
// DataBar, MaxiCode or Micro QR).
enum class CodeType {
    upce,
    code39,
    code39Mod43,
    code93,
    code128,
    ean8,
    ean13,  // also every UPC-A, as EAN-13 with a leading 0
    aztec,
    pdf417,
    itf14,  // an interleaved 2 of 5 of 14 digits
    dataMatrix,
    interleaved2of5,
    qr,
};

// Every type, in the order the scanner lists them.
inline constexpr std::array<CodeType, 13> allCodeTypes = {
    CodeType::upce,   CodeType::code39,     CodeType::code39Mod43,     CodeType::code93,
    CodeType::code128, CodeType::ean8,      CodeType::ean13,           CodeType::aztec,
    CodeType::pdf417, CodeType::itf14,      CodeType::dataMatrix,      CodeType::interleaved2of5,
    CodeType::qr};

// "UPC-E", "Code 39", "Code 39 mod 43", "Code 93", "Code 128", "EAN-8", "EAN-13", "Aztec",
// "PDF417", "ITF-14", "Data Matrix", "Interleaved 2 of 5", "QR".
std::string_view codeTypeName(CodeType type);

// One code found in a frame.
struct CodeDetection {
    CodeType type = CodeType::qr;
    // The content as text; none when the code holds no text.
    std::optional<std::string> text;
    // Top-left, top-right, bottom-right, bottom-left of the code as it reads, in pixels of the
    // frame (origin at the top-left pixel corner, y down).
    std::array<ui::Point, 4> corners{};
    // The frame's size in pixels, to map the corners onto a preview.
    ui::Size frameSize;

    // The smallest upright rectangle holding the corners (frame pixels).
    ui::Rect bounds() const;
    bool operator==(const CodeDetection&) const = default;
};

// Finds codes in one frame. Keeps no state; every call is thread-safe.
class CodeDecoder {
  public:
    CodeDecoder() = default;
    CodeDecoder(const CodeDecoder&) = delete;
    CodeDecoder& operator=(const CodeDecoder&) = delete;
    virtual ~CodeDecoder() = default;

    // The codes of `types` seen in `frame`, in the decoder's order; none of another type.
    virtual std::vector<CodeDetection> decode(const ui::Image& frame,
                                              std::span<const CodeType> types) const = 0;
};

// ZXing-cpp on Linux.
std::shared_ptr<const CodeDecoder> makePlatformCodeDecoder();

// The camera's metadata output: decodes frames on a worker thread of its own, one frame at a
// time (a frame submitted while one is being decoded is dropped), and tells the delegate on the
// main queue. The delegate hears each non-empty list of detections, and one empty list when
// codes that were seen are gone. No type is read until `setTypes` names some.
class CodeReader {
  public:
    using Delegate = std::function<void(const std::vector<CodeDetection>&)>;

    explicit CodeReader(std::shared_ptr<MainQueue> mainQueue,
                        std::shared_ptr<const CodeDecoder> decoder = makePlatformCodeDecoder());
    CodeReader(const CodeReader&) = delete;
    CodeReader& operator=(const CodeReader&) = delete;
    // Waits for the frame being decoded; detections not yet told are dropped.
    ~CodeReader();

    // The types to report (repeats ignored). Any thread; applies from the next frame.
    void setTypes(std::span<const CodeType> types);
    // Main thread. What the delegate throws is logged and goes no further.
    void setDelegate(Delegate delegate);
    // Hands a frame to the worker; false when it was dropped (one in flight). Any thread.
    bool submit(CameraFrame frame);
    // Whether no frame waits or is being decoded; what the last one found is queued by then.
    bool idle() const;
    // Decodes frames of `camera` from now on until the returned id is removed from it.
    std::uint64_t attach(Camera& camera);

  private:
    struct Worker;
    std::shared_ptr<Worker> worker_;
};

}  // namespace tarvo::platform
