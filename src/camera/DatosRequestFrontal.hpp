#pragma once

#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::camera {

// The OCR request's body: the base64 PNG of the card's front side under "id".
struct DatosRequestFrontal : foundation::record::Value<DatosRequestFrontal> {
    std::string id;

    DatosRequestFrontal() = default;
    explicit DatosRequestFrontal(std::string id) : id(std::move(id)) {}

    static constexpr auto fields() {
        namespace record = foundation::record;
        return record::fields("com.orvalis.microapps.camera.IFEScanController.DatosRequestFrontal",
                              record::required("id", &DatosRequestFrontal::id));
    }
};

}  // namespace tarvo::camera
