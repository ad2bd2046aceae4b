#pragma once

#include "appmanagement/model/adapter/FieldSerializers.hpp"
#include "foundation/record/TextFormSerializer.hpp"

namespace tarvo::viewframe {

// The frame's named field serializers. They follow the catalogue's rules (write the value's
// text form as one JSON string, read the value's own JSON form), so the catalogue's serve the
// frame too; only the frame's top bar differs: it is never null, so JSON null fails the read.
inline constexpr foundation::record::PresentTextFormSerializer TopBarSerializer{"topBar"};
using appmanagement::BooleanResourceSerializer;
using appmanagement::BooleanSerializer;
using appmanagement::ExposedFunctionalitiesImplSerializer;
using appmanagement::ProfileInformationImplSerializer;
using appmanagement::ResourcesImplSerializer;
using appmanagement::StringFunctionalAccessSerializer;
using appmanagement::StringSerializer;
using appmanagement::TabBarSerializer;

}  // namespace tarvo::viewframe
