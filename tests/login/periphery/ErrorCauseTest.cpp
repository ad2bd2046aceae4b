/*
 * Checks how an error body from the backend becomes the sentence shown to the user. A description
 * is wrapped in a JSON error record and handed to the shared LoginBadResponseManager, where the
 * first matching row gives the sentence. Two rows also sign the user out, so the table test saves
 * a token first and looks at the local storage afterwards. A description without a row gets a
 * general sentence and a log line, and a body that cannot be read throws.
 */
#include "login/periphery/service/LoginBadResponseManager.hpp"

#include <gtest/gtest.h>

#include <string>

#include "IdentityRoutes.hpp"
#include "PeripheryFixture.hpp"
#include "foundation/Failure.hpp"
#include "foundation/json/JsonEscape.hpp"
#include "login/periphery/service/LocalStorageService.hpp"
#include "login/periphery/service/SivlanTokenManagementService.hpp"

namespace tarvo::login::testing {
namespace {

class ErrorCauseTest : public PeripheryFixture {
  protected:
    static std::string cause(const std::string& json) {
        return LoginBadResponseManager::shared().getCause(json);
    }
    // The description is escaped before it goes between the quotes: the row that holds "api" in
    // quotes would otherwise end the JSON text early and make the record unreadable.
    static std::string causeOf(const std::string& description) {
        return cause(R"({"code":"400","description":")" +
                     foundation::json::escaped(description) + "\"}");
    }
    // Signing out shows here as an empty text. The state itself has to exist, because the value is
    // dereferenced.
    static std::string storedToken() {
        return *LocalStorageService().getState("tokenActual").value();
    }
    // A failed ASSERT_TRUE leaves this function but not the test that called it, so the checks
    // after the call would still run.
    static void signIn() {
        TokenData token;
        token.accessToken = mockbackend::IdentityRoutes::accessToken("demo.user", 1'700'000'100);
        token.tokenType = "Bearer";
        ASSERT_TRUE(SivlanTokenManagementService::shared().saveToken(token));
    }
};

// Every row of the table, each reached by a description that holds its test text in a longer
// text (the "equals" rows by the text alone), in table order.
TEST_F(ErrorCauseTest, EveryRowGivesItsSentenceAndTwoSignTheUserOut) {
    struct Row {
        const char* description;
        const char* sentence;
        bool signsOut = false;
    };
    // Rows 8 and 12 differ in one word of the description, Refresh against Access, and both sign
    // the user out. Row 4, about an access token that has expired, leaves the token stored.
    const Row rows[] = {
        {"NotAuthorizedException: Incorrect username or password.",
         "Incorrect username or password"},
        {"UserNotFoundException: User does not exist.", "Username not found."},
        {"x Invalid code provided, please request a code again. y",
         "Invalid code or username provided, please check or request a code again."},
        {"Access Token has expired.", "Access Token has expired"},
        {"Invalid phone number format.", "Invalid phone number format, the format is +520000000000"},
        {"Username cannot be of email format.", "Username cannot be of email format"},
        {"Requiere actualizar su password la primera vez.", "You need to update your password"},
        {"Refresh Token has been revoked.", "Refresh Token has been revoked", true},
        {"No existe token.", "No existe token"},
        {"Token can't not be saved!", "Token can't not be saved"},
        {"No hay comunicación con el servidor, intentar mas tarde.",
         "No hay comunicación con el servidor, intentar mas tarde"},
        {"Access Token has been revoked.",
         "Tu sesión ha sido cerrada es necesario loguearte nuevamente", true},
        {"CodeMismatchException: bad code", "Codigo incorrecto"},
        {"Servicio no disponible", "Servicio no disponible"},
        {"El usuario solicitado no esta registrado", "El usuario solicitado no esta registrado"},
        {"UsernameExistsException: User already exists", "El usuario ya se encuentra registrado"},
        {"LimitExceededException: try later", "Ha excedido el limite de intentos"},
        {"La conexión a Internet parece estar desactivada. (-1009)",
         "No se detectó conexión a una red de Internet"},
        {"java.net.UnknownHostException: Unable to resolve host \"api\"",
         "No hay comunicación con el servidor, intentar mas tarde"},
        {"NotAuthorizedException: Password attempts exceeded", "Password attempts exceeded"},
        {"Error: El usuario ya se encuentra registrado.", "El usuario ya se encuentra registrado"},
    };
    run([&] {
        for (const Row& row : rows) {
            // A fresh token for each row: a row that signs out empties the store, and the next one
            // must start from a stored token for its check to mean anything.
            signIn();
            // Cleared after the sign-in, so the log check sees just the lines of this lookup.
            log.log().clear();
            EXPECT_EQ(causeOf(row.description), row.sentence) << row.description;
            EXPECT_EQ(storedToken().empty(), row.signsOut) << row.description;
            EXPECT_FALSE(log->contains("loginBadResponse.description:")) << row.description;
        }
    });
}

TEST_F(ErrorCauseTest, FallbacksAndUnreadableRecords) {
    run([&] {
        // No row: the description is printed and a general sentence answered. The two
        // "equals" rows compare the whole text, and every test is case-sensitive.
        for (const std::string description :
             {"Servicio no disponible.", "incorrect username or password", ""}) {
            // The lines are compared as a whole list, so each pass has to start from an empty log.
            log.log().clear();
            EXPECT_EQ(causeOf(description), "Ocurrió un error en el sistema") << description;
            EXPECT_EQ(log->lines(), std::vector<std::string>{"loginBadResponse.description:" +
                                                             hidden(description)});
        }
        // The first matching row wins: row 16 before row 21.
        EXPECT_EQ(causeOf("User already exists; El usuario ya se encuentra registrado"),
                  "El usuario ya se encuentra registrado");

        // A missing description and a null one get the same sentence, different from the general
        // one, and nothing is printed.
        log.log().clear();
        EXPECT_EQ(cause(R"({"code":"400"})"), "No es posible obtener la causa del error");
        EXPECT_EQ(cause(R"({"code":"400","error":"e","description":null})"),
                  "No es posible obtener la causa del error");
        EXPECT_TRUE(log->lines().empty());

        // A text that is not JSON, a record without "code", and one with the extra key "message"
        // throw instead of giving a sentence, although the description of the second would match a
        // row.
        for (const char* unreadable :
             {"not json", R"({"description":"Servicio no disponible"})",
              R"({"code":"1","message":"Servicio no disponible"})"}) {
            EXPECT_THROW(cause(unreadable), foundation::Failure) << unreadable;
        }
    });
}

}  // namespace
}  // namespace tarvo::login::testing
