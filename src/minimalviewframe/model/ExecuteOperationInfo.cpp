/*
 * Gives a two-text operation record its equality, hash, text form and serialization, all driven by
 * the one field table that `fields()` returns. The hash rule is specialized ahead of the code that
 * hashes, since a specialization must be declared before its first use. `fields()` has a deduced
 * return type, so its body must also precede its users here.
 */
#include "sdktarvo/minimalviewframe/ExecuteOperationInfo.hpp"

#include "foundation/record/RecordSerializerImpl.hpp"
#include "foundation/record/TextHashRule.hpp"

// Texts hash as the record's peers hash them: base 31 over UTF-16 code units.
template <>
inline constexpr tarvo::foundation::record::TextHashRule
    tarvo::foundation::record::textHashRule<tarvo::minimalviewframe::ExecuteOperationInfo> =
        tarvo::foundation::record::TextHashRule::Polynomial31;

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// A read must supply "typeOperation" but may leave out "parameters", although both members are set
// from plain strings.
constexpr auto ExecuteOperationInfo::fields() {
    return record::fields("com.orvalis.microapps.minimalviewframe.model.ExecuteOperationInfo",
                          record::required("typeOperation", &ExecuteOperationInfo::typeOperation_),
                          record::optional("parameters", &ExecuteOperationInfo::parameters_));
}

ExecuteOperationInfo::ExecuteOperationInfo(std::string typeOperation, std::string parameters)
    : typeOperation_(std::move(typeOperation)), parameters_(std::move(parameters)) {}

// Both values come from the arguments; nothing is carried over from this object, which stays
// unchanged.
ExecuteOperationInfo ExecuteOperationInfo::copy(std::string typeOperation,
                                                std::string parameters) const {
    return ExecuteOperationInfo(std::move(typeOperation), std::move(parameters));
}

bool ExecuteOperationInfo::operator==(const ExecuteOperationInfo& other) const {
    return record::equal(*this, other);
}
// Under the rule chosen above, the text "ab" hashes to 97 * 31 + 98 = 3105.
std::int32_t ExecuteOperationInfo::hashCode() const {
    return record::hashByRule(*this);
}
std::string ExecuteOperationInfo::toString() const {
    return record::text(*this);
}

}  // namespace tarvo::minimalviewframe

// Instantiated here because the body of `fields()` is visible only in this source.
template class tarvo::foundation::RecordSerializer<tarvo::minimalviewframe::ExecuteOperationInfo>;
template class tarvo::foundation::RecordCompanion<tarvo::minimalviewframe::ExecuteOperationInfo>;
