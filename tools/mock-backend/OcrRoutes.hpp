#pragma once

#include <string>

#include "MockBackend.hpp"

namespace tarvo::mockbackend {

// The OCR backend: POST /<stage>/dunamor/data?id=ine with {"id": base64 of a photo}. A body
// whose "id" decodes to a PNG is answered with `cardAnswer` (a fixed fake card), anything else
// with `errorAnswer` (the service's error record), both 200. Another query is 404. Both answers
// are fields, so a test scripts the ones it needs, or replaces the route with `script`.
struct OcrRoutes {
    std::string stage = "dev";
    std::string cardAnswer = kFakeCard;
    std::string errorAnswer = kErrorRecord;

    void addTo(MockBackend& backend) const;

    static constexpr const char* kFakeCard =
        R"({"claveElector":"FKPRBN90011509H100","registro":"2008 01","vigencia":"2030",)"
        R"("tipo":"INE","curp":"FAPR900115HDFKRB09","colonia":"CENTRO","emision":"2020",)"
        R"("subTipo":"E","codigoValidacion":"1234567890","segundoApellido":"PRUEBA",)"
        R"("ciudad":"CIUDAD DE MEXICO","seccion":"0001","calle":"CALLE FALSA 123",)"
        R"("nombres":"FAKE PERSONA","localidad":"0001","estado":"09","primerApellido":"FALSO",)"
        R"("municipio":"015","fechaNacimiento":"15/01/1990","sexo":"H","cic":"123456789"})";
    static constexpr const char* kErrorRecord =
        R"({"estatus":"0","mensaje":"No se pudo leer la imagen","codigoValidacion":"OCR-01"})";
};

}  // namespace tarvo::mockbackend
