#pragma once

#include <string>

#include "login/periphery/service/EventBusClientService.hpp"

namespace tarvo::login {

// Keeps the session token under the state "tokenActual" of the catalogue's encrypted store. The
// token is stored as its JSON text with every double quote turned into a single quote.
//
// On a thread whose bus does not serve the topics, getToken throws "No fué posible obtener el
// token" and the writes throw "No fué posible almacenar el token".
class SivlanEventBusClientService final : public EventBusClientService {
  public:
    // Fails with "No existe token" when the stored text is empty, with the store's own failure
    // when it answers without a result, and with the reader's failure when the stored text is
    // not a token.
    foundation::rx::Single<TokenData> getToken() override;
    bool saveToken(const TokenData& token) override;
    bool removeToken() override;
    // Writes the empty text under "foo"; true as soon as the store answers, whatever it says.
    bool initializeRepository() override;

  private:
    enum class Outcome { Accepted, Answered };

    // Publishes a write on "SET_STATE_ENCRYPTED" and answers whether the store's answer was an
    // acceptance, or any answer at all.
    static bool write(const std::string& requestId, const std::string& idState,
                      const std::string& state, Outcome outcome);
};

}  // namespace tarvo::login
