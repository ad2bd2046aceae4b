#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// What the bridge hands the host on "REGISTERED_AND_VERIFIED" after a sign-up's one-time
// password was accepted, taken from the transfer-account text stored at sign-up. The keys
// "sucess" and "mnd" are spelt as the host reads them.
struct TransferAccountInfo : record::Value<TransferAccountInfo> {
    bool sucess = false;
    std::string countryCode;
    std::string mnd;
    bool hasTransferAccount = false;

    TransferAccountInfo() = default;
    TransferAccountInfo(bool sucess, std::string countryCode, std::string mnd,
                        bool hasTransferAccount)
        : sucess(sucess),
          countryCode(std::move(countryCode)),
          mnd(std::move(mnd)),
          hasTransferAccount(hasTransferAccount) {}

    static constexpr auto fields() {
        using T = TransferAccountInfo;
        return record::fields("com.orvalis.microapps.minimalviewframe.model.TransferAccountInfo",
                              record::required("sucess", &T::sucess),
                              record::required("countryCode", &T::countryCode),
                              record::required("mnd", &T::mnd),
                              record::required("hasTransferAccount", &T::hasTransferAccount));
    }
};

}  // namespace tarvo::minimalviewframe
