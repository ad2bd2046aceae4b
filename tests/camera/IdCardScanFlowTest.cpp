// The ID-card scan end to end: the screen pushed over a host controller, a headless camera
// with generated frames, the real identity topics over the loopback mock, the mock's OCR route
// and the host serving its two topics. Photos, the request, the profile, what the host hears,
// and a way on after every failure.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OcrRoundFixture.hpp"
#include "ScanWorld.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/ScreenFixture.hpp"

namespace tarvo::camera {
namespace {

namespace ui = platform::ui;
using mockbackend::Answer;
using mockbackend::OcrRoutes;
using testing::ScanWorld;
using testing::sensorFrame;

class IdCardScanFlowTest : public testing::OcrRoundFixture {
  protected:
    // The backends and, unless told otherwise, the host's topics; then the screen, opened as
    // the facade opens it.
    void startWorld(bool identity = true, bool hostServes = true) {
        serveBackends(identity, hostServes);
        world = std::make_unique<ScanWorld>(testing::designPhone(), queue);
        world->env->httpClient = std::make_shared<tarvo::testing::CountingHttpClient>(traffic, queue);
        world->env->ocrOrigin = backend.baseUrl();
        world->env->timeZone = utc();
        screen = world->open("ana");
    }

    // Front, continue, back, continue: the round runs until the waiting dialog has gone and
    // every request has been answered.
    void photographBothSidesAndSend() {
        ASSERT_TRUE(world->takePhoto(sensorFrame({440, 0})));
        front = screen->imageFront();
        ASSERT_TRUE(screen->continueButton()->tap());
        ASSERT_TRUE(world->takePhoto(sensorFrame({600, 300}, 60)));
        back = screen->imageBack();
        ASSERT_NE(front, back);
        ASSERT_TRUE(screen->continueButton()->tap());
        sendSettles();
    }

    bool waiting() const {
        return std::dynamic_pointer_cast<ui::AlertController>(world->presented()) != nullptr;
    }

    // The waiting dialog is up; the round ends with it gone and every request answered.
    void sendSettles() {
        EXPECT_TRUE(waiting());
        queue->runUntil([&] { return !waiting(); });
        EXPECT_TRUE(tarvo::testing::settle(*queue, *traffic));
    }

    // A way on: "Continuar" to send again, or the unreadable-photo dialog with its button.
    bool wayOn() const {
        const bool canSend = screen->continueButton()->enabled &&
                             screen->continueButton()->userInteractionEnabled;
        const bool dialog = world->presented() == screen->inePhotoAlertViewController();
        return canSend || dialog;
    }

    // The screen's world captures the log while it lives.
    void expectNoIdentityInLog() const { expectNoIdentityIn(world->log.log()); }

    void closeWorld() {
        screen.reset();
        world.reset();
    }

    std::unique_ptr<ScanWorld> world;
    std::shared_ptr<IFEScanController> screen;
    std::string front;
    std::string back;
};

TEST_F(IdCardScanFlowTest, FrontRetryBackThenOnePostOfTheFrontAndTheHostHearsOk) {
    run([&] {
        startWorld();
        // A first front photo, taken again.
        ASSERT_TRUE(world->takePhoto(sensorFrame({700, 0})));
        const std::string discarded = screen->imageFront();
        ASSERT_TRUE(screen->retryButton()->tap());
        photographBothSidesAndSend();

        const auto posted = sent("/dev/dunamor/data");
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].query, "id=ine");
        EXPECT_EQ(posted[0].body, R"({"id":")" + front + R"("})");
        EXPECT_NE(posted[0].body.find(front), std::string::npos);
        EXPECT_EQ(posted[0].body.find(back), std::string::npos);
        EXPECT_EQ(posted[0].body.find(discarded), std::string::npos);
        EXPECT_EQ(posted[0].header("x-api-key"), std::nullopt);
        EXPECT_EQ(posted[0].header("Authorization"), std::nullopt);

        // The profile the identity backend was asked to store holds the card's values.
        const auto profile = sent("/dev/profile");
        ASSERT_EQ(profile.size(), 1u);
        for (const char* entry :
             {R"("username":"ana")", R"("mothersName":"PRUEBA")", R"("name":"FAKE PERSONA")",
              R"("fathersName":"FALSO")", R"("CURP":"FAPR900115HDFKRB09")", R"("INE":"123456789")",
              R"("birthDate":632361600000)", R"("gendervalue":"Hombre")", R"("genderKey":"H")"}) {
            EXPECT_NE(profile[0].body.find(entry), std::string::npos) << entry << profile[0].body;
        }
        EXPECT_EQ(host, std::vector<std::string>{
                            R"(CONFIRMATION_PROFILE_UPDATE xxxx-11 '' {"status":"OK"})"});
        // The waiting dialog has gone; the screen stays for the host to close.
        EXPECT_EQ(world->presented(), nullptr);
        EXPECT_EQ(world->navigation->topViewController(), screen);
        EXPECT_FALSE(screen->confirmationView()->hidden);
        expectNoIdentityInLog();
        closeWorld();
    });
}

