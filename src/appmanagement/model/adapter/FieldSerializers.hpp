#pragma once

#include "foundation/record/TextFormSerializer.hpp"

namespace tarvo::appmanagement {

// The catalogue's named field serializers: each writes its value's text form as one JSON
// string and reads the value's own JSON form.
inline constexpr foundation::record::TextFormSerializer TopBarSerializer{"topBar"};
inline constexpr foundation::record::TextFormSerializer TabBarSerializer{"tabBar"};
inline constexpr foundation::record::TextFormSerializer ProfileInformationImplSerializer{
    "profileInformation"};
inline constexpr foundation::record::TextFormSerializer ResourcesImplSerializer{"resourceAccess"};
inline constexpr foundation::record::TextFormSerializer StringFunctionalAccessSerializer{
    "profileInformation"};
inline constexpr foundation::record::TextFormSerializer ExposedFunctionalitiesImplSerializer{
    "exposedFunctionalities"};
inline constexpr foundation::record::TextFormSerializer BooleanSerializer{"requiredApproval"};
inline constexpr foundation::record::TextFormSerializer StringSerializer{"profileInformation"};
inline constexpr foundation::record::TextFormSerializer BooleanResourceSerializer{"requiredLoad"};
inline constexpr foundation::record::TextFormSerializer CommentsImplSerializer{"comments"};

}  // namespace tarvo::appmanagement
