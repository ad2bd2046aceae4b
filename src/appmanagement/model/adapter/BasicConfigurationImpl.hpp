/*
 * Holds the details as plain members and describes them once more in a compile-time table that
 * pairs each JSON key with a member. Nested values keep their own tables, so a change to the shape
 * of a comment or a resource belongs in that record. Since no key is required, an empty JSON
 * object describes the same values as a default-constructed record.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "appmanagement/model/adapter/CommentsImpl.hpp"
#include "appmanagement/model/adapter/FieldSerializers.hpp"
#include "appmanagement/model/adapter/ProfileInformationImpl.hpp"
#include "appmanagement/model/adapter/ResourcesImpl.hpp"
#include "foundation/record/Value.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

// The store-page details of one micro-app. Every key is optional; the catalogue looks only at
// `message` and at whether `description` is empty, and carries the rest.
struct BasicConfigurationImpl : record::Value<BasicConfigurationImpl> {
    std::string message;
    std::string idApp;
    std::string description;
    std::string version;
    // An absent number stays at its initial value, so 0 here and in the numeric members below can
    // mean either a real zero or a missing key.
    std::int64_t lastUpdate = 0;
    std::int32_t downloads = 0;
    std::int64_t launching = 0;
    float averageQualification = 0.0f;
    std::vector<std::string> previewApplication;
    std::string applicationInformation;
    std::string news;
    record::TextMap developer;
    float size = 0.0f;
    record::TextMap classification;
    std::vector<CommentsImpl> comments;
    ProfileInformationImpl profileInformation;
    std::vector<ResourcesImpl> resourceAccess;
    // The library wrote `message` (its own words for details it could not find), so lines may
    // show it.
    bool messageMade = false;

    // `messageMade` is left out of the table on purpose of its role: it has no JSON key, so a
    // received answer cannot claim that its `message` is the library's own text. A new member
    // needs an entry here to travel in JSON.
    static constexpr auto fields() {
        using B = BasicConfigurationImpl;
        using record::optional;
        return record::fields(
            "com.orvalis.microapps.appmanagement.adapter.BasicConfigurationImpl",
            optional("message", &B::message), optional("idApp", &B::idApp),
            optional("description", &B::description), optional("version", &B::version),
            optional("lastUpdate", &B::lastUpdate), optional("downloads", &B::downloads),
            optional("launching", &B::launching),
            optional("averageQualification", &B::averageQualification),
            optional("previewApplication", &B::previewApplication),
            optional("applicationInformation", &B::applicationInformation),
            optional("news", &B::news), optional("developer", &B::developer),
            optional("size", &B::size), optional("classification", &B::classification),
            optional("comments", &B::comments).with(CommentsImplSerializer),
            optional("profileInformation", &B::profileInformation)
                .with(ProfileInformationImplSerializer),
            optional("resourceAccess", &B::resourceAccess).with(ResourcesImplSerializer));
    }
};

}  // namespace tarvo::appmanagement