TEST_F(IdCardScanFlowTest, AnErrorRecordShowsTheDialogWhoseButtonGoesBackToTheFront) {
    run([&] {
        startWorld();
        backend.script("POST", "/dev/dunamor/data", Answer::json(200, OcrRoutes::kErrorRecord));
        photographBothSidesAndSend();
        EXPECT_EQ(screen->errorInfo()->text, "No se pudo reconocer la información de tu INE/IFE");
        // The service's sentence reaches no line.
        EXPECT_TRUE(world->log->contains("response  mensaje: <"));
        EXPECT_FALSE(world->log->contains("No se pudo leer la imagen"));
        EXPECT_TRUE(sent("/dev/profile").empty());
        EXPECT_TRUE(host.empty());
        const auto dialog = screen->inePhotoAlertViewController();
        ASSERT_EQ(world->presented(), dialog);
        world->window->layoutIfNeeded();
        EXPECT_FALSE(ui::testing::writePng(*world->window, "ine_scan_unreadable_360x640").empty());

        ASSERT_TRUE(dialog->okButton()->tap());
        EXPECT_EQ(world->presented(), nullptr);
        EXPECT_TRUE(screen->paso1());
        EXPECT_EQ(screen->imageFront(), "");
        EXPECT_EQ(screen->imageBack(), "");
        EXPECT_EQ(screen->errorInfo()->text, "");
        EXPECT_FALSE(screen->containerCapturedView()->hidden);
        EXPECT_TRUE(world->camera->isRunning());
        EXPECT_TRUE(world->log->contains("parentViewController: IFEScanController"));

        // From there the flow runs again: this time the card is read.
        backend.clearRequests();
        OcrRoutes{}.addTo(backend);
        photographBothSidesAndSend();
        EXPECT_EQ(host.size(), 1u);
        closeWorld();
    });
}

TEST_F(IdCardScanFlowTest, RegresarTellsTheHost) {
    run([&] {
        startWorld();
        ASSERT_TRUE(screen->returnLabel()->tap());
        EXPECT_EQ(host, std::vector<std::string>{"ocrRegresar xxxx-2 '' true"});
        EXPECT_EQ(world->navigation->topViewController(), screen);
        closeWorld();
    });
}

TEST_F(IdCardScanFlowTest, EveryFailureLeavesAnEnabledWayOn) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool identity = true;
        bool hostServes = true;
        bool unreadable = false;  // shown as an unreadable photo
        std::vector<std::string> host;
    };
    const std::string bad = R"(CONFIRMATION_PROFILE_UPDATE xxxx-11 '' {"status":"BAD"})";
    const auto answer = [this](Answer a) -> std::function<void()> {
        return [this, a] { backend.script("POST", "/dev/dunamor/data", a); };
    };
    const std::vector<std::string> none;
    const Case cases[] = {
        {"404", answer(Answer::json(404, "{}")), true, true, false, none},
        {"500", answer(Answer::text(500, "boom")), true, true, false, none},
        {"refused", [this] { world->env->ocrOrigin = "http://127.0.0.1:1"; }, true, true, false,
         none},
        {"no HTTP client", [this] { world->env->httpClient = nullptr; }, true, true, false, none},
        {"not JSON", answer(Answer::text(200, "<html>")), true, true, true, none},
        {"no mensaje", answer(Answer::json(200, R"({"estatus":"0","codigoValidacion":"v"})")),
         true, true, true, none},
        {"createProfile error",
         [this] {
             backend.script("POST", "/dev/profile",
                            Answer::json(400, R"({"code":"x","error":"e","description":"no"})"));
         },
         true, true, false, {bad}},
        {"createProfile unserved", nullptr, false, true, false, {bad}},
        {"host topics unserved", nullptr, true, false, false, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.clear();
        backend.clearRequests();
        run([&] {
            startWorld(c.identity, c.hostServes);
            if (c.arrange) c.arrange();
            photographBothSidesAndSend();
            EXPECT_TRUE(wayOn());
            EXPECT_EQ(world->presented() == screen->inePhotoAlertViewController(), c.unreadable);
            EXPECT_EQ(host, c.host);
            expectNoIdentityInLog();
            if (!c.unreadable) {
                // "Continuar" sends again, and again leaves a way on.
                ASSERT_TRUE(screen->continueButton()->tap());
                sendSettles();
                EXPECT_TRUE(wayOn());
            }
            closeWorld();
        });
    }
}

}  // namespace
}  // namespace tarvo::camera
