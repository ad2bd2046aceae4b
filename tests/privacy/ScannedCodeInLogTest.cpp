// Codes the scanner reads carry whatever their maker wrote: a contact card naming the person,
// and texts that begin with the labels the library's measurement lines once began with, as if
// such a label could make a line the library's own. The scanner prints the code on a line of its
// own; no value of the person reaches any line.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "LogChecks.hpp"
#include "PersonInFreeText.hpp"
#include "ScannerWorld.hpp"
#include "platform/headless/ScriptedCodeDecoder.hpp"

namespace tarvo::privacy {
namespace {

namespace p = person;

struct ScannedCode {
    const char* name;
    std::string text;
};

// The person's e-mail and card number after a measurement label.
ScannedCode afterLabel(const char* name, const std::string& label) {
    return {name, label + p::kEmail + " " + p::kCardNumber};
}

const std::vector<ScannedCode>& codes() {
    static const std::vector<ScannedCode> all = {
        {"ContactCard", "BEGIN:VCARD\nVERSION:3.0\nFN:" + p::kName + "\nTEL;TYPE=cell:" + p::kPhone +
                            "\nADR;TYPE=home:;;" + p::kStreet + ";Morelia;;58091;MX\nEMAIL:" +
                            p::kEmail + "\nEND:VCARD"},
        afterLabel("ScrollContent", "scroll content="),
        afterLabel("ImageReceived", "--image received==="),
        afterLabel("ImageReturn", "---image return==="),
        afterLabel("EnhancedImage", "------enhancedImage="),
        afterLabel("List", "---------_lst="),
        afterLabel("RectangleFeature", "VNRectangleFeature===>"),
        afterLabel("GetContacts", "*****getContacts==="),
    };
    return all;
}

void PrintTo(const ScannedCode& code, std::ostream* out) { *out << code.name; }

class ScannedCodeInLog : public ::testing::TestWithParam<ScannedCode> {};

TEST_P(ScannedCodeInLog, NoValueReachesALine) {
    const std::string& text = GetParam().text;
    toolscreens::testing::ScannerWorld world;
    auto decoder = std::make_shared<platform::headless::ScriptedCodeDecoder>();
    world.env->codeDecoder = decoder;
    world.open();
    platform::CodeDetection code;
    code.text = text;
    code.corners = {{{260, 540}, {460, 540}, {460, 740}, {260, 740}}};
    code.frameSize = {720, 1280};
    decoder->setDetections({code});
    world.camera->deliver(platform::ui::Image::filled(720, 1280, 128, 128, 128));
    ASSERT_TRUE(world.queue->runUntil([&] { return world.answer.isSettled(); }));
    ASSERT_NE(world.answer.value(), nullptr) << "the page hears the code";

    const auto printed = world.log->lines();
    // The code's line follows the detection's, and shows the code as one outside value.
    const auto detected = std::find(printed.begin(), printed.end(), "**** QR code is detected ****");
    ASSERT_NE(detected, printed.end());
    ASSERT_NE(detected + 1, printed.end());
    EXPECT_EQ(*(detected + 1), platform::headless::hidden(text));
    expectNoValueIn(printed, p::values());
}

INSTANTIATE_TEST_SUITE_P(Codes, ScannedCodeInLog, ::testing::ValuesIn(codes()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::privacy
