/*
 * Translates the error body of a failed login answer into the sentence shown to the user. getCause
 * reads the description from the body and walks a fixed table, where the first matching row gives
 * the sentence. Some rows also end the session by removing the stored token, so asking for the
 * cause can change state. A missing description and one that no row matches each have their own
 * generic sentence.
 */
#include "login/periphery/service/LoginBadResponseManager.hpp"

#include <array>
#include <string_view>

#include "foundation/record/Record.hpp"
#include "login/model/LoginBadResponseChild.hpp"
#include "login/periphery/service/SivlanTokenManagementService.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::login {

namespace {

// Contains finds the text anywhere in the description; Equals needs the whole description to be
// that text, so "Servicio no disponible." with a final period does not match its row.
enum class Test { Contains, Equals };

struct Cause {
    Test test;
    // Both views point at string literals, which live as long as the program.
    std::string_view text;
    std::string_view result;
    // The answer ends the session: the stored token goes first.
    bool signsOut = false;
};

// Tested in order; the first match decides.
constexpr std::array kCauses{
    Cause{Test::Contains, "Incorrect username or password", "Incorrect username or password"},
    Cause{Test::Contains, "UserNotFoundException", "Username not found."},
    Cause{Test::Contains, "Invalid code provided, please request a code again.",
          "Invalid code or username provided, please check or request a code again."},
    Cause{Test::Contains, "Access Token has expired", "Access Token has expired"},
    Cause{Test::Contains, "Invalid phone number format",
          "Invalid phone number format, the format is +520000000000"},
    Cause{Test::Contains, "Username cannot be of email format",
          "Username cannot be of email format"},
    Cause{Test::Contains, "Requiere actualizar su password la primera vez",
          "You need to update your password"},
    Cause{Test::Contains, "Refresh Token has been revoked", "Refresh Token has been revoked", true},
    Cause{Test::Contains, "No existe token", "No existe token"},
    Cause{Test::Contains, "Token can't not be saved", "Token can't not be saved"},
    Cause{Test::Contains, "No hay comunicación con el servidor, intentar mas tarde",
          "No hay comunicación con el servidor, intentar mas tarde"},
    Cause{Test::Contains, "Access Token has been revoked",
          "Tu sesión ha sido cerrada es necesario loguearte nuevamente", true},
    Cause{Test::Contains, "CodeMismatchException", "Codigo incorrecto"},
    Cause{Test::Equals, "Servicio no disponible", "Servicio no disponible"},
    Cause{Test::Equals, "El usuario solicitado no esta registrado",
          "El usuario solicitado no esta registrado"},
    Cause{Test::Contains, "User already exists", "El usuario ya se encuentra registrado"},
    Cause{Test::Contains, "LimitExceededException", "Ha excedido el limite de intentos"},
    Cause{Test::Contains, "La conexión a Internet parece estar desactivada.",
          "No se detectó conexión a una red de Internet"},
    Cause{Test::Contains, "java.net.UnknownHostException: Unable to resolve host ",
          "No hay comunicación con el servidor, intentar mas tarde"},
    Cause{Test::Contains, "NotAuthorizedException: Password attempts exceeded",
          "Password attempts exceeded"},
    Cause{Test::Contains, "El usuario ya se encuentra registrado",
          "El usuario ya se encuentra registrado"},
};

// The comparison is case-sensitive in both modes.
bool matches(const Cause& cause, std::string_view description) {
    return cause.test == Test::Equals ? description == cause.text
                                      : description.find(cause.text) != std::string_view::npos;
}

}  // namespace

LoginBadResponseManager& LoginBadResponseManager::shared() {
    // Built once, on the first call, and shared by later callers.
    static LoginBadResponseManager instance;
    return instance;
}

std::string LoginBadResponseManager::getCause(const std::string& json) const {
    // A body that cannot be read as this record throws out of getCause; nothing here catches it.
    const auto response =
        foundation::record::read<LoginBadResponseChild>(json, foundation::record::Mode::Strict);
    if (!response.description) return "No es posible obtener la causa del error";
    const std::string& description = *response.description;
    for (const Cause& cause : kCauses) {
        // Order matters where texts overlap: "CodeMismatchException: Invalid code provided, please
        // request a code again." stops at the third row and gives the invalid-code sentence, never
        // reaching "Codigo incorrecto".
        if (!matches(cause, description)) continue;
        // Happens before the sentence is returned, so the token is already removed when the caller
        // shows the message.
        if (cause.signsOut) SivlanTokenManagementService::shared().removeToken();
        return std::string(cause.result);
    }
    // Logs the unmatched description, because the generic sentence returned next hides it.
    platform::printError("loginBadResponse.description:{}", description);
    return "Ocurrió un error en el sistema";
}

}  // namespace tarvo::login
