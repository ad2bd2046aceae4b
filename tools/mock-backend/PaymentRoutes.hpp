#pragma once

#include <string>

#include "MockBackend.hpp"

namespace tarvo::mockbackend {

// The payment gateways, all served by the one mock:
//   POST /<paymentStage>/qr                 a QR answer whose payload encodes "content";
//   POST /<paymentStage>/validator/validate a positive verdict; 400 without a Config-Id;
//   POST /<rechargeStage>/microapps/pase/recharge  an accepted recharge; 401 without a token;
//   GET  /<balanceStage>/balances/v1/serviceId/*/contract/*  the contract's balance; 401
//        without a bearer token.
// With `apiKey` set, a request carrying another "x-api-key" is answered 403.
struct PaymentRoutes {
    std::string paymentStage = "tarvo";
    std::string rechargeStage = "dev";
    std::string balanceStage = "uat-balance";
    std::string apiKey;

    void addTo(MockBackend& backend) const;
};

}  // namespace tarvo::mockbackend
